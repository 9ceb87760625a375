/*
 * Runs the tool's compare command as a separate process on two files written from
 * comparedTables(), so the expected lines follow from the changes made there. Output and failure
 * reports are compared as whole strings, which fixes their order as well as their words. The
 * status is 0 for a finished comparison, even one with differences, 1 for a file that does not
 * load and 2 for wrong usage.
 */
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

class CliCompare : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ComparedTables t = comparedTables("Caf\xE9 Ridge");
        ASSERT_TRUE(writeScenarioFile(ref, t.reference));
        ASSERT_TRUE(writeScenarioFile(tgt, t.target));
    }

    // Gives the lines for slots first to last, both included. Slots from 30 on print as Unused, so
    // matches(7, 39) gives 23 Field lines and 10 Unused ones. snprintf ignores the extra argument
    // in the Unused case.
    std::string matches(int first, int last)
    {
        std::string lines;
        for (int i = first; i <= last; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, i < 30 ? "%02d. (Field %d) Matches\n" : "%02d. (Unused) Matches\n", i, i);
            lines += line;
        }
        return lines;
    }

    // Must stay ahead of ref and tgt, whose initialisers call dir.file(): members are initialised
    // in the order they are declared.
    TempDir dir;
    std::string ref = dir.file("ref.bin");
    std::string tgt = dir.file("TARGET.BIN");
};

TEST_F(CliCompare, PrintsTheLinesInOrder)
{
    const auto r = RunCli({"compare", ref, tgt});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // A renamed slot is not a modified one: slot 4 counts as deleted, and its new name, Marsh, is
    // listed as added after all the reference's lines.
    EXPECT_EQ(r.out, "00. (Field 0) Matches\n"
                     "01. (Field 1) Moved to 2\n"
                     "02. (Field 2) Moved to 1\n"
                     "03. (Caf\xE9 Ridge) Modified: Active state changed\n"
                     "04. (Field 4) Deleted\n"
                     "05. (Field 5) Matches\n"
                     "06. (Field 6) Modified: Description changed\n" +
                         matches(7, 39) + "target 04. (Marsh) Added\n");

    const auto same = RunCli({"compare", ref, ref});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, matches(0, 2) + "03. (Caf\xE9 Ridge) Matches\n" + matches(4, 39));
}

TEST_F(CliCompare, ShowKeepsOnlyTheKindsNamed)
{
    // The order of the kinds does not reorder the lines, and a kind named twice prints its lines
    // once.
    struct Case {
        std::string kinds;
        std::string out;
    } cases[] = {
        {"moved,added", "01. (Field 1) Moved to 2\n02. (Field 2) Moved to 1\ntarget 04. (Marsh) Added\n"},
        {"added,moved", "01. (Field 1) Moved to 2\n02. (Field 2) Moved to 1\ntarget 04. (Marsh) Added\n"},
        {"deleted", "04. (Field 4) Deleted\n"},
        {"modified,modified",
         "03. (Caf\xE9 Ridge) Modified: Active state changed\n06. (Field 6) Modified: Description changed\n"},
        {"match", "00. (Field 0) Matches\n05. (Field 5) Matches\n" + matches(7, 39)},
    };
    for (const auto& c : cases) {
        const auto r = RunCli({"compare", ref, tgt, "--show", c.kinds});
        EXPECT_EQ(r.exitCode, 0) << c.kinds;
        EXPECT_EQ(r.out, c.out) << c.kinds;
    }
    EXPECT_EQ(RunCli({"compare", ref, tgt, "--show", "match,deleted,added,modified,moved"}).out,
              RunCli({"compare", ref, tgt}).out);
}

TEST_F(CliCompare, FilesThatDoNotLoadAreReported)
{
    const std::string missing = dir.file("missing.bin");
    const std::string shortFile = dir.file("short.bin");
    writeBytes(shortFile, std::string(100, '\0'));
    const std::string notFound =
        missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.\n" +
        reasonLine(missing, "No such file or directory");
    const std::string tooShort = "An unexpected error occurred while reading " + shortFile + ".\n";

    // A reference that fails does not stop the target from being tried, so two bad files give two
    // reports, reference first. ref.txt was never created, yet the report is about its name, not
    // its absence.
    struct Case {
        std::string reference;
        std::string target;
        std::string err;
    } cases[] = {
        {missing, tgt, notFound},
        {ref, shortFile, tooShort},
        {missing, shortFile, notFound + tooShort},
        {ref, dir.file("ref.txt"), "Invalid filename.\n" + reasonLine(dir.file("ref.txt"), "Invalid filename.")},
    };
    for (const auto& c : cases) {
        const auto r = RunCli({"compare", c.reference, c.target});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CliCompare, WrongUsageExitsTwo)
{
    // Kinds must match exactly and in lower case, and an empty one is refused, be it the whole
    // list or what follows a trailing comma.
    const std::vector<std::vector<std::string>> cases = {
        {"compare"},
        {"compare", ref},
        {"compare", ref, tgt, "extra.bin"},
        {"compare", ref, tgt, "--show"},
        {"compare", ref, tgt, "--show", "matches"},
        {"compare", ref, tgt, "--show", "Match"},
        {"compare", ref, tgt, "--show", "match,"},
        {"compare", ref, tgt, "--show", ""},
        {"compare", ref, tgt, "--hide", "match"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("Usage: halquorv-cli"), std::string::npos) << r.err;
    }
}

} // namespace
