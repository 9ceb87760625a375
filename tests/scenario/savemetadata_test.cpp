// What a save keeps of the file it replaces: extended attributes and ACLs,
// owner and group where permitted, and the file itself when it has other
// hard links.
#include "core/app/loadsavereport.h"
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "core/scenario/scenariofile.h"
#include "support/failingops.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kNoId = 0xFFFFFFFF;
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;

// The kernel's form of an ACL (system.posix_acl_*): version 2, then entries
// of tag, permission bits and id, little-endian.
std::string aclBytes(std::initializer_list<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> entries)
{
    std::string bytes;
    auto put = [&](auto value) {
        for (std::size_t i = 0; i < sizeof value; ++i)
            bytes += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
    };
    put(std::uint32_t {2});
    for (const auto& [tag, perm, id] : entries) {
        put(tag);
        put(perm);
        put(id);
    }
    return bytes;
}

// The attribute's value; nullopt when the file does not have it.
std::optional<std::string> attribute(const std::string& path, const char* name)
{
    char value[4096];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    if (n < 0)
        return std::nullopt;
    return std::string(value, static_cast<std::size_t>(n));
}

bool setAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

struct stat statOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

ScenarioTable tableNamed(const char* name)
{
    ScenarioTable table;
    for (auto& s : table)
        s.SetName(name);
    return table;
}

class SaveMetadata : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeScenarioFile(path, tableNamed("Old"))); }
    TempDir dir;
    std::string path = dir.file("q.bin");
    const ScenarioTable newer = tableNamed("New");
};

// User attributes (an empty one too) and an ACL with a named user come over
// to the new file, which really is a new file.
TEST_F(SaveMetadata, ExtendedAttributesAndAclsAreKept)
{
    if (!setAttribute(path, "user.origin", "made by hand"))
        GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
    ASSERT_TRUE(setAttribute(path, "user.empty", ""));
    const std::string acl = aclBytes(
        {{kUserObj, 6, kNoId}, {kUser, 4, 12345}, {kGroupObj, 4, kNoId}, {kMask, 4, kNoId}, {kOther, 0, kNoId}});
    const bool acls = setAttribute(path, "system.posix_acl_access", acl);
    const auto aclBefore = attribute(path, "system.posix_acl_access");
    const auto modeBefore = statOf(path).st_mode;
    const ino_t inode = statOf(path).st_ino;

    ASSERT_TRUE(writeScenarioFile(path, newer));
    EXPECT_NE(statOf(path).st_ino, inode);
    EXPECT_TRUE(readBytes(path) == scenarioFileImage(newer));
    EXPECT_EQ(attribute(path, "user.origin"), "made by hand");
    EXPECT_EQ(attribute(path, "user.empty"), "");
    if (acls) {
        EXPECT_EQ(attribute(path, "system.posix_acl_access"), aclBefore);
        EXPECT_EQ(statOf(path).st_mode, modeBefore);
    }
    EXPECT_EQ(dir.listing(), "q.bin");
}

// A folder whose default ACL every new file inherits: a file that had no
// ACL of its own (it was taken away) gets none from the save either, while
// a new file gets what the folder gives it.
TEST_F(SaveMetadata, AFolderDefaultAclIsNotAddedToAFileWithout)
{
    const std::string folderAcl =
        aclBytes({{kUserObj, 7, kNoId}, {kUser, 4, 12345}, {kGroupObj, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}});
    if (!setAttribute(dir.path(), "system.posix_acl_default", folderAcl))
        GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
    const std::string old = dir.file("old.bin");
    ASSERT_TRUE(writeScenarioFile(old, tableNamed("Old")));
    ASSERT_TRUE(attribute(old, "system.posix_acl_access")) << "inherited from the folder";
    ASSERT_EQ(::removexattr(old.c_str(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(old.c_str(), 0640), 0);

    ASSERT_TRUE(writeScenarioFile(old, newer));
    EXPECT_EQ(attribute(old, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(statOf(old).st_mode & 07777, 0640u);
    ASSERT_TRUE(writeScenarioFile(dir.file("new.bin"), newer));
    EXPECT_TRUE(attribute(dir.file("new.bin"), "system.posix_acl_access"));
}

// Root keeps any owner and group, and the set-ID bits with them. A user
// who may replace another's file (a world-writable file in their own
// folder) cannot give it away: the new file is theirs, and a set-user-ID
// bit it cannot carry rightly is dropped; the group, theirs too, is kept.
TEST_F(SaveMetadata, OwnerAndGroupAreKeptWherePermitted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users";
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 06640), 0);
    ASSERT_TRUE(writeScenarioFile(path, newer));
    EXPECT_EQ(statOf(path).st_uid, nobody);
    EXPECT_EQ(statOf(path).st_gid, nobody);
    EXPECT_EQ(statOf(path).st_mode & 07777, 06640u);

    // The same save by that user over root's file in that user's folder.
    const std::string folder = dir.file("theirs");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string rootFile = folder + "/q.bin";
    ASSERT_TRUE(writeScenarioFile(rootFile, tableNamed("Old")));
    ASSERT_EQ(::chown(rootFile.c_str(), 0, nobody), 0);
    ASSERT_EQ(::chmod(rootFile.c_str(), 04666), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        ::_exit(dropped && writeScenarioFile(rootFile, newer) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(readBytes(rootFile) == scenarioFileImage(newer));
    EXPECT_EQ(statOf(rootFile).st_uid, nobody);
    EXPECT_EQ(statOf(rootFile).st_gid, nobody);
    EXPECT_EQ(statOf(rootFile).st_mode & 07777, 0666u);
}

// A file with a second name: the file itself is rewritten, so both names
// see the change, and the backup beside it is gone once the new bytes are
// on disk.
TEST_F(SaveMetadata, AFileWithOtherHardLinksIsWrittenInPlace)
{
    const std::string other = dir.file("other-name.bin");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const ino_t inode = statOf(path).st_ino;
    ASSERT_TRUE(writeScenarioFile(path, newer));
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_nlink, 2u);
    EXPECT_TRUE(readBytes(other) == scenarioFileImage(newer));
    EXPECT_EQ(dir.listing(), "other-name.bin q.bin");

    // A shorter text in place of a longer one leaves no tail of the old.
    const std::string csv = dir.file("list.csv");
    const std::string csvLink = dir.file("list-link.csv");
    writeBytes(csv, std::string(5000, 'o'));
    ASSERT_EQ(::link(csv.c_str(), csvLink.c_str()), 0);
    ASSERT_TRUE(atomicWriteFile(csv, "short\r\n"));
    EXPECT_EQ(readBytes(csvLink), "short\r\n");
}

// A save in place that fails at any step leaves both names with the old
// bytes and no backup behind: the backup is not yet made, or the old bytes
// are copied back from it before it goes.
TEST_F(SaveMetadata, AFailedSaveInPlaceLeavesTheOldFile)
{
    const std::string other = dir.file("other-name.bin");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const std::string original = readBytes(path);
    const std::string full = "Destination disk drive is full.";
    const std::string unexpected = "An unexpected error occurred while writing " + path + ".";
    const struct {
        const char* what;
        SaveStep step;
        int error;
        int skip;
        std::string message;
    } cases[] = {
        {"no backup can be made", SaveStep::createTemp, ENOSPC, 0, full},
        {"the backup cannot be written", SaveStep::write, ENOSPC, 0, full},
        {"the backup cannot be flushed", SaveStep::flush, EIO, 0, unexpected},
        {"the file is half written", SaveStep::write, ENOSPC, 1, full},
        {"the file cannot be flushed", SaveStep::flush, EIO, 1, unexpected},
    };
    for (const auto& c : cases) {
        FailingOps ops(c.step, c.error, c.skip);
        const FileStatus status = writeScenarioFile(path, newer, ops);
        EXPECT_EQ(ops.failures(), 1) << c.what;
        EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing), c.message) << c.what;
        EXPECT_TRUE(readBytes(path) == original) << c.what;
        EXPECT_TRUE(readBytes(other) == original) << c.what;
        EXPECT_EQ(dir.listing(), "other-name.bin q.bin") << c.what;
    }
}

} // namespace
