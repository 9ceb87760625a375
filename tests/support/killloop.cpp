#include "support/killloop.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int killRepeatedly(int rounds, long maxPauseNs, unsigned seed, const std::function<void()>& work,
                   const std::function<bool(int round)>& check)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> pause(0, maxPauseNs);
    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        if (child < 0)
            throw std::runtime_error("fork failed");
        if (child == 0) {
            work();
            ::_exit(0);
        }
        const timespec wait{0, pause(random)};
        ::nanosleep(&wait, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;
        if (!check(round))
            break;
    }
    return kills;
}

int killDuringWrites(const std::string& path, const std::string& either, const std::string& or_, unsigned seed,
                     const std::function<void(int i)>& write)
{
    return killRepeatedly(
        220, 3'000'000, seed,
        [&] {
            for (int i = 0;; ++i)
                write(i);
        },
        [&](int round) {
            const std::string now = readBytes(path);
            EXPECT_TRUE(now == either || now == or_) << "round " << round << ": " << now.size() << " bytes";
            return now == either || now == or_;
        });
}
