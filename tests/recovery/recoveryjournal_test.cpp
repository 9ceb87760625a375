// The journal's stored form: every field survives the trip, and anything but
// a whole journal of this version is not read at all.
#include "core/app/recoveryjournal.h"
#include "support/playerfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::string_literals;

// Takes one sample journal through the encoder and decoder, and checks what comes back and what is
// refused. The sample starts as a valid journal; a test either changes its fields before encoding
// or alters the encoded bytes before decoding. Altered bytes come in two kinds: resealed ones
// carry a fresh check, so that the reading rules must refuse them, while damaged ones keep the old
// check. The helpers throw when a player file, a text to replace or an encoded journal is not
// there, which ends the test as a failure.
const std::string& playerFile(std::string_view label)
{
    for (const PlayerFile& file : playerFiles())
        if (file.label == label)
            return file.bytes;
    throw std::runtime_error("no player file " + std::string(label));
}

// A journal that the encoder accepts and that each case then spoils or varies in its own copy. Its
// path is 29 bytes long, and the literal texts in the tests below ("path 29", "time 1718000000")
// depend on these values, so they must change together.
RecoveryJournal sampleJournal()
{
    RecoveryJournal journal;
    journal.path = "/home/ann/halvex/QUORVALD.BIN";
    // Table and base come from differently labelled player files, so that a reader that mixed the
    // two up would be noticed.
    journal.table = playerFile("bytes_after_the_nul");
    journal.base = playerFile("as_the_game_writes");
    journal.codePage = CodePage::dos437;
    journal.time = 1718000000;
    return journal;
}

// Throws instead of using ASSERT_TRUE, because GoogleTest's fatal assertions work only in
// functions that return void.
std::string encoded(const RecoveryJournal& journal)
{
    const std::optional<std::string> bytes = encodeRecoveryJournal(journal);
    if (!bytes)
        throw std::runtime_error("journal refused");
    return *bytes;
}

TEST(RecoveryJournalFormat, EveryFieldSurvivesTheTrip)
{
    struct Case {
        const char* what;
        std::function<void(RecoveryJournal&)> change;
    };
    const Case cases[] = {
        {"bytes after NULs, a base, code page 437", [](RecoveryJournal&) {}},
        {"no file on disk", [](RecoveryJournal& j) { j.base.reset(); }},
        {"code page 1252", [](RecoveryJournal& j) { j.codePage = CodePage::windows1252; }},
        {"all-zero table, random base",
         [](RecoveryJournal& j) {
             // Both blocks hold bytes with no text structure, so the reader has to go by the
             // stored lengths and not by line breaks or NULs.
             j.table = playerFile("all_zero");
             j.base = playerFile("random_bytes");
         }},
        {"random table", [](RecoveryJournal& j) { j.table = playerFile("random_bytes"); }},
        {"time 0", [](RecoveryJournal& j) { j.time = 0; }},
        {"the last second", [](RecoveryJournal& j) { j.time = INT64_MAX; }},
        {"line breaks, spaces and other bytes in the path",
         [](RecoveryJournal& j) { j.path = "/home/ann/my games\n/\xe9t\xe9 check 0/\r\x01.bin"s; }},
        // Paths made by assign, not from literals: GCC 12 warns falsely at -O3 (bug 105329).
        {"a relative one-letter path", [](RecoveryJournal& j) { j.path.assign(1, 'q'); }},
        {"the longest path",
         [](RecoveryJournal& j) {
             // One slash and kMaxRecoveryPathLength - 1 letters make exactly the longest path
             // allowed; the refusal test below goes one byte further.
             j.path.assign(1, '/');
             j.path.append(kMaxRecoveryPathLength - 1, 'p');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each case, so that no change carries over into the next one.
        RecoveryJournal journal = sampleJournal();
        c.change(journal);
        const std::string bytes = encoded(journal);
        // The longest path is encoded together with a full table and a full base, so this also
        // shows that the size limit leaves room for them.
        EXPECT_LE(bytes.size(), kMaxRecoveryJournalSize);
        const std::optional<RecoveryJournal> back = decodeRecoveryJournal(bytes);
        // Must be an ASSERT: the lines below dereference the result.
        ASSERT_TRUE(back);
        EXPECT_EQ(back->path, journal.path);
        EXPECT_EQ(back->table, journal.table);
        // Compares the optionals themselves, so a missing base equals only a missing base.
        EXPECT_EQ(back->base, journal.base);
        EXPECT_EQ(back->codePage, journal.codePage);
        EXPECT_EQ(back->time, journal.time);
    }
}

// A round trip would still pass if writer and reader changed in the same way. The literal text
// here ties the format down, so a change of layout shows.
TEST(RecoveryJournalFormat, StartsWithItsMagicLineAndVersion)
{
    // Each block is announced by its byte count: 29 bytes of path after "path 29", and 7000 bytes
    // of table after "table 7000".
    EXPECT_TRUE(encoded(sampleJournal()).starts_with("HALQUORV-RECOVERY 1\npath 29\n/home/ann/halvex/QUORVALD.BIN\n"
                                                     "codepage 437\ntime 1718000000\ntable 7000\n"));
    RecoveryJournal noBase = sampleJournal();
    noBase.base.reset();
    const std::string bytes = encoded(noBase);
    // Without a base the check line follows at once; there is no length and no block.
    EXPECT_NE(bytes.find("\nbase none\ncheck "), std::string::npos);
}

TEST(RecoveryJournalFormat, RefusesWhatItCannotStore)
{
    // Each entry breaks one rule. The table is tried at 6999 and 7001 bytes, and the path at one
    // byte over its limit. An empty base is refused because "no file" is expressed by an unset
    // optional, not by an empty string. The s suffix keeps the bytes after the NUL in the path
    // literal.
    const std::pair<const char*, std::function<void(RecoveryJournal&)>> cases[] = {
        {"empty path", [](RecoveryJournal& j) { j.path.clear(); }},
        {"NUL in the path", [](RecoveryJournal& j) { j.path = "/a\0b.bin"s; }},
        {"path too long", [](RecoveryJournal& j) { j.path = "/" + std::string(kMaxRecoveryPathLength, 'p'); }},
        {"short table", [](RecoveryJournal& j) { j.table.pop_back(); }},
        {"long table", [](RecoveryJournal& j) { j.table += 'x'; }},
        {"empty base", [](RecoveryJournal& j) { j.base = ""; }},
        {"long base", [](RecoveryJournal& j) { *j.base += 'x'; }},
        {"negative time", [](RecoveryJournal& j) { j.time = -1; }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        RecoveryJournal journal = sampleJournal();
        change(journal);
        EXPECT_FALSE(encodeRecoveryJournal(journal));
    }
}

TEST(RecoveryJournalFormat, AJournalCutShortAnywhereIsNotRead)
{
    // The two forms end differently, one with a block of base bytes and one with "base none", so
    // both are cut.
    for (const bool withBase : {true, false}) {
        RecoveryJournal journal = sampleJournal();
        if (!withBase)
            journal.base.reset();
        const std::string bytes = encoded(journal);
        // Goes from the empty string up to a journal that lacks only its final line break. ASSERT
        // stops at the first wrong length instead of reporting thousands of them.
        for (std::size_t length = 0; length < bytes.size(); ++length)
            ASSERT_FALSE(decodeRecoveryJournal(std::string_view(bytes).substr(0, length)))
                << "cut to " << length << " of " << bytes.size() << " bytes";
    }
}

// The journal with its check made again, so that only the reading rules can
// refuse a change.
std::string resealed(std::string bytes)
{
    // Searched from the end, because the path, table or base could contain the same text. The
    // check's own hex digits cannot.
    const auto check = bytes.rfind("check ");
    // Drops the old check line, so the hash covers the bytes before the word "check" and nothing
    // else.
    bytes.resize(check);
    // Sixteen hex digits and the closing NUL; %016llx pads a small hash with leading zeros to that
    // width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(recoveryHash(bytes)));
    return bytes + "check " + hex + "\n";
}

TEST(RecoveryJournalFormat, AnotherVersionOrAnotherFormIsNotRead)
{
    const std::string good = encoded(sampleJournal());
    // An unchanged journal must still be read after resealing, or the refusals below would prove
    // nothing about the changes.
    ASSERT_TRUE(decodeRecoveryJournal(resealed(good)));
    // Changes the first match in a copy of the good journal and renews its check. A text that is
    // not found throws, so that a case cannot run without its change.
    auto replaced = [&good](std::string_view from, std::string_view to) {
        std::string bytes = good;
        const auto at = bytes.find(from);
        if (at == std::string::npos)
            throw std::runtime_error("no " + std::string(from));
        return resealed(bytes.replace(at, from.size(), to));
    };
    // Wrong lengths show up at the byte after the block: "path 30" takes in the line break and
    // then meets the c of "codepage", while "path 28" leaves the final N where a line break
    // belongs. The oversized time exceeds the largest signed 64-bit value, 9223372036854775807.
    // Taking out the base line and its block puts the check line directly behind the table.
    const std::pair<const char*, std::string> cases[] = {
        {"another version", replaced("HALQUORV-RECOVERY 1\n", "HALQUORV-RECOVERY 2\n")},
        {"version 01", replaced("HALQUORV-RECOVERY 1\n", "HALQUORV-RECOVERY 01\n")},
        {"another magic", replaced("HALQUORV-RECOVERY", "HALQUORV-RECOVERX")},
        {"CR LF line ends", replaced("HALQUORV-RECOVERY 1\n", "HALQUORV-RECOVERY 1\r\n")},
        {"another code page", replaced("codepage 437", "codepage 850")},
        {"a leading zero", replaced("time 1718000000", "time 01718000000")},
        {"a signed number", replaced("time 1718000000", "time +1718000000")},
        {"a time beyond 64 bits", replaced("time 1718000000", "time 99999999999999999999")},
        {"a table's length that is not 7000", replaced("table 7000\n", "table 6999\n")},
        {"a path shorter than it says", replaced("path 29\n", "path 30\n")},
        {"a path longer than it says", replaced("path 29\n", "path 28\n")},
        {"an empty path", replaced("path 29\n/home/ann/halvex/QUORVALD.BIN\n", "path 0\n\n")},
        {"a NUL in the path", replaced("/home/ann/halvex", "/home/ann\0halvex"s)},
        {"the fields in another order",
         replaced("codepage 437\ntime 1718000000\n", "time 1718000000\ncodepage 437\n")},
        {"a base of another length", replaced("base 7000\n", "base 700\n")},
        {"no base line", replaced("\nbase 7000\n" + *sampleJournal().base, "")},
        {"two spaces", replaced("codepage 437", "codepage  437")},
        {"a key in capitals", replaced("time ", "TIME ")},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(decodeRecoveryJournal(bytes)) << what;
}

TEST(RecoveryJournalFormat, DamageAndGarbageAreNotRead)
{
    const std::string good = encoded(sampleJournal());
    // Flips one bit, so the byte is sure to change while the length stays the same: 'h' becomes
    // 'H', and '1' becomes a control character.
    auto flipped = [&good](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    // The 11 and the 10 below are the lengths of the searched texts with their line breaks, so
    // both positions are the first byte of a block.
    const std::size_t tableAt = good.find("table 7000\n") + 11;
    const std::size_t baseAt = good.find("base 7000\n") + 10;
    // These keep the old check. A changed table, base or path byte leaves the layout intact, so
    // only the check can give it away. The last byte is a line break, so size() - 2 is the check's
    // last hex digit; if that is a letter, the flip only turns it into a capital, which must be
    // refused too.
    const std::pair<const char*, std::string> cases[] = {
        {"a byte after the end", good + "\n"},
        {"a second journal after the end", good + good},
        {"a byte of the table changed", flipped(tableAt + 3000)},
        {"a byte of the base changed", flipped(baseAt + 10)},
        {"a byte of the path changed", flipped(good.find("halvex"))},
        {"the time changed", flipped(good.find("1718000000"))},
        {"the check changed", flipped(good.size() - 2)},
        {"garbage", std::string(good.size(), '\x5a')},
        {"a scenario file", playerFile("as_the_game_writes")},
        {"larger than any journal", good + std::string(kMaxRecoveryJournalSize, '\n')},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(decodeRecoveryJournal(bytes)) << what;
    // The untouched journal is read, so the refusals above come from the changes.
    EXPECT_TRUE(decodeRecoveryJournal(good));
}

} // namespace
