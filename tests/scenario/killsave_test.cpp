#include "core/scenario/scenariofile.h"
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
    ASSERT_TRUE(writeScenarioFile(path, first));
    const std::string a = scenarioFileImage(first);
    const std::string b = scenarioFileImage(second);

    const int kills =
        killDuringWrites(path, a, b, 20261222, [&](int i) { writeScenarioFile(path, i % 2 ? first : second); });
    EXPECT_GE(kills, 200);
}

} // namespace
