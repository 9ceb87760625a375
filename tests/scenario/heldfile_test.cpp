// Locks held from the read to the replace: waiting for another program's
// lock, files replaced while waiting, the compare-and-write step and the
// scenario update that reads and writes back under one lock.
#include "core/app/loadsavereport.h"
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "core/scenario/scenariofile.h"
#include "support/lockholder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

ScenarioTable tableNamed(const char* name)
{
    ScenarioTable table;
    for (auto& s : table)
        s.SetName(name);
    return table;
}

// Whether another program could take a lock on the file at `path` now.
bool othersCanLock(const std::string& path, bool exclusive)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    const bool locked = fd >= 0 && ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return locked;
}

class HeldFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeScenarioFile(path, older));
        original = readBytes(path);
    }
    std::string readName(const std::string& file)
    {
        ScenarioTable table;
        return readScenarioFile(file, table) ? table[0].GetName() : "unreadable";
    }
    TempDir dir;
    std::string path = dir.file("q.bin");
    const ScenarioTable older = tableNamed("Older");
    const ScenarioTable newer = tableNamed("Newer");
    std::string original;
};

// A reader meeting a writer's lock, and a writer meeting a reader's, wait
// for it: a lock let go within two seconds costs only the wait, one held
// longer is reported as the file being opened by someone else after the
// two seconds, with the file untouched.
TEST_F(HeldFileTest, ReadersAndWritersWaitTwoSecondsForALock)
{
    for (const bool reading : {true, false}) {
        const char* who = reading ? "reader" : "writer";
        {
            const auto start = std::chrono::steady_clock::now();
            const LockHolder other(path, reading, milliseconds(500));
            ScenarioTable table;
            const FileStatus status = reading ? readScenarioFile(path, table) : writeScenarioFile(path, older);
            EXPECT_TRUE(status) << who;
            EXPECT_GE(elapsedMs(start), 450) << who << " waited for the lock";
        }
        {
            const LockHolder other(path, reading, milliseconds(3000));
            const auto start = std::chrono::steady_clock::now();
            ScenarioTable table;
            const FileStatus status = reading ? readScenarioFile(path, table) : writeScenarioFile(path, newer);
            const long waited = elapsedMs(start);
            EXPECT_EQ(ReportSaveLoadException(path, status,
                                              reading ? FileDirection::reading : FileDirection::writing),
                      reading ? "Unable to read from " + path + ", it is opened by someone else."
                              : "Unable to write to " + path + ", it is read-only or opened by someone else.");
            EXPECT_GE(waited, 1900) << who;
            EXPECT_LT(waited, 3000) << who << " gave up before the lock went";
        }
        EXPECT_TRUE(readBytes(path) == original) << who;
        EXPECT_EQ(dir.listing(), "q.bin") << who;
    }
}

// A file replaced (renamed over) while a reader waited for the lock on the
// old one: the reader opens the path again and reads the new file, not the
// file that is no longer there.
TEST_F(HeldFileTest, AFileReplacedDuringTheWaitIsReadAfresh)
{
    const LockHolder other(path, true, milliseconds(300));
    const std::string fresh = dir.file("fresh.bin");
    ASSERT_TRUE(writeScenarioFile(fresh, newer));
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0);
    EXPECT_EQ(readName(path), "Newer");
}

// The reader checks, once it holds the lock, that the path still names the
// file it opened: here the new file is renamed over the path at the very
// moment of the first lock, which the reader therefore takes on the old one.
TEST_F(HeldFileTest, AFileReplacedAsTheLockIsTakenIsReadAfresh)
{
    struct ReplacingOps : FileOps {
        std::string path, fresh;
        int locks = 0;
        int lockShared(int fd) override
        {
            if (locks++ == 0)
                ::rename(fresh.c_str(), path.c_str());
            return FileOps::lockShared(fd);
        }
    } ops;
    ops.path = path;
    ops.fresh = dir.file("fresh.bin");
    ASSERT_TRUE(writeScenarioFile(ops.fresh, newer));
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(path, table, ops));
    EXPECT_EQ(table[0].GetName(), "Newer");
    EXPECT_EQ(ops.locks, 2);
}

// A file that shrinks while it is read (by a writer that ignores locks)
// ends the read early: it is refused, never taken with a NUL-filled tail.
TEST_F(HeldFileTest, AShortReadIsAnInvalidFile)
{
    struct ShortReadOps : FileOps {
        ssize_t read(int fd, void* buffer, size_t size) override
        {
            if (reads++ > 0)
                return 0; // the end of the file came early
            return FileOps::read(fd, buffer, std::min<size_t>(size, 4000));
        }
        int reads = 0;
    } ops;
    ScenarioTable table = newer;
    const FileStatus status = readScenarioFile(path, table, ops);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.cause, FileCause::invalidFile);
    EXPECT_EQ(ops.reads, 2);
    EXPECT_EQ(table, ScenarioTable()) << "the table is left reset, not filled from part of the file";
}

// Host calls that check, at the read and at the rename of a save, whether
// another program could lock the file being saved.
class LockProbeOps : public FileOps {
public:
    explicit LockProbeOps(std::string path) : m_path(std::move(path)) {}
    ssize_t read(int fd, void* buffer, size_t size) override
    {
        m_freeAtRead = m_freeAtRead || othersCanLock(m_path, false);
        return FileOps::read(fd, buffer, size);
    }
    int rename(int dirFd, const std::string& from, const std::string& to, bool replace) override
    {
        m_freeAtRename = m_freeAtRename || othersCanLock(m_path, false);
        return FileOps::rename(dirFd, from, to, replace);
    }
    bool m_freeAtRead = false;
    bool m_freeAtRename = false;

private:
    std::string m_path;
};

// Compare-and-write: the file is written only when it holds what was
// expected, read again under the writer's lock that stays until the rename.
TEST_F(HeldFileTest, CompareAndWriteWritesOnlyWhatWasExpected)
{
    const std::string image = scenarioFileImage(newer);
    std::string changedByte = original;
    changedByte[100] ^= 1;
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::optional<std::string> expected;
        CompareWriteOutcome outcome;
    } cases[] = {
        {"unchanged", [] {}, original, CompareWriteOutcome::written},
        {"one byte changed", [&] { writeBytes(path, changedByte); }, original, CompareWriteOutcome::changedOnDisk},
        {"grown", [&] { writeBytes(path, original + "x"); }, original, CompareWriteOutcome::changedOnDisk},
        {"gone", [&] { fs::remove(path); }, original, CompareWriteOutcome::changedOnDisk},
        {"now a FIFO", [&] { fs::remove(path), ::mkfifo(path.c_str(), 0644); }, original,
         CompareWriteOutcome::changedOnDisk},
        {"now a folder", [&] { fs::remove(path), fs::create_directory(path); }, original,
         CompareWriteOutcome::changedOnDisk},
        {"appeared where none was", [] {}, std::nullopt, CompareWriteOutcome::changedOnDisk},
        {"none, as expected", [&] { fs::remove(path); }, std::nullopt, CompareWriteOutcome::written},
        {"unchanged but read-only", [&] { ::chmod(path.c_str(), 0444); }, original, CompareWriteOutcome::failed},
    };
    for (const auto& c : cases) {
        fs::remove_all(path);
        writeBytes(path, original);
        c.arrange();
        const std::string listing = dir.listing();
        const std::string before = fs::is_regular_file(path) ? readBytes(path) : "";
        LockProbeOps ops(path);
        const CompareWriteResult result = compareAndWriteFile(path, c.expected, image, ops);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(bool(result), c.outcome == CompareWriteOutcome::written) << c.what;
        EXPECT_FALSE(ops.m_freeAtRead) << c.what << ": read under the lock";
        EXPECT_FALSE(ops.m_freeAtRename) << c.what << ": renamed under the lock";
        if (c.outcome == CompareWriteOutcome::written) {
            EXPECT_TRUE(result.status) << c.what;
            EXPECT_TRUE(readBytes(path) == image) << c.what;
        } else {
            EXPECT_EQ(dir.listing(), listing) << c.what;
            if (fs::is_regular_file(path)) {
                EXPECT_TRUE(readBytes(path) == before) << c.what;
            }
        }
        if (c.outcome == CompareWriteOutcome::failed) {
            EXPECT_EQ(ReportSaveLoadException(path, result.status, FileDirection::writing),
                      "Unable to write to " + path + ", it is read-only or opened by someone else.")
                << c.what;
        }
        ::chmod(path.c_str(), 0644);
    }
}

// The scenario wrapper: the image as last read is what the write compares.
TEST_F(HeldFileTest, ScenarioWriteIfUnchangedComparesWithTheImageRead)
{
    ScenarioTable table;
    std::string image;
    ASSERT_TRUE(readScenarioFile(path, table, image));
    EXPECT_TRUE(image == original);
    table[0].SetName("Mine");
    ASSERT_TRUE(writeScenarioFileIfUnchanged(path, image, table));
    EXPECT_EQ(readName(path), "Mine");

    // Another program saved meanwhile: its change is not overwritten.
    ASSERT_TRUE(writeScenarioFile(path, newer));
    table[0].SetName("Late");
    EXPECT_EQ(writeScenarioFileIfUnchanged(path, scenarioFileImage(table), table).outcome,
              CompareWriteOutcome::changedOnDisk);
    EXPECT_EQ(readName(path), "Newer");
    const CompareWriteResult refused = writeScenarioFileIfUnchanged(dir.file("q.txt"), std::nullopt, table);
    EXPECT_EQ(refused.outcome, CompareWriteOutcome::failed);
    EXPECT_EQ(ReportSaveLoadException("q.txt", refused.status, FileDirection::writing), "Invalid filename.");
}

// A scenario file read and written back holds the writer's lock from the
// read to the write, whatever name the output gives the same file; another
// output keeps the file under a reader's lock and takes the writer's lock on
// the output. The locks go with the update.
TEST_F(HeldFileTest, AnUpdateHoldsTheFileFromTheReadToTheWrite)
{
    fs::create_symlink("q.bin", dir.file("link.bin"));
    ASSERT_EQ(::link(path.c_str(), dir.file("second-name.bin").c_str()), 0);
    const struct {
        const char* what;
        std::string output;
        bool itself;
    } cases[] = {
        {"the file itself", path, true},
        {"a link to it", dir.file("link.bin"), true},
        {"another name of it", dir.file("second-name.bin"), true},
        {"another file", dir.file("out.bin"), false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeScenarioFile(path, older));
        fs::remove(dir.file("out.bin"));
        const auto start = std::chrono::steady_clock::now();
        {
            ScenarioFileUpdate update(path, c.output);
            ScenarioTable table;
            ASSERT_TRUE(update.read(table)) << c.what;
            EXPECT_EQ(othersCanLock(path, false), !c.itself) << c.what << ": readers between read and write";
            EXPECT_FALSE(othersCanLock(path, true)) << c.what << ": writers between read and write";
            table[0].SetName("Updated");
            ASSERT_TRUE(update.write(table)) << c.what;
        }
        EXPECT_LT(elapsedMs(start), 1000) << c.what << ": its own lock is not waited for";
        EXPECT_TRUE(othersCanLock(path, true)) << c.what << ": the locks went with the update";
        EXPECT_EQ(readName(c.output), "Updated") << c.what;
        EXPECT_EQ(readName(path), c.itself ? "Updated" : "Older") << c.what;
        EXPECT_EQ(readName(dir.file("second-name.bin")), readName(path)) << c.what << ": hard links share the file";
        EXPECT_TRUE(fs::is_symlink(dir.file("link.bin"))) << c.what;
    }

    // Nothing is written without a read that succeeded.
    ScenarioFileUpdate missing(dir.file("absent.bin"), path);
    ScenarioTable table;
    EXPECT_EQ(ReportSaveLoadException("absent.bin", missing.read(table), FileDirection::reading),
              "absent.bin\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    EXPECT_FALSE(missing.write(newer));
    EXPECT_EQ(readName(path), "Older");
}

} // namespace
