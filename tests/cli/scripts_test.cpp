/*
 * Runs the command-line tool as a child process and holds it to what a calling script depends on:
 * exit codes, the exact text on each stream, JSON documents, help texts and files left alone after
 * a failure. The fixtures put tables with awkward texts and flags on disk, and the tests compare
 * the tool's output with literals or with the output of another command. RunCli serves where
 * captured streams are enough; runProcess starts a shell or script(1) where standard output must
 * be a full device, closed or a terminal. parseJson() and keysOf() turn a printed document into
 * values and key lists for the JSON tests.
 */
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

namespace {

using Json = nlohmann::ordered_json;

// The usage lines are spelled out in full and compared whole, so a new option or other wording in
// the tool must be repeated here. This one follows errors in the command's name, where no
// command's own usage applies.
const std::string kGeneralUsage = "Usage: halquorv-cli COMMAND ARGS...  (commands: list, show, export, import, check, "
                                  "compare, set, apply, merge; see halquorv-cli --help)\n";
const std::string kSetUsage = "Usage: halquorv-cli set FILE SLOT [--name TEXT] [--description TEXT] [--active 0|1] "
                              "[--answer yes|no] [--codepage 1252|437] [--output OUT]  (see halquorv-cli set --help)\n";
const std::string kImportUsage = "Usage: halquorv-cli import FILE CSV [--answer yes|no] [--output OUT] [--encoding "
                                 "raw|utf-8] [--codepage 1252|437]  (see halquorv-cli import --help)\n";
const std::string kApplyUsage = "Usage: halquorv-cli apply FILE JSON [--answer yes|no] [--codepage 1252|437] "
                                "[--output OUT]  (see halquorv-cli apply --help)\n";
const std::string kListUsage =
    "Usage: halquorv-cli list FILE [--json] [--codepage 1252|437]  (see halquorv-cli list --help)\n";
const std::string kShowUsage =
    "Usage: halquorv-cli show FILE [SLOT...] [--json] [--codepage 1252|437]  (see halquorv-cli show --help)\n";
const std::string kCompareUsage = "Usage: halquorv-cli compare REF TARGET [--show KINDS] [--json] [--codepage "
                                  "1252|437]  (see halquorv-cli compare --help)\n";
const std::string kMergeUsage = "Usage: halquorv-cli merge BASE MINE THEIRS [--output OUT] [--ours|--theirs] [--json] "
                                "[--codepage 1252|437]  (see halquorv-cli merge --help)\n";
const std::string kExportUsage = "Usage: halquorv-cli export FILE OUT [--encoding raw|utf-8] [--codepage 1252|437]  "
                                 "(see halquorv-cli export --help)\n";
// The lone - is how the tool names standard output in its reports. Tests append the system's
// reason with reasonLine().
const std::string kCannotWrite = "An unexpected error occurred while writing -.\n";
// The loops over help, usage and output errors run through this list, so a new command is covered
// by them only once it is added.
const std::string kCommands[] = {"list", "show", "export", "import", "check", "compare", "set", "apply", "merge"};

using Scripts = SampleCopyTest;

// Every usage error exits 2 with its message and the usage line, prints
// nothing on standard output and leaves FILE alone.
TEST_F(Scripts, UsageErrorsExitTwoWithAMessage)
{
    const std::string original = readBytes(file);
    // Never created: the import below must fail on --answer before the tool looks for its input.
    const std::string csv = dir.file("in.csv");
    // args leaves out the program's name, and err is the whole of standard error, usage line
    // included.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"set", file, "1", "--answer", "1"}, "halquorv-cli: --answer: must be yes or no, not '1'\n" + kSetUsage},
        {{"set", file, "1", "--answer", "2"}, "halquorv-cli: --answer: must be yes or no, not '2'\n" + kSetUsage},
        {{"set", file, "1", "--answer", "Yes"}, "halquorv-cli: --answer: must be yes or no, not 'Yes'\n" + kSetUsage},
        {{"import", file, csv, "--answer", "y"}, "halquorv-cli: --answer: must be yes or no, not 'y'\n" + kImportUsage},
        {{"apply", file, "-", "--answer", "1"}, "halquorv-cli: --answer: must be yes or no, not '1'\n" + kApplyUsage},
        {{"set", file, "1", "--active", "2"}, "halquorv-cli: --active: must be 0 or 1, not '2'\n" + kSetUsage},
        {{"set", file, "1", "--active", "01"}, "halquorv-cli: --active: must be 0 or 1, not '01'\n" + kSetUsage},
        {{"set", file, "1", "--active", "true"}, "halquorv-cli: --active: must be 0 or 1, not 'true'\n" + kSetUsage},
        {{"set", file, "1", "--active", "-1"}, "halquorv-cli: --active: must be 0 or 1, not '-1'\n" + kSetUsage},
        {{"list", file, "--codepage", "850"},
         "halquorv-cli: --codepage: must be 1252 or 437, not '850'\n" + kListUsage},
        {{"show", file, "--codepage", "0437"},
         "halquorv-cli: --codepage: must be 1252 or 437, not '0437'\n" + kShowUsage},
        {{"compare", file, file, "--codepage", "cp437"},
         "halquorv-cli: --codepage: must be 1252 or 437, not 'cp437'\n" + kCompareUsage},
        {{"set", file, "1", "--codepage", "1252 "},
         "halquorv-cli: --codepage: must be 1252 or 437, not '1252 '\n" + kSetUsage},
        {{"apply", file, "-", "--codepage", ""},
         "halquorv-cli: --codepage: must be 1252 or 437, not ''\n" + kApplyUsage},
        {{"lst", file}, "halquorv-cli: 'lst' is not a command. Did you mean 'list'?\n" + kGeneralUsage},
        {{"LIST", file}, "halquorv-cli: 'LIST' is not a command. Did you mean 'list'?\n" + kGeneralUsage},
        {{"sho", file}, "halquorv-cli: 'sho' is not a command. Did you mean 'show'?\n" + kGeneralUsage},
        {{"exprot", file, "-"}, "halquorv-cli: 'exprot' is not a command. Did you mean 'export'?\n" + kGeneralUsage},
        {{"aply", file, "-"}, "halquorv-cli: 'aply' is not a command. Did you mean 'apply'?\n" + kGeneralUsage},
        {{"chekc", file}, "halquorv-cli: 'chekc' is not a command. Did you mean 'check'?\n" + kGeneralUsage},
        {{"compair", file, file},
         "halquorv-cli: 'compair' is not a command. Did you mean 'compare'?\n" + kGeneralUsage},
        {{"frobnicate", file}, "halquorv-cli: 'frobnicate' is not a command.\n" + kGeneralUsage},
        {{"diff", file, file}, "halquorv-cli: 'diff' is not a command.\n" + kGeneralUsage},
        {{"x"}, "halquorv-cli: 'x' is not a command.\n" + kGeneralUsage},
        {{"export", file, dir.file("out.bin")}, "halquorv-cli: OUT must not be a scenario file\n" + kExportUsage},
        {{"export", file, file}, "halquorv-cli: OUT must not be a scenario file\n" + kExportUsage},
        {{"export", file, dir.file("OUT.BIN")}, "halquorv-cli: OUT must not be a scenario file\n" + kExportUsage},
        {{"export", file, dir.file("out.Bin")}, "halquorv-cli: OUT must not be a scenario file\n" + kExportUsage},
        {{"export", file, ".bin"}, "halquorv-cli: OUT must not be a scenario file\n" + kExportUsage},
        {{"show", file, "40"}, "halquorv-cli: SLOT: Value 40 not in range 0 to 39\n" + kShowUsage},
        {{"apply", file}, "halquorv-cli: JSON is required\n" + kApplyUsage},
        {{"merge", file, file, file, "--ours", "--theirs"},
         "halquorv-cli: --ours excludes --theirs\n" + kMergeUsage},
        {{"merge", file, file}, "halquorv-cli: THEIRS is required\n" + kMergeUsage},
        {{"merge", file, file, file, "--codepage", "850"},
         "halquorv-cli: --codepage: must be 1252 or 437, not '850'\n" + kMergeUsage},
        {{"merg", file, file, file}, "halquorv-cli: 'merg' is not a command. Did you mean 'merge'?\n" + kGeneralUsage},
        {{"list", file, "--answer", "yes"},
         "halquorv-cli: The following arguments were not expected: yes --answer\n" + kListUsage},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args);
        // Exit 2 is kept for a command line that is wrong in itself; a file or text that is
        // refused gives 1.
        EXPECT_EQ(r.exitCode, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
    }
    // One comparison after the loop is enough, because no case may write. EXPECT_TRUE keeps a
    // failure from printing thousands of binary bytes.
    EXPECT_TRUE(readBytes(file) == original);
    // None of the export names, such as out.bin or OUT.BIN, may have been created.
    EXPECT_EQ(dir.listing(), "q.bin");
}

// The export refusal keeps an existing scenario file as it was, and the
// same export to a .csv goes through.
TEST_F(Scripts, ExportNeverWritesOverAScenarioFile)
{
    // The upper-case extension shows that the refusal does not depend on case.
    const std::string other = dir.file("other.BIN");
    writeBytes(other, readBytes(kSample));
    ASSERT_TRUE(writeScenarioFile(file, ScenarioTable()));
    const std::string before = readBytes(other);
    const auto r = RunCli({"export", file, other});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(readBytes(other) == before);
    // Only the last extension counts, so a name with .bin in its middle is allowed.
    EXPECT_EQ(RunCli({"export", file, dir.file("other.bin.csv")}).exitCode, 0);
}

// Help reads as a person wrote it: the value of each option in words, no
// types or checks of the parser, and each command ends with examples.
TEST_F(Scripts, HelpOfEachCommandEndsWithExamples)
{
    // The same nine commands as in kCommands; a new one has to be added here as well to have its
    // examples checked.
    const std::vector<std::string> commands = {"list", "show", "export", "import", "check", "compare", "set", "apply",
                                               "merge"};
    for (const auto& command : commands) {
        const auto r = RunCli({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        // If the heading is missing, this is npos and the substr below takes the whole help, so
        // the search for parser words still works before the ASSERT ends the test.
        const auto examples = r.out.rfind("\nExamples:\n  halquorv-cli " + command + " ");
        // What the parser writes, before the examples, which may hold JSON.
        for (const char* internal : {"ENUM", "INT", "TEXT:", "->", "{", "REQUIRED", "SUBCOMMAND", "Positionals"})
            EXPECT_EQ(r.out.substr(0, examples).find(internal), std::string::npos)
                << command << " --help shows " << internal;
        ASSERT_NE(examples, std::string::npos) << command;
        // Nothing but example lines follows.
        std::string tail = r.out.substr(examples + 11);
        // The tail starts 11 characters after the match, past "\nExamples:\n". Each line must then
        // open with two spaces, the program's name and a space, 15 characters, so an example
        // cannot run on to a second line.
        for (std::size_t at = 0; at < tail.size(); at = tail.find('\n', at) + 1)
            EXPECT_EQ(tail.compare(at, 15, "  halquorv-cli "), 0) << command << ": " << tail;
    }
    const auto set = RunCli({"set", "--help"}).out;
    // The newline and indent tie the match to the start of an option's row, and the space after
    // the value shows that nothing else is attached to it.
    EXPECT_NE(set.find("\n  --answer yes|no "), std::string::npos) << set;
    EXPECT_NE(set.find("\n  --active 0|1 "), std::string::npos) << set;
    EXPECT_NE(set.find("\n  --codepage 1252|437 "), std::string::npos) << set;
    EXPECT_NE(RunCli({"--help"}).out.find("\n  apply "), std::string::npos);
}

// Fills the first six slots with descriptions that are hard to lay out: each kind of line break,
// none at all, breaks at either end, a full field and bytes outside ASCII. The other slots keep
// their defaults.
class ShowText : public SampleCopyTest {
protected:
    void SetUp() override
    {
        ScenarioTable table;
        table[0].SetName("Iron Ford");
        // "\r\n", "\n" and a lone "\r" each count as one line break, so this prints as four lines.
        table[0].SetDescription("One\r\ntwo\nthree\rfour");
        table[0].bActive = 1;
        table[1].SetName("Quiet");
        // An empty description prints no line, not an empty indented one.
        table[1].SetDescription("");
        table[2].SetName("(Gaps)");
        table[2].SetDescription("\r\n\r\nend");
        // Any flag but 0 counts as active, so this slot prints a plus sign.
        table[2].bActive = -128;
        table[3].SetName("Trailing");
        // A break at the end opens one more line, which prints as four spaces and nothing else.
        table[3].SetDescription("last line\r\n");
        table[4].SetName("Thornwick Gate");
        // 160 characters fill the whole field and leave no room for a closing NUL, so the reader
        // must stop at the field's end.
        table[4].SetDescription(std::string(160, 'd'));
        table[5].SetName("Caf\xE9");
        table[5].SetDescription("\xE9t\xE9");
        ASSERT_TRUE(writeScenarioFile(file, table));
    }
};

TEST_F(ShowText, PrintsTheListLineAndTheIndentedDescription)
{
    // Slots are printed in the order asked for, and slot 2, asked for twice, appears twice.
    auto r = RunCli({"show", file, "2", "0", "1", "3", "2", "4", "5"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "02. + (Gaps)\n"
                     "    \n"
                     "    \n"
                     "    end\n"
                     "00. + Iron Ford\n"
                     "    One\n"
                     "    two\n"
                     "    three\n"
                     "    four\n"
                     "01. - Quiet\n"
                     "03. - Trailing\n"
                     "    last line\n"
                     "    \n"
                     "02. + (Gaps)\n"
                     "    \n"
                     "    \n"
                     "    end\n"
                     "04. - Thornwick Gate\n"
                     "    " +
                         std::string(160, 'd') +
                         "\n"
                         "05. - Caf\xE9\n"
                         "    \xE9t\xE9\n");

    // Without slots: all 40 in order, each list line as list prints it.
    r = RunCli({"show", file});
    EXPECT_EQ(r.exitCode, 0);
    const std::string listed = RunCli({"list", file}).out;
    std::string lines;
    // Keeps the lines that do not start with four spaces. Description lines are always indented
    // so, while a list line starts with its slot number.
    for (std::size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1) {
        if (r.out.compare(at, 4, "    ") != 0)
            lines += r.out.substr(at, r.out.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(lines, listed);
    EXPECT_EQ(r.out.substr(0, 25), "00. + Iron Ford\n    One\n ");
    // The last 24 characters are slot 39: a list line of 13 and an indented one of 11, newlines
    // included. An untouched slot has "Unused" in both texts.
    EXPECT_EQ(r.out.substr(r.out.size() - 24), "39. - Unused\n    Unused\n");
}

// Reads a JSON document the tool printed; a parse failure fails the test.
Json parseJson(const std::string& text)
{
    // The last argument turns exceptions off, so bad text gives a discarded value that can be
    // reported along with the document.
    Json json = Json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << text;
    return json;
}

// The ordered JSON type keeps keys as the document has them, so comparing the result also checks
// their order.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

// Fills the slots with what JSON has to escape or convert: quotes, a backslash, control
// characters, bytes above 7F, empty texts, and flags other than 0 and 1.
class JsonOutput : public SampleCopyTest {
protected:
    void SetUp() override
    {
        ScenarioTable table;
        table[0].SetName("Iron Ford");
        table[0].SetDescription("Line one\r\nline two");
        table[0].bActive = 1;
        table[1].SetName("Quote \" \\ end");
        table[1].SetDescription("Tab\there");
        table[2].SetName("Two");
        table[2].bActive = 2;
        // In code page 1252 byte 80 is the euro sign, while 81 has no character and is expected as
        // U+0081.
        table[3].SetName("Caf\xE9 \x80\x81");
        table[3].SetDescription("\x01\x7F\xFF");
        table[3].bActive = -128; // a file's flag byte 0x80
        table[4].SetName("Minus");
        table[4].bActive = -1; // 0xFF
        table[5].SetName("");
        table[5].SetDescription("");
        ASSERT_TRUE(writeScenarioFile(file, table));
    }
};

TEST_F(JsonOutput, ListAndShowGiveEverySlotsFields)
{
    const auto list = RunCli({"list", file, "--json"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.err, "");
    const Json slots = parseJson(list.out);
    ASSERT_TRUE(slots.is_array());
    ASSERT_EQ(slots.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(slots[i]["slot"], i);
        // The list leaves out the description; the show documents further down have it.
        EXPECT_EQ(keysOf(slots[i]), (std::vector<std::string>{"slot", "name", "active", "flag"})) << i;
    }
    // active is true for any flag but 0, and flag is the byte without a sign: -128 gives 128 and
    // -1 gives 255.
    struct Expected {
        int slot;
        std::string name;
        bool active;
        int flag;
    } expected[] = {
        {0, "Iron Ford", true, 1},
        {1, "Quote \" \\ end", false, 0},
        {2, "Two", true, 2},
        {3, "Caf\xC3\xA9 \xE2\x82\xAC\xC2\x81", true, 128},
        {4, "Minus", true, 255},
        {5, "", false, 0},
        {39, "Unused", false, 0},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(slots[e.slot]["name"], e.name) << e.slot;
        EXPECT_EQ(slots[e.slot]["active"], e.active) << e.slot;
        EXPECT_EQ(slots[e.slot]["flag"], e.flag) << e.slot;
    }

    const auto show = RunCli({"show", file, "3", "0", "1", "--json"});
    EXPECT_EQ(show.exitCode, 0);
    const Json shown = parseJson(show.out);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(keysOf(shown[0]), (std::vector<std::string>{"slot", "name", "description", "active", "flag"}));
    EXPECT_EQ(shown[0]["slot"], 3);
    // Under 1252 the bytes 01 and 7F stay control characters and FF becomes U+00FF, two bytes in
    // UTF-8. Under 437, below, all three are other characters.
    EXPECT_EQ(shown[0]["description"], "\x01\x7F\xC3\xBF");
    EXPECT_EQ(shown[0]["flag"], 128);
    EXPECT_EQ(shown[1]["slot"], 0);
    EXPECT_EQ(shown[1]["description"], "Line one\r\nline two");
    EXPECT_EQ(shown[2]["name"], "Quote \" \\ end");
    EXPECT_EQ(shown[2]["description"], "Tab\there");
    EXPECT_EQ(parseJson(RunCli({"show", file, "--json"}).out).size(), 40u);

    // Code page 437: the DOS letters and graphics.
    const Json dos = parseJson(RunCli({"show", file, "3", "--json", "--codepage", "437"}).out);
    EXPECT_EQ(dos[0]["name"], "Caf\xCE\x98 \xC3\x87\xC3\xBC");         // Θ Ç ü
    EXPECT_EQ(dos[0]["description"], "\xE2\x98\xBA\xE2\x8C\x82\xC2\xA0"); // ☺ ⌂ no-break space
    // Plain text stays raw bytes whatever the code page.
    EXPECT_EQ(RunCli({"list", file, "--codepage", "437"}).out, RunCli({"list", file}).out);
}

TEST_F(JsonOutput, CheckGivesEachFileAndNothingOnStandardError)
{
    const std::string missing = dir.file("missing.bin");
    const std::string shortFile = dir.file("short.bin");
    writeBytes(shortFile, std::string(100, '\0'));
    auto r = RunCli({"check", file, missing, shortFile, "q.txt", "--json"});
    // One bad file is enough for exit 1, but the files after it are still checked and listed.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
    const Json files = parseJson(r.out);
    ASSERT_EQ(files.size(), 4u);
    // The error key is left out for a good file, not given as an empty or null value.
    EXPECT_EQ(keysOf(files[0]), (std::vector<std::string>{"file", "ok"}));
    EXPECT_EQ(files[0]["file"], file);
    EXPECT_EQ(files[0]["ok"], true);
    EXPECT_EQ(keysOf(files[1]), (std::vector<std::string>{"file", "ok", "error"}));
    EXPECT_EQ(files[1]["file"], missing);
    EXPECT_EQ(files[1]["ok"], false);
    // The line breaks inside the report stay, but its last one is dropped, and the line with the
    // system's reason is not part of it.
    EXPECT_EQ(files[1]["error"],
              missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.");
    EXPECT_EQ(files[2]["error"], "An unexpected error occurred while reading " + shortFile + ".");
    EXPECT_EQ(files[3]["file"], "q.txt");
    // Refused for its name: the report is not that of a missing file, although the test never made
    // one.
    EXPECT_EQ(files[3]["error"], "Invalid filename.");

    r = RunCli({"check", file, kSample, "--json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(parseJson(r.out).size(), 2u);

    // A path that is not UTF-8 still gives valid JSON, U+FFFD for the bad byte.
    const std::string latin1 = dir.file("caf\xE9.bin");
    writeBytes(latin1, readBytes(kSample));
    r = RunCli({"check", latin1, "--json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(parseJson(r.out)[0]["file"], dir.file("caf\xEF\xBF\xBD.bin"));
}

// Two tables that differ in known ways, written to separate files. comparedTables() supplies the
// basic differences, and SetUp adds names with parentheses and a slot changed in two fields.
class CompareJson : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComparedTables t = comparedTables("Caf\xE9 (Ridge)");
        // Names with parentheses, which the text lines cannot tell apart.
        t.reference[8].SetName("A) (B");
        // Copied after the rename, so that slot 8 is equal in both tables and stays a match.
        t.target[8] = t.reference[8];
        t.target[7].SetName("Field 7 (new)");
        t.target[7].bActive = 0;
        ASSERT_TRUE(writeScenarioFile(ref, t.reference));
        ASSERT_TRUE(writeScenarioFile(tgt, t.target));
    }

    // The keys must be in the tool's order, because the ordered JSON type compares objects key by
    // key in sequence.
    static Json side(int slot, const std::string& name) { return Json{{"slot", slot}, {"name", name}}; }

    TempDir dir;
    std::string ref = dir.file("ref.bin");
    std::string tgt = dir.file("tgt.bin");
};

TEST_F(CompareJson, GivesEachLineWithItsSlotsAndChanges)
{
    const auto r = RunCli({"compare", ref, tgt, "--json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const Json lines = parseJson(r.out);
    // Forty lines for the reference's slots and one more for Marsh, which only the target has.
    ASSERT_EQ(lines.size(), 41u);
    // An empty optional means that the key must be missing from the line, not that its value is
    // null.
    struct Expected {
        std::size_t line;
        std::string kind;
        std::optional<Json> reference;
        std::optional<Json> target;
        std::optional<std::vector<std::string>> changes;
    } expected[] = {
        {0, "match", side(0, "Field 0"), side(0, "Field 0"), {}},
        {1, "moved", side(1, "Field 1"), side(2, "Field 1"), {}},
        {2, "moved", side(2, "Field 2"), side(1, "Field 2"), {}},
        {3, "modified", side(3, "Caf\xC3\xA9 (Ridge)"), side(3, "Caf\xC3\xA9 (Ridge)"), {{"active"}}},
        {4, "deleted", side(4, "Field 4"), {}, {}},
        {6, "modified", side(6, "Field 6"), side(6, "Field 6"), {{"description"}}},
        {7, "modified", side(7, "Field 7"), side(7, "Field 7 (new)"), {{"name", "active"}}},
        {8, "match", side(8, "A) (B"), side(8, "A) (B"), {}},
        {39, "match", side(39, "Unused"), side(39, "Unused"), {}},
        {40, "added", {}, side(4, "Marsh"), {}},
    };
    for (const auto& e : expected) {
        const Json& line = lines[e.line];
        std::vector<std::string> keys{"kind"};
        if (e.reference)
            keys.push_back("reference");
        if (e.target)
            keys.push_back("target");
        if (e.changes)
            keys.push_back("changes");
        EXPECT_EQ(keysOf(line), keys) << e.line;
        EXPECT_EQ(line["kind"], e.kind) << e.line;
        // Looked up only when expected, since operator[] on a const Json needs the key to be
        // there.
        if (e.reference) {
            EXPECT_EQ(line["reference"], *e.reference) << e.line;
        }
        if (e.target) {
            EXPECT_EQ(line["target"], *e.target) << e.line;
        }
        if (e.changes) {
            EXPECT_EQ(line["changes"], Json(*e.changes)) << e.line;
        }
    }

    // --show keeps the kinds named, in the comparison's order.
    const Json shown = parseJson(RunCli({"compare", ref, tgt, "--show", "added,deleted", "--json"}).out);
    ASSERT_EQ(shown.size(), 2u);
    // The option named added first, yet the deleted line comes first, as it does in the full
    // comparison.
    EXPECT_EQ(shown[0]["kind"], "deleted");
    EXPECT_EQ(shown[1]["kind"], "added");
    // A file compared with itself has no moved slot, and the result is still a document, an empty
    // array.
    EXPECT_EQ(parseJson(RunCli({"compare", ref, ref, "--show", "moved", "--json"}).out), Json::array());
    // Code page 437 names.
    const Json dos = parseJson(RunCli({"compare", ref, tgt, "--show", "modified", "--json", "--codepage", "437"}).out);
    EXPECT_EQ(dos[0]["reference"]["name"], "Caf\xCE\x98 (Ridge)");

    // A refused file gives no document.
    const auto refused = RunCli({"compare", ref, dir.file("missing.bin"), "--json"});
    // The other comparisons exit 0 although the tables differ, so 1 here stands for the missing
    // file.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
}

// Standard output on a full device: the output error is reported with the
// system's reason and the command fails, in text and in JSON, help and
// version included.
TEST_F(Scripts, OutputErrorsAreFailures)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // Covers output of different kinds: plain lines, a CSV sent to -, and the help and version
    // texts. The loop below adds each command's help.
    std::vector<std::vector<std::string>> commands = {
        {"list", file}, {"show", file}, {"show", file, "5"}, {"check", file}, {"compare", file, kSample},
        {"export", file, "-"}, {"--help"}, {"--version"},
    };
    for (const std::string& command : kCommands)
        commands.push_back({command, "--help"});
    for (const auto& command : commands) {
        for (const bool json : {false, true}) {
            // rfind at position 0 tests whether the last argument starts with two dashes, which
            // skips help and version. Export is named because its last argument is a single dash.
            if (json && (command[0] == "export" || command.back().rfind("--", 0) == 0))
                continue;
            // The first argument after the script becomes $0, the tool, and the rest reach it as
            // separate words. Thanks to exec the exit code is the tool's and not the shell's.
            std::vector<std::string> args{"/bin/sh", "-c", "exec \"$0\" \"$@\" > /dev/full", HALQUORV_CLI_PATH};
            args.insert(args.end(), command.begin(), command.end());
            if (json)
                args.push_back("--json");
            const auto r = runProcess(args);
            EXPECT_EQ(r.exitCode, 1) << ::testing::PrintToString(args);
            EXPECT_EQ(r.err, kCannotWrite + reasonLine("-", "No space left on device"))
                << ::testing::PrintToString(args);
        }
    }
    // A closed standard output fails the same way.
    const std::vector<std::vector<std::string>> closedCommands = {{"list", file}, {"--version"}};
    for (const std::vector<std::string>& command : closedCommands) {
        // The shell closes descriptor 1 before it starts the tool, so the reason reported is a bad
        // descriptor and not a full device.
        std::vector<std::string> args{"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-", HALQUORV_CLI_PATH};
        args.insert(args.end(), command.begin(), command.end());
        const auto closed = runProcess(args);
        EXPECT_EQ(closed.exitCode, 1) << command[0];
        EXPECT_EQ(closed.err, kCannotWrite + reasonLine("-", "Bad file descriptor")) << command[0];
    }
    // Output larger than the buffer: all of it when it can be written, else
    // the failure of the first write that does not go.
    ScenarioTable table;
    for (SCENARIO& slot : table)
        slot.SetDescription(std::string(160, '\xE9'));
    const std::string big = dir.file("big.bin");
    ASSERT_TRUE(writeScenarioFile(big, table));
    const auto whole = RunCli({"export", big, "-", "--encoding", "utf-8"});
    ASSERT_EQ(RunCli({"export", big, dir.file("big.csv"), "--encoding", "utf-8"}).exitCode, 0);
    // Each E9 byte becomes two in UTF-8, so the descriptions alone give 40 * 160 * 2 = 12800
    // bytes, and names and separators come on top.
    EXPECT_GT(whole.out.size(), 12800u);
    // The same export to a file is the measure for what went through standard output: nothing
    // lost, doubled or out of order.
    EXPECT_TRUE(whole.out == readBytes(dir.file("big.csv")));
    const auto large = runProcess({"/bin/sh", "-c", "exec \"$0\" export \"$1\" - --encoding utf-8 > /dev/full",
                                   HALQUORV_CLI_PATH, big});
    EXPECT_EQ(large.exitCode, 1);
    EXPECT_EQ(large.err, kCannotWrite + reasonLine("-", "No space left on device"));
}

// On a terminal the report of a file stands after the lines of the files
// before it: the error stream flushes the output before it writes.
TEST_F(Scripts, OnATerminalOutputAndErrorsKeepTheirOrder)
{
    // Having the program is not enough, as opening a terminal can fail in a confined environment.
    // A trial run with a command that does nothing shows whether it works.
    if (::access("/usr/bin/script", X_OK) != 0 ||
        runProcess({"/usr/bin/script", "-qec", "true", "/dev/null"}).exitCode != 0)
        GTEST_SKIP() << "no script(1), or no terminal it can open, to give the tool a terminal";
    // script(1) runs the command line on a terminal of its own and, with -e, returns its exit
    // code. Its record goes to /dev/null, as the test reads the copy on standard output.
    const auto r = runProcess(
        {"/usr/bin/script", "-qec", std::string(HALQUORV_CLI_PATH) + " check " + file + " notes.txt " + file,
         "/dev/null"});
    EXPECT_EQ(r.exitCode, 1);
    // Both streams end up on the one terminal, so r.out holds them in the order written. The
    // terminal turns each newline into "\r\n".
    EXPECT_EQ(r.out, file + ": ok\r\nInvalid filename.\r\nhalquorv-cli: notes.txt: Invalid filename.\r\n" + file +
                         ": ok\r\n");
}

// Each command's usage line names every option its help lists, and no line
// of any help is wider than 80 columns.
TEST_F(Scripts, UsageListsEveryOptionAndHelpFitsEightyColumns)
{
    std::vector<std::vector<std::string>> helps{{"--help"}};
    for (const std::string& command : kCommands) {
        helps.push_back({command, "--help"});
        const std::string help = RunCli({command, "--help"}).out;
        const std::string err = RunCli({command, "--no-such-option"}).err;
        // Cut at the usage line, so the message before it, which names the unknown option, takes
        // no part in the search.
        const std::string usage = err.substr(err.find("\nUsage: "));
        const auto options = help.find("\nOptions:\n");
        ASSERT_NE(options, std::string::npos) << command;
        int listed = 0;
        // Starts 10 characters on, past "\nOptions:\n", and goes line by line until one is not
        // indented by two spaces, which ends the list.
        for (std::size_t at = options + 10; help.compare(at, 2, "  ") == 0; at = help.find('\n', at) + 1) {
            if (help[at + 2] == ' ') // a description's further line
                continue;
            // Takes the text from the third column up to the next space: "  --active 0|1 ..."
            // gives "--active".
            const std::string name = help.substr(at + 2, help.find(' ', at + 2) - at - 2);
            // Usage lines point to --help in their closing words and not in this spelling, so it
            // is left out of the check.
            if (name == "-h,--help")
                continue;
            ++listed;
            EXPECT_NE(usage.find(name), std::string::npos) << command << ": " << name << " in " << usage;
        }
        // Without this, a change in the help's layout that kept the loop from finding options
        // would pass unnoticed.
        EXPECT_GT(listed, 0) << command;
    }
    for (const auto& args : helps) {
        const std::string help = RunCli(args).out;
        ASSERT_FALSE(help.empty());
        for (std::size_t at = 0; at < help.size(); at = help.find('\n', at) + 1) {
            const std::string line = help.substr(at, help.find('\n', at) - at);
            EXPECT_LE(line.size(), 80u) << ::testing::PrintToString(args) << ": " << line;
        }
    }
}

// With --codepage, set's texts are UTF-8 and stored in the code page, their
// lengths counted in its bytes; without it, they are the bytes given.
TEST_F(Scripts, SetConvertsItsTextsOnlyWithACodePage)
{
    // Fourteen letters are 28 bytes in UTF-8 but 14 in code page 437, just what a name holds. One
    // more letter must be refused.
    std::string fourteen;
    for (int i = 0; i < 14; ++i)
        fourteen += "\xC3\xBC"; // ü
    // The last two fields have defaults, so the failing cases can leave them out. An empty
    // description in a case that succeeds means that the sample's own must still be there.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        std::string name{};        // slot 3 afterwards, when it succeeded
        std::string description{}; // likewise
    } cases[] = {
        {{"--name", "Z\xC3\xBCrich \xE2\x82\xAC", "--codepage", "1252"}, 0, "", "Z\xFCrich \x80", ""},
        {{"--name", "Z\xC3\xBCrich", "--description", "\xE2\x98\xBA ok", "--codepage", "437"},
         0,
         "",
         "Z\x81rich",
         "\x01 ok"},
        {{"--name", "Z\xC3\xBCrich"}, 0, "", "Z\xC3\xBCrich", ""},
        {{"--name", fourteen, "--codepage", "437"}, 0, "", std::string(14, '\x81'), ""},
        {{"--name", fourteen + "u", "--codepage", "437"},
         1,
         "You have specified more than 14 characters for the scenario name.\n"},
        {{"--name", "\xE2\x98\xBA", "--codepage", "1252"},
         1,
         "The name contains a character that cannot be stored in a scenario file.\n"},
        {{"--description", "\xE2\x82\xAC", "--codepage", "437"},
         1,
         "The description contains a character that cannot be stored in a scenario file.\n"},
        {{"--description", "caf\xE9", "--codepage", "1252"}, 1, "The description is not valid UTF-8.\n"},
    };
    for (const auto& c : cases) {
        // Starts each case from the sample again, because the cases that succeed write to the
        // file.
        writeBytes(file, readBytes(kSample));
        std::vector<std::string> args{"set", file, "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
        if (c.exitCode != 0) {
            // A refused text must leave the file as it was, down to the byte.
            EXPECT_TRUE(readBytes(file) == readBytes(kSample));
            continue;
        }
        const SCENARIO slot = load(file)[3];
        EXPECT_EQ(slot.GetName(), c.name);
        // The case that sets only a name has to leave the sample's description in slot 3, so an
        // empty expectation is replaced by that text.
        EXPECT_EQ(slot.GetDescription(), c.description.empty() ? load(kSample)[3].GetDescription() : c.description);
    }
}

} // namespace
