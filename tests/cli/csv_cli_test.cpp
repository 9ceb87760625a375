/*
 * Runs the tool's export and import commands as separate processes on a copy of the sample, and
 * compares the files and text they leave with what the core CSV functions or the literals here
 * give. Most imports are judged by reading the scenario file back, and the refused ones by its
 * bytes still being the original ones. The round trips go from scenario file to CSV and into a
 * blank file, under both code pages. Tests that import several times write the original bytes back
 * wherever an earlier import would spoil a later check.
 */
#include "clitestfixture.h"

#include "core/csv/scenariocsv.h"
#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The header as export writes it, with quoted names and a CRLF. Import also takes the names
// without quotes, as other tests here show.
const std::string kHeader = "\"Number\",\"Active\",\"Name\",\"Description\"\r\n";

class CsvCli : public SampleCopyTest {
protected:
    // The base SetUp must run first: it creates the file whose bytes are kept here for the checks
    // that nothing was written.
    void SetUp() override
    {
        SampleCopyTest::SetUp();
        original = readBytes(file);
    }
    // Only a path: each test that imports from it writes the contents first.
    std::string csv = dir.file("in.csv");
    std::string original;
};

TEST_F(CsvCli, ExportWritesTheCoreExportToAFileOrStandardOutput)
{
    // The expected text comes from the core function, so this test covers what the command adds:
    // reading the file, choosing the destination and keeping all other output empty.
    const std::string expected = scenarioCsvImage(load(kSample));
    const std::string out = dir.file("out.csv");
    auto r = RunCli({"export", file, out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(readBytes(out), expected);

    r = RunCli({"export", file, "-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
    // Two characters past the header are enough to see that records start at slot 0 and that the
    // number has no quotes.
    EXPECT_EQ(r.out.substr(0, kHeader.size() + 2), kHeader + "0,");
}

TEST_F(CsvCli, ExportFailuresAreReported)
{
    auto r = RunCli({"export", dir.file("missing.bin"), "-"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, dir.file("missing.bin") +
                         "\nCannot find this file.\nPlease verify that the correct path and file name are given.\n" +
                         reasonLine(dir.file("missing.bin"), "No such file or directory"));

    const std::string out = dir.file("old.csv");
    writeBytes(out, "earlier\r\n");
    ::chmod(out.c_str(), 0444);
    // The failure comes from the file mode 0444, which does not hold back root, so this check
    // needs an ordinary user.
    r = RunCli({"export", file, out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Unable to write to " + out + ", it is read-only or opened by someone else.\n" +
                         reasonLine(out, "Permission denied"));
    // A refused export must leave the earlier contents whole, not an empty or partly written file.
    EXPECT_EQ(readBytes(out), "earlier\r\n");
}

TEST_F(CsvCli, ImportAsksOnStandardErrorAndAnswersByPolicy)
{
    writeBytes(csv, kHeader + "\r\n3,0,\"Bog \"\"Road\"\"\",\"Wet\r\nand cold\"\r\n40,1,x,y\r\n");
    const std::string question = "Line 4 contained an invalid scenario number. Continue (Y/N)?\n";
    const std::string stopped = "An unexpected error occurred while reading " + csv + ".\n";

    // Answered No, or not at all (standard input is no terminal, which a
    // line then says): nothing is written.
    for (const bool answered : {true, false}) {
        std::vector<std::string> args{"import", file, csv};
        if (answered)
            args.insert(args.end(), {"--answer", "no"});
        // The y on standard input must not count as an answer in either round, since input that is
        // not a terminal is not asked.
        const auto r = RunCli(args, "y\n");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        // Both rounds stop at the question with the same report; only the unanswered one adds the
        // line about --answer.
        EXPECT_EQ(r.err, question + stopped + (answered ? "" : kNoAnswer));
        EXPECT_EQ(readBytes(file), original);
    }

    // Yes skips the bad line and keeps the rest, so the record for slot 3 is stored and the status
    // is 0. The question is still printed.
    const auto r = RunCli({"import", file, csv, "--answer", "yes"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, question);
    ScenarioTable expected = load(kSample);
    // The core import with a callback that agrees to everything builds the table that the command
    // must have written.
    ASSERT_TRUE(importScenarioCsv(csv, expected, [](const std::string&) { return true; }));
    EXPECT_EQ(load(file), expected);
    EXPECT_EQ(expected[3].GetName(), "Bog \"Road\"");
    EXPECT_EQ(expected[3].GetDescription(), "Wet\r\nand cold");
}

TEST_F(CsvCli, ImportToAnotherOutputLeavesTheFile)
{
    writeBytes(csv, kHeader + "0,0,Renamed,Changed\r\n");
    const std::string out = dir.file("out.bin");
    const auto r = RunCli({"import", file, csv, "--output", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(readBytes(file), original);
    EXPECT_EQ(load(out)[0].GetName(), "Renamed");
    EXPECT_EQ(load(out)[0].bActive, 0);
}

TEST_F(CsvCli, ExportThenImportGivesBackTheFile)
{
    const std::string exported = dir.file("all.csv");
    ASSERT_EQ(RunCli({"export", file, exported}).exitCode, 0);
    const std::string blank = dir.file("blank.bin");
    // Starting from a default table shows that the whole content comes from the CSV: a slot that
    // the import left out would differ from the original.
    ASSERT_TRUE(writeScenarioFile(blank, ScenarioTable()));
    const auto r = RunCli({"import", blank, exported});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(readBytes(blank), original);
}

TEST_F(CsvCli, ImportRefusalsWriteNothing)
{
    // The contents are a valid header, so only the .txt name can cause the refusal.
    const std::string text = dir.file("in.txt");
    writeBytes(text, kHeader);
    writeBytes(csv, "");
    const struct {
        std::string csv;
        std::string err;
    } cases[] = {
        {text, "Invalid filename.\n" + reasonLine(text, "Invalid filename.")},
        {dir.file("missing.csv"), dir.file("missing.csv") + "\nCannot find this file.\nPlease verify that the "
                                                            "correct path and file name are given.\n" +
                                      reasonLine(dir.file("missing.csv"), "No such file or directory")},
        {csv, "An unexpected error occurred while reading " + csv + ".\n"},
    };
    for (const auto& c : cases) {
        // Yes is given to show that it answers questions about lines only: a bad name, a missing
        // file or an empty one still ends the import, without a question.
        const auto r = RunCli({"import", file, c.csv, "--answer", "yes"});
        EXPECT_EQ(r.exitCode, 1) << c.csv;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readBytes(file), original);
    }
}

TEST_F(CsvCli, ImportAsksAtABadLineAndReadsALastLineWithoutLineEnd)
{
    // The last record has no line end; it is read like the others.
    writeBytes(csv, "Number,Active,Name,Description\r\n1,1,\"Alpha\",\"\"\r\n2,1,\"Beta\",\"\"");
    auto r = RunCli({"import", file, csv});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(load(file)[1].GetName(), "Alpha");
    EXPECT_EQ(load(file)[2].GetName(), "Beta");

    // The import above changed slots 1 and 2, so the original bytes go back before the check that
    // a refused import writes nothing.
    writeBytes(file, original);
    writeBytes(csv, kHeader + "0,1,First,x\r\n5,1,a,b,c\r\n" + std::string(5000, 'z') + "\r\n1,1,After,y");
    const std::string questions = "Line 2 is too long or has too many fields. Continue (Y/N)?\n"
                                  "Line 3 is too long or has too many fields. Continue (Y/N)?\n";
    r = RunCli({"import", file, csv, "--answer", "no"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Line 2 is too long or has too many fields. Continue (Y/N)?\n"
                     "An unexpected error occurred while reading " + csv + ".\n");
    EXPECT_EQ(readBytes(file), original);

    r = RunCli({"import", file, csv, "--answer", "yes"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, questions);
    const ScenarioTable after = load(file);
    EXPECT_EQ(after[0].GetName(), "First");
    EXPECT_EQ(after[1].GetName(), "After");
    // The record with too many fields is skipped whole; its first four fields are not stored in
    // slot 5.
    EXPECT_EQ(after[5], load(kSample)[5]);
}

// A file whose names and descriptions hold the bytes 80 to FF, and nothing
// after their first NUL.
ScenarioTable highBytes()
{
    ScenarioTable table;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        std::string name, description;
        // The values run on from slot to slot and wrap after FF: slot 0 starts at 80, slot 1 at
        // 8E, and slot 9 has FE, FF, then 80. The name is then cut to between 1 and 14 bytes, so
        // slot 0 keeps the single byte 80.
        for (int i = 0; i < 14; ++i)
            name += static_cast<char>(0x80 + (slot * 14 + i) % 128);
        // 150 bytes are more than the 128 values from 80 to FF, so each description holds every
        // one of them, including those that Windows-1252 leaves undefined. Two slots in three also
        // get a CRLF after 70 bytes, which makes 152.
        for (int i = 0; i < 150; ++i)
            description += static_cast<char>(0x80 + (slot * 3 + i) % 128);
        table[slot].SetName(name.substr(0, static_cast<std::size_t>(1 + slot % 14)));
        table[slot].SetDescription(slot % 3 ? description.substr(0, 70) + "\r\n" + description.substr(70, 80)
                                            : description);
        table[slot].bActive = static_cast<std::int16_t>(slot % 2);
    }
    return table;
}

TEST_F(CsvCli, Utf8ExportThenImportLeavesTheFileByteIdenticalUnderEitherCodePage)
{
    ASSERT_TRUE(writeScenarioFile(file, highBytes()));
    const std::string bytes = readBytes(file);
    const struct {
        const char* page;
        std::string slot0; // slot 0's name, 80: Ç under 437, € under 1252
    } pages[] = {{"1252", "\"\xE2\x82\xAC\""}, {"437", "\"\xC3\x87\""}};
    for (const auto& p : pages) {
        const std::string out = dir.file(std::string("out") + p.page + ".csv");
        // The options stand before and after the paths on purpose: their place must not matter.
        auto r = RunCli({"export", "--encoding", "utf-8", file, out, "--codepage", p.page});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        const std::string text = readBytes(out);
        // The 3 is the length of the UTF-8 mark and the 4 that of the fields 0,0, for slot 0,
        // whose flag is 0.
        EXPECT_EQ(text.substr(0, 3 + kHeader.size() + 4 + p.slot0.size()), "\xEF\xBB\xBF" + kHeader + "0,0," + p.slot0)
            << p.page;

        // The file already holds these bytes, so this shows only that the import changes nothing;
        // the import into the blank file below shows that the CSV carries them all.
        r = RunCli({"import", "--encoding", "utf-8", file, out, "--codepage", p.page});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_TRUE(readBytes(file) == bytes) << p.page; // byte-identical

        // Into a file that held something else, by the mark alone: the same bytes.
        const std::string blank = dir.file("blank.bin");
        ASSERT_TRUE(writeScenarioFile(blank, ScenarioTable()));
        r = RunCli({"import", blank, out, "--codepage", p.page});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_TRUE(readBytes(blank) == bytes) << p.page;
    }

    // Read as raw bytes, the mark is part of the first column name, which then
    // names no column.
    const std::string out = dir.file("out437.csv");
    const auto r = RunCli({"import", "--encoding", "raw", file, out, "--answer", "no"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Could not get data from line 1. Continue (Y/N)?\n"
                     "An unexpected error occurred while reading " + out + ".\n");
}

// LibreOffice Calc saves the UTF-8 export again without the mark, with LF
// line ends and quotes only where a field needs them.
TEST_F(CsvCli, ImportReadsASpreadsheetsUtf8WithoutTheMark)
{
    const std::string calc = "Number,Active,Name,Description\n"
                             "3,1,Caf\xC3\xA9,\"Two\nlines\"\n"
                             "4,0,Plain,x\n";
    writeBytes(csv, calc);
    auto r = RunCli({"import", file, csv});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    ScenarioTable expected = load(kSample);
    expected[3].SetName("Caf\xE9"); // one byte under 1252, the default
    // The bare LF inside the quotes is stored as CRLF, the line break that scenario files use.
    expected[3].SetDescription("Two\r\nlines");
    expected[3].bActive = 1;
    expected[4].SetName("Plain");
    expected[4].SetDescription("x");
    expected[4].bActive = 0;
    EXPECT_EQ(load(file), expected);

    // Through the DOS code page, é is byte 82.
    writeBytes(file, original);
    r = RunCli({"import", file, csv, "--codepage", "437"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(file)[3].GetName(), "Caf\x82");

    // --encoding raw keeps the bytes as they are.
    writeBytes(file, original);
    r = RunCli({"import", file, csv, "--encoding", "raw"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(file)[3].GetName(), "Caf\xC3\xA9");

    // A file in Windows-1252 (E9 alone is not UTF-8) stays raw bytes.
    writeBytes(file, original);
    writeBytes(csv, "Number,Active,Name,Description\n3,1,Caf\xE9,x\n");
    // With no mark and no --encoding, the contents decide: one invalid sequence makes the whole
    // file raw bytes, with no question.
    r = RunCli({"import", file, csv});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(load(file)[3].GetName(), "Caf\xE9");
}

// The UTF-8 export, its mark dropped and every line end made LF as a
// spreadsheet saves it, imports back to the same 7000 bytes.
TEST_F(CsvCli, Utf8ExportSavedAgainWithoutTheMarkGivesBackTheFile)
{
    ASSERT_TRUE(writeScenarioFile(file, highBytes()));
    const std::string bytes = readBytes(file);
    for (const char* page : {"1252", "437"}) {
        const auto r = RunCli({"export", "--encoding", "utf-8", file, "-", "--codepage", page});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Drops the three bytes of the mark, so the import has to recognise UTF-8 from the
        // contents.
        std::string saved = r.out.substr(3);
        // Erases the CR of each CRLF, those inside the descriptions included. The import has to
        // put these back, or the bytes compared below would differ.
        for (std::size_t at; (at = saved.find("\r\n")) != std::string::npos;)
            saved.erase(at, 1);
        writeBytes(csv, saved);

        const std::string blank = dir.file("blank.bin");
        ASSERT_TRUE(writeScenarioFile(blank, ScenarioTable()));
        const auto back = RunCli({"import", blank, csv, "--codepage", page});
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(back.out + back.err, "");
        EXPECT_TRUE(readBytes(blank) == bytes) << page; // byte-identical
    }
}

TEST_F(CsvCli, EncodingAndCodePageOptions)
{
    const std::string raw = scenarioCsvImage(load(kSample));
    // Raw bytes whatever the code page; UTF-8 on standard output too.
    auto r = RunCli({"export", file, "-", "--codepage", "437"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, raw);
    r = RunCli({"export", file, "-", "--encoding", "raw"});
    EXPECT_EQ(r.out, raw);
    r = RunCli({"export", file, "-", "--encoding", "utf-8"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "\xEF\xBB\xBF" + raw); // the sample is ASCII

    // A character that the code page lacks asks on its line.
    writeBytes(csv, "\xEF\xBB\xBF" + kHeader + "\r\n3,1,\"\xE2\x82\xAC uro\",x\r\n4,1,\"Caf\xC3\xA9\",y\r\n");
    r = RunCli({"import", file, csv, "--codepage", "437", "--answer", "yes"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "Line 2 contains a character that cannot be stored in a scenario file. Continue (Y/N)?\n");
    EXPECT_EQ(load(file)[3], load(kSample)[3]);
    EXPECT_EQ(load(file)[4].GetName(), "Caf\x82");

    // Under the default, 1252, both characters exist, so the same CSV now raises no question and
    // slot 3 is filled too.
    r = RunCli({"import", file, csv, "--answer", "yes"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(load(file)[3].GetName(), "\x80 uro");
    EXPECT_EQ(load(file)[4].GetName(), "Caf\xE9");
}

TEST_F(CsvCli, WrongUsageExitsTwo)
{
    // Option values are compared as exact text: 01252 and 437x are not read as numbers, UTF-8 in
    // capitals is refused, and 0 or 1 does not select an encoding by position.
    const std::vector<std::vector<std::string>> cases = {
        {"export"},
        {"export", "q.bin"},
        {"export", "q.bin", "a.csv", "b.csv"},
        {"import", "q.bin"},
        {"import", "q.bin", "a.csv", "--answer", "maybe"},
        {"import", "q.bin", "a.csv", "--answer"},
        {"import", "q.bin", "a.csv", "--colour", "red"},
        {"import", "q.bin", "a.csv", "--output"},
        {"export", "q.bin", "a.csv", "--codepage", "850"},
        {"export", "q.bin", "a.csv", "--codepage", "01252"},
        {"export", "q.bin", "a.csv", "--codepage"},
        {"export", "q.bin", "a.csv", "--encoding", "latin1"},
        {"export", "q.bin", "a.csv", "--encoding", "1"},
        {"import", "q.bin", "a.csv", "--encoding", "UTF-8"},
        {"import", "q.bin", "a.csv", "--encoding", "0"},
        {"import", "q.bin", "a.csv", "--encoding"},
        {"import", "q.bin", "a.csv", "--codepage", "437x"},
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
    // Help asked for after a command needs no file arguments, and counts as success.
    for (const char* command : {"export", "import"}) {
        const auto commandHelp = RunCli({command, "--help"});
        EXPECT_EQ(commandHelp.exitCode, 0);
        EXPECT_NE(commandHelp.out.find("--encoding raw|utf-8"), std::string::npos) << command;
        EXPECT_NE(commandHelp.out.find("--codepage 1252|437"), std::string::npos) << command;
    }
}

} // namespace
