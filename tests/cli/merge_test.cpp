/*
 * Checks the three-way merge of scenario tables by running the command-line tool on files in a
 * temporary folder. A test edits the tables mine and theirs in memory, calls write() to put all
 * three versions on disk, then merge() to run the tool, and reads MINE or the output file back
 * through load(). Edits made after write() reach the tool only if the test writes them itself.
 * Beside the merged table, the tests compare exit codes, the text on both streams, and the bytes
 * of files that must stay as they were.
 */
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/lockholder.h"
#include "support/process.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

// A file replaced by a rename gets another inode number, so this tells a rewrite with equal bytes
// from no write. Gives 0 when the file cannot be examined.
ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Three versions of one table in a folder: the base, and mine and theirs,
// which start as copies of it. Git names them `.merge_file_XXXXXX`; so do
// these, unless a test says otherwise.
class CliMerge : public ::testing::Test {
protected:
    static ScenarioTable baseTable()
    {
        ScenarioTable table = taggedTable("Slot");
        // Byte E9 is a different letter in each code page, which the JSON test uses to see that
        // the base's text is converted too.
        table[3].SetDescription(std::string("Caf\xE9", 4));
        return table;
    }

    void write()
    {
        // The tables are written under .bin names and only then renamed to names without an
        // extension. An ASSERT that fails here ends write(), not the test that called it.
        ASSERT_TRUE(writeScenarioFile(dir.file("base.bin"), base));
        ASSERT_TRUE(writeScenarioFile(dir.file("mine.bin"), mine));
        ASSERT_TRUE(writeScenarioFile(dir.file("theirs.bin"), theirs));
        for (const char* name : {"base", "mine", "theirs"})
            ASSERT_EQ(::rename(dir.file(std::string(name) + ".bin").c_str(), path(name).c_str()), 0);
    }
    std::string path(const std::string& name) const { return dir.file(".merge_file_" + name); }
    ProcessResult merge(std::vector<std::string> options = {})
    {
        std::vector<std::string> args{"merge", path("base"), path("mine"), path("theirs")};
        // Options follow the three files, whose order alone gives them their roles.
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args);
    }
    ScenarioTable load(const std::string& file)
    {
        ScenarioTable table;
        // The extension test is skipped because the files in the folder go by git's temporary
        // names.
        EXPECT_TRUE(readScenarioFile(file, table, ExtensionTest::skipped)) << file;
        return table;
    }

    TempDir dir;
    // The order of these members matters: mine and theirs are copied from base while the fixture
    // is constructed.
    ScenarioTable base = baseTable();
    ScenarioTable mine = base;
    ScenarioTable theirs = base;
};

// The game marked scenarios played, the player renamed others: both kept.
TEST_F(CliMerge, ChangesOfDifferentSlotsAndFieldsMergeCleanly)
{
    mine[3].SetName("Mine 3");
    // Slot 10 changes on both sides, but in different fields. Fields are merged one by one, so
    // this is no conflict.
    mine[10].SetDescription("Mine's orders");
    theirs[10].SetName("Theirs 10");
    // The flag byte 0x80 must come through as it is, not turned into 1.
    theirs[11].bActive = -128;
    theirs[39].SetName("Spare");
    write();
    const std::string baseBytes = readBytes(path("base"));
    const std::string theirsBytes = readBytes(path("theirs"));

    const auto r = merge();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    ScenarioTable expected = mine;
    expected[10].SetName("Theirs 10");
    expected[11].bActive = -128;
    expected[39].SetName("Spare");
    EXPECT_EQ(load(path("mine")), expected);
    EXPECT_EQ(readBytes(path("base")), baseBytes);
    EXPECT_EQ(readBytes(path("theirs")), theirsBytes);
    // The listing also shows that no temporary file stayed beside MINE.
    EXPECT_EQ(dir.listing(), ".merge_file_base .merge_file_mine .merge_file_theirs");
}

TEST_F(CliMerge, ConflictsKeepMineAndAreListedOnStandardError)
{
    mine[3].SetName("Mine 3");
    theirs[3].SetName("Theirs 3");
    mine[4].bActive = 0;
    // For slot 04 to be listed, the base's flag must be neither 0 nor 2: a conflict needs two
    // changes that differ.
    theirs[4].bActive = 2;
    mine[12].SetDescription("Mine");
    theirs[12].SetDescription("Theirs");
    theirs[20].SetName("Theirs 20"); // clean, taken
    write();

    auto r = merge();
    // Exit 1 tells of open conflicts, not of a failed write: MINE is still written, with its own
    // values in the conflicting fields and the clean change of slot 20.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "slot 03: name changed on both sides\n"
                     "slot 04: flag changed on both sides\n"
                     "slot 12: description changed on both sides\n");
    ScenarioTable expected = mine;
    expected[20].SetName("Theirs 20");
    EXPECT_EQ(load(path("mine")), expected);
}

TEST_F(CliMerge, OursOrTheirsResolvesEveryConflict)
{
    mine[3].SetName("Mine 3");
    theirs[3].SetName("Theirs 3");
    mine[4].bActive = 0;
    theirs[4].bActive = -1;
    mine[5].SetName("Mine 5"); // clean on each side
    theirs[6].SetName("Theirs 6");
    write();
    const std::string mineBytes = readBytes(path("mine"));

    ScenarioTable ours = mine;
    ours[6].SetName("Theirs 6");
    // The options decide conflicts only. Even with --theirs, slot 5 keeps mine's name, because
    // theirs left that slot alone.
    ScenarioTable all = theirs;
    all[5].SetName("Mine 5");
    for (const auto& [option, expected] : {std::pair{"--ours", &ours}, std::pair{"--theirs", &all}}) {
        // Each run writes its result over MINE, so the second option needs the first version back
        // to meet the same conflicts.
        writeBytes(path("mine"), mineBytes);
        const auto r = merge({option});
        EXPECT_EQ(r.exitCode, 0) << option << r.err;
        EXPECT_EQ(r.out + r.err, "") << option;
        EXPECT_EQ(load(path("mine")), *expected) << option;
    }

    const auto both = merge({"--ours", "--theirs"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.out, "");
    // The first 40 characters are the message of 38, its newline and the first letter of the usage
    // line.
    EXPECT_EQ(both.err.substr(0, 40), "halquorv-cli: --ours excludes --theirs\nU");
}

TEST_F(CliMerge, JsonListsTheConflictsThroughTheCodePage)
{
    mine[3].SetDescription(std::string("Mine \xE9", 6));
    theirs[3].SetDescription("Theirs");
    // The flag is printed as an unsigned byte, so -128 appears as 128.
    mine[7].bActive = -128;
    theirs[7].bActive = 1;
    // An empty name is a change like any other, and the document gives it as an empty string.
    mine[9].SetName("");
    theirs[9].SetName("Quote \" here");
    write();

    auto r = merge({"--json"});
    EXPECT_EQ(r.exitCode, 1);
    // With --json the conflicts are in the document, so the lines for standard error are left out.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "{\"conflicts\": [\n"
              "  {\"slot\": 3, \"field\": \"description\", \"base\": \"Caf\xC3\xA9\", \"mine\": \"Mine \xC3\xA9\", "
              "\"theirs\": \"Theirs\"},\n"
              "  {\"slot\": 7, \"field\": \"flag\", \"base\": 0, \"mine\": 128, \"theirs\": 1},\n"
              "  {\"slot\": 9, \"field\": \"name\", \"base\": \"Slot 9\", \"mine\": \"\", \"theirs\": \"Quote \\\" "
              "here\"}\n"
              "]}\n");
    const Json document = Json::parse(r.out);
    EXPECT_EQ(document["conflicts"].size(), 3u);

    // Code page 437: byte E9 is a Greek capital theta. Resolved, the same list, exit 0.
    r = merge({"--json", "--codepage", "437", "--theirs"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Json::parse(r.out)["conflicts"][0]["base"], "Caf\xCE\x98");
    // The first run kept mine's values, so the second met the same three conflicts. Now MINE holds
    // theirs there, which leaves the last run none.
    EXPECT_EQ(load(path("mine"))[9].GetName(), "Quote \" here");

    // Without conflicts: an empty list.
    r = merge({"--json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "{\"conflicts\": []}\n");
}

// Each of the three refused in turn, for each reason the reader has: exit 1,
// the report, MINE untouched (not even rewritten) and nothing added.
TEST_F(CliMerge, ARefusedFileWritesNothing)
{
    // Gives the merge something to take, so a run that wrongly went on would change MINE.
    theirs[5].SetName("Theirs 5");
    write();
    const std::string image = readBytes(path("base"));
    // A full image has 7000 bytes, so 6999 is one too few and the added x one too many. The field
    // remove tells a missing file from an empty one, as bytes is empty for both.
    struct Case {
        const char* name;
        std::string bytes; // written over the file; none: removed
        bool remove;
        std::string report;
    } cases[] = {
        {"base", image.substr(0, 6999), false, "An unexpected error occurred while reading %1.\n"},
        {"mine", image + "x", false, "An unexpected error occurred while reading %1.\n"},
        {"theirs", "", false, "An unexpected error occurred while reading %1.\n"},
        {"theirs", "", true,
         "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.\n"
         "halquorv-cli: %1: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const std::string victim = path(c.name);
        // Put back at the end of the round, so each case meets exactly one bad file.
        const std::string before = readBytes(victim);
        if (c.remove)
            ::unlink(victim.c_str());
        else
            writeBytes(victim, c.bytes);
        // Taken after the damage, because MINE is itself the victim in one case.
        const std::string mineBytes = readBytes(path("mine"));
        const ino_t mineInode = inodeOf(path("mine"));
        const std::string listing = dir.listing();

        for (const std::vector<std::string>& options :
             {std::vector<std::string>{}, {"--json"}, {"--theirs", "--output", dir.file("out.bin")}}) {
            const auto r = merge(options);
            std::string report = c.report;
            // Fills in every %1, as the report of a missing file names it twice.
            for (auto at = report.find("%1"); at != std::string::npos; at = report.find("%1"))
                report.replace(at, 2, victim);
            EXPECT_EQ(r.exitCode, 1) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
            EXPECT_EQ(r.err, report) << c.name;
            EXPECT_EQ(readBytes(path("mine")), mineBytes) << c.name;
            EXPECT_EQ(inodeOf(path("mine")), mineInode) << c.name;
            EXPECT_EQ(dir.listing(), listing) << c.name;
        }
        writeBytes(victim, before);
    }

    // Every refused file is reported, in the order given.
    ::unlink(path("base").c_str());
    ::unlink(path("theirs").c_str());
    const auto r = merge();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find(path("base")), 0u) << r.err;
    EXPECT_NE(r.err.find("\n" + path("theirs") + "\n"), std::string::npos) << r.err;
}

// MINE is read under the writer's lock, held to the rename: another
// program's lock, even a reader's, is waited for and then reported.
TEST_F(CliMerge, MineIsReadUnderTheWritersLock)
{
    theirs[5].SetName("Theirs 5");
    write();
    const std::string mineBytes = readBytes(path("mine"));
    {
        // The lock has to outlast the tool's own waiting time, or the merge would succeed. The
        // block ends the holder before the second half needs MINE.
        const LockHolder reader(path("mine"), false, std::chrono::milliseconds(3000));
        const auto r = merge();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Unable to read from " + path("mine") + ", it is opened by someone else.\n" +
                             reasonLine(path("mine"), "Resource temporarily unavailable"));
        EXPECT_EQ(readBytes(path("mine")), mineBytes);
    }
    // A reader's lock on BASE does not get in the way of another reader, so this merge goes
    // through while the lock is held.
    const LockHolder reader(path("base"), false, std::chrono::milliseconds(1000));
    const auto r = merge(); // BASE and THEIRS are only read
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(path("mine"))[5].GetName(), "Theirs 5");
}

TEST_F(CliMerge, OutputGoesElsewhereAndMustBeAScenarioFile)
{
    theirs[5].SetName("Theirs 5");
    write();
    const std::string mineBytes = readBytes(path("mine"));
    const std::string out = dir.file("merged.BIN");
    auto r = merge({"--output", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(out)[5].GetName(), "Theirs 5");
    EXPECT_EQ(readBytes(path("mine")), mineBytes);

    // Only MINE itself, already read as one, is written whatever its name.
    r = merge({"--output", dir.file("merged.tmp")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Invalid filename.\n" + reasonLine(dir.file("merged.tmp"), "Invalid filename."));
    // The refused name left nothing behind; merged.BIN is from the first run, whose upper-case
    // extension was accepted.
    EXPECT_EQ(dir.listing(), ".merge_file_base .merge_file_mine .merge_file_theirs merged.BIN");
}

// Names as a person gives them, the same file in several roles, and bytes
// after a NUL, which are no change and stay where nothing changed.
TEST_F(CliMerge, OrdinaryNamesTheSameFileAndBytesAfterANul)
{
    const std::string sample = dir.file("Q.bin");
    writeBytes(sample, readBytes(kSample));
    const std::string changed = dir.file("changed.bin");
    ASSERT_EQ(RunCli({"set", sample, "2", "--name", "Changed", "--output", changed}).exitCode, 0);

    // One file in all three roles: the lock held on MINE must not stop the tool's own reading of
    // the other two.
    auto r = RunCli({"merge", sample, sample, sample});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(sample), readBytes(kSample));
    // BASE equals MINE, so every difference comes from THEIRS and the result matches it byte for
    // byte.
    r = RunCli({"merge", sample, sample, changed});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(sample), readBytes(changed));

    // The base's name has stray bytes after its NUL; mine's has none, and
    // keeps stray bytes of its own in the description.
    write();
    std::string baseImage = readBytes(path("base"));
    // Names start at byte 40 and take 14 bytes each, so slot 6 is at 40 + 84 = 124. Ten bytes of
    // text and four NULs fill the field exactly. The explicit length keeps what stands after the
    // first NUL.
    baseImage.replace(40 + 14 * 6, 14, std::string("Slot 6\0old", 10) + std::string(4, '\0'));
    writeBytes(path("base"), baseImage);
    std::string mineImage = readBytes(path("mine"));
    // Descriptions start at 40 + 40 * 14 = 600 and take 160 bytes each, so slot 8 is at 1880.
    mineImage.replace(600 + 160 * 8, 12, std::string("About 8\0mine", 12));
    writeBytes(path("mine"), mineImage);
    r = merge();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(path("mine")), mineImage); // nothing to take: left as it was

    // Only THEIRS is replaced, since write() would wipe out the stray bytes. BASE and MINE both
    // read as "Slot 6" up to the NUL, so the new name is a clean change.
    theirs[6].SetName("Theirs 6");
    ASSERT_TRUE(writeScenarioFile(dir.file("t.bin"), theirs));
    ASSERT_EQ(::rename(dir.file("t.bin").c_str(), path("theirs").c_str()), 0);
    r = merge();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(path("mine"))[6].GetName(), "Theirs 6");
}

TEST_F(CliMerge, AJsonDocumentThatCannotBeWrittenIsAFailure)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    write();
    // The shell opens the redirection, and exec puts the tool in its place, so the exit code is
    // the tool's own. The paths are passed as arguments and need no quoting.
    const auto r = runProcess({"/bin/sh", "-c", "exec \"$0\" merge \"$1\" \"$2\" \"$3\" --json > /dev/full",
                               HALQUORV_CLI_PATH, path("base"), path("mine"), path("theirs")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "An unexpected error occurred while writing -.\n" + reasonLine("-", "No space left on device"));
}

} // namespace
