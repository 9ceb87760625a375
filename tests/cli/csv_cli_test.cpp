#include "clitestfixture.h"

#include "csv/scenariocsv.h"
#include "scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const std::string kHeader = "\"Number\",\"Active\",\"Name\",\"Description\"\r\n";

class CsvCli : public SampleCopyTest {
protected:
    void SetUp() override
    {
        SampleCopyTest::SetUp();
        original = ReadBytes(file);
    }
    std::string csv = dir.file("in.csv");
    std::string original;
};

TEST_F(CsvCli, ExportWritesTheCoreExportToAFileOrStandardOutput)
{
    const std::string expected = ScenarioCsvImage(load(kSample));
    const std::string out = dir.file("out.csv");
    auto r = RunCli({"export", file, out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadBytes(out), expected);

    r = RunCli({"export", file, "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.out.substr(0, kHeader.size() + 2), kHeader + "0,");
}

TEST_F(CsvCli, ExportFailuresAreReported)
{
    auto r = RunCli({"export", dir.file("missing.bin"), "-"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, dir.file("missing.bin") +
                         "\nCannot find this file.\nPlease verify that the correct path and file name are given.\n");

    const std::string out = dir.file("old.csv");
    WriteBytes(out, "earlier\r\n");
    ::chmod(out.c_str(), 0444);
    r = RunCli({"export", file, out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Unable to write to " + out + ", it is read-only or opened by someone else.\n");
    EXPECT_EQ(ReadBytes(out), "earlier\r\n");
}

TEST_F(CsvCli, ImportAsksOnStandardErrorAndAnswersByPolicy)
{
    WriteBytes(csv, kHeader + "\r\n3,0,\"Bog \"\"Road\"\"\",\"Wet\r\nand cold\"\r\n40,1,x,y\r\n");
    const std::string question = "Line 4 contained an invalid scenario number. Continue (Y/N)?\n";
    const std::string stopped = "An unexpected error occurred while reading " + csv + ".\n";

    // Answered No, or not at all (standard input is no terminal): nothing is written.
    for (const auto& answer : std::vector<std::vector<std::string>>{{"--answer", "no"}, {}}) {
        std::vector<std::string> args{"import", file, csv};
        args.insert(args.end(), answer.begin(), answer.end());
        const auto r = RunCli(args, "y\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, question + stopped);
        EXPECT_EQ(ReadBytes(file), original);
    }

    const auto r = RunCli({"import", file, csv, "--answer", "yes"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, question);
    ScenarioTable expected = load(kSample);
    ASSERT_TRUE(ImportScenarioCsv(csv, expected, [](const std::string&) { return true; }));
    EXPECT_EQ(load(file), expected);
    EXPECT_EQ(expected[3].GetName(), "Bog \"Road\"");
    EXPECT_EQ(expected[3].GetDescription(), "Wet\r\nand cold");
}

TEST_F(CsvCli, ImportToAnotherOutputLeavesTheFile)
{
    WriteBytes(csv, kHeader + "0,0,Renamed,Changed\r\n");
    const std::string out = dir.file("out.bin");
    const auto r = RunCli({"import", file, csv, "--output", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(load(out)[0].GetName(), "Renamed");
    EXPECT_EQ(load(out)[0].bActive, 0);
}

TEST_F(CsvCli, ExportThenImportGivesBackTheFile)
{
    const std::string exported = dir.file("all.csv");
    ASSERT_EQ(RunCli({"export", file, exported}).exitCode, 0);
    const std::string blank = dir.file("blank.bin");
    ASSERT_TRUE(WriteScenarioFile(blank, ScenarioTable()));
    const auto r = RunCli({"import", blank, exported});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadBytes(blank), original);
}

TEST_F(CsvCli, ImportRefusalsWriteNothing)
{
    const std::string text = dir.file("in.txt");
    WriteBytes(text, kHeader);
    WriteBytes(csv, "");
    const struct {
        std::string csv;
        std::string err;
    } cases[] = {
        {text, "Invalid filename.\n"},
        {dir.file("missing.csv"), dir.file("missing.csv") + "\nCannot find this file.\nPlease verify that the "
                                                            "correct path and file name are given.\n"},
        {csv, "An unexpected error occurred while reading " + csv + ".\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCli({"import", file, c.csv, "--answer", "yes"});
        EXPECT_EQ(r.exitCode, 1) << c.csv;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(ReadBytes(file), original);
    }
}

TEST_F(CsvCli, WrongUsageExitsTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {"export"},
        {"export", "q.bin"},
        {"export", "q.bin", "a.csv", "b.csv"},
        {"import", "q.bin"},
        {"import", "q.bin", "a.csv", "--answer", "maybe"},
        {"import", "q.bin", "a.csv", "--answer"},
        {"import", "q.bin", "a.csv", "--colour", "red"},
        {"import", "q.bin", "a.csv", "--output"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("Usage: halquorv-cli"), std::string::npos);
    }
    const auto help = RunCli({"--help"});
    EXPECT_NE(help.out.find("export"), std::string::npos);
    EXPECT_NE(help.out.find("import"), std::string::npos);
}

} // namespace
