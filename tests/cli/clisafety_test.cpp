#include "clitestfixture.h"

#include "core/csv/scenariocsv.h"
#include "core/io/heldfile.h"
#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

const std::string kHeader = "\"Number\",\"Active\",\"Name\",\"Description\"\r\n";
const std::string kImport = kHeader + "0,0,\"Renamed\",\"Imported, with a comma\"\r\n"
                                      "7,1,Marsh,\"Two\r\nlines\"\r\n";
// Line 1 asks; answered No it stops the import.
const std::string kAsking = kHeader + "40,1,Nowhere,x\r\n0,1,Renamed,y\r\n";
const std::string kNotFound = "\nCannot find this file.\nPlease verify that the correct path and file name are given.\n";

ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// What can go wrong under the CLI's feet, made real rather than simulated.
enum class Fault {
    readOnlyTarget,   // no write bit on FILE
    missingDirectory, // --output into a folder that does not exist
    fileSizeLimit,    // the process may not write more than 4096 bytes: EFBIG
    lockedTarget,     // another program holds FILE under an exclusive lock
    lockedOutput,     // another program holds an existing --output file locked
    answeredNo,       // the question is answered No
};

const char* const kFaultNames[] = {"read-only target", "missing directory", "file-size limit",
                                   "locked target",    "locked output",     "answered No"};

// `set`, `import` and `apply` under each fault: exit status 1, the report on standard
// error, nothing on standard output, FILE byte-identical and never rewritten
// (the same inode), and no file added or left behind in the folder.
TEST(CliSafety, FailuresOfSetAndImportWriteNothing)
{
    const Fault faults[] = {Fault::readOnlyTarget, Fault::missingDirectory, Fault::fileSizeLimit,
                            Fault::lockedTarget,   Fault::lockedOutput,     Fault::answeredNo};
    struct Case {
        std::string command;
        Fault fault;
    };
    std::vector<Case> cases;
    for (const char* command : {"set", "import", "apply"}) {
        for (const Fault fault : faults)
            cases.push_back({command, fault});
    }
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.file("q.bin");
        const std::string csv = dir.file("in.csv");
        const std::string json = dir.file("in.json");
        const std::string out = dir.file(c.fault == Fault::missingDirectory ? "gone/out.bin" : "out.bin");
        writeBytes(file, readBytes(kSample));
        writeBytes(csv, c.fault == Fault::answeredNo ? kAsking : kImport);
        writeBytes(json, c.fault == Fault::answeredNo ? R"([{"slot": 3, "name": "Changed"}, {"slot": 38, "flag": 1}])"
                                                      : R"([{"slot": 3, "name": "Changed"}])");
        const std::string original = readBytes(file);
        const ino_t inode = inodeOf(file);

        std::vector<std::string> args{HALQUORV_CLI_PATH, c.command, file};
        if (c.command == "set")
            args.insert(args.end(), {c.fault == Fault::answeredNo ? "38" : "3", "--name", "Changed"});
        else
            args.push_back(c.command == "import" ? csv : json);
        std::string expected;
        int other = -1;
        switch (c.fault) {
        case Fault::readOnlyTarget:
            ::chmod(file.c_str(), 0444);
            expected = "Unable to write to " + file + ", it is read-only or opened by someone else.\n" +
                       reasonLine(file, "Permission denied");
            break;
        case Fault::missingDirectory:
            args.insert(args.end(), {"--output", out});
            expected = out + kNotFound + reasonLine(out, "No such file or directory");
            break;
        case Fault::fileSizeLimit:
            args.insert(args.begin(), {"/usr/bin/prlimit", "--fsize=4096"});
            expected = "Destination disk drive is full.\n" + reasonLine(file, "File too large");
            break;
        case Fault::lockedTarget:
            other = ::open(file.c_str(), O_RDONLY);
            ::flock(other, LOCK_EX);
            expected = "Unable to read from " + file + ", it is opened by someone else.\n" +
                       reasonLine(file, "Resource temporarily unavailable");
            break;
        case Fault::lockedOutput:
            writeBytes(out, "earlier output");
            other = ::open(out.c_str(), O_RDONLY);
            ::flock(other, LOCK_SH);
            args.insert(args.end(), {"--output", out});
            expected = "Unable to write to " + out + ", it is read-only or opened by someone else.\n" +
                       reasonLine(out, "Resource temporarily unavailable");
            break;
        case Fault::answeredNo:
            args.insert(args.end(), {"--answer", "no"});
            expected = c.command != "import"
                           ? "This item is not used by Halvex (DOS).\nAre you sure you want to change it?\n"
                           : "Line 1 contained an invalid scenario number. Continue (Y/N)?\n"
                             "An unexpected error occurred while reading " +
                                 csv + ".\n";
            break;
        }
        const std::string listing = dir.listing();

        const ProcessResult r = runProcess(args);
        const std::string where = c.command + ", " + kFaultNames[int(c.fault)];
        EXPECT_EQ(r.exitCode, 1) << where;
        EXPECT_EQ(r.out, "") << where;
        EXPECT_EQ(r.err, expected) << where;
        EXPECT_TRUE(readBytes(file) == original) << where;
        EXPECT_EQ(inodeOf(file), inode) << where;
        EXPECT_EQ(dir.listing(), listing) << where;
        if (c.fault == Fault::lockedOutput) {
            EXPECT_EQ(readBytes(out), "earlier output") << where;
        }
        if (other >= 0)
            ::close(other);
    }
}

// The faults gone, the same commands go through: the failures above were the
// faults' and not the commands'.
TEST(CliSafety, WithoutTheFaultsTheSameCommandsSave)
{
    TempDir dir;
    const std::string file = dir.file("q.bin");
    const std::string csv = dir.file("in.csv");
    writeBytes(file, readBytes(kSample));
    writeBytes(csv, kImport);
    auto r = runProcess({HALQUORV_CLI_PATH, "set", file, "38", "--name", "Changed", "--answer", "yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = runProcess({"/usr/bin/prlimit", "--fsize=8192", HALQUORV_CLI_PATH, "import", file, csv});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(file, table));
    EXPECT_EQ(table[38].GetName(), "Changed");
    EXPECT_EQ(table[0].GetName(), "Renamed");
    EXPECT_EQ(dir.listing(), "in.csv q.bin");
}

// Kills runs of halquorv-cli with SIGKILL until at least `wanted` of them died
// by it: every other run at a random moment of its whole life, the others at
// a random moment after it created its temporary file, so that many kills
// land inside the save itself. After each run FILE must hold the old or the
// new bytes; a run that finished must have saved the new ones.
void killRuns(const std::vector<std::string>& args, const std::string& file, const std::string& oldBytes,
              const std::string& newBytes, int wanted, unsigned seed)
{
    const std::vector<std::string> environment{"ASAN_OPTIONS=detect_leaks=0"};
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const std::string tempPrefix(kTempPrefix);

    // One undisturbed run: it saves the new bytes, and its length bounds the pauses.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(startProcess(args, environment), &status, 0);
    const long runNs = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
                           .count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(readBytes(file) == newBytes);

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> anyMoment(0, std::min(runNs, 999'999'999L));
    std::uniform_int_distribution<long> inSave(0, 2'000'000); // up to 2 ms after the temporary appears
    int kills = 0;
    int killsInSave = 0;
    for (int round = 0; kills < wanted && round < 6 * wanted; ++round) {
        writeBytes(file, oldBytes);
        char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }

        const pid_t child = startProcess(args, environment);
        bool exited = false;
        if (round % 2 == 0) {
            const timespec pause{0, anyMoment(random)};
            ::nanosleep(&pause, nullptr);
        } else {
            bool created = false;
            while (!created && !exited) {
                pollfd fd{watch, POLLIN, 0};
                if (::poll(&fd, 1, 1) > 0) {
                    const ssize_t n = ::read(watch, events, sizeof events);
                    for (ssize_t at = 0; at < n;) {
                        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                        created = created || (event->len > 0 && std::string(event->name).rfind(tempPrefix, 0) == 0);
                        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    }
                }
                exited = !created && ::waitpid(child, &status, WNOHANG) == child;
            }
            const timespec pause{0, inSave(random)};
            if (created)
                ::nanosleep(&pause, nullptr);
        }
        if (!exited) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        kills += killed ? 1 : 0;

        // A save cut short may leave its hidden temporary beside FILE, never in its place.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind(tempPrefix, 0) == 0) {
                std::filesystem::remove(entry.path());
                killsInSave += killed ? 1 : 0;
            }
        }
        const std::string now = readBytes(file);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
        if (!killed) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
            ASSERT_TRUE(now == newBytes) << "round " << round;
        }
    }
    ::close(watch);
    EXPECT_GE(kills, wanted);
    ::testing::Test::RecordProperty("kills", kills);
    ::testing::Test::RecordProperty("killsBetweenTemporaryAndRename", killsInSave);
}

// Set and import are killed 100 times each, 200 kills in all; the two tests
// run side by side.
TEST(CliSafety, AKilledSetLeavesTheOldOrTheNewFile)
{
    TempDir dir;
    const std::string file = dir.file("q.bin");
    const std::string oldBytes = readBytes(kSample);
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(kSample, table));
    table[5].SetName("Killed run");
    table[5].SetDescription("Written by a set that may die");
    table[5].bActive = 0;
    const std::string newBytes = scenarioFileImage(table);
    ASSERT_NE(oldBytes, newBytes);
    writeBytes(file, oldBytes);
    killRuns({HALQUORV_CLI_PATH, "set", file, "5", "--name", "Killed run", "--description",
              "Written by a set that may die", "--active", "0"},
             file, oldBytes, newBytes, 100, 20261224);
}

TEST(CliSafety, AKilledImportLeavesTheOldOrTheNewFile)
{
    TempDir dir;
    const std::string file = dir.file("q.bin");
    const std::string csv = dir.file("in.csv");
    writeBytes(csv, kImport);
    const std::string oldBytes = readBytes(kSample);
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(kSample, table));
    ASSERT_TRUE(importScenarioCsv(csv, table, nullptr));
    const std::string newBytes = scenarioFileImage(table);
    ASSERT_NE(oldBytes, newBytes);
    writeBytes(file, oldBytes);
    killRuns({HALQUORV_CLI_PATH, "import", file, csv}, file, oldBytes, newBytes, 100, 20261225);
}

} // namespace
