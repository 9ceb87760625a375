#include "scenario/filestore.h"
#include "scenario/scenariofile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Step { createTemp, write, flush, close, rename };

// Host calls that fail at one chosen step of a save with a chosen error.
class FailingOps : public FileOps {
public:
    FailingOps(Step step, int error) : m_step(step), m_error(error) {}

    int createTemp(std::string& t) override { return fails(Step::createTemp) ? -1 : FileOps::createTemp(t); }
    ssize_t write(int fd, const void* d, size_t n) override
    {
        // Part of the data reaches the disk first, as a real full disk does.
        if (m_step == Step::write && n > 100)
            return FileOps::write(fd, d, 100);
        return fails(Step::write) ? -1 : FileOps::write(fd, d, n);
    }
    int flush(int fd) override { return fails(Step::flush) ? -1 : FileOps::flush(fd); }
    int close(int fd) override
    {
        // The descriptor is closed either way, as close(2) does.
        const int rc = FileOps::close(fd);
        return fails(Step::close) ? -1 : rc;
    }
    int rename(const std::string& a, const std::string& b) override
    {
        return fails(Step::rename) ? -1 : FileOps::rename(a, b);
    }

private:
    bool fails(Step step)
    {
        if (step != m_step || m_spent)
            return false;
        m_spent = true;
        errno = m_error;
        return true;
    }
    Step m_step;
    int m_error;
    bool m_spent = false;
};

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
        WriteBytes(path, ScenarioFileImage(ScenarioTable()));
        original = ReadBytes(path);
    }
    TempDir dir;
    std::string path = dir.file("quorvald.bin");
    std::string original;
};

TEST_F(SaveSafety, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary)
{
    struct Case {
        Step step;
        int error;
        std::string message;
    } cases[] = {
        {Step::createTemp, EACCES, "Unable to write to " + path + ", it is read-only or opened by someone else."},
        {Step::createTemp, ENOSPC, "Destination disk drive is full."},
        {Step::createTemp, EMFILE, "An unexpected error occurred while writing " + path + "."},
        {Step::write, ENOSPC, "Destination disk drive is full."},
        {Step::write, EIO, "An unexpected error occurred while writing " + path + "."},
        {Step::flush, EIO, "An unexpected error occurred while writing " + path + "."},
        {Step::flush, EDQUOT, "Destination disk drive is full."},
        {Step::close, ENOSPC, "Destination disk drive is full."},
        {Step::close, EIO, "An unexpected error occurred while writing " + path + "."},
        {Step::rename, EACCES, "Unable to write to " + path + ", it is read-only or opened by someone else."},
        {Step::rename, EXDEV, "An unexpected error occurred while writing " + path + "."},
    };
    for (const auto& c : cases) {
        FailingOps ops(c.step, c.error);
        const FileStatus status = WriteScenarioFile(path, changedTable(), ops);
        ASSERT_FALSE(status);
        EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing), c.message)
            << int(c.step) << " " << c.error;
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(dir.listing(), "quorvald.bin");
    }
}

TEST_F(SaveSafety, AReadOnlyTargetIsRefusedBeforeAnythingIsWritten)
{
    ::chmod(path.c_str(), 0444); // no write bit: refused for root too
    const FileStatus status = WriteScenarioFile(path, changedTable());
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing),
              "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(dir.listing(), "quorvald.bin");
    EXPECT_TRUE(IsReadOnlyTarget(path));
    EXPECT_FALSE(IsReadOnlyTarget(dir.file("absent.bin")));
}

TEST_F(SaveSafety, AFileLockedByAnotherProgramIsNeitherReadNorReplaced)
{
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    ScenarioTable table;
    FileStatus status = ReadScenarioFile(path, table);
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::reading),
              "Unable to read from " + path + ", it is opened by someone else.");
    status = WriteScenarioFile(path, changedTable());
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing),
              "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(ReadBytes(path), original);

    // A reader's shared lock keeps writers out but lets other readers in.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    EXPECT_TRUE(ReadScenarioFile(path, table));
    EXPECT_FALSE(WriteScenarioFile(path, changedTable()));
    ::close(other);
    EXPECT_TRUE(WriteScenarioFile(path, changedTable()));
}

TEST_F(SaveSafety, ARealFullDiskKeepsTheOldFile)
{
    // A child process whose file-size limit is below 7000 bytes meets EFBIG
    // in write(2), as on a full disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const FileStatus status = WriteScenarioFile(path, changedTable());
        const bool right = !status && ReportSaveLoadException(path, status, FileDirection::writing) ==
                                          "Destination disk drive is full.";
        ::_exit(right ? 0 : 1);
    }
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(dir.listing(), "quorvald.bin");
}

TEST_F(SaveSafety, AMissingDirectoryIsReported)
{
    const std::string target = dir.file("gone/quorvald.bin");
    const FileStatus status = WriteScenarioFile(target, changedTable());
    EXPECT_EQ(ReportSaveLoadException(target, status, FileDirection::writing),
              target + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
}

} // namespace
