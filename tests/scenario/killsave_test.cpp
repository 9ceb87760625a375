#include "scenario/scenariofile.h"
#include "support/killloop.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

ScenarioTable tableNamed(const char* name)
{
    ScenarioTable table;
    for (auto& s : table) {
        s.SetName(name);
        s.SetDescription(std::string(150, name[0]));
        s.bActive = 1;
    }
    return table;
}

// A process killed at any moment of a save leaves the target either as it was
// or as the save meant it, never torn, empty or missing.
TEST(KillDuringSave, TheTargetIsAlwaysTheOldOrTheNewFile)
{
    TempDir dir;
    const std::string path = dir.file("quorvald.bin");
    const ScenarioTable first = tableNamed("First");
    const ScenarioTable second = tableNamed("Second");
    ASSERT_TRUE(WriteScenarioFile(path, first));
    const std::string a = ScenarioFileImage(first);
    const std::string b = ScenarioFileImage(second);

    const int kills = KillRepeatedly(
        220, 3'000'000, 20261222, // pauses of up to 3 ms
        [&] {
            for (int i = 0;; ++i)
                WriteScenarioFile(path, i % 2 ? first : second);
        },
        [&](int round) {
            const std::string now = ReadBytes(path);
            EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
            return now == a || now == b;
        });
    EXPECT_GE(kills, 200);
}

} // namespace
