/*
 * Drives the reader and writer of an INI-style settings file, mostly through real files whose
 * exact bytes are compared after each write. Reads must fall back to the caller's default when the
 * file or key is missing or the file cannot be used. Writes must change only the lines of their
 * key, or refuse and leave the file alone. Further tests cover symbolic links, two processes
 * writing at once, files too large to read, special files, missing folders, number parsing and the
 * choice of the default path from the environment.
 */
#include "core/settings/settingsfile.h"

#include "support/specialfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets a fresh folder in which the settings file does not exist yet. The members depend
// on each other in declaration order: the folder gives the path, and the path goes to the settings
// object.
class SettingsFileTest : public testing::Test {
protected:
    TempDir m_dir;
    std::string m_path = m_dir.file("halquorv.ini");
    SettingsFile m_settings {m_path};
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndReadingWritesNothing)
{
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 1);
    EXPECT_EQ(m_settings.GetProfileInt("Settings", "PreviewPages", 0), 0);
    EXPECT_EQ(m_settings.profileString("Recent File List", "File1"), "");
    EXPECT_EQ(m_settings.profileString("Recent File List", "File1", "none"), "none");
    // Four lookups have missed by now, and none of them may have created the file.
    EXPECT_EQ(m_dir.listing(), "");
}

// The first write has to create the file and its section; the second finds the key and changes its
// value instead of adding a second line.
TEST_F(SettingsFileTest, TogglingFromTheDefaultWritesZeroThenOne)
{
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
    EXPECT_EQ(readBytes(m_path), "[Options]\nIgnoreCase=0\n");
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 0);
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 1));
    EXPECT_EQ(readBytes(m_path), "[Options]\nIgnoreCase=1\n");
    // Both writes are finished, so no temporary or lock file may remain beside the settings file.
    EXPECT_EQ(m_dir.listing(), "halquorv.ini");
}

TEST_F(SettingsFileTest, FiveCountsAsOnAndIsReplacedInPlace)
{
    writeBytes(m_path, "[Options]\nIgnoreCase=5\n");
    // The number comes back as written and is not reduced to 0 or 1, so a caller that wants a
    // switch has to test for nonzero.
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 5);
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
    EXPECT_EQ(readBytes(m_path), "[Options]\nIgnoreCase=0\n");
}

TEST_F(SettingsFileTest, HandWrittenFileKeepsCommentsOrderAndSpelling)
{
    // Section and key names here differ in letter case from the ones the test asks for, and some
    // lines have blanks around the equals sign. Both must outlive a write.
    const std::string handWritten = "; Halquorv settings, edited by hand\n"
                                    "\n"
                                    "[compare]\n"
                                    "showmatch = 0\n"
                                    "ShowMoved=1\n"
                                    "[options]\n"
                                    "; 0 = exact case\n"
                                    "ignorecase = 1\n"
                                    "[Recent File List]\n"
                                    "File1=C:\\Games\\Halvex\\quorvald.bin\n"
                                    "; the end\n";
    writeBytes(m_path, handWritten);
    // Names are found whatever their letter case, as the Windows profile calls do.
    EXPECT_EQ(m_settings.GetProfileInt("Compare", "ShowMatch", 1), 0);
    EXPECT_EQ(m_settings.GetProfileInt("OPTIONS", "IGNORECASE", 0), 1);
    EXPECT_EQ(m_settings.profileString("recent file list", "file1"), "C:\\Games\\Halvex\\quorvald.bin");

    // Only the value of the key written changes; a new section goes at the end.
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
    // The file has no such section, so the header is added after the closing comment, with the key
    // below it.
    ASSERT_TRUE(m_settings.writeProfileString("Settings", "PreviewPages", "2"));
    const std::string once = "; Halquorv settings, edited by hand\n"
                             "\n"
                             "[compare]\n"
                             "showmatch = 0\n"
                             "ShowMoved=1\n"
                             "[options]\n"
                             "; 0 = exact case\n"
                             "ignorecase = 0\n"
                             "[Recent File List]\n"
                             "File1=C:\\Games\\Halvex\\quorvald.bin\n"
                             "; the end\n"
                             "[Settings]\n"
                             "PreviewPages=2\n";
    EXPECT_EQ(readBytes(m_path), once);
    // A second write does not let the layout drift, and the old value comes back byte for byte.
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 1));
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
    EXPECT_EQ(readBytes(m_path), once);
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 1));
    // Passing nullopt removes the key. The header written for it stays, which is why the expected
    // text is the original plus an empty section.
    ASSERT_TRUE(m_settings.writeProfileString("Settings", "PreviewPages", std::nullopt));
    EXPECT_EQ(readBytes(m_path), handWritten + "[Settings]\n");
}

// What the editor does not own survives every kind of write: lines that are
// neither a section nor a key, repeated sections, unknown keys, spacing,
// comments of both kinds, mixed line ends and a last line without one.
TEST_F(SettingsFileTest, AWriteChangesOnlyTheLinesOfItsKey)
{
    // Line ends are mixed on purpose, and the Options section occurs twice, the second time with
    // blanks inside the brackets. IgnoreCase stands in both, as 1 and as 7, which shows which line
    // a read or a write picks.
    const std::string foreign = "; kept\r\n"
                                "\r\n"
                                "[Options]\r\n"
                                "  IgnoreCase   =   1   \r\n"
                                "this line has no equals sign\n"
                                "Unknown = kept as it is \n"
                                "\n"
                                "# about the comparison\n"
                                "[Compare]\n"
                                "ShowMatch=0\n"
                                "[ Options ]\n"
                                "IgnoreCase=7\n"
                                "Extra=x\n"
                                "[Recent File List]\n"
                                "File1=/a.bin";
    writeBytes(m_path, foreign);
    // A key is looked for in every section of its name; the first line of it counts.
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 5), 1);
    EXPECT_EQ(m_settings.profileString("Options", "Extra"), "x");
    // The blank at the end of the line is not part of the value.
    EXPECT_EQ(m_settings.profileString("Options", "Unknown"), "kept as it is");
    // Without an equals sign the line is no key, not even one with an empty value, so the default
    // comes back.
    EXPECT_EQ(m_settings.profileString("Options", "this line has no equals sign", "none"), "none");

    // One write and the complete file expected after it. The steps build on each other, so their
    // order cannot change without new expected texts.
    struct Step {
        const char* what;
        std::function<bool(SettingsFile&)> write;
        std::string after;
    };
    // The toggle keeps the indent and the blanks around the equals sign but drops those after the
    // old value. The new key goes below the last filled line of the first Options section, ahead
    // of the blank line, and ends in CRLF like the file's first line, although its neighbour ends
    // in LF. The former last line gets a line end before File2 follows it. Writing a value that is
    // already there leaves even the trailing blank of its line.
    const Step steps[] = {
        {"a toggle of Ignore case",
         [](SettingsFile& s) { return s.WriteProfileInt("Options", "IgnoreCase", 0); },
         "; kept\r\n\r\n[Options]\r\n  IgnoreCase   =   0\r\nthis line has no equals sign\nUnknown = kept as it is \n"
         "\n# about the comparison\n[Compare]\nShowMatch=0\n[ Options ]\nIgnoreCase=7\nExtra=x\n"
         "[Recent File List]\nFile1=/a.bin"},
        {"a new key of the first section",
         [](SettingsFile& s) { return s.WriteProfileInt("Options", "Added", 3); },
         "; kept\r\n\r\n[Options]\r\n  IgnoreCase   =   0\r\nthis line has no equals sign\nUnknown = kept as it is \n"
         "Added=3\r\n\n# about the comparison\n[Compare]\nShowMatch=0\n[ Options ]\nIgnoreCase=7\nExtra=x\n"
         "[Recent File List]\nFile1=/a.bin"},
        {"a key of the repeated section",
         [](SettingsFile& s) { return s.writeProfileString("options", "EXTRA", "y"); },
         "; kept\r\n\r\n[Options]\r\n  IgnoreCase   =   0\r\nthis line has no equals sign\nUnknown = kept as it is \n"
         "Added=3\r\n\n# about the comparison\n[Compare]\nShowMatch=0\n[ Options ]\nIgnoreCase=7\nExtra=y\n"
         "[Recent File List]\nFile1=/a.bin"},
        {"a key after the last line, which had no line end",
         [](SettingsFile& s) { return s.writeProfileString("Recent File List", "File2", "/b.bin"); },
         "; kept\r\n\r\n[Options]\r\n  IgnoreCase   =   0\r\nthis line has no equals sign\nUnknown = kept as it is \n"
         "Added=3\r\n\n# about the comparison\n[Compare]\nShowMatch=0\n[ Options ]\nIgnoreCase=7\nExtra=y\n"
         "[Recent File List]\nFile1=/a.bin\r\nFile2=/b.bin\r\n"},
        {"a removed key; its section stays",
         [](SettingsFile& s) { return s.writeProfileString("Compare", "ShowMatch", std::nullopt); },
         "; kept\r\n\r\n[Options]\r\n  IgnoreCase   =   0\r\nthis line has no equals sign\nUnknown = kept as it is \n"
         "Added=3\r\n\n# about the comparison\n[Compare]\n[ Options ]\nIgnoreCase=7\nExtra=y\n"
         "[Recent File List]\nFile1=/a.bin\r\nFile2=/b.bin\r\n"},
        {"a value that is already there",
         [](SettingsFile& s) { return s.writeProfileString("Options", "Unknown", "kept as it is"); },
         "; kept\r\n\r\n[Options]\r\n  IgnoreCase   =   0\r\nthis line has no equals sign\nUnknown = kept as it is \n"
         "Added=3\r\n\n# about the comparison\n[Compare]\n[ Options ]\nIgnoreCase=7\nExtra=y\n"
         "[Recent File List]\nFile1=/a.bin\r\nFile2=/b.bin\r\n"},
    };
    // An early stop is needed here: after a failed write the later texts could not match either.
    for (const Step& step : steps) {
        ASSERT_TRUE(step.write(m_settings)) << step.what;
        EXPECT_EQ(readBytes(m_path), step.after) << step.what;
    }
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 5), 0);
    EXPECT_EQ(m_settings.GetProfileInt("Options", "Added", 5), 3);
    EXPECT_EQ(m_settings.profileString("Options", "Extra"), "y");
    // The key was removed in the steps above, so the caller's default shows again.
    EXPECT_EQ(m_settings.GetProfileInt("Compare", "ShowMatch", 5), 5);
    EXPECT_EQ(m_dir.listing(), "halquorv.ini");

    // Removing a key takes every line of it, so that none shows through.
    ASSERT_TRUE(m_settings.writeProfileString("Options", "IgnoreCase", std::nullopt));
    // Had only the first line gone, the 7 in the repeated section would come back here instead of
    // the default.
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 5), 5);
    EXPECT_EQ(readBytes(m_path).find("IgnoreCase"), std::string::npos);
}

// With no section to attach them to, the comments must stay at the top, neither lost nor written a
// second time along with the new section.
TEST_F(SettingsFileTest, CommentsOnlyFileKeepsThemOnce)
{
    writeBytes(m_path, "; written by hand\n# nothing set yet\n");
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
    EXPECT_EQ(readBytes(m_path), "; written by hand\n# nothing set yet\n[Options]\nIgnoreCase=0\n");
}

// The mark stands directly before the first bracket, so the reader has to step over it to see the
// section, and the writer has to keep it as the first three bytes. The added section takes the
// file's CRLF line ends.
TEST_F(SettingsFileTest, ByteOrderMarkAndLineEndsOfAWindowsFile)
{
    writeBytes(m_path, "\xEF\xBB\xBF[Options]\r\nIgnoreCase=0\r\n");
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 0);
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 1));
    ASSERT_TRUE(m_settings.WriteProfileInt("Settings", "PreviewPages", 2));
    EXPECT_EQ(readBytes(m_path), "\xEF\xBB\xBF[Options]\r\nIgnoreCase=1\r\n[Settings]\r\nPreviewPages=2\r\n");
}

TEST_F(SettingsFileTest, RemovingKeysAndRefusedValues)
{
    writeBytes(m_path, "[Recent File List]\nFile1=/a.bin\nFile2=/b.bin\n[Options]\nIgnoreCase=1\n");
    ASSERT_TRUE(m_settings.writeProfileString("Recent File List", "File2", std::nullopt));
    // File3 was never there. Removing an absent key counts as success and changes nothing.
    ASSERT_TRUE(m_settings.writeProfileString("Recent File List", "File3", std::nullopt));
    EXPECT_EQ(readBytes(m_path), "[Recent File List]\nFile1=/a.bin\n[Options]\nIgnoreCase=1\n");
    // This was the section's last key, yet the header stays.
    ASSERT_TRUE(m_settings.writeProfileString("Recent File List", "File1", std::nullopt));
    EXPECT_EQ(readBytes(m_path), "[Recent File List]\n[Options]\nIgnoreCase=1\n");

    // A line break would smuggle in keys of its own.
    const std::string before = readBytes(m_path);
    // The line break is refused wherever it stands: here in the value, and two lines below, as a
    // carriage return, in the section name. A refusal leaves the bytes untouched.
    EXPECT_FALSE(m_settings.writeProfileString("Recent File List", "File1", "/x.bin\n[Options]"));
    EXPECT_FALSE(m_settings.writeProfileString("Options", "", "1"));
    EXPECT_FALSE(m_settings.writeProfileString("Opt\rions", "IgnoreCase", "1"));
    EXPECT_EQ(readBytes(m_path), before);
}

// A settings file kept elsewhere (a dotfiles folder) through a symbolic
// link: the write goes to the file it names and the link stays a link, also
// when that file does not exist yet.
TEST_F(SettingsFileTest, ASymbolicLinkIsWrittenThrough)
{
    std::filesystem::create_directory(m_dir.file("dotfiles"));
    const std::string target = m_dir.file("dotfiles/halquorv.ini");
    std::filesystem::create_symlink("dotfiles/halquorv.ini", m_path);
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0)); // dangling: creates the file
    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
    EXPECT_EQ(readBytes(target), "[Options]\nIgnoreCase=0\n");
    // Replaces the contents behind the link, so the second write meets an existing file and has to
    // keep its comment.
    writeBytes(target, "; mine\n[Options]\nIgnoreCase=0\n");
    ASSERT_TRUE(m_settings.WriteProfileInt("Options", "IgnoreCase", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(m_path));
    EXPECT_EQ(readBytes(target), "; mine\n[Options]\nIgnoreCase=1\n");
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 5), 1);
    EXPECT_EQ(m_dir.listing(), "dotfiles halquorv.ini");
}

// Two processes writing their own keys at the same moment: each rewrite
// reads and replaces the file under the writer's lock, so none of the
// changes is lost.
TEST_F(SettingsFileTest, WritersAtTheSameTimeLoseNothing)
{
    // Each child writes this many keys into a section of its own, so 80 keys must be present at
    // the end.
    constexpr int kKeys = 40;
    pid_t children[2] = {};
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child opens the path through its own object and leaves with _exit, which skips the
        // destructors and exit handlers inherited from the parent. The shared folder therefore
        // stays until the parent has checked it. The write stands before `&& ok`, so one failure
        // does not keep the later keys from being tried.
        if (children[c] == 0) {
            SettingsFile mine(m_path);
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok = mine.WriteProfileInt(c == 0 ? "First" : "Second", "Key" + std::to_string(i), i) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both children must have ended before the file is read, and their exit codes tell whether
    // each write reported success.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The default -1 is not among the written values 0 to 39, so a lost Key0 cannot pass for its
    // value 0.
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(m_settings.GetProfileInt("First", "Key" + std::to_string(i), -1), i);
        EXPECT_EQ(m_settings.GetProfileInt("Second", "Key" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(m_dir.listing(), "halquorv.ini");
}

TEST_F(SettingsFileTest, UnreadableFilesGiveDefaultsAndAreNeverOverwritten)
{
    struct Case {
        const char* what;
        std::string contents;
    };
    // The explicit length carries the string past the NUL at offset 23, where a plain literal
    // would end. The second text is 23 bytes over the limit: the section and key lines take 23,
    // and the filler alone is as long as the limit.
    const Case cases[] = {
        {"a NUL byte", std::string("[Options]\nIgnoreCase=0\n\0[Compare]\nShowMatch=0\n", 44)},
        {"oversized", "[Options]\nIgnoreCase=0\n" + std::string(SettingsFile::kMaxFileSize, ';')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_path, c.contents);
        // IgnoreCase=0 stands in the readable beginning of both files. Getting 1 shows that the
        // file is rejected as a whole and not used up to the bad spot.
        EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 1);
        // A writer that took such a file for an empty one would replace the user's contents with a
        // single key.
        EXPECT_FALSE(m_settings.WriteProfileInt("Options", "IgnoreCase", 1));
        EXPECT_EQ(readBytes(m_path), c.contents);
    }

    // A folder where the file should be.
    std::filesystem::remove(m_path);
    std::filesystem::create_directory(m_path);
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 1);
    EXPECT_FALSE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
}

// A file of 1 MiB, as large as people keep one, takes the editor's longest
// writes (four recent files of the longest path) and is read afterwards,
// again and again. A write that would make a file larger than the reader
// reads is not made: the file stays as it was and readable.
TEST_F(SettingsFileTest, TheEditorsWritesNeverPushAFilePastTheReader)
{
    // The filler line has 2 + (1048576 - 26) + 1 = 1048553 bytes, and the two lines after it add
    // 23, which makes exactly 1 MiB.
    const std::string filler = "; " + std::string(1024 * 1024 - 26, 'c') + "\n";
    writeBytes(m_path, filler + "[Options]\nIgnoreCase=0\n");
    ASSERT_EQ(readBytes(m_path).size(), 1024u * 1024u);
    // Each path has PATH_MAX - 1 characters, the longest that still leaves room for the
    // terminating NUL.
    std::vector<std::string> paths;
    for (char c : {'a', 'b', 'c', 'd'})
        paths.push_back("/" + std::string(PATH_MAX - 2, c));
    std::string lastFirst;
    // The rotation puts another path first in each round: a, then b, then c. All have the same
    // length, so the list is rewritten with new values while the file stops growing after the
    // first round.
    for (int round = 0; round < 3; ++round) {
        lastFirst = paths[0];
        ASSERT_TRUE(m_settings.writeProfileStrings("Recent File List", {{"File1", paths[0]}, {"File2", paths[1]},
                                                                        {"File3", paths[2]}, {"File4", paths[3]}}));
        ASSERT_TRUE(m_settings.WriteProfileInt("Settings", "PreviewPages", round));
        std::rotate(paths.begin(), paths.begin() + 1, paths.end());
    }
    // The file is now past 1 MiB and the reads below still succeed, so the reader's limit has to
    // leave room above that size.
    EXPECT_GT(readBytes(m_path).size(), 1024u * 1024u);
    EXPECT_EQ(m_settings.profileString("Recent File List", "File1"), lastFirst);
    EXPECT_EQ(m_settings.GetProfileInt("Settings", "PreviewPages", -1), 2);
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 0);

    // This makes 23 + (kMaxFileSize - 30) + 1 bytes, 6 below the limit. The file can still be
    // read, but not even the new section header fits.
    const std::string full = "[Options]\nIgnoreCase=0\n" + std::string(SettingsFile::kMaxFileSize - 30, ';') + "\n";
    writeBytes(m_path, full);
    EXPECT_FALSE(m_settings.writeProfileString("Recent File List", "File1", paths[0]));
    EXPECT_EQ(readBytes(m_path), full);
    // The 0 comes from the file. The default 1 would mean that it had become unreadable.
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 0);
}

// A settings path that is not a regular file: a character device is written
// directly as any writer writes it (nothing to keep), a FIFO is never
// written (that would hold the editor until a program reads it), and a
// socket or a folder is refused; none of them is replaced.
TEST_F(SettingsFileTest, SpecialFilesAreWrittenDirectlyOrLeftAlone)
{
    // The flag is the result expected from the write. Making device nodes needs root, so without
    // it only the FIFO and the socket are tried.
    std::vector<std::pair<std::string, bool>> paths; // path, written
    if (::geteuid() == 0) {
        const std::string full = m_dir.file("full");
        ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
        const std::string null = m_dir.file("null");
        ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        paths.push_back({null, true});
        paths.push_back({full, false}); // the write meets ENOSPC: it went to the device
    }
    const std::string fifo = m_dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    paths.push_back({fifo, false});
    const std::string socket = m_dir.file("socket");
    ASSERT_TRUE(makeSocket(socket));
    paths.push_back({socket, false});
    // Taken once every node exists, so at the end it shows both a replaced or missing node and a
    // leftover temporary.
    const std::string listing = m_dir.listing();
    for (const auto& [path, written] : paths) {
        SettingsFile settings(path);
        const std::string kind = kindOf(path);
        // The read has to come back with the default and must not block: opening a FIFO for
        // reading normally waits for a writer, and the full device supplies NUL bytes without end.
        EXPECT_EQ(settings.GetProfileInt("Options", "IgnoreCase", 7), 7) << path;
        EXPECT_EQ(settings.WriteProfileInt("Options", "IgnoreCase", 0), written) << path;
        // A write that put a regular file in place of the node would show here, even where its
        // result was the expected one.
        EXPECT_EQ(kindOf(path), kind) << path;
    }
    EXPECT_EQ(m_dir.listing(), listing);
}

TEST_F(SettingsFileTest, UnwritableFileIsToleratedAndLeftAlone)
{
    writeBytes(m_path, "[Options]\nIgnoreCase=1\n");
    ::chmod(m_path.c_str(), 0444);
    // The folder is still writable, so a replacement by rename would be possible; the file's own
    // mode has to prevent it.
    EXPECT_FALSE(m_settings.WriteProfileInt("Options", "IgnoreCase", 0));
    EXPECT_EQ(readBytes(m_path), "[Options]\nIgnoreCase=1\n");
    // Reading needs no write permission. The stored 1 comes back, not the default 0.
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 0), 1);

    // Below a regular file no folder can be made.
    writeBytes(m_dir.file("plain"), "x");
    // `plain` is a regular file, so the folder `sub` cannot be made below it. The read falls back
    // to its default and the write reports failure.
    SettingsFile blocked(m_dir.file("plain/sub/halquorv.ini"));
    EXPECT_EQ(blocked.GetProfileInt("Options", "IgnoreCase", 1), 1);
    EXPECT_FALSE(blocked.WriteProfileInt("Options", "IgnoreCase", 0));

    SettingsFile nowhere {""};
    EXPECT_EQ(nowhere.GetProfileInt("Options", "IgnoreCase", 1), 1);
    EXPECT_FALSE(nowhere.WriteProfileInt("Options", "IgnoreCase", 0));
}

TEST_F(SettingsFileTest, MissingFoldersAreCreatedPrivate)
{
    // Two folder levels are missing, and the write has to make both before it can create the file.
    SettingsFile nested(m_dir.file("config/halquorv/halquorv.ini"));
    ASSERT_TRUE(nested.WriteProfileInt("Options", "IgnoreCase", 0));
    EXPECT_EQ(readBytes(m_dir.file("config/halquorv/halquorv.ini")), "[Options]\nIgnoreCase=0\n");
    // Looks at the outer folder, since one made only on the way to the inner one has to be closed
    // to other users as well.
    struct stat st {};
    ASSERT_EQ(::stat(m_dir.file("config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Parsing stops at the first character that is not a digit: "7x" gives 7 and "0x10" gives 0.
// Leading blanks are not skipped, so " 5" gives 0, and "007" is read as decimal. Text without
// leading digits is 0, whereas a number outside the range of int gives nullopt, which lets the
// caller tell the two apart.
TEST(SettingsFileParse, ValueIsReadAsSignAndLeadingDigits)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"5", 5},          {"0", 0},
        {"abc", 0},        {"", 0},
        {"7x", 7},         {"-3", -3},
        {"+12", 12},       {"-", 0},
        {"0x10", 0},       {"007", 7},
        {" 5", 0},         {"1 2", 1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsFile::parseProfileInt(c.text), c.value) << '"' << c.text << '"';
}

// The two kinds of bad value part ways here: the number too large for int gives the caller's
// default 1, while "two" has no digits and reads as 0, not as the default 3. The unclosed bracket
// and the lone x after them must not disturb either lookup.
TEST_F(SettingsFileTest, OutOfRangeAndMalformedValuesGiveTheirReading)
{
    writeBytes(m_path, "[Options]\nIgnoreCase=99999999999\n[Settings]\nPreviewPages=two\n[Broken\nx\n");
    EXPECT_EQ(m_settings.GetProfileInt("Options", "IgnoreCase", 1), 1);
    EXPECT_EQ(m_settings.GetProfileInt("Settings", "PreviewPages", 3), 0);
}

// Sets an environment variable, or removes it when the value is null, and puts the earlier state
// back at the end of the scope. Objects for the same variable may be nested, as they are destroyed
// in reverse order. The environment belongs to the whole process, so this does not suit code with
// other threads reading it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string before the change, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, and the destructor uses it again, so the name must outlive the
    // object, as a string literal does.
    const char* m_name;
    // Empty when the variable was not set, which the destructor answers by unsetting it; a
    // variable set to an empty text is restored as such.
    std::optional<std::string> m_old;
};

// The order of precedence is HALQUORV_SETTINGS, taken as the complete file path, then an absolute
// XDG_CONFIG_HOME, then .config below HOME.
TEST(SettingsFilePath, EnvironmentChoosesTheFile)
{
    {
        ScopedEnv settings("HALQUORV_SETTINGS", "/tmp/elsewhere/test.ini");
        EXPECT_EQ(SettingsFile::defaultPath(), "/tmp/elsewhere/test.ini");
    }
    // Cleared for the rest of the test, as a value from the surrounding environment would win over
    // the variables tried below.
    ScopedEnv settings("HALQUORV_SETTINGS", nullptr);
    ScopedEnv home("HOME", "/home/ann");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(SettingsFile::defaultPath(), "/cfg/halquorv.ini");
    }
    {
        // A relative XDG_CONFIG_HOME is to be ignored.
        ScopedEnv config("XDG_CONFIG_HOME", "cfg");
        EXPECT_EQ(SettingsFile::defaultPath(), "/home/ann/.config/halquorv.ini");
    }
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(SettingsFile::defaultPath(), "/home/ann/.config/halquorv.ini");
    // The argument replaces the base name of the file; the folder is found the same way and .ini
    // is added.
    EXPECT_EQ(SettingsFile::defaultPath("other"), "/home/ann/.config/other.ini");
}

} // namespace
