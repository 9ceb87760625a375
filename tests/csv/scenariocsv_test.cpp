/*
 * Covers the way of a ScenarioTable into CSV and back. The export tests compare whole images byte
 * by byte; the import tests run a text against a prefilled table with scripted Yes and No answers,
 * then check the status, the questions asked and the table. Two rules run through them: an import
 * that stops leaves the table as it was, and a Yes to a line that cannot be used skips that
 * record. The last part repeats this for UTF-8, where the encoding is given or detected and text
 * is converted through a code page.
 */
#include "core/app/loadsavereport.h"
#include "core/csv/scenariocsv.h"
#include "core/text/codepage.h"
#include "core/scenario/scenariofile.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Serves as expected export output and as a valid header for imports, so a change of the export's
// column names shows in both.
const std::string kHeader = "\"Number\",\"Active\",\"Name\",\"Description\"\r\n";
const std::string kMark = "\xEF\xBB\xBF"; // the UTF-8 byte-order mark
constexpr CodePage kPages[] = {CodePage::windows1252, CodePage::dos437};
// The directory macro has to expand to a string literal, as it is joined to the path by literal
// concatenation.
const std::string kSample = HALQUORV_SOURCE_DIR "/samples/quorvald.bin";

ScenarioTable sampleTable()
{
    ScenarioTable table;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. A
    // failed read is reported, and the table is returned all the same.
    EXPECT_TRUE(readScenarioFile(kSample, table));
    return table;
}

// A table whose every slot differs from the reset state and from the sample.
ScenarioTable otherTable()
{
    // Gives the same content on each call, so tests can call it again to get the expected state.
    // As the slots are not in the reset state, a slot wrongly reset shows up as well as one
    // wrongly written.
    return taggedTable("Other", {.description = [](int) { return std::string("Before the import"); },
                                 .active = [](int i) { return i % 2 != 0; },
                                 .filledSlots = MAX_SCENARIOS});
}

// Sets one slot as an accepted import line stores it.
void store(ScenarioTable& table, int slot, const std::string& name, const std::string& description,
           std::int16_t active)
{
    // Expected values come here already cut to length and with the flag as 0 or 1, so they do not
    // rest on the import doing that work.
    table[slot].SetName(name);
    table[slot].SetDescription(description);
    table[slot].bActive = active;
}

// How a slot in its reset state is exported: not active, with the same word as name and
// description.
std::string unusedLine(int slot) { return std::to_string(slot) + ",0,\"Unused\",\"Unused\"\r\n"; }

// An import over `text` with scripted answers; records every question.
struct Import {
    FileStatus status;
    std::vector<std::string> questions;
    // The table after the import, also when it failed; the tests for stopped imports rely on that.
    ScenarioTable table;
};

Import runImport(const std::string& text, std::vector<bool> answers = {}, const CsvImportOptions& options = {})
{
    Import result;
    std::size_t next = 0;
    // Starts prefilled rather than reset, so that slots the text does not mention can be seen to
    // keep their content.
    ScenarioTable table = otherTable();
    result.status = importScenarioCsvText(
        text, table,
        [&](const std::string& question) {
            result.questions.push_back(question);
            // Answers are used up in order, and once they run out the answer is No. An empty list
            // thus refuses the first question, and a question that a test did not expect stops the
            // import instead of passing unseen.
            return next < answers.size() && answers[next++];
        },
        options);
    result.table = table;
    return result;
}

std::string tooLongName(int line)
{
    return "Line " + std::to_string(line) +
           " contained a scenario name that was longer than 14 characters. Truncate and continue (Y/N)?";
}
// Unlike the prompt for names, this one does not speak of truncating, yet a Yes stores the first
// 160 characters.
std::string tooLongDescription(int line)
{
    return "Line " + std::to_string(line) +
           " contained a scenario description that was longer than 160 characters. Continue (Y/N)?";
}
std::string badNumber(int line)
{
    return "Line " + std::to_string(line) + " contained an invalid scenario number. Continue (Y/N)?";
}
// Asked when a needed column is absent from the header, not when a field is empty.
std::string noData(int line) { return "Could not get data from line " + std::to_string(line) + ". Continue (Y/N)?"; }
// One prompt for all reading failures: too many fields, a line over the limit, and a NUL.
std::string badLine(int line)
{
    return "Line " + std::to_string(line) + " is too long or has too many fields. Continue (Y/N)?";
}
std::string cannotStore(int line)
{
    return "Line " + std::to_string(line) +
           " contains a character that cannot be stored in a scenario file. Continue (Y/N)?";
}

TEST(ScenarioExport, WritesTheHeaderAndFortySlotsWithCrLf)
{
    ScenarioTable table;
    table[0].SetName("Say \"Go\"");
    table[0].SetDescription("Two lines\r\nof text, with a comma");
    table[0].bActive = 1;
    // Name and description at their full lengths, 14 and 160, which must go out uncut.
    table[1].SetName(std::string(14, 'N'));
    table[1].SetDescription(std::string(160, 'd'));
    // The flag is written as an unsigned 16-bit number, so -1 goes out as 65535.
    table[1].bActive = -1;
    table[2].SetName("");
    // A lone LF and a lone CR must each become CR LF, so an export does not always give back the
    // description byte for byte.
    table[2].SetDescription("Lone\nfeed and lone\rreturn");
    table[2].bActive = 0;

    std::string expected = kHeader;
    expected += "0,1,\"Say \"\"Go\"\"\",\"Two lines\r\nof text, with a comma\"\r\n";
    expected += "1,65535,\"" + std::string(14, 'N') + "\",\"" + std::string(160, 'd') + "\"\r\n";
    expected += "2,0,\"\",\"Lone\r\nfeed and lone\r\nreturn\"\r\n";
    for (int slot = 3; slot < MAX_SCENARIOS; ++slot)
        expected += unusedLine(slot);
    // Comparing the whole image also covers the order of the slots and the absence of anything
    // after the last one.
    EXPECT_EQ(scenarioCsvImage(table), expected);

    std::string resetImage = kHeader;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot)
        resetImage += unusedLine(slot);
    EXPECT_EQ(scenarioCsvImage(ScenarioTable()), resetImage);
}

TEST(ScenarioExport, WritesTheFileAtomically)
{
    TempDir dir;
    const std::string path = dir.file("out.csv");
    const ScenarioTable table = sampleTable();
    ASSERT_TRUE(exportScenarioCsv(path, table));
    EXPECT_EQ(readBytes(path), scenarioCsvImage(table));
    // The only entry may be the export itself; a temporary file left beside it would show here.
    EXPECT_EQ(dir.listing(), "out.csv");
}

// Host calls whose writes fail with a full disk after the first 100 bytes.
class FullDisk : public FileOps {
public:
    // Fails like a disk that fills up halfway. With 250 bytes to write, the first call takes 100
    // and returns that short count, so the caller has to come back with the rest, and the second
    // call fails.
    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (m_written >= 100) {
            // Callers of write(2) learn the reason from errno, so it has to be set before -1 is
            // returned.
            errno = ENOSPC;
            return -1;
        }
        const ssize_t n = FileOps::write(fd, data, std::min<size_t>(size, 100));
        m_written += n;
        return n;
    }

private:
    // Counts over the life of the object and is never reset, so each failing export needs an
    // object of its own.
    ssize_t m_written = 0;
};

TEST(ScenarioExport, AFailedExportKeepsTheEarlierFile)
{
    TempDir dir;
    const std::string path = dir.file("old.csv");
    const std::string earlier = "earlier export\r\n";
    writeBytes(path, earlier);

    // The failure comes after 100 bytes are out, when an export written straight over the old file
    // would already have destroyed it.
    FullDisk full;
    FileStatus status = exportScenarioCsv(path, sampleTable(), {}, full);
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing), "Destination disk drive is full.");
    EXPECT_EQ(readBytes(path), earlier);
    EXPECT_EQ(dir.listing(), "old.csv");

    ::chmod(path.c_str(), 0444);
    // A rename asks for write permission on the folder and not on the file it replaces, so a
    // read-only target has to be refused by a check of its own.
    status = exportScenarioCsv(path, sampleTable());
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing),
              "Unable to write to " + path + ", it is read-only or opened by someone else.");
    EXPECT_EQ(readBytes(path), earlier);

    // The folder gone does not exist, so no file can be created there, and the listing must show
    // that none was made elsewhere.
    const std::string missing = dir.file("gone/out.csv");
    status = exportScenarioCsv(missing, sampleTable());
    EXPECT_EQ(ReportSaveLoadException(missing, status, FileDirection::writing),
              missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    EXPECT_EQ(dir.listing(), "old.csv");
}

// What a failure of each step would report if its cause had no text.
TEST(ScenarioExport, FailuresWithoutTextFallBackToTheExportPrompts)
{
    // Keeps the step of a real failure but drops its cause, so the message can only come from the
    // step.
    const auto fallBack = [](const FileStatus& status) {
        return ReportSaveLoadException("x.csv", FileStatus::failure(FileCause::none, status.step),
                                       FileDirection::writing);
    };
    FileStatus status = exportScenarioCsv("/nonexistent-dir-for-test/x.csv", ScenarioTable());
    ASSERT_FALSE(status);
    // The step decides the text: a failure at create gives the message about the filename, one at
    // write the message about saving.
    EXPECT_EQ(status.step, FileStep::create);
    EXPECT_EQ(fallBack(status), "Invalid filename.");

    TempDir dir;
    FullDisk full;
    status = exportScenarioCsv(dir.file("x.csv"), ScenarioTable(), {}, full);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.step, FileStep::write);
    EXPECT_EQ(fallBack(status), "Failed to save document.");
}

TEST(ScenarioImport, ReadsTheColumnsByNameInAnyOrderAndCase)
{
    // Both the order and the case of the names differ from what the export writes, so reading by
    // position would put the values in the wrong fields.
    const auto r = runImport("\"DESCRIPTION\",\"name\",\"Active\",\"NUMBER\"\r\n"
                             "\"Fog, then rain\",\"Moorside\",1,3\r\n"
                             "\"\",\"\",0,4\r\n");
    ASSERT_TRUE(r.status);
    EXPECT_TRUE(r.questions.empty());
    // Only slots 3 and 4 may differ from the start; comparing whole tables covers the others.
    ScenarioTable expected = otherTable();
    store(expected, 3, "Moorside", "Fog, then rain", 1);
    store(expected, 4, "", "", 0);
    EXPECT_EQ(r.table, expected);
}

TEST(ScenarioImport, StoresEachAcceptedLine)
{
    // Flags other than 0 become 1. Text without digits counts as the number 0, so a line that
    // starts with none goes to slot 0 and is not refused. Missing fields are stored as empty texts
    // rather than leaving the old ones.
    const struct {
        const char* label;
        std::string line;
        int slot;
        std::string name;
        std::string description;
        std::int16_t active;
    } cases[] = {
        {"active 2 is 1", "5,2,\"N\",\"D\"", 5, "N", "D", 1},
        {"active 65535 is 1", "5,65535,N,D", 5, "N", "D", 1},
        {"active 0", "6,0,N,D", 6, "N", "D", 0},
        {"active without digits is 0", "7,yes,N,D", 7, "N", "D", 0},
        {"number without digits is slot 0", "none,1,N,D", 0, "N", "D", 1},
        {"empty name keeps the description", "8,1,,Only a description", 8, "", "Only a description", 1},
        {"missing fields are empty", "9,1", 9, "", "", 1},
        {"slot 38 without a question", "38,1,Spare,x", 38, "Spare", "x", 1},
        {"slot 39 without a question", "39,0,Spare,x", 39, "Spare", "x", 0},
        {"14 characters", "1,1,\"" + std::string(14, 'n') + "\",x", 1, std::string(14, 'n'), "x", 1},
        {"160 characters", "1,1,n,\"" + std::string(160, 'd') + "\"", 1, "n", std::string(160, 'd'), 1},
        {"multi-line description", "2,1,n,\"one\ntwo\r\nthree\"", 2, "n", "one\r\ntwo\r\nthree", 1},
    };
    for (const auto& c : cases) {
        const auto r = runImport(kHeader + c.line + "\r\n");
        ASSERT_TRUE(r.status) << c.label;
        // None of these lines may ask, the ones exactly at 14 and 160 characters included.
        EXPECT_TRUE(r.questions.empty()) << c.label;
        ScenarioTable expected = otherTable();
        store(expected, c.slot, c.name, c.description, c.active);
        EXPECT_EQ(r.table, expected) << c.label;
    }
}

TEST(ScenarioImport, QuestionsNameTheLineAndYesGoesOn)
{
    const std::string text = kHeader +
                             "\r\n"                                                   // line 1, blank
                             "40,1,Forty,x\r\n"                                       // line 2
                             "-1,1,Minus,x\r\n"                                       // line 3
                             "10,1,Long,\"on\r\nthree\r\nlines\"\r\n"              // lines 4 to 6
                             "11,1," + std::string(15, 'f') + ",short\r\n"            // line 7
                             ",,,\r\n"                                                // line 8, empty
                             "12,0," + std::string(20, 't') + "," + std::string(200, 'u') + "\r\n" // line 9
                             "13,1,Plain,x\r\n"
                             "13,0,Later,wins\r\n";
    // One Yes for each expected question; a sixth question would be answered No and fail the
    // import.
    const auto r = runImport(text, {true, true, true, true, true});
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.questions, (std::vector<std::string>{badNumber(2), badNumber(3), tooLongName(7), tooLongName(9),
                                                     tooLongDescription(9)}));
    ScenarioTable expected = otherTable();
    store(expected, 10, "Long", "on\r\nthree\r\nlines", 1);
    store(expected, 11, std::string(14, 'f'), "short", 1);
    store(expected, 12, std::string(14, 't'), std::string(160, 'u'), 0);
    // Slot 13 appears twice in the text, and the later record wins.
    store(expected, 13, "Later", "wins", 0);
    EXPECT_EQ(r.table, expected);
}

TEST(ScenarioImport, AMissingColumnAsksForEveryLine)
{
    const auto r = runImport("Number,Active,Name\r\n1,1,x\r\n\r\n2,0,y\r\n", {true, true});
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.questions, (std::vector<std::string>{noData(1), noData(3)}));
    // Yes skips the record: the three fields that were found are not stored without the fourth.
    EXPECT_EQ(r.table, otherTable());
}

TEST(ScenarioImport, AStopLeavesTheTableExactlyAsItWas)
{
    // Two good records come first and would change slots 0 and 1. A table unchanged after the stop
    // shows that accepted records are held back until the import has completed.
    const std::string accepted = kHeader + "0,1,Changed,first\r\n1,0,Changed,too\r\n";
    const struct {
        const char* label;
        std::string text;
        // Missing answers mean No, so an empty list stops at the first question and {true} at the
        // second.
        std::vector<bool> answers;
        // Empty where the text is empty or its header is refused: without column names there is no
        // line to ask about, and the import fails at once.
        std::vector<std::string> questions;
    } cases[] = {
        {"No to a long name", accepted + "2,1," + std::string(15, 'x') + ",d\r\n", {}, {tooLongName(3)}},
        {"No to the second question of a line",
         accepted + "2,1," + std::string(15, 'x') + "," + std::string(161, 'y') + "\r\n",
         {true},
         {tooLongName(3), tooLongDescription(3)}},
        {"No to a bad number after Yes", accepted + "40,1,a,b\r\n41,1,a,b\r\n", {true}, {badNumber(3), badNumber(4)}},
        {"No to missing data", "Number,Active,Name\r\n0,1,x\r\n", {}, {noData(1)}},
        {"No to too many fields", accepted + "2,1,a,b,c\r\n", {}, {badLine(3)}},
        {"No to a line of 4095 characters after Yes to one of too many fields",
         accepted + "2,1,a,b,c\r\n" + std::string(4095, 'z') + "\r\n",
         {true},
         {badLine(3), badLine(4)}},
        {"No to a NUL in the last line", accepted + std::string("2,1,a\0", 6), {}, {badLine(3)}},
        {"empty file", "", {}, {}},
        {"header holding a NUL", std::string("\"Number\",\"Active\",\"Name\0\",\"Description\"\r\n", 37), {}, {}},
        {"header of five fields", "Number,Active,Name,Description,Extra\r\n0,1,x,y\r\n", {}, {}},
        {"header of 4095 characters", std::string(4095, 'h') + "\r\n", {}, {}},
    };
    for (const auto& c : cases) {
        const auto r = runImport(c.text, c.answers);
        ASSERT_FALSE(r.status) << c.label;
        EXPECT_EQ(r.status.cause, FileCause::invalidFile) << c.label;
        // The user gets the general message for a stopped import; what was wrong with the line was
        // already said in the question.
        EXPECT_EQ(ReportSaveLoadException("in.csv", r.status, FileDirection::reading),
                  "An unexpected error occurred while reading in.csv.")
            << c.label;
        EXPECT_EQ(r.questions, c.questions) << c.label;
        EXPECT_EQ(r.table, otherTable()) << c.label;
    }

    // No answerer at all answers No.
    ScenarioTable table = otherTable();
    // Slot 50 would ask, and a null callback has to count as No rather than be called.
    EXPECT_FALSE(importScenarioCsvText(accepted + "50,1,a,b\r\n", table, nullptr));
    EXPECT_EQ(table, otherTable());
}

TEST(ScenarioImport, ABadLineAsksAndYesSkipsItsWholeRecord)
{
    const std::string first = kHeader + "0,1,Kept,yes\r\n";   // line 1
    // Follows the bad part directly, so it is read only if the skip ends exactly at the end of the
    // bad record. In the case of the record that goes on, the line starting with 6 lies inside the
    // quotes and must not be stored.
    const std::string after = "1,1,Read,after\r\n";
    const std::string longLine(4095, 'z');
    const struct {
        const char* label;
        std::string bad;
        std::vector<std::string> questions;
        bool storesSlot7 = false; // the bad part holds a good record for slot 7
    } cases[] = {
        {"too many fields", "5,1,a,b,c\r\n", {badLine(2)}},
        {"empty fifth field", "5,1,a,b,\r\n", {badLine(2)}},
        {"five empty fields", ",,,,\r\n", {badLine(2)}},
        {"4095 characters", longLine + "\r\n", {badLine(2)}},
        {"4095 characters with commas", "5,1,a," + longLine + ",b,c\r\n", {badLine(2)}},
        {"NUL in a line", std::string("5,1,a\0b,c\r\n", 11), {badLine(2)}},
        {"NUL inside quotes", std::string("5,1,\"a\0b\",c\r\n", 13), {badLine(2)}},
        {"quoted line too long", "5,1,\"a\r\n" + longLine + "\"\r\n", {badLine(2)}},
        {"long line inside a record that goes on", "5,1,\"" + longLine + "\r\n6,1,Not,stored\r\nend\"\r\n",
         {badLine(2)}},
        {"too many fields over two lines", "5,1,\"a\r\nb\",c,d\r\n", {badLine(2)}},
        {"two bad lines in a row", "5,1,a,b,c\r\n" + longLine + "\r\n", {badLine(2), badLine(3)}},
        {"bad line after a multi-line record", "7,0,x,\"one\r\ntwo\"\r\n5,1,a,b,c\r\n", {badLine(4)}, true},
    };
    for (const auto& c : cases) {
        // As many Yes answers as expected questions, so a bad record that asked twice would stop
        // the import and fail the check on the status.
        const auto r = runImport(first + c.bad + after, std::vector<bool>(c.questions.size(), true));
        ASSERT_TRUE(r.status) << c.label;
        EXPECT_EQ(r.questions, c.questions) << c.label;
        ScenarioTable expected = otherTable();
        store(expected, 0, "Kept", "yes", 1);
        store(expected, 1, "Read", "after", 1);
        if (c.storesSlot7)
            store(expected, 7, "x", "one\r\ntwo", 0);
        EXPECT_EQ(r.table, expected) << c.label;

        // Answered No, the import stops at that question and keeps nothing.
        const auto stopped = runImport(first + c.bad + after);
        // The good record for slot 0 was read before the question, and it has to be dropped along
        // with the rest.
        ASSERT_FALSE(stopped.status) << c.label;
        EXPECT_EQ(stopped.questions, std::vector<std::string>{c.questions.front()}) << c.label;
        EXPECT_EQ(stopped.table, otherTable()) << c.label;
    }
}

TEST(ScenarioImport, ALastLineWithoutLineEndIsReadLikeTheOthers)
{
    // The last record has to be stored without asking, even if its end is a bare CR or its quotes
    // are never closed. As no line end follows the word two, none is added to the description.
    const struct {
        const char* label;
        std::string last;
        std::string name;
        std::string description;
    } cases[] = {
        {"plain", "2,1,\"Beta\",\"\"", "Beta", ""},
        {"unquoted", "2,1,Beta,Last", "Beta", "Last"},
        {"ending in CR", "2,1,Beta,Last\r", "Beta", "Last"},
        {"open quotes", "2,1,Beta,\"one\r\ntwo", "Beta", "one\r\ntwo"},
    };
    for (const auto& c : cases) {
        const auto r = runImport(kHeader + "1,1,\"Alpha\",\"\"\r\n" + c.last);
        ASSERT_TRUE(r.status) << c.label;
        EXPECT_TRUE(r.questions.empty()) << c.label;
        ScenarioTable expected = otherTable();
        store(expected, 1, "Alpha", "", 1);
        store(expected, 2, c.name, c.description, 1);
        EXPECT_EQ(r.table, expected) << c.label;
    }

    // A header alone, without a line end, imports nothing and stops nothing.
    const auto r = runImport("Number,Active,Name,Description");
    // Zero records count as a completed import, unlike an empty text, which has no header.
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.table, otherTable());
}

TEST(ScenarioImport, AQuotedPartOpenAtTheEndOfTheFileKeepsWhatItHolds)
{
    const auto r = runImport(kHeader + "4,1,Open,\"first line\r\nsecond line\r\n");
    ASSERT_TRUE(r.status);
    // With the quotes still open, the final line end belongs to the field, so the description ends
    // in CR LF.
    EXPECT_EQ(r.table[4].GetDescription(), "first line\r\nsecond line\r\n");
}

TEST(ScenarioImport, RoundTripGivesBackEverySlot)
{
    ScenarioTable table = sampleTable();
    table[21].SetName("");
    table[21].SetDescription("A slot without a name, and a description longer than fourteen");
    table[21].bActive = 1;
    table[22].SetName("The \"Quote\"");
    table[22].SetDescription("\"Quoted\" description, \"\" and ,,,");
    // Blanks at both ends survive because the export quotes the texts; in unquoted fields the
    // reader would trim them.
    table[23].SetName("  Spaced, out ");
    table[23].SetDescription("Line one\r\n\r\n  indented line three\r\n");
    std::string low, high;
    // CR and LF are left out because a lone one would come back as CR LF. NUL is left out because
    // the reader refuses a line that holds it.
    for (int b = 1; b < 128; ++b) {
        if (b != '\r' && b != '\n')
            low += static_cast<char>(b);
    }
    for (int b = 128; b < 256; ++b)
        high += static_cast<char>(b);
    table[24].SetName("\xC4rger \xDF\xE9\x80");
    table[24].SetDescription(low.substr(0, 150) + "\r\n");
    table[25].SetDescription(high.substr(0, 128));
    // 79 + 2 + 79 is exactly 160, so the line break counts as two characters towards the limit.
    table[26].SetDescription(std::string(79, 'x') + "\r\n" + std::string(79, 'y'));

    TempDir dir;
    const std::string path = dir.file("round.csv");
    ASSERT_TRUE(exportScenarioCsv(path, table));
    ScenarioTable back = otherTable();
    int questions = 0;
    // The comma expression counts the question and then answers No, so an unexpected question
    // fails the import as well as the count.
    ASSERT_TRUE(importScenarioCsv(path, back, [&](const std::string&) { return ++questions, false; }));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(back, table);
    // The sample file holds texts at the full lengths in slots 4 and 5; without them the round
    // trip would not touch the limits.
    EXPECT_EQ(back[4].GetName().size(), 14u);
    EXPECT_EQ(back[5].GetDescription().size(), 160u);
    EXPECT_EQ(back[26].GetDescription().size(), 160u);

    // A flag other than 0 and 1 comes back as 1.
    table[0].bActive = -1;
    // The -1 is written as 65535, and the import turns a flag other than 0 into 1.
    ASSERT_TRUE(exportScenarioCsv(path, table));
    ASSERT_TRUE(importScenarioCsv(path, back, nullptr));
    EXPECT_EQ(back[0].bActive, 1);
}

TEST(ScenarioImport, AnyTextEitherCompletesOrLeavesTheTable)
{
    // Random mixes of the characters that matter, behind a valid header or not.
    const std::string alphabet = std::string("0139,\" \t\r\nxA\0\xFF", 14);
    // With a fixed seed, and plain remainders instead of a library distribution, the texts are the
    // same in each run, so a failure can be repeated.
    std::mt19937 random(20240501);
    for (int round = 0; round < 3000; ++round) {
        // One round in three has no header, and the answer changes with each round, so six rounds
        // in a row meet all combinations of the two.
        std::string text = round % 3 == 0 ? std::string() : kHeader;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        int asked = 0;
        const bool answer = round % 2 == 0;
        ScenarioTable table = otherTable();
        const FileStatus status = importScenarioCsvText(text, table, [&](const std::string& q) {
            ++asked;
            EXPECT_NE(q.find("(Y/N)?"), std::string::npos);
            return answer;
        });
        // What a successful import stores is not checked here; the promise under test is that a
        // failed one stores nothing.
        if (!status) {
            EXPECT_EQ(table, otherTable());
            EXPECT_EQ(status.cause, FileCause::invalidFile);
        }
        // One No has to end the import as a failure, whatever follows in the text.
        if (!answer && asked > 0) {
            EXPECT_FALSE(status);
        }
    }
}

TEST(ScenarioImport, RefusesWrongExtensionsAndMissingFiles)
{
    TempDir dir;
    const std::string text = kHeader + "0,1,Upper,case\r\n";
    writeBytes(dir.file("UPPER.CSV"), text);
    // The content is valid, so the refusal can only come from the name.
    writeBytes(dir.file("data.txt"), text);
    writeBytes(dir.file("csv"), text);

    ScenarioTable table = otherTable();
    ASSERT_TRUE(importScenarioCsv(dir.file("UPPER.CSV"), table, nullptr));
    EXPECT_EQ(table[0].GetName(), "Upper");

    const struct {
        std::string path;
        std::string report;
    } cases[] = {
        {dir.file("data.txt"), "Invalid filename."},
        {dir.file("csv"), "Invalid filename."},
        {dir.file("missing.csv"),
         dir.file("missing.csv") +
             "\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    };
    // The extension is refused with a message about the filename, whereas the missing file, whose
    // name is fine, is reported as not found.
    for (const auto& c : cases) {
        ScenarioTable untouched = otherTable();
        const FileStatus status = importScenarioCsv(c.path, untouched, nullptr);
        ASSERT_FALSE(status) << c.path;
        EXPECT_EQ(ReportSaveLoadException(c.path, status, FileDirection::reading), c.report);
        EXPECT_EQ(untouched, otherTable());
    }
    // The dot is part of the extension and has to be there, case does not count, and only the end
    // of the name matters: a.csv.bak ends in .bak.
    EXPECT_FALSE(hasCsvExtension("csv"));
    EXPECT_TRUE(hasCsvExtension(".csv"));
    EXPECT_TRUE(hasCsvExtension("a.CsV"));
    EXPECT_FALSE(hasCsvExtension("a.csv.bak"));
}

// UTF-8 text, written as spreadsheets write it.

TEST(Utf8Export, WritesTheMarkAndEachTextThroughTheCodePage)
{
    ScenarioTable table;
    // The bytes E9 and 80 stand for different characters in the two code pages, so the expected
    // lines differ and a mix-up of the pages fails.
    table[0].SetName("Caf\xE9 \"\x80\"");
    // CR LF has to remain a line break under both pages, while the other control bytes go through
    // the page: 01 stays U+0001 under 1252 and becomes a smiling face under 437.
    table[0].SetDescription("Two\r\nlines \x01\x7F\xFF");
    table[0].bActive = 1;

    const struct {
        CodePage page;
        std::string line;
    } cases[] = {
        // é, €, U+0001, U+007F, ÿ
        {CodePage::windows1252, "0,1,\"Caf\xC3\xA9 \"\"\xE2\x82\xAC\"\"\",\"Two\r\nlines \x01\x7F\xC3\xBF\"\r\n"},
        // Θ, Ç, ☺, ⌂, no-break space
        {CodePage::dos437,
         "0,1,\"Caf\xCE\x98 \"\"\xC3\x87\"\"\",\"Two\r\nlines \xE2\x98\xBA\xE2\x8C\x82\xC2\xA0\"\r\n"},
    };
    for (const auto& c : cases) {
        // The mark appears once, in front of the header, and the header is plain ASCII, so it is
        // the same under both pages.
        std::string expected = kMark + kHeader + c.line;
        for (int slot = 1; slot < MAX_SCENARIOS; ++slot)
            expected += unusedLine(slot);
        EXPECT_EQ(scenarioCsvImage(table, {CsvEncoding::utf8, c.page}), expected) << codepage::number(c.page);

        TempDir dir;
        ASSERT_TRUE(exportScenarioCsv(dir.file("out.csv"), table, {CsvEncoding::utf8, c.page}));
        EXPECT_EQ(readBytes(dir.file("out.csv")), expected);
    }

    // Raw bytes, the default, know no code page and no mark.
    const std::string raw = scenarioCsvImage(table);
    EXPECT_EQ(raw.substr(0, kHeader.size()), kHeader);
    // A code page given along with the raw encoding must have no effect.
    EXPECT_EQ(raw, scenarioCsvImage(table, {CsvEncoding::raw, CodePage::dos437}));
}

// Every byte but NUL, CR and LF in names and descriptions, the line break as CR LF.
ScenarioTable everyByte()
{
    std::string bytes;
    // Leaves out what cannot come back unchanged by itself, which makes 253 different bytes.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    }
    ScenarioTable table;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        // Each window of 14 starts 13 further on, so neighbours overlap by one byte and no byte is
        // missed. The remainder wraps it round: slot 20 gives 260, which is 7 past 253.
        const std::size_t at = static_cast<std::size_t>(slot) * 13 % bytes.size();
        // The bytes are doubled so that a window near the end can run on: slot 19 starts at 247
        // and needs bytes up to 261.
        table[slot].SetName((bytes + bytes).substr(at, 14));
        // 80 + 2 + 78 fills the description to its limit of 160 stored characters, which take more
        // bytes than that once written as UTF-8.
        table[slot].SetDescription((bytes + bytes).substr(at * 7 % bytes.size(), 80) + "\r\n" +
                                   bytes.substr(static_cast<std::size_t>(slot), 78));
        table[slot].bActive = static_cast<std::int16_t>(slot % 2);
    }
    return table;
}

TEST(Utf8RoundTrip, EveryByteComesBackUnderEitherCodePage)
{
    const ScenarioTable table = everyByte();
    for (const CodePage page : kPages) {
        TempDir dir;
        const std::string path = dir.file("sheet.csv");
        ASSERT_TRUE(exportScenarioCsv(path, table, {CsvEncoding::utf8, page}));
        const std::string text = readBytes(path);
        ASSERT_TRUE(codepage::fromUtf8(page, text.substr(kMark.size()))) << "the export is UTF-8";

        // Read by its mark, with the encoding given, and without the mark
        // (given, or detected since the text is UTF-8 with multi-byte sequences).
        const struct {
            const char* label;
            std::string text;
            // No encoding means that it is detected. The code page has to be given in either case,
            // as nothing in the text tells which one the table uses.
            CsvImportOptions options;
        } reads[] = {
            {"the mark", text, {std::nullopt, page}},
            {"utf-8 given", text, {CsvEncoding::utf8, page}},
            {"utf-8 given, no mark", text.substr(kMark.size()), {CsvEncoding::utf8, page}},
            {"no mark, detected", text.substr(kMark.size()), {std::nullopt, page}},
        };
        for (const auto& read : reads) {
            const auto r = runImport(read.text, {}, read.options);
            ASSERT_TRUE(r.status) << read.label;
            // Names and descriptions at full length must not ask although their UTF-8 form is
            // longer; the limits count stored characters.
            EXPECT_TRUE(r.questions.empty()) << read.label;
            EXPECT_EQ(r.table, table) << read.label << ", page " << codepage::number(page);
        }
        ScenarioTable back = otherTable();
        ASSERT_TRUE(importScenarioCsv(path, back, nullptr, {std::nullopt, page}));
        EXPECT_EQ(back, table);
    }

    // Read through the other code page, the characters that it lacks ask.
    const std::string dos = scenarioCsvImage(table, {CsvEncoding::utf8, CodePage::dos437});
    const auto r = runImport(dos, std::vector<bool>(40, true), {std::nullopt, CodePage::windows1252});
    ASSERT_TRUE(r.status);
    EXPECT_FALSE(r.questions.empty());
    EXPECT_EQ(r.questions.front(), cannotStore(1));
}

TEST(Utf8Import, DetectsUtf8ByTheMarkOrByValidMultiByteText)
{
    // The mark decides alone, even before bytes that are not UTF-8. Without it the whole text has
    // to be valid and hold at least one multi-byte sequence, so a single bad byte anywhere makes
    // it raw. Valid means strictly so: C0 AF is a longer form of a one-byte character, ED A0 80
    // would be the surrogate U+D800, and F4 90 80 80 would be U+110000.
    const struct {
        const char* label;
        // One literal is split after \x80 because the b that follows is a hex digit and would
        // become part of the escape.
        std::string text;
        CsvEncoding expected;
    } cases[] = {
        {"empty", "", CsvEncoding::raw},
        {"the mark alone", kMark, CsvEncoding::utf8},
        {"mark, ASCII", kMark + kHeader + "0,1,Cafe,x\r\n", CsvEncoding::utf8},
        {"mark, then bytes that are not UTF-8", kMark + kHeader + "0,1,Caf\xE9,x\r\n", CsvEncoding::utf8},
        {"no mark, ASCII only", kHeader + "0,1,Cafe,x\r\n", CsvEncoding::raw},
        {"no mark, two-byte sequence", kHeader + "0,1,Caf\xC3\xA9,x\n", CsvEncoding::utf8},
        {"no mark, three-byte sequence", "0,1,x,\"\xE2\x95\x90\"", CsvEncoding::utf8},
        {"no mark, four-byte sequence", "0,1,\xF0\x9F\x98\x80,x", CsvEncoding::utf8},
        {"no mark, multi-byte at the very start", "\xC3\xA9", CsvEncoding::utf8},
        {"Windows-1252 e acute alone", kHeader + "0,1,Caf\xE9,x\r\n", CsvEncoding::raw},
        {"DOS 437 e acute alone", kHeader + "0,1,Caf\x82,x\r\n", CsvEncoding::raw},
        {"valid sequence, then a 1252 byte", kHeader + "0,1,Caf\xC3\xA9,x\r\n1,1,Caf\xE9,y\r\n",
         CsvEncoding::raw},
        {"1252 byte, then a valid sequence", "Caf\xE9 \xC3\xA9", CsvEncoding::raw},
        {"sequence cut by the end of the text", "0,1,Caf\xC3", CsvEncoding::raw},
        {"lone continuation byte", "0,1,a\x80" "b,x", CsvEncoding::raw},
        {"overlong form", "0,1,\xC0\xAF,x", CsvEncoding::raw},
        {"surrogate", "0,1,\xED\xA0\x80,x", CsvEncoding::raw},
        {"past U+10FFFF", "0,1,\xF4\x90\x80\x80,x", CsvEncoding::raw},
        {"a mark that is cut", "\xEF\xBB" + kHeader, CsvEncoding::raw},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectCsvEncoding(c.text), c.expected) << c.label;
}

TEST(Utf8Import, TheDetectionDecidesUnlessTheEncodingIsGiven)
{
    const std::string line = "3,1,\"Caf\xC3\xA9\",\"\xE2\x95\x90\"\r\n"; // é, ═
    const std::string cp1252 = "3,1,\"Caf\xE9\",\"x\xE2\x95\x90\"\r\n";   // é in 1252, then ═ in UTF-8
    const struct {
        const char* label;
        std::string text;
        CsvImportOptions options;
        std::string name;
        // Empty has a special meaning here: the record is expected to ask and be skipped, so an
        // expected empty description cannot be written in this table.
        std::string description;
    } cases[] = {
        {"mark, 1252", kMark + kHeader + line, {}, "Caf\xE9", ""},
        {"mark, 437", kMark + kHeader + line, {std::nullopt, CodePage::dos437}, "Caf\x82", "\xCD"},
        {"no mark, valid UTF-8, 1252", kHeader + line, {}, "Caf\xE9", ""},
        {"no mark, valid UTF-8, 437", kHeader + line, {std::nullopt, CodePage::dos437}, "Caf\x82", "\xCD"},
        {"no mark, LF line ends", "Number,Active,Name,Description\n3,1,Caf\xC3\xA9,\xE2\x95\x90\n",
         {std::nullopt, CodePage::dos437}, "Caf\x82", "\xCD"},
        {"no mark, not UTF-8: raw bytes", kHeader + cp1252, {}, "Caf\xE9", "x\xE2\x95\x90"},
        {"no mark, raw given", kHeader + line, {CsvEncoding::raw, CodePage::windows1252}, "Caf\xC3\xA9",
         "\xE2\x95\x90"},
        {"no mark, utf-8 given", kHeader + line, {CsvEncoding::utf8, CodePage::dos437}, "Caf\x82", "\xCD"},
        {"mark, utf-8 given", kMark + kHeader + line, {CsvEncoding::utf8, CodePage::dos437}, "Caf\x82", "\xCD"},
    };
    for (const auto& c : cases) {
        // One Yes is always supplied; the cases that must not ask check that it was not needed.
        const auto r = runImport(c.text, {true}, c.options);
        ASSERT_TRUE(r.status) << c.label;
        ScenarioTable expected = otherTable();
        if (c.description.empty()) {
            // 1252 has no ═: the line asks and, answered Yes, is skipped.
            EXPECT_EQ(r.questions, std::vector<std::string>{cannotStore(1)}) << c.label;
        } else {
            EXPECT_TRUE(r.questions.empty()) << c.label;
            store(expected, 3, c.name, c.description, 1);
        }
        EXPECT_EQ(r.table, expected) << c.label;
    }

    // Raw given, the mark is part of the first column name, which then names no column.
    const auto r = runImport(kMark + kHeader + line, {true}, {CsvEncoding::raw, CodePage::windows1252});
    ASSERT_TRUE(r.status);
    // Number is not found, so the record asks just as it does when a column is absent.
    EXPECT_EQ(r.questions, std::vector<std::string>{noData(1)});
    EXPECT_EQ(r.table, otherTable());
}

TEST(Utf8Import, ALineThatCannotBeStoredAsksAndYesSkipsIt)
{
    // The mark is essential: without it the bad bytes below would make the detection choose raw,
    // and nothing would ask. The accented letter shows that good records are still converted.
    const std::string first = kMark + kHeader + "0,1,Kept,\"yes \xC3\xA9\"\r\n"; // line 1
    const std::string after = "1,1,Read,\"after \xC3\xA9\"\r\n";
    const std::string last = "9,1,\"\xFF\",x\r\n"; // never UTF-8: asks on its line
    const struct {
        const char* label;
        // The conversion must not let a cut sequence swallow the quote, comma or line end behind
        // it, or the fields would shift. The number column is held to the same rule, though its
        // digits would do without conversion.
        std::string bad;
        CodePage page;
        // Line of the final record, which asks as well: 4 after a bad record of one line, 5 after
        // one of two. It shows that the count stays right behind a skipped record.
        int lastLine;
    } cases[] = {
        {"euro sign under 437", "5,1,\"\xE2\x82\xAC\",x\r\n", CodePage::dos437, 4},
        {"box drawing under 1252", "5,1,x,\"\xE2\x95\x90\"\r\n", CodePage::windows1252, 4},
        {"CJK character", "5,1,\"\xE6\x97\xA5\",x\r\n", CodePage::windows1252, 4},
        {"byte-order mark inside the text", "5,1,\"\xEF\xBB\xBFx\",y\r\n", CodePage::windows1252, 4},
        {"lone continuation byte", "5,1,\"a\x80\",x\r\n", CodePage::windows1252, 4},
        {"raw 1252 byte", "5,1,Caf\xE9,x\r\n", CodePage::dos437, 4},
        {"sequence cut by a quote", "5,1,\"\xC3\",x\r\n", CodePage::windows1252, 4},
        {"sequence cut by a comma", "5,1,a\xE2\x82,x\r\n", CodePage::windows1252, 4},
        {"sequence cut by the line end", "5,1,a,b\xE2\x82\r\n", CodePage::dos437, 4},
        {"overlong form", "5,1,\"\xC0\xAF\",x\r\n", CodePage::windows1252, 4},
        {"surrogate", "5,1,\"\xED\xA0\x80\",x\r\n", CodePage::windows1252, 4},
        {"past U+10FFFF", "5,1,\"\xF4\x90\x80\x80\",x\r\n", CodePage::windows1252, 4},
        {"in the number column", "5\xFF,1,a,b\r\n", CodePage::windows1252, 4},
        {"on the second line of a record", "5,1,a,\"one\r\n\xFF\"\r\n", CodePage::dos437, 5},
    };
    for (const auto& c : cases) {
        const std::string text = first + c.bad + after + last;
        const auto r = runImport(text, {true, true}, {std::nullopt, c.page});
        ASSERT_TRUE(r.status) << c.label;
        EXPECT_EQ(r.questions, (std::vector<std::string>{cannotStore(2), cannotStore(c.lastLine)})) << c.label;
        // The same letter is stored as 82 under 437 and as E9 under 1252.
        const char* e = c.page == CodePage::dos437 ? "\x82" : "\xE9";
        ScenarioTable expected = otherTable();
        store(expected, 0, "Kept", std::string("yes ") + e, 1);
        store(expected, 1, "Read", std::string("after ") + e, 1);
        EXPECT_EQ(r.table, expected) << c.label;

        const auto stopped = runImport(text, {}, {std::nullopt, c.page});
        ASSERT_FALSE(stopped.status) << c.label;
        EXPECT_EQ(stopped.status.cause, FileCause::invalidFile);
        // The stop comes at the bad record, so the later one on lastLine is never asked about.
        EXPECT_EQ(stopped.questions, std::vector<std::string>{cannotStore(2)}) << c.label;
        EXPECT_EQ(stopped.table, otherTable()) << c.label;
    }
}

TEST(Utf8Import, NamesCountStoredBytesAndLinesCountTheFilesBytes)
{
    // 14 accented letters take 28 bytes in the file but 14 when stored, so they fit; the fifteenth
    // is one too many.
    std::string e14, e15, box160, e2100;
    for (int i = 0; i < 14; ++i)
        e14 += "\xC3\xA9"; // é: two bytes in the file, one stored
    e15 = e14 + "\xC3\xA9";
    for (int i = 0; i < 160; ++i)
        box160 += "\xE2\x95\x90"; // ═: three bytes in the file, one stored under 437
    // Makes 4200 bytes, over the line limit of 4094, though it would be only 2100 stored
    // characters. Counted after the conversion, the line would ask about a long description
    // instead.
    for (int i = 0; i < 2100; ++i)
        e2100 += "\xC3\xA9";
    const CsvImportOptions dos{std::nullopt, CodePage::dos437};

    const auto r = runImport(kMark + kHeader + "1,1,\"" + e14 + "\",\"" + box160 + "\"\r\n" + //
                                 "2,1,\"" + e15 + "\",x\r\n" +                                  //
                                 "3,1,n,\"" + e2100 + "\"\r\n",
                             {true, true}, dos);
    ASSERT_TRUE(r.status);
    // The first record must not ask although its description takes 480 bytes. The second asks
    // about stored length, the third about the length of the line in the file.
    EXPECT_EQ(r.questions, (std::vector<std::string>{tooLongName(2), badLine(3)}));
    ScenarioTable expected = otherTable();
    store(expected, 1, std::string(14, '\x82'), std::string(160, '\xCD'), 1);
    // The cut falls after 14 stored characters, so it cannot split a two-byte sequence.
    store(expected, 2, std::string(14, '\x82'), "x", 1);
    EXPECT_EQ(r.table, expected);
}

} // namespace
