// halquorv-cli writing onto every kind of path, and `set` and `import`
// among other readers and writers of the same file: each case one that was
// seen to go wrong, run against the real tool.
#include "clitestfixture.h"

#include "core/csv/scenariocsv.h"
#include "core/io/heldfile.h"
#include "core/scenario/scenariofile.h"
#include "support/lockholder.h"
#include "support/process.h"
#include "support/specialfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string accessMessage(const std::string& path, const std::string& reason = "Permission denied")
{
    return "Unable to write to " + path + ", it is read-only or opened by someone else.\n" + reasonLine(path, reason);
}

using CliTargets = SampleCopyTest;

// `set --output dev.bin` onto a character device and `export` onto the null
// and the full device (nodes of their own, not the system's): each device
// is written and stays a device.
TEST_F(CliTargets, ADeviceIsWrittenAndStaysADevice)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make device nodes";
    const std::string device = dir.file("dev.bin");
    const std::string null = dir.file("null");
    const std::string full = dir.file("full");
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
    const std::string original = readBytes(file);

    auto r = RunCli({"set", file, "0", "--name", "X", "--output", device});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunCli({"export", file, null});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunCli({"export", file, full});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Destination disk drive is full.\n" + reasonLine(full, "No space left on device"));
    for (const auto& path : {device, null, full})
        EXPECT_EQ(kindOf(path), "character device") << path;
    EXPECT_TRUE(readBytes(file) == original);
    EXPECT_EQ(dir.listing(), "dev.bin full null q.bin");
}

// The export goes wherever a shell redirection would send it: standard
// output by its name, a process substitution, and through /dev/stdout into
// the file the shell opened.
TEST_F(CliTargets, StandardOutputAndProcessSubstitutionTakeTheExport)
{
    const std::string image = scenarioCsvImage(load(file));
    auto r = RunCli({"export", file, "/dev/stdout"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out == image);

    r = runProcess({"/bin/bash", "-c", "\"$0\" export \"$1\" >(cat) && wait $!", HALQUORV_CLI_PATH, file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out == image);

    const std::string out = dir.file("out.csv");
    r = runProcess({"/bin/bash", "-c", "\"$0\" export \"$1\" /dev/stdout > \"$2\"", HALQUORV_CLI_PATH, file, out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(readBytes(out) == image);
    EXPECT_EQ(dir.listing(), "out.csv q.bin");
}

// A FIFO named *.bin, directly and through a link: the program at its other
// end receives the 7000 bytes, and the FIFO stays a FIFO.
TEST_F(CliTargets, AFifoIsWrittenAndStaysAFifo)
{
    const std::string fifo = dir.file("pipe.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("pipe.bin", dir.file("link.bin"));
    ScenarioTable expected = load(file);
    expected[0].SetName("Piped");
    for (const std::string& output : {fifo, dir.file("link.bin")}) {
        FifoReader reader(fifo);
        const auto r = RunCli({"set", file, "0", "--name", "Piped", "--output", output});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(reader.bytes() == scenarioFileImage(expected)) << output;
        EXPECT_EQ(kindOf(fifo), "fifo");
    }
    EXPECT_EQ(kindOf(dir.file("link.bin")), "link");
    EXPECT_EQ(dir.listing(), "link.bin pipe.bin q.bin");
}

// A socket, a block device or a folder where the output should go: refused
// with the access message, and nothing in the folder changes.
TEST_F(CliTargets, SocketsBlockDevicesAndFoldersAreRefused)
{
    // Each kind twice: named .bin for set's output, .csv for export's (which
    // refuses any .bin name before it looks at the path).
    std::vector<std::pair<std::string, std::string>> outputs;
    for (const char* kind : {"socket", "folder", "block"}) {
        if (std::string(kind) == "block" && ::geteuid() != 0)
            continue;
        const std::pair<std::string, std::string> names{dir.file(std::string(kind) + ".bin"),
                                                        dir.file(std::string(kind) + ".csv")};
        for (const std::string& name : {names.first, names.second}) {
            if (std::string(kind) == "socket")
                ASSERT_TRUE(makeSocket(name));
            else if (std::string(kind) == "folder")
                fs::create_directory(name);
            else
                ASSERT_EQ(::mknod(name.c_str(), S_IFBLK | 0644, ::makedev(7, 200)), 0);
        }
        outputs.push_back(names);
    }
    const std::string listing = dir.listing();
    for (const auto& [bin, csv] : outputs) {
        const std::string kind = kindOf(bin);
        for (const char* command : {"set", "export"}) {
            const bool set = std::string(command) == "set";
            const std::string& output = set ? bin : csv;
            const auto r = set ? RunCli({"set", file, "0", "--name", "X", "--output", output})
                               : RunCli({"export", file, output});
            EXPECT_EQ(r.exitCode, 1) << command << " " << kind;
            EXPECT_EQ(r.err, accessMessage(output, kind == "folder" ? "Is a directory" : "Permission denied"))
                << command << " " << kind;
            EXPECT_EQ(kindOf(output), kind) << command;
        }
    }
    EXPECT_EQ(dir.listing(), listing);
}

// Another user's link /w/out.bin -> secret.conf in a sticky world-writable
// folder, with fs.protected_symlinks on: root's `set --output` is refused
// as `cp` and `>>` are, and the secret stays as it was. A dangling link of
// this user creates the file it names and stays a link.
TEST_F(CliTargets, LinksAreFollowedOnlyWhereTheKernelAllows)
{
    const std::string made = dir.file("made.bin");
    const std::string dangling = dir.file("dangling.bin");
    fs::create_symlink("made.bin", dangling);
    auto r = RunCli({"set", file, "0", "--name", "Made", "--output", dangling});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(kindOf(dangling), "link");
    EXPECT_EQ(kindOf(made), "file");
    EXPECT_EQ(load(made)[0].GetName(), "Made");

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the link must belong to another user";
    ProtectedSymlinks sysctl;
    if (!sysctl.active())
        GTEST_SKIP() << "fs.protected_symlinks cannot be set here";
    const std::string shared = dir.file("w");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string secret = dir.file("secret.conf");
    writeBytes(secret, "secret=1\n");
    const std::string link = shared + "/out.bin";
    fs::create_symlink(secret, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    r = runProcess({"/bin/sh", "-c", "cp \"$0\" \"$1\" || echo x >> \"$1\"", file, link});
    ASSERT_NE(r.exitCode, 0) << "the kernel lets this process follow the link";

    r = RunCli({"set", file, "0", "--name", "X", "--output", link});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, accessMessage(link));
    EXPECT_EQ(readBytes(secret), "secret=1\n");
    EXPECT_EQ(kindOf(link), "link");
}

// Names of 248 bytes and more, up to the file system's limit, are saved by
// `set` and `import` (the temporary name no longer grows with them).
TEST_F(CliTargets, NamesUpToTheLimitSave)
{
    const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    const std::string csv = dir.file("in.csv");
    writeBytes(csv, "Number,Active,Name,Description\r\n1,1,\"Imported\",\"\"\r\n");
    for (const long length : {248L, limit}) {
        const std::string path = dir.file(std::string(static_cast<std::size_t>(length) - 4, 'n') + ".bin");
        writeBytes(path, readBytes(kSample));
        auto r = RunCli({"set", path, "0", "--name", "Long"});
        EXPECT_EQ(r.exitCode, 0) << length << ": " << r.err;
        r = RunCli({"import", path, csv});
        EXPECT_EQ(r.exitCode, 0) << length << ": " << r.err;
        const ScenarioTable table = load(path);
        EXPECT_EQ(table[0].GetName(), "Long") << length;
        EXPECT_EQ(table[1].GetName(), "Imported") << length;
        fs::remove(path);
    }
    EXPECT_EQ(dir.listing(), "in.csv q.bin");
}

// Starts, in a shell of its own, `halquorv-cli set FILE SLOT --name NAME`
// for the slots from `first` to `last` one after the other (NAME: `prefix`
// and the slot), or `rounds` times on the one slot `first` (NAME: `prefix`
// and the round).
pid_t startSetLoop(const std::string& file, int first, int last, const std::string& prefix, int rounds = 1)
{
    return startProcess({"/bin/bash", "-c",
                         "for r in $(seq \"$5\"); do for s in $(seq \"$2\" \"$3\"); do "
                         "n=$s; [ \"$5\" -gt 1 ] && n=$r; \"$0\" set \"$1\" \"$s\" --name \"$4$n\" || exit 1; done; done",
                         HALQUORV_CLI_PATH, file, std::to_string(first), std::to_string(last), prefix,
                         std::to_string(rounds)},
                        {"ASAN_OPTIONS=detect_leaks=0"});
}

bool exitedCleanly(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `list` while `set` runs in a loop on the same file: a reader meeting the
// writer's lock waits for it, so every one of them reads the file.
TEST_F(CliTargets, ListDuringALoopOfSetAlwaysReads)
{
    const pid_t loop = startSetLoop(file, 3, 3, "Round ", 30);
    int lists = 0;
    int status = 0;
    while (::waitpid(loop, &status, WNOHANG) == 0) {
        const auto r = RunCli({"list", file});
        ASSERT_EQ(r.exitCode, 0) << "list " << lists << ": " << r.err;
        ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 40);
        ++lists;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(lists, 0);
    EXPECT_EQ(load(file)[3].GetName(), "Round 30");
    ::testing::Test::RecordProperty("lists", lists);
}

// A long `import` (a CSV of many lines) and a `set` that starts the moment
// the import has opened FILE: the import holds FILE from its read to its
// rename, so the set waits and then changes the imported file; neither
// change is lost (with the lock let go after the read, the import would
// write back the table it read before the set).
TEST_F(CliTargets, ASetDuringAnImportLosesNoChange)
{
    const std::string csv = dir.file("long.csv");
    std::string text = "Number,Active,Name,Description\r\n";
    for (int i = 0; i < 30000; ++i)
        text += std::to_string(i % 30) + ",1,\"Line " + std::to_string(i) + "\",\"" + std::string(60, 'd') + "\"\r\n";
    writeBytes(csv, text);

    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);
    const pid_t import = startProcess({HALQUORV_CLI_PATH, "import", file, csv}, {"ASAN_OPTIONS=detect_leaks=0"});
    pollfd opened {watch, POLLIN, 0};
    ASSERT_EQ(::poll(&opened, 1, 10000), 1) << "the import never opened the file";
    ::close(watch);
    const auto r = RunCli({"set", file, "30", "--name", "Set meanwhile"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(exitedCleanly(import));

    const ScenarioTable table = load(file);
    EXPECT_EQ(table[30].GetName(), "Set meanwhile");
    EXPECT_EQ(table[29].GetName(), "Line 29999");
    EXPECT_EQ(dir.listing(), "long.csv q.bin");
}

// A command waiting at a question that does not depend on FILE's bytes
// (set's and apply's for slots 38 and 39, the import's at a bad line) holds
// no lock on FILE meanwhile: a `list` of it reads, and even a `set` of
// another slot changes it. Answered Yes on the terminal, the command then
// reads FILE under its lock, and so keeps that change too.
TEST_F(CliTargets, AQuestionWaitsWithoutTheLock)
{
    const std::string unused = "This item is not used by Halvex (DOS).\nAre you sure you want to change it?\n";
    const std::string csv = dir.file("in.csv");
    writeBytes(csv, "Number,Active,Name,Description\r\n77,1,\"Bad\",\"\"\r\n2,1,\"Imported\",\"\"\r\n");
    const std::string json = dir.file("in.json");
    writeBytes(json, R"([{"slot": 39, "name": "Applied"}])");
    const struct {
        std::vector<std::string> args;
        std::string question;
        int slot;
        std::string name;
    } cases[] = {
        {{"set", file, "38", "--name", "Spare"}, unused, 38, "Spare"},
        {{"apply", file, json}, unused, 39, "Applied"},
        {{"import", file, csv}, "Line 1 contained an invalid scenario number. Continue (Y/N)?\n", 2, "Imported"},
    };
    int other = 10;
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), HALQUORV_CLI_PATH);
        TerminalProcess command(args);
        ASSERT_TRUE(command.waitForError(c.question + "(y/n) ")) << c.args[0] << ": " << command.finish().err;

        const auto list = RunCli({"list", file});
        EXPECT_EQ(list.exitCode, 0) << c.args[0] << ": " << list.err;
        EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 40) << c.args[0];
        const std::string meanwhile = "Meanwhile " + std::to_string(other);
        const auto set = RunCli({"set", file, std::to_string(other), "--name", meanwhile});
        EXPECT_EQ(set.exitCode, 0) << c.args[0] << ": " << set.err;

        command.type("y\n");
        const ProcessResult r = command.finish();
        EXPECT_EQ(r.exitCode, 0) << c.args[0] << ": " << r.err;
        const ScenarioTable table = load(file);
        EXPECT_EQ(table[c.slot].GetName(), c.name) << c.args[0];
        EXPECT_EQ(table[other].GetName(), meanwhile) << c.args[0] << ": the change made meanwhile is kept";
        ++other;
    }
    EXPECT_EQ(dir.listing(), "in.csv in.json q.bin");
}

// A FIFO as the output never holds `set`, nor the lock of FILE: with no
// program reading it the set is refused at once, and with a reader that
// stopped reading it fails after the wait; either way FILE stays as it was
// and the next writer gets it. Through /dev/stdout (a pipe here) the set
// and apply write the bytes to standard output, whatever its name.
TEST_F(CliTargets, AFifoNeverHoldsASet)
{
    const std::string original = readBytes(file);
    const std::string fifo = dir.file("pipe.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    auto r = RunCli({"set", file, "0", "--name", "Nobody", "--output", fifo});
    EXPECT_EQ(r.exitCode, 1);
    // The report, then the system's word for it, as after any failure with one.
    EXPECT_EQ(r.err, "Unable to write to " + fifo + ", no program is reading it.\nhalquorv-cli: " + fifo +
                         ": No such device or address\n");
    {
        StalledFifo stalled(fifo);
        ASSERT_TRUE(stalled.ready());
        r = RunCli({"set", file, "0", "--name", "Stalled", "--output", fifo});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Unable to write to " + fifo + ", it has taken no data for 3 seconds.\nhalquorv-cli: " + fifo +
                             ": Connection timed out\n");
        EXPECT_EQ(stalled.drainExtra(), "");
    }
    EXPECT_TRUE(readBytes(file) == original);
    r = RunCli({"set", file, "0", "--name", "Next"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(kindOf(fifo), "fifo");

    ScenarioTable expected = load(file);
    expected[1].SetName("Out");
    const std::string before = readBytes(file);
    for (const auto& args : {std::vector<std::string>{"set", file, "1", "--name", "Out", "--output", "/dev/stdout"},
                             std::vector<std::string>{"apply", file, "-", "--output", "/dev/stdout"}}) {
        r = RunCli(args, R"([{"slot": 1, "name": "Out"}])");
        EXPECT_EQ(r.exitCode, 0) << args[0] << ": " << r.err;
        EXPECT_TRUE(r.out == scenarioFileImage(expected)) << args[0];
    }
    EXPECT_TRUE(readBytes(file) == before);
    // A file is still held to the name test, also when /dev/stdout leads to it.
    const std::string text = dir.file("out.txt");
    r = runProcess({"/bin/sh", "-c", "\"$0\" set \"$1\" 1 --name Out --output /dev/stdout > \"$2\"", HALQUORV_CLI_PATH,
                    file, text});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Invalid filename.\nhalquorv-cli: /dev/stdout: Invalid filename.\n");
    EXPECT_EQ(readBytes(text), "");
    EXPECT_EQ(dir.listing(), "out.txt pipe.bin q.bin");
}

// Another program's lock let go within two seconds is waited for; one held
// longer ends the wait after two seconds with the report.
TEST_F(CliTargets, ALockIsWaitedForUpToTwoSeconds)
{
    {
        const LockHolder other(file, true, std::chrono::milliseconds(500));
        const auto r = RunCli({"list", file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    const LockHolder other(file, true, std::chrono::milliseconds(3000));
    const auto start = std::chrono::steady_clock::now();
    const auto r = RunCli({"set", file, "0", "--name", "X"});
    EXPECT_GE(elapsedMs(start), 1900);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Unable to read from " + file + ", it is opened by someone else.\n" +
                         reasonLine(file, "Resource temporarily unavailable"));
}

} // namespace
