/*
 * Checks how a scenario table is read from and written to its 7000-byte file. Several tests build
 * an image with cleanImage(), put it on disk, read it into a ScenarioTable and compare the table
 * or the bytes written back. Others look at what is refused (a wrong length or extension, a
 * missing file, a directory) and at the file system around a save: permissions, symbolic links and
 * files left behind. Each test has a TempDir of its own, so none depends on another.
 */
#include "core/app/loadsavereport.h"
#include "core/scenario/scenariofile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// A 7000-byte image whose texts hold nothing after their first NUL: flags
// 0..39 cycling through interesting values, a 14-byte name in slot 3 and a
// 160-byte description in slot 5.
std::string cleanImage()
{
    // The layout is 40 flag bytes, 40 names of 14 bytes from offset 40 and 40 descriptions of 160
    // bytes from offset 600; 600 + 40 * 160 = 7000. Starting from all NULs pads the shorter texts.
    std::string image(QUORVALD_FILE_SIZE, '\0');
    const unsigned char flags[] = {0x00, 0x01, 0x02, 0x80, 0xFF};
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        image[i] = static_cast<char>(flags[i % 5]);
        const std::string name = "Slot " + std::to_string(i);
        image.replace(40 + 14 * i, name.size(), name);
        const std::string desc = "Description of slot " + std::to_string(i) + "\r\nsecond line";
        image.replace(600 + 160 * i, desc.size(), desc);
    }
    // These two texts fill their fields to the last byte and leave no room for a NUL, so a reader
    // must stop at the field's width.
    image.replace(40 + 14 * 3, 14, "Thornwick Gate");
    image.replace(600 + 160 * 5, 160, std::string(160, '\xE9'));
    return image;
}

class FileFormat : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay after dir: members are initialised in the order they are declared, and this one
    // calls dir.file().
    std::string path = dir.file("QUORVALD.BIN");
};

TEST_F(FileFormat, LoadThenSaveIsByteExact)
{
    const std::string image = cleanImage();
    writeBytes(path, image);
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(path, table));
    EXPECT_EQ(table[3].GetName(), "Thornwick Gate");
    EXPECT_EQ(table[5].GetDescription(), std::string(160, '\xE9'));
    EXPECT_EQ(table[1].GetDescription(), "Description of slot 1\r\nsecond line");

    // The name has to end in .bin, or the write would be refused.
    const std::string copy = dir.file("copy.bin");
    ASSERT_TRUE(writeScenarioFile(copy, table));
    EXPECT_EQ(readBytes(copy), image);
}

TEST_F(FileFormat, FlagsAreSignExtendedAndWrittenBackAsTheirLowByte)
{
    const std::string image = cleanImage();
    writeBytes(path, image);
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(path, table));
    EXPECT_EQ(table[0].bActive, 0);
    EXPECT_EQ(table[1].bActive, 1);
    EXPECT_EQ(table[2].bActive, 2);
    EXPECT_EQ(table[3].bActive, -128);
    EXPECT_EQ(table[4].bActive, -1);
    table[6].bActive = 0x1234; // only the low 8 bits reach the file
    ASSERT_TRUE(writeScenarioFile(path, table));
    // The flags are the first 40 bytes, so the flag of slot 6 is byte 6 of the file.
    EXPECT_EQ(readBytes(path)[6], '\x34');
}

TEST_F(FileFormat, BytesAfterANulComeBackAsNul)
{
    std::string image = cleanImage();
    // The length 14 is passed because the constructor would otherwise stop at the NUL inside the
    // literal.
    image.replace(40, 14, std::string("ab\0XXXXXXXXXXX", 14));
    image.replace(600, 160, std::string("d\0", 2) + std::string(158, 'Z'));
    writeBytes(path, image);
    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(path, table));
    EXPECT_EQ(table[0].GetName(), "ab");
    // GetName() gives just "ab", so only the raw array shows that the X bytes behind the NUL were
    // cleared as well.
    EXPECT_EQ(std::string(table[0].szName.begin(), table[0].szName.end()), "ab" + std::string(12, '\0'));
    ASSERT_TRUE(writeScenarioFile(path, table));

    std::string expected = image;
    expected.replace(40, 14, "ab" + std::string(12, '\0'));
    expected.replace(600, 160, "d" + std::string(159, '\0'));
    EXPECT_EQ(readBytes(path), expected);
}

TEST_F(FileFormat, WrongLengthIsRefusedAndLeavesTheTableReset)
{
    // An empty file and one byte to either side of 7000: the length must match exactly.
    for (const std::size_t size : {0, 6999, 7001}) {
        writeBytes(path, std::string(size, 'x'));
        ScenarioTable table;
        table[7].SetName("Touched");
        const FileStatus status = readScenarioFile(path, table);
        ASSERT_FALSE(status) << size;
        EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::reading),
                  "An unexpected error occurred while reading " + path + ".");
        EXPECT_EQ(table, ScenarioTable()) << size;
    }
}

TEST_F(FileFormat, PathTest)
{
    // The name has to end in .bin, in any mix of case: ".bin" alone passes, "bin" lacks the dot
    // and "q.bin.bak" ends in something else.
    struct Case {
        const char* path;
        bool passes;
    } cases[] = {
        {"a.bin", true}, {"A.BIN", true}, {"x/QUORVALD.Bin", true}, {".bin", true},
        {"q.bin.bak", false}, {"q.BAK", false}, {"q.bi", false}, {"bin", false}, {"", false}, {"q.bim", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasScenarioExtension(c.path), c.passes) << c.path;
}

TEST_F(FileFormat, ABadExtensionIsRefusedBeforeAnyFileIsTouched)
{
    for (const char* name : {"q.bin.bak", "q.bi", "abc"}) {
        const std::string target = dir.file(name);
        ScenarioTable table;
        table[0].SetName("Kept");
        FileStatus status = readScenarioFile(target, table);
        EXPECT_EQ(ReportSaveLoadException(target, status, FileDirection::reading), "Invalid filename.");
        // A wrong length resets the table, but a refused name must return before that.
        EXPECT_EQ(table[0].GetName(), "Kept"); // not even reset

        status = writeScenarioFile(target, table);
        EXPECT_EQ(ReportSaveLoadException(target, status, FileDirection::writing), "Invalid filename.");
    }
    EXPECT_EQ(dir.listing(), ""); // nothing created

    // A refused save must not truncate a file that already bears the name.
    const std::string existing = dir.file("keep.bak");
    writeBytes(existing, "precious");
    EXPECT_FALSE(writeScenarioFile(existing, ScenarioTable()));
    EXPECT_EQ(readBytes(existing), "precious");
}

// Git hands a merge driver names such as ".merge_file_a1B2c3": without the
// extension test they are read and written, and the size still counts.
TEST_F(FileFormat, TheExtensionTestCanBeSkippedAndNothingElse)
{
    const std::string image = cleanImage();
    const std::string temp = dir.file(".merge_file_a1B2c3");
    writeBytes(temp, image);
    ScenarioTable table;
    EXPECT_FALSE(readScenarioFile(temp, table));
    ASSERT_TRUE(readScenarioFile(temp, table, ExtensionTest::skipped));
    EXPECT_EQ(table[3].GetName(), "Thornwick Gate");

    writeBytes(temp, image + "x");
    FileStatus status = readScenarioFile(temp, table, ExtensionTest::skipped);
    EXPECT_EQ(ReportSaveLoadException(temp, status, FileDirection::reading),
              "An unexpected error occurred while reading " + temp + ".");
    EXPECT_FALSE(readScenarioFile(dir.file("none"), table, ExtensionTest::skipped));

    // An update of such a file, written back to itself or to another name.
    writeBytes(temp, image);
    // The first pass writes the update back to its own input. The second aims at another name
    // whose extension is still required, so the read succeeds and only the write is refused.
    for (const ExtensionTest outputTest : {ExtensionTest::skipped, ExtensionTest::required}) {
        const std::string output = dir.file(".merge_file_out");
        ScenarioFileUpdate update(temp, outputTest == ExtensionTest::skipped ? temp : output, ExtensionTest::skipped,
                                  outputTest);
        ASSERT_TRUE(update.read(table));
        table[0].SetName("Merged");
        status = update.write(table);
        if (outputTest == ExtensionTest::skipped) {
            ASSERT_TRUE(status);
            std::string expected = image;
            // The rest of the 14-byte field is cleared behind the new name: 6 letters and 8 NULs.
            expected.replace(40, 14, "Merged" + std::string(8, '\0'));
            EXPECT_EQ(readBytes(temp), expected);
        } else {
            EXPECT_EQ(ReportSaveLoadException(output, status, FileDirection::writing), "Invalid filename.");
        }
    }
    EXPECT_EQ(dir.listing(), ".merge_file_a1B2c3");
    // Without the extra arguments the extension is required, so the read is refused.
    ScenarioFileUpdate refused(temp, temp);
    EXPECT_FALSE(refused.read(table));
}

TEST_F(FileFormat, MissingFilesAndDirectories)
{
    ScenarioTable table;
    for (const std::string& missing : {dir.file("none.bin"), dir.file("nodir/none.bin")}) {
        const FileStatus status = readScenarioFile(missing, table);
        EXPECT_EQ(ReportSaveLoadException(missing, status, FileDirection::reading),
                  missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    }
    // A directory under a .bin name is no scenario file.
    std::filesystem::create_directory(dir.file("folder.bin"));
    const FileStatus status = readScenarioFile(dir.file("folder.bin"), table);
    EXPECT_FALSE(status);
    // Not accessDenied, which is what causeFromErrno makes of EISDIR.
    EXPECT_EQ(status.cause, FileCause::invalidFile);
}

TEST_F(FileFormat, SavingCreatesANewFileWithTheUsualPermissions)
{
    const mode_t old = ::umask(022);
    ASSERT_TRUE(writeScenarioFile(path, ScenarioTable()));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0666 less the umask 022 is 0644, as a plain new file would have. A tighter mode left over
    // from a temporary file, such as 0600, would show here.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(st.st_size, QUORVALD_FILE_SIZE);
    EXPECT_EQ(dir.listing(), "QUORVALD.BIN"); // no temporary file left
}

TEST_F(FileFormat, SavingKeepsPermissionsAndFollowsSymbolicLinks)
{
    writeBytes(path, cleanImage());
    ::chmod(path.c_str(), 0640);
    const std::string link = dir.file("link.bin");
    std::filesystem::create_symlink(path, link);

    ScenarioTable table;
    ASSERT_TRUE(readScenarioFile(link, table));
    table[0].SetName("Changed");
    ASSERT_TRUE(writeScenarioFile(link, table));

    // A save that renamed its new file over the link would leave a regular file here and the old
    // content at path.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // 0640 differs from the 0644 a new file gets under umask 022, so the old mode has to be
    // carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ScenarioTable back;
    ASSERT_TRUE(readScenarioFile(path, back));
    EXPECT_EQ(back[0].GetName(), "Changed");
}

} // namespace
