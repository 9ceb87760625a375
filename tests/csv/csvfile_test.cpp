/*
 * Pins down how CCsvFile splits CSV text into records and builds it back, on strings in memory.
 * The reading tests open a text, call ReadLine once per record and look at the public fields it
 * leaves: values, error code, empty-line flag and line counters. A table of single records covers
 * syntax and length limit; later tests read several records from one object, since the state of
 * one call must not leak into the next. The writing tests fill the row with WriteColumn, emit it
 * with WriteLine and compare output().
 */
#include "core/csv/csvfile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// SetColumnNames gets a bare pointer and no length, so the closing nullptr is what ends the list.
// Without it the count of columns would run past the array.
const char* const kFour[] = {"A", "B", "C", "D", nullptr};
const char* const kTwo[] = {"First", "Second", nullptr};

// A reader of four columns over `text`.
CCsvFile reader(std::string text, const char* const* columns = kFour)
{
    // Returned by value, so CCsvFile has to stay movable or copyable with a text already opened in
    // it.
    CCsvFile file;
    file.SetColumnNames(columns);
    file.openText(std::move(text));
    return file;
}

// What one ReadLine must leave behind for one text. The two errors differ in what survives: after
// tooManyRecords the fields that fitted are kept, after lineTooLong the whole row is blank.
struct LineCase {
    const char* label;
    // A std::string and not a char pointer, because some texts hold a NUL. Those are built with an
    // explicit length, such as 4 for a, NUL, b and line feed; without it the text would end after
    // the a.
    std::string text;
    // Compared as a whole vector, so it needs four entries even when the line has fewer fields;
    // columns without a field are empty strings.
    Row row;
    // False stands for a failed record as well as for the end of the text. Only the error code
    // separates them: the empty file gives false with noError.
    bool result;
    CCsvFile::Error error;
    // Goes with the values kept, not with success: five empty fields fail and still count as
    // empty, and so does a line refused as too long, because its row was blanked.
    bool emptyLine;
    // Line feeds decide this count. A quoted part holding a lone CR still gives 1, though that CR
    // is stored as a line break; one broken by CR CR LF gives 2.
    int linesRead; // physical lines taken by the first record
};

// The parentheses matter: with braces the compiler would choose the character-list constructor and
// reject n as a narrowing conversion.
std::string repeat(std::size_t n, char c) { return std::string(n, c); }

// The length rows bracket the limit: 4094 characters before the line end pass and 4095 fail, with
// or without a line end. One CR directly before the line feed belongs to the line end and costs
// nothing, but a second one counts: 4093 characters and CR CR LF make 4094 and pass, 4094 and CR
// CR LF make 4095 and fail. A NUL is reported as lineTooLong too, wherever it stands. The limit
// holds per physical line, so a continuation line can break it by itself.
const LineCase kLineCases[] = {
    {"plain fields", "a,b,c,d\n", {"a", "b", "c", "d"}, true, CCsvFile::noError, false, 1},
    {"empty field takes its column", "a,,b\n", {"a", "", "b", ""}, true, CCsvFile::noError, false, 1},
    {"empty name keeps the description in place", "0,1,,text\n", {"0", "1", "", "text"}, true, CCsvFile::noError,
     false, 1},
    {"three commas are an empty line", ",,,\n", {"", "", "", ""}, true, CCsvFile::noError, true, 1},
    {"spaces and commas are an empty line", "  , \t ,  \n", {"", "", "", ""}, true, CCsvFile::noError, true, 1},
    {"empty quotes and a comma are an empty line", "\"\",\n", {"", "", "", ""}, true, CCsvFile::noError, true, 1},
    {"blank line", "\n", {"", "", "", ""}, true, CCsvFile::noError, true, 1},
    {"CR LF read as a line feed", "a,b\r\n", {"a", "b", "", ""}, true, CCsvFile::noError, false, 1},
    {"empty fifth field is too many", "a,b,c,d,\n", {"a", "b", "c", "d"}, false, CCsvFile::tooManyRecords, false, 1},
    {"fifth field is too many", "a,b,c,d,e\n", {"a", "b", "c", "d"}, false, CCsvFile::tooManyRecords, false, 1},
    {"five empty fields are too many", ",,,,\n", {"", "", "", ""}, false, CCsvFile::tooManyRecords, true, 1},
    {"white space trimmed around, kept inside", "  ab  cd  \n", {"ab  cd", "", "", ""}, true, CCsvFile::noError,
     false, 1},
    {"tabs trimmed", "\ta\t,\tb\n", {"a", "b", "", ""}, true, CCsvFile::noError, false, 1},
    {"doubled quote", "\"a\"\"b\"\n", {"a\"b", "", "", ""}, true, CCsvFile::noError, false, 1},
    {"comma inside quotes", "\"a,b\",c\n", {"a,b", "c", "", ""}, true, CCsvFile::noError, false, 1},
    {"white space inside quotes kept", "\" a \",  \"  \"\n", {" a ", "  ", "", ""}, true, CCsvFile::noError, false,
     1},
    {"text joined around a quoted part", "x\"y\"z\n", {"xyz", "", "", ""}, true, CCsvFile::noError, false, 1},
    {"white space between joined parts kept", "x \"y\" z\n", {"x y z", "", "", ""}, true, CCsvFile::noError, false,
     1},
    {"white space after a closing quote trimmed", "  \"q\"  ,x\n", {"q", "x", "", ""}, true, CCsvFile::noError,
     false, 1},
    {"high bytes kept", "caf\xE9,\xFF\x80\n", {"caf\xE9", "\xFF\x80", "", ""}, true, CCsvFile::noError, false, 1},
    {"CR outside quotes ends the line", "a\rb,c\n", {"a", "", "", ""}, true, CCsvFile::noError, false, 1},
    {"quoted part over two lines", "\"a\nb\",c\n", {"a\r\nb", "c", "", ""}, true, CCsvFile::noError, false, 2},
    {"quoted part over three lines", "1,\"a\r\nb\r\nc\"\r\n", {"1", "a\r\nb\r\nc", "", ""}, true, CCsvFile::noError,
     false, 3},
    {"lone CR inside quotes is a line break", "\"a\rb\"\n", {"a\r\nb", "", "", ""}, true, CCsvFile::noError, false,
     1},
    {"CR CR LF inside quotes is one line break", "\"a\r\r\nb\"\n", {"a\r\nb", "", "", ""}, true,
     CCsvFile::noError, false, 2},
    {"quoted part open at the end of the file", "x,\"open\n", {"x", "open\r\n", "", ""}, true, CCsvFile::noError,
     false, 1},
    {"open quoted part after a full row is too many", "a,b,c,d,\"e\n", {"a", "b", "c", "d"}, false,
     CCsvFile::tooManyRecords, false, 1},
    {"last line without line end", "a,b", {"a", "b", "", ""}, true, CCsvFile::noError, false, 1},
    {"last line ending in CR", "a,b\r", {"a", "b", "", ""}, true, CCsvFile::noError, false, 1},
    {"quoted part ending in a line without line end", "\"a\nb", {"a\r\nb", "", "", ""}, true, CCsvFile::noError,
     false, 2},
    {"too many fields without line end", "a,b,c,d,e", {"a", "b", "c", "d"}, false, CCsvFile::tooManyRecords, false,
     1},
    {"NUL in a line", std::string("a\0b\n", 4), {"", "", "", ""}, false, CCsvFile::lineTooLong, true, 1},
    {"NUL at the start of a line", std::string("\0\n", 2), {"", "", "", ""}, false, CCsvFile::lineTooLong, true, 1},
    {"NUL in a last line without line end", std::string("a\0", 2), {"", "", "", ""}, false, CCsvFile::lineTooLong,
     true, 1},
    {"NUL inside quotes", std::string("\"a\0b\",c\n", 8), {"", "", "", ""}, false, CCsvFile::lineTooLong, true,
     1},
    {"NUL in a continuation line", std::string("x,\"a\nb\0\"\n", 9), {"", "", "", ""}, false,
     CCsvFile::lineTooLong, true, 2},
    {"4094 characters", repeat(4094, 'x') + "\n", {repeat(4094, 'x'), "", "", ""}, true, CCsvFile::noError, false,
     1},
    {"4094 characters and CR LF", repeat(4094, 'x') + "\r\n", {repeat(4094, 'x'), "", "", ""}, true,
     CCsvFile::noError, false, 1},
    {"4094 characters without line end", repeat(4094, 'x'), {repeat(4094, 'x'), "", "", ""}, true,
     CCsvFile::noError, false, 1},
    {"4095 characters", repeat(4095, 'x') + "\n", {"", "", "", ""}, false, CCsvFile::lineTooLong, true, 1},
    {"4095 characters and CR LF", repeat(4095, 'x') + "\r\n", {"", "", "", ""}, false, CCsvFile::lineTooLong, true,
     1},
    {"4095 characters without line end", repeat(4095, 'x'), {"", "", "", ""}, false, CCsvFile::lineTooLong, true, 1},
    {"4093 characters and CR CR LF", repeat(4093, 'x') + "\r\r\n", {repeat(4093, 'x'), "", "", ""}, true,
     CCsvFile::noError, false, 1},
    {"4094 characters and CR CR LF", repeat(4094, 'x') + "\r\r\n", {"", "", "", ""}, false, CCsvFile::lineTooLong,
     true, 1},
    {"line of 5000 characters", repeat(5000, 'x') + "\n", {"", "", "", ""}, false, CCsvFile::lineTooLong, true, 1},
    {"continuation line of 4095 characters", "\"a\n" + repeat(4095, 'x') + "\n", {"", "", "", ""}, false,
     CCsvFile::lineTooLong, true, 2},
    {"a long line's quoted part goes on to its end", "1,\"" + repeat(4095, 'x') + "\nmore\r\nend\",2\nnext\n",
     {"", "", "", ""}, false, CCsvFile::lineTooLong, true, 3},
    {"empty file", "", {"", "", "", ""}, false, CCsvFile::noError, true, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.label; }

class LineSyntax : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSyntax, SplitsTheLine)
{
    const LineCase& c = GetParam();
    CCsvFile file = reader(c.text);
    EXPECT_EQ(file.ReadLine(), c.result);
    EXPECT_EQ(file.m_astrValues, c.row);
    EXPECT_EQ(file.m_nError, c.error);
    EXPECT_EQ(file.m_bEmptyLine, c.emptyLine);
    EXPECT_EQ(file.linesRead, c.linesRead);
}

// Each row becomes a test of its own, so one bad row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, LineSyntax, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // anything else in the label turns into an underscore. Two labels
                             // that become equal this way would be refused as duplicate names.
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(CsvReader, RecordsNameThePhysicalLineTheyStartOn)
{
    CCsvFile file = reader("h\n\n\"x\r\ny\"\nz\n\"p\rq\"\nlast\n");
    std::vector<int> starts;
    std::vector<std::string> first;
    // A blank line returns true with an empty row, so it appears in the lists and does not end the
    // loop.
    while (file.ReadLine()) {
        starts.push_back(file.recordLine);
        first.push_back(file.m_astrValues[0]);
    }
    // The loop also ends on a failed record; this shows that it ran to the end of the text.
    EXPECT_EQ(file.m_nError, CCsvFile::noError);
    EXPECT_EQ(starts, (std::vector<int>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(first, (std::vector<std::string>{"h", "", "x\r\ny", "z", "p\r\nq", "last"}));
}

TEST(CsvReader, AFailedRecordIsPassedWholeAndTheNextLineIsRead)
{
    CCsvFile file = reader("a,b,c,d,e\n"                                 // 1: too many fields
                           + repeat(5000, 'y') + "\n"                     // 2: too long
                           + "next\n"                                     // 3
                           + "x,\"open\n" + repeat(4095, 'z') + "\nstill\"\n" // 4 to 6: a long line inside
                           + std::string("\"p\nq\0\",r\n", 9)            // 7 and 8: a NUL inside
                           + "\"a\nb\",c,d,e,f\n"                         // 9 and 10: too many fields
                           + "last");                                     // 11, without line end
    const struct {
        bool result;
        CCsvFile::Error error;
        // One more than the lines read before the call, even when nothing follows: the last call
        // reports 12 while linesRead stays at 11.
        int recordLine;
        int linesRead;
        std::string first;
    } expected[] = {
        {false, CCsvFile::tooManyRecords, 1, 1, "a"}, {false, CCsvFile::lineTooLong, 2, 2, ""},
        {true, CCsvFile::noError, 3, 3, "next"},      {false, CCsvFile::lineTooLong, 4, 6, ""},
        {false, CCsvFile::lineTooLong, 7, 8, ""},      {false, CCsvFile::tooManyRecords, 9, 10, "a\r\nb"},
        {true, CCsvFile::noError, 11, 11, "last"},    {false, CCsvFile::noError, 12, 11, ""},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(file.ReadLine(), e.result) << e.recordLine;
        EXPECT_EQ(file.m_nError, e.error) << e.recordLine;
        EXPECT_EQ(file.recordLine, e.recordLine);
        EXPECT_EQ(file.linesRead, e.linesRead) << e.recordLine;
        EXPECT_EQ(file.m_astrValues[0], e.first) << e.recordLine;
        if (e.error == CCsvFile::lineTooLong) {
            EXPECT_EQ(file.m_astrValues, Row(4));
        }
    }
}

// With no names set there are zero columns, so the first field is already one too many.
TEST(CsvReader, WithoutColumnsEveryLineHasTooManyFields)
{
    CCsvFile file;
    file.openText("a\n");
    EXPECT_FALSE(file.ReadLine());
    EXPECT_EQ(file.m_nError, CCsvFile::tooManyRecords);
}

TEST(CsvReader, ReadHeaderTakesTheNamesOfTheFirstLine)
{
    CCsvFile file;
    // No names are set beforehand; ReadHeader makes them from the first record, quotes removed.
    file.openText("\"Number\",Name\r\n7,x\r\n");
    ASSERT_TRUE(file.ReadHeader(4));
    // The argument fixes the count, not the header: two names were given, and the other two
    // columns exist with empty names.
    EXPECT_EQ(file.m_nColumns, 4);
    EXPECT_EQ(file.m_astrNames, (Row{"Number", "Name", "", ""}));
    // The row is blank after the header, so its names cannot be taken for the values of a record.
    EXPECT_EQ(file.m_astrValues, Row(4));
    ASSERT_TRUE(file.ReadLine());

    // Columns are found without regard to case, accented letters included.
    EXPECT_EQ(file.FindColumn("number"), 0);
    EXPECT_EQ(file.FindColumn("NAME"), 1);
    // Start values that the text does not contain, so a call that fails to write, or writes when
    // it should not, shows up.
    std::string text = "unchanged";
    std::uint16_t number = 99;
    EXPECT_TRUE(file.GetColumn("NUMBER", number));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(file.GetColumn("name", text));
    EXPECT_EQ(text, "x");
    EXPECT_EQ(file.m_nError, CCsvFile::noError);

    text = "unchanged";
    number = 99;
    EXPECT_EQ(file.FindColumn("Active"), -1);
    EXPECT_EQ(file.m_nError, CCsvFile::invalidName);
    EXPECT_FALSE(file.GetColumn("Active", text));
    // An unknown name must leave the caller's variable alone, for the number overload as for the
    // text one.
    EXPECT_FALSE(file.GetColumn("Description", number));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(number, 99);

    // A header that is the whole text, without a line end, is read too.
    CCsvFile alone;
    alone.openText("a,b");
    ASSERT_TRUE(alone.ReadHeader(4));
    EXPECT_EQ(alone.m_astrNames, (Row{"a", "b", "", ""}));
    // The header used up the whole text, so this is a plain end and not an error.
    EXPECT_FALSE(alone.ReadLine());
    EXPECT_EQ(alone.m_nError, CCsvFile::noError);

    CCsvFile accented;
    // The letter after the accented byte is written as \x65 because e is a hex digit and would be
    // drawn into the escape before it. The same goes for \x45 in the lookup below, where the bytes
    // C9 and E0 must match E9 and C0.
    accented.openText("\"Ann\xE9\x65 \xC0\"\n");
    ASSERT_TRUE(accented.ReadHeader(1));
    EXPECT_EQ(accented.FindColumn("ANN\xC9\x45 \xE0"), 0);
}

TEST(CsvReader, ReadHeaderFails)
{
    // Four ways to fail: no line at all, five names for four columns, a NUL, and a line one
    // character over the limit.
    for (const std::string& text :
         std::vector<std::string>{"", "a,b,c,d,e\n", std::string("a\0b\n", 4), repeat(4095, 'h') + "\n"}) {
        CCsvFile file;
        file.openText(text);
        EXPECT_FALSE(file.ReadHeader(4)) << text.substr(0, 20);
        // The count asked for is set even when the header is refused.
        EXPECT_EQ(file.m_nColumns, 4);
    }
}

TEST(CsvReader, NumberConversion)
{
    // Digits are read as decimal up to the first other character, and the result is cut to 16
    // bits: 65537 gives 1, -1 gives 65535, and -65535 gives 1. The 20-digit value is 2^64 + 1 and
    // gives 1 as well. A blank after the sign leaves no digits, hence 0.
    const struct {
        const char* text;
        std::uint16_t value;
    } cases[] = {
        {" 12", 12},    {"", 0},     {"abc", 0},     {"-1", 65535}, {"65536", 0},
        {"65537", 1},   {"12ab", 12}, {"\t+7", 7},   {"- 5", 0},    {"18446744073709551617", 1},
        {"-65535", 1},  {"0040", 40},
    };
    for (const auto& c : cases) {
        CCsvFile file;
        file.SetColumnNames(kTwo);
        // The quotes keep the reader from trimming, so the conversion itself meets the leading
        // space or tab.
        file.openText(std::string("\"") + c.text + "\"\n");
        ASSERT_TRUE(file.ReadLine()) << c.text;
        // Text without digits yields 0 and still succeeds, so the variable must start at something
        // else to show that it was written.
        std::uint16_t value = 4321;
        EXPECT_TRUE(file.GetColumn("First", value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(file.m_nError, CCsvFile::noError);
    }
}

TEST(CsvWriter, QuotesDoublesAndWritesLineBreaksAsCrLf)
{
    CCsvFile file;
    file.SetColumnNames(kFour);
    // Quoting happens here and not in WriteLine: the row already holds the finished field, outer
    // quotes and doubled inner ones included.
    file.WriteColumn(0, "say \"hi\"", true);
    EXPECT_EQ(file.m_astrValues[0], "\"say \"\"hi\"\"\"");
    file.WriteColumn(1, "", true);
    EXPECT_EQ(file.m_astrValues[1], "\"\"");
    // Without quoting, the text goes out as it is, inner quotes included.
    file.WriteColumn(2, "plain \"as is\"", false);
    EXPECT_EQ(file.m_astrValues[2], "plain \"as is\"");
    // CR LF, a lone CR and a lone LF must each come out as one CR LF, without the pair being
    // doubled.
    file.WriteColumn(3, "a\r\nb\rc\nd", true);
    file.WriteLine();
    // WriteLine empties the row, so a column not set again cannot repeat its old value.
    EXPECT_EQ(file.m_astrValues, Row(4));
    EXPECT_EQ(file.output(), "\"say \"\"hi\"\"\",\"\",plain \"as is\",\"a\r\nb\r\nc\r\nd\"\r\n");
}

TEST(CsvWriter, NumbersAndEmptyValues)
{
    CCsvFile file;
    file.SetColumnNames(kTwo);
    file.WriteColumn(0, std::uint16_t{0});
    file.WriteColumn(1, std::uint16_t{40});
    file.WriteLine();
    // Only column 0 is set, so the line must be \"65535,\" and not carry over the 40 of the line
    // before. The last WriteLine has nothing set and still writes its comma.
    file.WriteColumn(0, std::uint16_t{65535});
    file.WriteLine();
    file.WriteColumn(1, "x", false);
    file.WriteLine();
    file.WriteLine();
    EXPECT_EQ(file.output(), "0,40\r\n65535,\r\n,x\r\n,\r\n");
}

TEST(CsvWriter, HeaderIsQuoted)
{
    CCsvFile file;
    file.SetColumnNames(kFour);
    EXPECT_EQ(file.m_nColumns, 4);
    EXPECT_EQ(file.m_astrNames, (Row{"A", "B", "C", "D"}));
    file.WriteHeader();
    EXPECT_EQ(file.output(), "\"A\",\"B\",\"C\",\"D\"\r\n");
}

TEST(CsvWriter, BadIndexSetsTheCodeAndWritesNothing)
{
    CCsvFile file;
    file.SetColumnNames(kTwo);
    file.WriteColumn(0, "kept", false);
    // 2 is the first index past two columns, and -1 is below the range.
    for (const std::int16_t index : {std::int16_t{2}, std::int16_t{-1}}) {
        file.WriteColumn(index, "x", true);
        EXPECT_EQ(file.m_nError, CCsvFile::invalidIndex);
        file.WriteColumn(index, std::uint16_t{5});
        EXPECT_EQ(file.m_nError, CCsvFile::invalidIndex);
        EXPECT_EQ(file.m_astrValues, (Row{"kept", ""}));
    }

    // A valid number leaves the code as it was; the text overload resets it.
    file.WriteColumn(1, std::uint16_t{5});
    EXPECT_EQ(file.m_nError, CCsvFile::invalidIndex);
    file.WriteColumn(1, "y", false);
    EXPECT_EQ(file.m_nError, CCsvFile::noError);

    // Without columns even index 0 is out of range.
    CCsvFile unset;
    unset.WriteColumn(0, "x", false);
    EXPECT_EQ(unset.m_nError, CCsvFile::invalidIndex);
}

TEST(CsvFile, ErrorTexts)
{
    EXPECT_EQ(CCsvFile::errorText(CCsvFile::noError), "No Error");
    EXPECT_EQ(CCsvFile::errorText(CCsvFile::invalidIndex), "Invalid column index was specified");
    EXPECT_EQ(CCsvFile::errorText(CCsvFile::invalidName), "Invalid column name was specified");
    EXPECT_EQ(CCsvFile::errorText(CCsvFile::lineTooLong), "Line was too long");
    EXPECT_EQ(CCsvFile::errorText(CCsvFile::tooManyRecords), "Line contained too many records");
}

TEST(CsvFile, AnyBytesAreReadWithoutHarm)
{
    // Every short mix of the characters that steer the scan.
    const std::string alphabet = std::string("a,\" \t\r\n\0", 8);
    std::string text;
    for (int n = 0; n < 8 * 8 * 8 * 8 * 8; ++n) {
        text.clear();
        // Uses n as a five-digit number in base 8, lowest digit first: 0 gives aaaaa and 1 gives a
        // comma followed by aaaa. Counting to 8^5 = 32768 thus meets each mix once.
        for (int k = n, i = 0; i < 5; ++i, k /= 8)
            text += alphabet[static_cast<std::size_t>(k % 8)];
        CCsvFile file = reader(text);
        int records = 0;
        // The cap turns a reader that never reaches the end into a failed check instead of a hang.
        while (file.ReadLine() && records < 10)
            ++records;
        // A record takes at least one byte, so five bytes hold at most five, as with five line
        // feeds.
        EXPECT_LE(records, 5);
        EXPECT_EQ(file.m_astrValues.size(), 4u);
    }
}

} // namespace
