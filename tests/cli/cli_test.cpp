/*
 * Runs halquorv-cli commands through the fixture's RunCli and compares exit status, both output
 * streams and the resulting files with exact expectations. Status 0 means the command did its
 * work, 1 that a file, a value or an answer stopped it, and 2 that the arguments themselves were
 * wrong. Tests that change data do so on the fixture's `file` or on new paths in `dir`, then
 * reload the table or compare raw bytes to show what was and was not written.
 */
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Cli = SampleCopyTest;

TEST_F(Cli, TheBundledSampleIsWhatItsSourceMakes)
{
    const std::string made = dir.file("made.bin");
    // Asserted rather than expected, because the byte comparison below means nothing unless the
    // generator wrote its file.
    ASSERT_EQ(runProcess({HALQUORV_MAKE_SAMPLE_PATH, made}).exitCode, 0);
    EXPECT_EQ(readBytes(made), readBytes(kSample));
    const ScenarioTable table = load(kSample);
    // Slots 4 and 5 hold a name and a description at the longest lengths `set` accepts, so the
    // sample also covers completely filled fields.
    EXPECT_EQ(table[4].GetName().size(), 14u);
    EXPECT_EQ(table[5].GetDescription().size(), 160u);
}

TEST_F(Cli, ListPrintsTheFortyLines)
{
    const auto r = RunCli({"list", kSample});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, 16), "00. + Iron Ford\n");
    // The leading newline ties the match to the start of a line, and the single string also proves
    // that the three slots follow each other directly.
    EXPECT_NE(r.out.find("\n04. + Thornwick Gate\n05. + Dunmore Ridge\n06. - Salt Flats\n"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 13), "39. - Unused\n");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 40);
}

TEST_F(Cli, ListWritesNameBytesRaw)
{
    ScenarioTable table;
    table[0].SetName("Caf\xE9");
    // An active flag of -1, not just 1, must be listed with a plus sign.
    table[0].bActive = -1;
    ASSERT_TRUE(writeScenarioFile(file, table));
    EXPECT_EQ(RunCli({"list", file}).out.substr(0, 11), "00. + Caf\xE9\n");
}

TEST_F(Cli, CheckReportsEachFile)
{
    const std::string shortFile = dir.file("short.bin");
    writeBytes(shortFile, std::string(6999, '\0'));
    const std::string missing = dir.file("missing.bin");

    auto r = RunCli({"check", file, kSample});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, file + ": ok\n" + kSample + ": ok\n");

    // A refused file does not end the run: the good file is still reported on standard output, the
    // three others on standard error in argument order, and one refusal is enough for status 1.
    r = RunCli({"check", file, shortFile, "q.txt", missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, file + ": ok\n");
    // The short file gets no reason line, while the other two do. q.txt is refused for its name,
    // although this test never creates such a file.
    EXPECT_EQ(r.err, "An unexpected error occurred while reading " + shortFile + ".\n" + "Invalid filename.\n" +
                         reasonLine("q.txt", "Invalid filename.") + missing +
                         "\nCannot find this file.\nPlease verify that the correct path and file name are given.\n" +
                         reasonLine(missing, "No such file or directory"));
}

TEST_F(Cli, ListOfARefusedFileFails)
{
    const auto r = RunCli({"list", dir.file("nothing.bin")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Cannot find this file."), std::string::npos);
}

TEST_F(Cli, SetChangesOnlyTheGivenFields)
{
    const ScenarioTable before = load(file);
    auto r = RunCli({"set", file, "3", "--name", "Bog Road", "--active", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    ScenarioTable after = load(file);
    EXPECT_EQ(after[3].GetName(), "Bog Road");
    EXPECT_EQ(after[3].bActive, 0);
    EXPECT_EQ(after[3].GetDescription(), before[3].GetDescription());
    // With slot 3 put back, the tables are equal only if the other 39 slots were left alone. This
    // overwrites the edited slot, so its own checks have to come first.
    after[3] = before[3];
    EXPECT_EQ(after, before);

    // With --output the result goes to out.bin and `file` keeps its old description. The CR LF
    // inside the text must survive the round trip.
    r = RunCli({"set", file, "3", "--description", "Line one\r\nline two", "--output", dir.file("out.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(dir.file("out.bin"))[3].GetDescription(), "Line one\r\nline two");
    EXPECT_EQ(load(file)[3].GetDescription(), before[3].GetDescription());
}

TEST_F(Cli, SetRefusesOverlongFieldsAndWritesNothing)
{
    const std::string original = readBytes(file);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--name", std::string(15, 'n')}, "You have specified more than 14 characters for the scenario name.\n"},
        {{"--description", std::string(161, 'd')},
         "You have specified more than 160 characters for the scenario description.\n"},
        {{"--name", std::string(15, 'n'), "--description", std::string(161, 'd')},
         "You have specified more than 14 characters for the scenario name.\n"},
    };
    // Each value is one character over its limit, 15 for 14 or 161 for 160. When both are too
    // long, only the name is reported.
    for (const auto& c : cases) {
        std::vector<std::string> args{"set", file, "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(readBytes(file), original);
    }
    // The exact limits pass.
    EXPECT_EQ(RunCli({"set", file, "2", "--name", std::string(14, 'n'), "--description", std::string(160, 'd')}).exitCode,
              0);
    EXPECT_EQ(load(file)[2].GetName(), std::string(14, 'n'));
}

TEST_F(Cli, SlotsUnusedByTheGameAskFirst)
{
    // Stays valid for both refusals because the case answered yes, the only one that writes, runs
    // last.
    const std::string original = readBytes(file);
    const std::string question = "This item is not used by Halvex (DOS).\nAre you sure you want to change it?\n";
    struct Case {
        std::vector<std::string> answer;
        std::string input;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"--answer", "no"}, "", 1, question},
        {{}, "y\n", 1, question + kNoAnswer}, // standard input is no terminal: No, and how to answer
        {{"--answer", "yes"}, "", 0, question},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"set", file, "38", "--name", "Spare"};
        args.insert(args.end(), c.answer.begin(), c.answer.end());
        const auto r = RunCli(args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        if (c.exitCode != 0) {
            EXPECT_EQ(readBytes(file), original);
        }
    }
    EXPECT_EQ(load(file)[38].GetName(), "Spare");
}

TEST_F(Cli, SetReportsSaveFailures)
{
    ::chmod(file.c_str(), 0444);
    auto r = RunCli({"set", file, "1", "--name", "X"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Unable to write to " + file + ", it is read-only or opened by someone else.\n" +
                         reasonLine(file, "Permission denied"));

    // The input is readable here, so the refusal comes from the .txt name given to --output.
    r = RunCli({"set", kSample, "1", "--name", "X", "--output", dir.file("out.txt")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Invalid filename.\n" + reasonLine(dir.file("out.txt"), "Invalid filename."));
}

TEST_F(Cli, WrongUsageExitsTwoWithNothingOnStandardOutput)
{
    // Status 2 instead of 1 shows that arguments are judged before q.bin is looked for. Slots run
    // from 0 to 39, so 40 is the first number past the end.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list"},
        {"list", "a.bin", "b.bin"},
        {"check"},
        {"set", "q.bin"},
        {"set", "q.bin", "40"},
        {"set", "q.bin", "-1"},
        {"set", "q.bin", "x"},
        {"set", "q.bin", "1", "--active", "2"},
        {"set", "q.bin", "1", "--answer", "maybe"},
        {"set", "q.bin", "1", "--colour", "red"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("Usage: halquorv-cli"), std::string::npos);
    }
}

TEST_F(Cli, HelpAndVersion)
{
    auto r = RunCli({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Requested help goes to standard output with status 0, whereas the usage text after a mistake
    // goes to standard error.
    EXPECT_NE(r.out.find("list"), std::string::npos);
    r = RunCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "halquorv-cli 0.9.3\n");
}

} // namespace
