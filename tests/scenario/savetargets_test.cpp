// What a save does with each kind of path: regular files and nothing get the
// atomic save, character devices and FIFOs are written directly, the rest is
// refused; symbolic links are followed only as the kernel follows them; names
// up to the file system's limit save.
#include "core/app/loadsavereport.h"
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "core/scenario/scenariofile.h"
#include "support/otheruser.h"
#include "support/specialfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string accessMessage(const std::string& path)
{
    return "Unable to write to " + path + ", it is read-only or opened by someone else.";
}

std::string notFoundMessage(const std::string& path)
{
    return path + "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
}

std::string message(const std::string& path, const FileStatus& status)
{
    return status ? "saved" : ReportSaveLoadException(path, status, FileDirection::writing);
}

ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

ScenarioTable tableNamed(const char* name)
{
    ScenarioTable table;
    for (auto& s : table)
        s.SetName(name);
    return table;
}

// A path of every kind, saved to directly and through a symbolic link: a
// character device or a FIFO is written as it stands and stays what it was;
// a block device, a socket or a folder is refused with the access message
// and nothing in the folder changes.
TEST(SaveTargets, OnlyRegularFilesAreReplaced)
{
    const bool root = ::geteuid() == 0;
    const ScenarioTable table = tableNamed("Direct");
    const std::string image = scenarioFileImage(table);
    struct Case {
        const char* kind;
        bool needsRoot;
        std::function<void(const std::string&)> make;
        bool fifo;          // a reader on the other side gets the bytes
        std::string result; // "saved", or the report with %1 for the path
    } cases[] = {
        {"character device", true, [](const std::string& p) { ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)); },
         false, "saved"},
        // /dev/full's device: the write meets ENOSPC, so it went to the device itself.
        {"character device", true, [](const std::string& p) { ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 7)); },
         false, "Destination disk drive is full."},
        {"fifo", false, [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, true, "saved"},
        {"block device", true, [](const std::string& p) { ::mknod(p.c_str(), S_IFBLK | 0644, ::makedev(7, 200)); },
         false, "access"},
        {"socket", false, [](const std::string& p) { ASSERT_TRUE(makeSocket(p)); }, false, "access"},
        {"folder", false, [](const std::string& p) { fs::create_directory(p); }, false, "access"},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root)
            continue;
        for (const bool throughLink : {false, true}) {
            TempDir dir;
            const std::string target = dir.file("t.bin");
            c.make(target);
            ASSERT_EQ(kindOf(target), c.kind);
            const std::string path = throughLink ? dir.file("link.bin") : target;
            if (throughLink)
                fs::create_symlink("t.bin", path);
            const std::string listing = dir.listing();
            const std::string where = std::string(c.kind) + (throughLink ? " through a link" : "");

            std::optional<FifoReader> reader;
            if (c.fifo)
                reader.emplace(target);
            const FileStatus status = writeScenarioFile(path, table);
            const std::string expected = c.result == "access" ? accessMessage(path) : c.result;
            EXPECT_EQ(message(path, status), expected) << where;
            if (reader) {
                EXPECT_TRUE(reader->bytes() == image) << where;
            }
            EXPECT_EQ(kindOf(target), c.kind) << where;
            EXPECT_EQ(kindOf(path), throughLink ? "link" : c.kind) << where;
            EXPECT_EQ(dir.listing(), listing) << where;
        }
    }
}

// A FIFO never holds a save: one that no program reads is refused with its
// own message, without waiting for a reader (one that comes a moment later
// gets nothing); a reader that stops reading ends the save as a failure
// after kStalledWriteWait; a reader that goes away in mid-write makes the
// save fail with a report, and the program goes on (no SIGPIPE).
TEST(SaveTargets, AFifoNeverHoldsTheSave)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("pipe.csv", dir.file("link.csv"));
    for (const std::string& path : {fifo, dir.file("link.csv")}) {
        std::atomic<bool> returned {false};
        std::string lateBytes = "?";
        std::thread lateReader([&] {
            while (!returned)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            lateBytes.assign(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
            ::close(fd);
        });
        const FileStatus status = atomicWriteFile(path, "nobody reads\r\n");
        returned = true;
        lateReader.join();
        EXPECT_EQ(message(path, status), "Unable to write to " + path + ", no program is reading it.");
        EXPECT_EQ(lateBytes, "");
    }

    // A reader that holds its end open and reads nothing: the save ends
    // after the wait, and none of its bytes went in.
    {
        StalledFifo stalled(fifo);
        ASSERT_TRUE(stalled.ready());
        const auto start = std::chrono::steady_clock::now();
        const FileStatus status = atomicWriteFile(fifo, std::string(7000, 's'));
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(message(fifo, status), "Unable to write to " + fifo + ", it has taken no data for 3 seconds.");
        EXPECT_LT(waited, 2 * kStalledWriteWait) << "the save waited past its deadline";
        EXPECT_EQ(stalled.drainExtra(), "");
    }

    // More than a pipe holds, and a reader that takes one byte and leaves.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::thread leaving([reader] {
        pollfd in {reader, POLLIN, 0};
        char one;
        if (::poll(&in, 1, 10000) > 0) {
            [[maybe_unused]] const ssize_t n = ::read(reader, &one, 1);
        }
        ::close(reader);
    });
    const FileStatus status = atomicWriteFile(fifo, std::string(1 << 20, 'x'));
    EXPECT_EQ(message(fifo, status), "An unexpected error occurred while writing " + fifo + ".");
    leaving.join();
    EXPECT_EQ(kindOf(fifo), "fifo");
    EXPECT_EQ(dir.listing(), "link.csv pipe.csv");
}

// A link is followed to the file it names, which is replaced; the link
// stays a link with its own text. A dangling link creates the file it names.
TEST(SaveTargets, SymbolicLinksStayLinks)
{
    TempDir dir;
    fs::create_directories(dir.file("data"));
    fs::create_directories(dir.file("work"));
    const std::string real = dir.file("data/q.bin");
    const ScenarioTable first = tableNamed("First");
    const ScenarioTable second = tableNamed("Second");
    ASSERT_TRUE(writeScenarioFile(real, first));

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name in work/, link text
        bool dangling;
    } cases[] = {
        {"a relative link into another folder", {{"q.bin", "../data/q.bin"}}, false},
        {"an absolute link", {{"q.bin", real}}, false},
        {"a chain of two links", {{"q.bin", "hop.bin"}, {"hop.bin", "../data/q.bin"}}, false},
        {"a dangling link", {{"q.bin", "../data/new.bin"}}, true},
        {"a chain ending in nothing", {{"q.bin", "hop.bin"}, {"hop.bin", "../data/new.bin"}}, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir.file("work"));
        fs::create_directories(dir.file("work"));
        fs::remove(dir.file("data/new.bin"));
        ASSERT_TRUE(writeScenarioFile(real, first));
        for (const auto& [name, text] : c.links)
            fs::create_symlink(text, dir.file("work/" + name));
        const std::string path = dir.file("work/q.bin");
        const std::string named = c.dangling ? dir.file("data/new.bin") : real;
        const ino_t before = inodeOf(real);

        ASSERT_TRUE(writeScenarioFile(path, second)) << c.what;
        EXPECT_TRUE(readBytes(named) == scenarioFileImage(second)) << c.what;
        EXPECT_EQ(kindOf(named), "file") << c.what;
        for (const auto& [name, text] : c.links) {
            EXPECT_EQ(kindOf(dir.file("work/" + name)), "link") << c.what;
            EXPECT_EQ(fs::read_symlink(dir.file("work/" + name)).string(), text) << c.what;
        }
        if (!c.dangling) {
            EXPECT_NE(inodeOf(real), before) << c.what << ": replaced, not rewritten";
        }
        EXPECT_EQ(dir.listing(), "data work") << c.what;
        for (const auto& entry : fs::directory_iterator(dir.file("data")))
            EXPECT_FALSE(entry.path().filename().string().starts_with(kTempPrefix)) << c.what;
    }

    // A dangling link into a folder that does not exist creates nothing.
    fs::create_symlink("../gone/x.bin", dir.file("work/lost.bin"));
    const std::string lost = dir.file("work/lost.bin");
    EXPECT_EQ(message(lost, writeScenarioFile(lost, second)), notFoundMessage(lost));
    EXPECT_EQ(kindOf(lost), "link");
    EXPECT_FALSE(fs::exists(dir.file("gone")));
}

// Host calls that point the link elsewhere just before the save takes its
// lock, as another program racing the save could: at the first lock only,
// or at every one (to `first` and back to `second`, by turns).
class SwappingOps : public FileOps {
public:
    SwappingOps(std::string link, std::string first, std::string second, bool always)
        : m_link(std::move(link)), m_targets {std::move(first), std::move(second)}, m_always(always)
    {
    }
    int lockExclusive(int fd) override
    {
        if (m_always || m_swaps == 0) {
            const std::string fresh = m_link + ".new";
            fs::create_symlink(m_targets[m_swaps++ % 2], fresh);
            fs::rename(fresh, m_link);
        }
        return FileOps::lockExclusive(fd);
    }
    int swaps() const { return m_swaps; }

private:
    std::string m_link;
    std::string m_targets[2];
    bool m_always;
    int m_swaps = 0;
};

// The file that gets replaced is always the file the kernel opened through
// the link: a link changed between the open and the replace sends the save
// back to the start (where the kernel follows the new link), and a link that
// keeps changing is refused with nothing written anywhere.
TEST(SaveTargets, ALinkSwappedDuringTheSaveGainsNothing)
{
    TempDir dir;
    const std::string mine = dir.file("mine.bin");
    const std::string other = dir.file("other.bin");
    const std::string link = dir.file("link.bin");
    const ScenarioTable newer = tableNamed("Newer");
    for (const bool always : {false, true}) {
        writeBytes(mine, "mine: not a scenario");
        writeBytes(other, "other: not a scenario");
        fs::remove(link);
        fs::create_symlink("mine.bin", link);
        SwappingOps ops(link, "other.bin", "mine.bin", always);
        const FileStatus status = writeScenarioFile(link, newer, ops);
        EXPECT_GT(ops.swaps(), 0);
        if (always) {
            EXPECT_EQ(message(link, status), accessMessage(link));
            EXPECT_EQ(readBytes(other), "other: not a scenario");
        } else {
            EXPECT_TRUE(status);
            EXPECT_TRUE(readBytes(other) == scenarioFileImage(newer));
        }
        EXPECT_EQ(readBytes(mine), "mine: not a scenario") << "the file first opened is never replaced";
        EXPECT_EQ(dir.listing(), "link.bin mine.bin other.bin");
    }
}

// Another user's link in a sticky world-writable folder, which the kernel
// refuses to follow for this process (as `cp` and `>>` find): the save is
// refused with the access message and the file the link names stays as it
// was, also when it does not exist yet. A link of this process's own user
// there is followed as before.
TEST(SaveTargets, ALinkTheKernelProtectsIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the link must belong to another user";
    ProtectedSymlinks sysctl;
    if (!sysctl.active())
        GTEST_SKIP() << "fs.protected_symlinks cannot be set here";

    TempDir dir;
    const std::string shared = dir.file("w");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string secret = dir.file("secret.conf");
    writeBytes(secret, "secret=1\n");
    const std::string missing = dir.file("planted.conf");
    const ScenarioTable table = tableNamed("Planted");

    const uid_t nobody = 65534;
    struct Case {
        const char* what;
        std::string target;
        uid_t owner;
        bool refused;
    } cases[] = {
        {"another user's link to an existing file", secret, nobody, true},
        {"another user's dangling link", missing, nobody, true},
        {"a link of this user", secret, 0, false},
    };
    for (const Case& c : cases) {
        const std::string link = shared + "/out.bin";
        fs::remove(link);
        writeBytes(secret, "secret=1\n");
        fs::remove(missing);
        fs::create_symlink(c.target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.owner, c.owner), 0);
        // The kernel's own answer for a writer, as a shell's `>>` gets it.
        const int probe = ::open(link.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        ASSERT_EQ(probe < 0, c.refused) << c.what;
        if (probe >= 0)
            ::close(probe);
        fs::remove(missing);

        const FileStatus status = writeScenarioFile(link, table);
        EXPECT_EQ(message(link, status), c.refused ? accessMessage(link) : "saved") << c.what;
        EXPECT_EQ(kindOf(link), "link") << c.what;
        if (c.refused) {
            EXPECT_EQ(readBytes(secret), "secret=1\n") << c.what;
            EXPECT_FALSE(fs::exists(missing)) << c.what;
        } else {
            EXPECT_TRUE(readBytes(secret) == scenarioFileImage(table)) << c.what;
        }
        EXPECT_EQ(dir.listing(), "secret.conf w") << c.what;
    }
}

// Another user plants a link, as fast as it can (symlink, unlink, again),
// at the name where a save creates a new file in a sticky world-writable
// folder, while this process creates that file again and again. The kernel
// does not let this process follow that user's link, and neither does the
// save, at any moment of the race: the link is never followed, and nothing
// ever appears in the folder it points into, which only root may write.
TEST(SaveTargets, ALinkPlantedWhileAFileIsCreatedIsNeverFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the link must belong to another user";
    ProtectedSymlinks sysctl;
    if (!sysctl.active())
        GTEST_SKIP() << "fs.protected_symlinks cannot be set here";

    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string shared = dir.file("w");
    const std::string victim = dir.file("victim");
    fs::create_directory(shared);
    fs::create_directory(victim);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string target = shared + "/new.bin";
    const std::string evil = victim + "/evil.bin";
    const ScenarioTable table = tableNamed("Created");
    const std::string image = scenarioFileImage(table);

    OtherUserLoop planter([&] {
        ::symlink(evil.c_str(), target.c_str());
        ::unlink(target.c_str());
    });
    int created = 0;
    int refused = 0;
    for (int attempt = 0; attempt < 600; ++attempt) {
        ASSERT_TRUE(planter.running());
        const FileStatus status = writeScenarioFile(target, table);
        ASSERT_FALSE(fs::exists(fs::symlink_status(evil)))
            << "the planted link was followed, attempt " << attempt
            << (sysctl.active() ? "" : " (another program switched fs.protected_symlinks off)");
        if (status) {
            ++created;
            // A root file in the sticky folder: the other user can neither replace nor remove it.
            ASSERT_EQ(kindOf(target), "file") << attempt;
            ASSERT_TRUE(readBytes(target) == image) << attempt;
        } else {
            ++refused;
            ASSERT_EQ(message(target, status), accessMessage(target)) << attempt;
        }
        ::unlink(target.c_str());
    }
    EXPECT_EQ(dir.listing(), "victim w");
    EXPECT_TRUE(fs::is_empty(victim));
    for (const auto& entry : fs::directory_iterator(shared))
        EXPECT_FALSE(entry.path().filename().string().starts_with(kTempPrefix)) << entry.path();
    // Both sides of the race were met.
    EXPECT_GT(created, 0);
    EXPECT_GT(refused, 0);
    ::testing::Test::RecordProperty("created", created);
    ::testing::Test::RecordProperty("refused", refused);
}

// The temporary name has a fixed length, so a target of any length the file
// system allows is saved, created and replaced; one past the limit is
// refused by the system.
TEST(SaveTargets, NamesUpToTheFileSystemLimitSave)
{
    TempDir dir;
    const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    const ScenarioTable first = tableNamed("First");
    const ScenarioTable second = tableNamed("Second");
    for (const long length : {limit - 8, limit - 7, limit - 1, limit}) {
        const std::string name = std::string(static_cast<std::size_t>(length) - 4, 'n') + ".bin";
        const std::string path = dir.file(name);
        ASSERT_TRUE(writeScenarioFile(path, first)) << length;
        const FileStatus status = writeScenarioFile(path, second);
        EXPECT_EQ(message(path, status), "saved") << length;
        ScenarioTable back;
        ASSERT_TRUE(readScenarioFile(path, back)) << length;
        EXPECT_EQ(back[0].GetName(), "Second") << length;
        EXPECT_EQ(dir.listing(), name) << length;
        fs::remove(path);
    }
    const std::string tooLong = dir.file(std::string(static_cast<std::size_t>(limit) - 3, 'n') + ".bin");
    EXPECT_EQ(message(tooLong, writeScenarioFile(tooLong, first)), notFoundMessage(tooLong));
    EXPECT_EQ(dir.listing(), "");
}

} // namespace
