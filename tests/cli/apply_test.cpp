/*
 * Runs the command line's `apply`, which takes a JSON array of slot objects from a file or
 * standard input and changes a scenario file by it, and compares exit code, output and resulting
 * bytes with what is expected. The fixture tests start from a copy of the sample and keep its
 * bytes and its decoded table, so a test states its result as the sample plus a few edits, or as
 * no change whatsoever. Where one test runs several commands on the same copy, later checks build
 * on what earlier runs left, so their order matters. The last test needs no sample: it fills a
 * table itself and sends `show --json` through a shell pipe into `apply`.
 */
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The tests compare standard error as a whole, so this text must match to the byte. It is expected
// once per changed slot among 38 and 39, also when --answer has already settled the reply.
const std::string kQuestion = "This item is not used by Halvex (DOS).\nAre you sure you want to change it?\n";

// Tells a file left alone from one replaced by an identical copy: a new file renamed over the old
// one brings its own inode number, though the bytes compare equal. 0 stands for a failed stat.
ino_t inodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// `original` holds the raw bytes, for checks that nothing was written and for putting the file
// back between cases. `sample` is the same content decoded, the base for expected tables. Both are
// taken before a test runs a command, so neither follows later changes to `file`.
class Apply : public SampleCopyTest {
protected:
    void SetUp() override
    {
        SampleCopyTest::SetUp();
        original = readBytes(file);
        sample = load(kSample);
    }
    // Just a path: the file does not exist until a test writes it. The initializer may use `dir`
    // because base class members are constructed before those of this class.
    std::string json = dir.file("edits.json");
    std::string original;
    ScenarioTable sample;
};

// Slot 3 comes twice, and its second object gives a description without a name: the name set by
// the first must survive, as a key left out leaves its field alone. Slot 8 gives flag 2 with
// active true, which agree since any nonzero flag counts as active, so 2 is stored and not 1.
TEST_F(Apply, AppliesTheObjectsInOrderWithTheRulesOfSet)
{
    writeBytes(json, R"([
  {"slot": 3, "name": "Bog Road"},
  {"slot": 5, "description": "Two\r\nlines", "active": false},
  {"slot": 7, "flag": 128},
  {"slot": 8, "flag": 2, "active": true},
  {"slot": 6, "active": true},
  {"slot": 9, "name": "Caf\u00e9 \u20ac", "description": ""},
  {"slot": 3, "description": "Second object for slot 3"},
  {"slot": 10, "name": "Thornwick Gate", "description": ")" + std::string(160, 'd') + R"("}
])");
    const auto r = RunCli({"apply", file, json});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");

    // Starting from the sample makes the loop below also check that slots no object names stay as
    // they were.
    ScenarioTable expected = sample;
    expected[3].SetName("Bog Road");
    expected[3].SetDescription("Second object for slot 3");
    expected[5].SetDescription("Two\r\nlines");
    expected[5].bActive = 0;
    expected[7].bActive = -128; // the byte 0x80, as a load gives it
    expected[8].bActive = 2;
    expected[6].bActive = 1;
    // These are the code page 1252 bytes for the accented e and the euro sign, the page in effect
    // here without --codepage.
    expected[9].SetName("Caf\xE9 \x80");
    expected[9].SetDescription("");
    expected[10].SetName("Thornwick Gate");
    expected[10].SetDescription(std::string(160, 'd'));
    const ScenarioTable applied = load(file);
    for (int i = 0; i < MAX_SCENARIOS; ++i)
        EXPECT_TRUE(applied[i] == expected[i]) << "slot " << i;
    // Looks past the loader at the stored form: a slot's flag is the single byte at the offset
    // equal to its number, so slot 7 is read at bytes[7].
    const std::string bytes = readBytes(file);
    EXPECT_EQ(bytes[7], '\x80');
    EXPECT_EQ(bytes[8], '\x02');

    // Code page 437, from standard input, into another file.
    const std::string out = dir.file("out.bin");
    const auto dos = RunCli({"apply", file, "-", "--codepage", "437", "--output", out},
                            R"([{"slot": 0, "name": "\u00c7\u263a", "description": "\u2302"}])");
    ASSERT_EQ(dos.exitCode, 0) << dos.err;
    // Byte 0x80 again, but here it stands for the capital C with cedilla, where the run above
    // stored the euro sign as 0x80. Code page 437 also has characters for 0x01 and 0x7F, which is
    // why the smiling face and the house can be stored.
    EXPECT_EQ(load(out)[0].GetName(), "\x80\x01");
    EXPECT_EQ(load(out)[0].GetDescription(), "\x7F");
    // With --output the result goes to the other file, and the input keeps its bytes.
    EXPECT_EQ(readBytes(file), bytes);

    // An empty array changes nothing.
    EXPECT_EQ(RunCli({"apply", file, "-"}, "[]").exitCode, 0);
    EXPECT_EQ(readBytes(file), bytes);
}

// Every refusal names the first object that fails, exits 1 and writes
// nothing: FILE is byte-identical, never replaced, and no file is added.
TEST_F(Apply, RefusalsNameTheObjectAndWriteNothing)
{
    // A valid object of 27 characters plus a comma and a space, put first so that the failing
    // object is number 1, counted from 0. The columns in the messages depend on its length: a
    // bracket and two copies fill 59 columns, so a closing bracket after them is at 60. A wrong
    // token is reported at its last character: in the first case with an object 2, "name" ends 17
    // characters into the object, at 59 + 17 = 76. Changing this text means recounting them.
    const std::string good = R"({"slot": 1, "name": "Fine"}, )";
    struct Case {
        std::string json;
        std::string err;
        std::vector<std::string> options{};
    } cases[] = {
        {"", "Malformed JSON at line 1, column 1 (unexpected end of input; expected '[', '{', or a literal).\n"},
        {"[" + good + good + R"({"slot": 3 "name": "x"}])",
         "object 2: malformed JSON at line 1, column 76 (unexpected string literal; expected '}').\n"},
        {"[" + good + "\n" + good + "\n" + good + "\n{\"slot\": 3, }]",
         "object 3: malformed JSON at line 4, column 13 (unexpected '}'; expected string literal).\n"},
        {"[" + good + good + "]", "object 2: malformed JSON at line 1, column 60 (unexpected ']'; expected '[', '{', "
                                  "or a literal).\n"},
        {R"([{"slot": 1}] x)", "Malformed JSON at line 1, column 15 (invalid literal).\n"},
        {"[" + good + R"({"slot": 2, "name": "\ud800"}])",
         "object 1: malformed JSON at line 1, column 58 (invalid string: surrogate U+D800..U+DBFF must be followed by "
         "U+DC00..U+DFFF).\n"},
        {"[" + good + R"({"slot": 1e999}])", "object 1: malformed JSON (number overflow parsing '1e999').\n"},
        {R"({"slot": 1, "name": "x"})", "The JSON input is not an array of slot objects.\n"},
        {"[" + good + "17]", "object 1: not a JSON object.\n"},
        {"[" + good + R"({"name": "x"}])", "object 1: \"slot\" is missing.\n"},
        {"[" + good + R"({"slot": "2"}])", "object 1: \"slot\" must be a whole number.\n"},
        {"[" + good + R"({"slot": 2.0}])", "object 1: \"slot\" must be a whole number.\n"},
        {"[" + good + R"({"slot": 2, "name": 5}])", "object 1: \"name\" must be a string.\n"},
        {"[" + good + R"({"slot": 2, "description": null}])", "object 1: \"description\" must be a string.\n"},
        {"[" + good + R"({"slot": 2, "active": 1}])", "object 1: \"active\" must be true or false.\n"},
        {"[" + good + R"({"slot": 2, "flag": "0x80"}])", "object 1: \"flag\" must be a whole number.\n"},
        {"[" + good + R"({"slot": 2, "colour": "red"}])", "object 1: unknown key \"colour\".\n"},
        {"[" + good + R"({"slot": 2, "Name": "x"}])", "object 1: unknown key \"Name\".\n"},
        {"[" + good + R"({"slot": 2, "name": "a", "name": "b"}])", "object 1: \"name\" is given twice.\n"},
        {"[" + good + R"({"slot": 40}])", "object 1: slot 40 is outside 0 to 39.\n"},
        {"[" + good + R"({"slot": -1}])", "object 1: slot -1 is outside 0 to 39.\n"},
        {"[" + good + R"({"slot": 2, "flag": 256}])", "object 1: \"flag\" 256 is outside 0 to 255.\n"},
        {"[" + good + R"({"slot": 2, "flag": -1}])", "object 1: \"flag\" -1 is outside 0 to 255.\n"},
        {"[" + good + R"({"slot": 2, "flag": 128, "active": false}])", "object 1: \"active\" and \"flag\" disagree.\n"},
        {"[" + good + R"({"slot": 2, "flag": 3, "active": false}])", "object 1: \"active\" and \"flag\" disagree.\n"},
        // Decided against the file, so after every object passed the checks of its own.
        {"[" + good + R"({"slot": 2, "flag": 3, "active": false}, {"slot": 40}])",
         "object 2: slot 40 is outside 0 to 39.\n"},
        {"[" + good + R"({"slot": 2, "name": "\u4e00"}])",
         "object 1: the name contains a character that cannot be stored in a scenario file.\n"},
        {"[" + good + R"({"slot": 2, "description": "a\u0000b"}])",
         "object 1: the description contains a character that cannot be stored in a scenario file.\n"},
        {"[" + good + R"({"slot": 2, "name": "\u20ac"}])",
         "object 1: the name contains a character that cannot be stored in a scenario file.\n",
         {"--codepage", "437"}},
        {"[" + good + R"({"slot": 2, "description": "tab\there"}])",
         "object 1: the description contains a character that cannot be stored in a scenario file.\n",
         {"--codepage", "437"}},
        {"[" + good + R"({"slot": 2, "name": "fifteen bytes!!"}])",
         "object 1: You have specified more than 14 characters for the scenario name.\n"},
        {"[" + good + R"({"slot": 2, "name": "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9)"
                      R"(\u00e9\u00e9\u00e9"}])",
         "object 1: You have specified more than 14 characters for the scenario name.\n"},
        {"[" + good + R"({"slot": 2, "description": ")" + std::string(161, 'd') + R"("}])",
         "object 1: You have specified more than 160 characters for the scenario description.\n"},
        {"[" + good + R"({"slot": 2, "name": "fifteen bytes!!", "description": ")" + std::string(161, 'd') + R"("}])",
         "object 1: You have specified more than 14 characters for the scenario name.\n"},
        // The first object that fails is named, whatever comes after it.
        {"[" + good + R"({"slot": 40}, {"slot": "x"}, {)", "object 1: slot 40 is outside 0 to 39.\n"},
        {"[" + good + good + good + R"({"slot": 39, "colour": 1}, {"slot": 41}])",
         "object 3: unknown key \"colour\".\n"},
        // Within one object: types, then keys, then ranges, then texts.
        {"[" + good + R"({"slot": 41, "colour": 1, "name": 3}])", "object 1: \"name\" must be a string.\n"},
        {"[" + good + R"({"slot": 41, "colour": 1}])", "object 1: unknown key \"colour\".\n"},
        {"[" + good + R"({"slot": 41, "name": "fifteen bytes!!"}])", "object 1: slot 41 is outside 0 to 39.\n"},
    };
    // Taken once before all cases, as no case may change anything. The listing would show a
    // temporary file left behind, the inode a file rewritten by replacement.
    const std::string listing = dir.listing();
    const ino_t inode = inodeOf(file);
    for (const auto& c : cases) {
        // Exit code 1 is also what a question answered No gives. Answering yes in advance leaves
        // the refusal itself as the reason for the code.
        std::vector<std::string> args{"apply", file, "-", "--answer", "yes"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = RunCli(args, c.json);
        EXPECT_EQ(r.exitCode, 1) << c.json;
        EXPECT_EQ(r.out, "") << c.json;
        EXPECT_EQ(r.err, c.err) << c.json;
        // Comparing inside EXPECT_TRUE makes a failure print the JSON of the case instead of two
        // binary files.
        EXPECT_TRUE(readBytes(file) == original) << c.json;
        EXPECT_EQ(inodeOf(file), inode) << c.json;
        EXPECT_EQ(dir.listing(), listing) << c.json;
    }
    // The object that passes alone goes through.
    std::string alone = "[";
    // Drops the trailing comma and space, leaving 27 of the 29 characters, and closes the array.
    // Its success shows that the object placed first in the cases above was not itself what got
    // them refused.
    alone.append(good, 0, good.size() - 2).append("]");
    EXPECT_EQ(RunCli({"apply", file, "-"}, alone).exitCode, 0);
    EXPECT_EQ(load(file)[1].GetName(), "Fine");
}

// An object that gives both `active` and `flag` where they disagree (as
// `show --json | jq '.[3].active = false'` leaves it) takes the one that
// differs from the slot; both differing is refused and writes nothing.
TEST_F(Apply, TheFieldThatDiffersFromTheFileWins)
{
    // The cases below are worked out from these two stored flags. With slot 2 at 1, active false
    // differs and flag 1 does not, so active wins and gives 0; with active true and flag 0 it is
    // the flag that differs, again giving 0. In the last case the first object makes the flag 5,
    // so the second's flag 5 is no change and its active false wins.
    ASSERT_EQ(sample[2].bActive, 1);
    ASSERT_EQ(sample[6].bActive, 0);
    struct Case {
        std::string json;
        int slot;
        std::int16_t flag; // the slot's afterwards
    } cases[] = {
        {R"([{"slot": 2, "active": false, "flag": 1}])", 2, 0},
        {R"([{"slot": 6, "active": true, "flag": 0}])", 6, 1},
        {R"([{"slot": 2, "active": true, "flag": 0}])", 2, 0},
        {R"([{"slot": 2, "active": true, "flag": 128}])", 2, -128},
        {R"([{"slot": 6, "active": false, "flag": 0}])", 6, 0},
        // The slot as the object before left it.
        {R"([{"slot": 2, "flag": 5}, {"slot": 2, "active": false, "flag": 5}])", 2, 0},
    };
    for (const auto& c : cases) {
        // Each case is worked out from the sample's flags, so the change made by the case before
        // must be undone first.
        writeBytes(file, original);
        const auto r = RunCli({"apply", file, "-"}, c.json);
        EXPECT_EQ(r.exitCode, 0) << c.json << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.json;
        ScenarioTable expected = sample;
        expected[c.slot].bActive = c.flag;
        EXPECT_TRUE(load(file) == expected) << c.json;
    }

    // Both differ from the file: refused after the file was read, nothing written.
    writeBytes(file, original);
    // Read after the restore, since the successful runs above were free to replace the file.
    const ino_t inode = inodeOf(file);
    // In the first input slot 2 holds 1, and both false and 7 differ from it. In the second it
    // holds 5 by then, and both differ from that too. The object in front is valid each time, yet
    // its change must not reach the file.
    for (const std::string json : {R"([{"slot": 3, "name": "Bog Road"}, {"slot": 2, "active": false, "flag": 7}])",
                                   R"([{"slot": 2, "flag": 5}, {"slot": 2, "active": false, "flag": 7}])"}) {
        const auto r = RunCli({"apply", file, "-", "--answer", "yes"}, json);
        EXPECT_EQ(r.exitCode, 1) << json;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "object 1: \"active\" and \"flag\" disagree.\n") << json;
        EXPECT_TRUE(readBytes(file) == original) << json;
        EXPECT_EQ(inodeOf(file), inode);
    }
}

// A JSON number -0 is the number 0, as a slot and as a flag; a document
// past the size limit is refused by that limit.
TEST_F(Apply, MinusZeroIsZeroAndTheSizeLimitIsNamed)
{
    auto r = RunCli({"apply", file, "-"}, R"([{"slot": -0, "name": "Zero", "flag": -0}])");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(load(file)[0].GetName(), "Zero");
    EXPECT_EQ(load(file)[0].bActive, 0);

    // The run above changed the file, so the refusals are measured against this state and not
    // against `original`.
    const std::string changed = readBytes(file);
    // Two brackets around 16,777,216 spaces make 16,777,218 bytes, two over the limit. Apart from
    // its size this is a valid empty array, which `apply` accepts, so the size alone can cause the
    // refusal. It is tried through standard input and then through a file.
    std::string huge = "[" + std::string(16 * 1024 * 1024, ' ') + "]";
    r = RunCli({"apply", file, "-"}, huge);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "The JSON input is larger than 16 MiB, far more than any list of slot objects.\n");
    writeBytes(json, huge);
    r = RunCli({"apply", file, json});
    EXPECT_EQ(r.err, "The JSON input is larger than 16 MiB, far more than any list of slot objects.\n");
    EXPECT_TRUE(readBytes(file) == changed);
}

// Covers a JSON file that is missing, a folder given in its place, and a missing scenario file.
// The last reads a valid empty array from standard input, so its error can come from the scenario
// file alone.
TEST_F(Apply, FilesThatCannotBeReadAreReported)
{
    const std::string missing = dir.file("missing.json");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"apply", file, missing},
         missing + "\nCannot find this file.\nPlease verify that the correct path and file name are given.\n" +
             reasonLine(missing, "No such file or directory")},
        {{"apply", file, dir.path()},
         "An unexpected error occurred while reading " + dir.path() + ".\n" + reasonLine(dir.path(), "Is a directory")},
        {{"apply", dir.file("none.bin"), "-"},
         dir.file("none.bin") + "\nCannot find this file.\nPlease verify that the correct path and file name are "
                                "given.\n" +
             reasonLine(dir.file("none.bin"), "No such file or directory")},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args, "[]");
        EXPECT_EQ(r.exitCode, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(readBytes(file) == original);
    }
}

// Changing slot 38 or 39 asks first, as set does; anything but Yes writes
// nothing, not even the other objects' changes. An object that leaves its
// slot as it is asks nothing.
TEST_F(Apply, SlotsUnusedByTheGameAskFirst)
{
    // Slot 2 is an ordinary slot and comes first, so a No to the question about slot 38 has to
    // discard a change already accepted.
    writeBytes(json, R"([{"slot": 2, "name": "Changed"}, {"slot": 38, "name": "Spare"}])");
    // The order counts: the three refused cases compare the file with `original`, so the one that
    // writes must stay last, and the checks after the loop read its result. In the third case the
    // JSON itself takes up standard input, leaving nothing there to answer with.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"apply", file, json, "--answer", "no"}, "", 1, kQuestion},
        {{"apply", file, json}, "y\n", 1, kQuestion + kNoAnswer}, // standard input is no terminal: No
        {{"apply", file, "-"}, readBytes(json), 1, kQuestion + kNoAnswer},
        {{"apply", file, json, "--answer", "yes"}, "", 0, kQuestion},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "");
        if (c.exitCode != 0) {
            EXPECT_TRUE(readBytes(file) == original);
        }
    }
    EXPECT_EQ(load(file)[38].GetName(), "Spare");
    EXPECT_EQ(load(file)[2].GetName(), "Changed");

    // Both unused slots changed: two questions.
    auto r = RunCli({"apply", file, "-", "--answer", "yes"},
                    R"([{"slot": 38, "active": true}, {"slot": 39, "description": "Kept aside"}])");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, kQuestion + kQuestion);
    // Slot 38 now has the name from the loop and flag 1; the objects further down repeat exactly
    // these values to count as no change.
    EXPECT_EQ(load(file)[38].bActive, 1);
    EXPECT_EQ(load(file)[39].GetDescription(), "Kept aside");

    // Objects that change nothing ask nothing, a flag byte above 127 included.
    ASSERT_EQ(RunCli({"apply", file, "-", "--answer", "yes"}, R"([{"slot": 39, "flag": 254}])").exitCode, 0);
    // Flag 254 is the byte 0xFE, which a load gives as -2. The repeated 254 below must still be
    // seen as equal to it, or a question would follow; with no --answer that would mean No and
    // exit code 1.
    const std::string before = readBytes(file);
    r = RunCli({"apply", file, "-"},
               R"([{"slot": 38, "name": "Spare", "active": true, "flag": 1},)"
               R"( {"slot": 39, "flag": 254}, {"slot": 39}])");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBytes(file), before);
}

// show --json F piped into apply G makes G byte-identical to F, through a
// real pipe, for every byte a text can hold and flag bytes such as 0x02 and
// 0x80, in both code pages.
TEST(ApplyRoundTrip, ShowJsonIntoApplyMakesTheFilesEqual)
{
    TempDir dir;
    const std::string from = dir.file("from.bin");
    const std::string into = dir.file("INTO.BIN");

    ScenarioTable source;
    std::string allBytes;
    // Byte 0 is left out, as a text cannot hold it. The string has 255 bytes, with value b at
    // index b - 1.
    for (int b = 1; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    // Signed values as a load gives them: -128 is the byte 0x80, -1 is 0xFF and -2 is 0xFE.
    const std::int16_t flags[] = {0, 1, 2, 0x7F, -128, -1, 0x10, -2};
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        // Slides a window over the bytes so that slots differ in content and length. Slot 9 takes
        // its name from offset 126 with 14 - 4 = 10 bytes, and its description from offset 360 %
        // 100 = 60 with 160 - 2 * 20 = 120 bytes. No window runs past the end: names start at 238
        // at the latest, descriptions end by 240.
        source[i].SetName(allBytes.substr(static_cast<std::size_t>(i * 14) % 240, 14 - i % 5));
        source[i].SetDescription(allBytes.substr(static_cast<std::size_t>(i * 40) % 100, 160 - i % 7 * 20));
        source[i].bActive = flags[i % 8];
    }
    source[12].SetName("");
    source[13].SetDescription("");
    source[14].SetDescription("Line one\r\nline two\nthree\r");
    // Slots 15 and 16 share out the whole string, 160 bytes and the remaining 95, so every value
    // from 1 to 255 occurs in a description whatever the windows above cover.
    source[15].SetDescription(allBytes.substr(0, 160));
    source[16].SetDescription(allBytes.substr(160));
    ASSERT_TRUE(writeScenarioFile(from, source));

    for (const char* page : {"1252", "437"}) {
        // Built and written anew for each page, because the round before left the target equal to
        // the source.
        ScenarioTable different;
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            different[i].SetName("Other " + std::to_string(i));
            different[i].SetDescription("Other briefing");
            different[i].bActive = static_cast<std::int16_t>(i % 3);
        }
        different[20] = source[20]; // a slot already equal
        ASSERT_TRUE(writeScenarioFile(into, different));
        // Without a difference at the start, the equality at the end would prove nothing.
        ASSERT_NE(readBytes(into), readBytes(from));

        // After -c and the script, the shell numbers its arguments from $0, so $0 is the program,
        // $1 the source, $2 the target and $3 the code page. Both sides need the same page, as one
        // decodes the bytes and the other encodes them again. The exit code of a pipe is that of
        // its last command; a `show` that printed nothing would still surface, since `apply`
        // refuses empty input.
        const auto r = runProcess({"/bin/sh", "-c",
                                   "\"$0\" show --json \"$1\" --codepage \"$3\" | "
                                   "\"$0\" apply \"$2\" - --answer yes --codepage \"$3\"",
                                   HALQUORV_CLI_PATH, from, into, page});
        EXPECT_EQ(r.exitCode, 0) << page << ": " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, kQuestion + kQuestion) << page; // slots 38 and 39 changed
        EXPECT_TRUE(readBytes(into) == readBytes(from)) << page;
    }
}

} // namespace
