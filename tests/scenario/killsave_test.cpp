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

    const int kills =
        KillDuringWrites(path, a, b, 20261222, [&](int i) { WriteScenarioFile(path, i % 2 ? first : second); });
    EXPECT_GE(kills, 200);
}

} // namespace
