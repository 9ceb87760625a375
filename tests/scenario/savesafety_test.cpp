/*
 * Saves a scenario table over an existing file while something stands in the way, and checks that
 * the failure leaves the old bytes and no stray temporary behind. The fixture puts a default table
 * on disk and keeps its bytes; a test then saves a changed table, turns the returned status into
 * the user's message and compares file and folder with the start. The trouble comes from injected
 * host-call errors, real permissions, a lock, a size limit or an absent folder. A recording set of
 * host calls checks the order of steps in saves that succeed.
 */
#include "core/app/loadsavereport.h"
#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "support/failingops.h"
#include "support/filesizelimit.h"
#include "support/otheruser.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The tests compare the file with the default table's bytes, so every entry gets a new name and
// flag here: a save that slipped through would change the file.
ScenarioTable changedTable()
{
    ScenarioTable table;
    for (auto& s : table) {
        s.SetName("New name");
        s.bActive = 1;
    }
    return table;
}

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeBytes(path, scenarioFileImage(ScenarioTable()));
        original = readBytes(path);
    }
    // Declared before `path`, whose initializer asks it for a name; members are initialized in
    // declaration order.
    TempDir dir;
    std::string path = dir.file("quorvald.bin");
    // The file as SetUp wrote it, read back from disk: the reference for "nothing changed".
    std::string original;
};

TEST_F(SaveSafety, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary)
{
    // The step matters as much as the error code: EACCES blames the file at open and rename, but
    // the folder at createTemp. ENOSPC and EDQUOT both read as a full disk, while EMFILE, EIO and
    // EXDEV get the general message.
    struct Case {
        SaveStep step;
        int error;
        std::string message;
    } cases[] = {
        {SaveStep::open, EACCES, "Unable to write to " + path + ", it is read-only or opened by someone else."},
        {SaveStep::open, EROFS, "Unable to write to " + path + ", it is read-only or opened by someone else."},
        {SaveStep::lock, EWOULDBLOCK, "Unable to write to " + path + ", it is read-only or opened by someone else."},
        {SaveStep::createTemp, EACCES, "Unable to write to " + path + ", the folder that holds it is read-only."},
        {SaveStep::createTemp, ENOSPC, "Destination disk drive is full."},
        {SaveStep::createTemp, EMFILE, "An unexpected error occurred while writing " + path + "."},
        {SaveStep::write, ENOSPC, "Destination disk drive is full."},
        {SaveStep::write, EIO, "An unexpected error occurred while writing " + path + "."},
        {SaveStep::flush, EIO, "An unexpected error occurred while writing " + path + "."},
        {SaveStep::flush, EDQUOT, "Destination disk drive is full."},
        {SaveStep::close, ENOSPC, "Destination disk drive is full."},
        {SaveStep::close, EIO, "An unexpected error occurred while writing " + path + "."},
        {SaveStep::rename, EACCES, "Unable to write to " + path + ", it is read-only or opened by someone else."},
        {SaveStep::rename, EXDEV, "An unexpected error occurred while writing " + path + "."},
    };
    // All cases share one file. A failed save has to leave it as it was, so each round starts from
    // the same bytes.
    for (const auto& c : cases) {
        FailingOps ops(c.step, c.error);
        const FileStatus status = writeScenarioFile(path, changedTable(), ops);
        ASSERT_FALSE(status);
        EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing), c.message)
            << saveStepName(c.step) << " " << c.error;
        EXPECT_EQ(readBytes(path), original);
        // The listing covers the whole folder, so a temporary left by any step would show here.
        EXPECT_EQ(dir.listing(), "quorvald.bin");
    }
}

TEST_F(SaveSafety, AReadOnlyTargetIsRefusedBeforeAnythingIsWritten)
{
    ::chmod(path.c_str(), 0444); // no write bit: refused for root too
    // A rename needs write permission on the folder only, so the target's own mode has to be what
    // stops this save.
    const FileStatus status = writeScenarioFile(path, changedTable());
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing),
              "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(dir.listing(), "quorvald.bin");
    EXPECT_TRUE(isReadOnlyTarget(path));
    EXPECT_FALSE(isReadOnlyTarget(dir.file("absent.bin")));
}

// A file that may be written in a folder that takes no new file: the
// report blames the folder, not the file, for the file that is replaced and
// for one that would be created, and nothing changes. Root may write any
// folder, so as root the save runs as another user.
TEST_F(SaveSafety, AWritableFileInAReadOnlyFolderBlamesTheFolder)
{
    const bool root = ::geteuid() == 0;
    const std::string folder = dir.file("locked");
    const std::string inside = folder + "/quorvald.bin";
    const std::string created = folder + "/new.bin";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    writeBytes(inside, original);
    // Lets the other user pass through the temporary folder to reach `locked`.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // Writable by everyone, which leaves the folder as the only reason for a refusal.
    ASSERT_EQ(::chmod(inside.c_str(), 0666), 0);
    // As root the folder keeps 0755, which already denies writing to the other user. An ordinary
    // user owns the folder and must lose the owner's write bit.
    if (!root) {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    // Gives one verdict instead of using expectations inside, so the same body runs directly or as
    // the other user. Both saves are made even if the first message is wrong.
    const auto save = [&] {
        bool blamed = true;
        for (const std::string& path : {inside, created}) {
            const FileStatus status = writeScenarioFile(path, changedTable());
            blamed = blamed && ReportSaveLoadException(path, status, FileDirection::writing) ==
                                   "Unable to write to " + path + ", the folder that holds it is read-only.";
        }
        return blamed;
    };
    EXPECT_TRUE(root ? runsAsOtherUser(save) : save());
    EXPECT_EQ(readBytes(inside), original);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>({"quorvald.bin"})) << "no temporary file, no new file";
}

TEST_F(SaveSafety, AFileLockedByAnotherProgramIsNeitherReadNorReplaced)
{
    // An flock lock belongs to the open file description, so this separate open conflicts with the
    // save's own even within one process.
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    ScenarioTable table;
    FileStatus status = readScenarioFile(path, table);
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::reading),
              "Unable to read from " + path + ", it is opened by someone else.");
    status = writeScenarioFile(path, changedTable());
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing),
              "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(readBytes(path), original);

    // A reader's shared lock keeps writers out but lets other readers in.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    EXPECT_TRUE(readScenarioFile(path, table));
    EXPECT_FALSE(writeScenarioFile(path, changedTable()));
    ::close(other);
    // Closing the descriptor dropped the lock, so the same save now goes through.
    EXPECT_TRUE(writeScenarioFile(path, changedTable()));
}

TEST_F(SaveSafety, ARealFullDiskKeepsTheOldFile)
{
    // A child process whose file-size limit is below 7000 bytes meets EFBIG
    // in write(2), as on a full disk.
    EXPECT_TRUE(runsWithFileSizeLimit(4096, [&] {
        const FileStatus status = writeScenarioFile(path, changedTable());
        return !status &&
               ReportSaveLoadException(path, status, FileDirection::writing) == "Destination disk drive is full.";
    }));
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(dir.listing(), "quorvald.bin");
}

// The host calls of a save, in order, with the folder each one names.
class RecordingOps : public FileOps {
public:
    // Keeps the folder descriptor, which rename and syncFolder are compared with.
    int createTemp(int dirFd, const std::string& name, mode_t mode) override
    {
        m_calls.push_back("createTemp");
        m_folder = dirFd;
        return FileOps::createTemp(dirFd, name, mode);
    }
    // One buffer may take several write calls. A run of them counts as one entry, so the expected
    // sequence does not depend on how the bytes are split.
    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (m_calls.empty() || m_calls.back() != "write")
            m_calls.push_back("write");
        return FileOps::write(fd, data, size);
    }
    int flush(int fd) override
    {
        m_calls.push_back("flush");
        return FileOps::flush(fd);
    }
    int close(int fd) override
    {
        if (!m_calls.empty()) // the last one lets the file and its lock go
            m_calls.push_back("close");
        return FileOps::close(fd);
    }
    // A descriptor other than the one createTemp got changes the label, and with it the string the
    // test compares.
    int rename(int dirFd, const std::string& from, const std::string& to, bool replace) override
    {
        m_calls.push_back(dirFd == m_folder ? "rename" : "rename elsewhere");
        return FileOps::rename(dirFd, from, to, replace);
    }
    int syncFolder(int dirFd) override
    {
        m_calls.push_back(dirFd == m_folder ? "syncFolder" : "syncFolder elsewhere");
        return FileOps::syncFolder(dirFd);
    }
    std::string calls() const
    {
        std::string all;
        for (const std::string& call : m_calls)
            all += (all.empty() ? "" : " ") + call;
        return all;
    }

private:
    std::vector<std::string> m_calls;
    // No valid descriptor is -1, so nothing matches before createTemp has run.
    int m_folder = -1;
};

// The new name lasts only once the folder is flushed after the rename; a
// save in place flushes the folder once its backup exists and once it is gone.
TEST_F(SaveSafety, TheFolderIsFlushedAfterTheRename)
{
    {
        RecordingOps ops;
        ASSERT_TRUE(writeScenarioFile(path, changedTable(), ops));
        EXPECT_EQ(ops.calls(), "createTemp write flush close rename syncFolder close");
    }
    // Gives the file a second name. A rename would part the two names, so the next save has to
    // write in place.
    ASSERT_EQ(::link(path.c_str(), dir.file("other-name.bin").c_str()), 0);
    {
        RecordingOps ops;
        ASSERT_TRUE(writeScenarioFile(path, ScenarioTable(), ops));
        // The first write fills the backup, the second goes into the file itself, and no rename
        // appears.
        EXPECT_EQ(ops.calls(), "createTemp write flush close syncFolder write flush syncFolder close");
    }
    // The default table saved through `path` shows under the other name too; after a rename that
    // name would still hold the changed table.
    EXPECT_EQ(readBytes(dir.file("other-name.bin")), original);
}

// A scenario save reports the absent folder and does not make it, unlike a settings write, which
// creates missing folders.
TEST_F(SaveSafety, AMissingDirectoryIsReported)
{
    const std::string target = dir.file("gone/quorvald.bin");
    const FileStatus status = writeScenarioFile(target, changedTable());
    EXPECT_EQ(ReportSaveLoadException(target, status, FileDirection::writing),
              target + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
}

} // namespace
