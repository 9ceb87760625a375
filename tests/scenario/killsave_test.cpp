#include "scenario/scenariofile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

    std::mt19937 random(20261222);
    std::uniform_int_distribution<long> delay(0, 3'000'000); // up to 3 ms
    int kills = 0;
    for (int round = 0; round < 220; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WriteScenarioFile(path, i % 2 ? first : second);
        }
        const timespec pause{0, delay(random)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) ? 1 : 0;

        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    EXPECT_GE(kills, 200);
}

} // namespace
