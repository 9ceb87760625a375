/*
 * Checks the conversion between the bytes of two code pages, 1252 and 437, and UTF-8. Two tests
 * sweep all 256 bytes, one for a lossless round trip and one against a table of page 437 read from
 * disk. The others pin single values: characters that sit at different bytes on the two pages,
 * lower case, refused input and the numbers that select a page. The tests share no changing state
 * and can run in any order.
 */
#include "core/text/codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr CodePage kPages[] = {CodePage::windows1252, CodePage::dos437};

std::string allBytes()
{
    std::string all;
    // An unsigned char counter would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    return all;
}

TEST(CoreCodePage, EveryByteHasItsOwnCharacterAndComesBack)
{
    for (const CodePage page : kPages) {
        std::set<char32_t> seen;
        for (int b = 0; b < 256; ++b) {
            const char32_t c = codepage::toChar(page, static_cast<unsigned char>(b));
            EXPECT_TRUE(seen.insert(c).second) << "page " << codepage::number(page) << " byte " << b;
            EXPECT_EQ(codepage::toByte(page, c), b);
        }
        const std::string all = allBytes();
        EXPECT_EQ(codepage::fromUtf8(page, codepage::toUtf8(page, all)), all);
    }
}

// The table of code page 437 checked in beside the tests: "0xNN 0xUUUU" per
// line, '#' lines are comments. Every byte must be listed exactly once.
TEST(CoreCodePage, Dos437MatchesThePublishedTable)
{
    std::ifstream file(HALQUORV_SOURCE_DIR "/tests/data/cp437.txt");
    ASSERT_TRUE(file) << "tests/data/cp437.txt";
    std::array<bool, 256> listed{};
    int entries = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string byteText, charText;
        ASSERT_TRUE(fields >> byteText >> charText) << line;
        const unsigned long byte = std::stoul(byteText, nullptr, 16);
        const auto c = static_cast<char32_t>(std::stoul(charText, nullptr, 16));
        // Stops the test before the value is used as an index into the 256 flags.
        ASSERT_LT(byte, 256u) << line;
        EXPECT_FALSE(listed[byte]) << "listed twice: " << line;
        listed[byte] = true;
        ++entries;
        EXPECT_EQ(static_cast<std::uint32_t>(codepage::toChar(CodePage::dos437, static_cast<unsigned char>(byte))),
                  static_cast<std::uint32_t>(c))
            << line;
        EXPECT_EQ(codepage::toByte(CodePage::dos437, c), byte) << line;
    }
    // With no byte out of range or listed twice, 256 entries can only mean that all are covered.
    EXPECT_EQ(entries, 256);
}

TEST(CoreCodePage, LineBreaksStayLineBreaks)
{
    // Page 437 gives pictures to low bytes, as 0x01 shows in the next test, but CR and LF must not
    // turn into any.
    for (const CodePage page : kPages)
        EXPECT_EQ(codepage::toUtf8(page, "a\r\nb"), "a\r\nb");
}

TEST(CoreCodePage, TheSameByteReadsDifferentlyOnEachPage)
{
    EXPECT_EQ(codepage::toUtf8(CodePage::windows1252, "\xE9\x80\x9F"), "\u00e9\u20ac\u0178"); // é € Ÿ
    EXPECT_EQ(codepage::toUtf8(CodePage::dos437, "\xE9\x82\x01\x7F"), "\u0398\u00e9\u263a\u2302"); // Θ é ☺ ⌂
    EXPECT_EQ(codepage::fromUtf8(CodePage::dos437, "\u00e9"), "\x82");
    EXPECT_EQ(codepage::fromUtf8(CodePage::windows1252, "\u00e9"), "\xE9");
}

TEST(CoreCodePage, LowerCaseFollowsTheCodePage)
{
    // No single offset would do: 0xC9 to 0xE9 adds 0x20, 0x8A to 0x9A adds 0x10 and 0x9F to 0xFF
    // adds 0x60.
    EXPECT_EQ(codepage::toLower(CodePage::windows1252, "UNUS \xC9\x8A\x9F"), "unus \xE9\x9A\xFF"); // É Š Ÿ
    EXPECT_EQ(codepage::toLower(CodePage::windows1252, "\xDF\xB5"), "\xDF\xB5"); // ß and µ have one form
    // Here the lower case can be a smaller byte, as from 0x90 to 0x82. Γ stays as it is because
    // page 437 has no γ.
    EXPECT_EQ(codepage::toLower(CodePage::dos437, "\x90\x8E\x99\xE4\xE2"), "\x82\x84\x94\xE5\xE2"); // É Ä Ö Σ Γ
    EXPECT_TRUE(codepage::equalNoCase(CodePage::windows1252, "Caf\xC9", "cAF\xE9"));
    EXPECT_FALSE(codepage::equalNoCase(CodePage::windows1252, "Cafe", "Caf"));
}

TEST(CoreCodePage, WhatIsNotUtf8OrHasNoByteIsRefused)
{
    struct Case {
        const char* what;
        std::string utf8;
    };
    // One bad sequence refuses the whole string, even after a good "a". 0xC0 0xAF would decode to
    // 0x2F, 0xED 0xA0 0x80 to U+D800 and 0xF4 0x90 0x80 0x80 to U+110000. The last case is valid
    // UTF-8 but has no byte in 1252.
    const Case cases[] = {
        {"a lone continuation byte", "a\x80"},
        {"a cut sequence", "\xC3"},
        {"an overlong slash", "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a CJK character", "\u65e5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codepage::fromUtf8(CodePage::windows1252, c.utf8), std::nullopt) << c.what;
    EXPECT_EQ(codepage::fromUtf8(CodePage::dos437, "\u20ac"), std::nullopt); // € is not in 437
}

TEST(CoreCodePage, NumbersNameThePages)
{
    EXPECT_EQ(codepage::fromNumber(1252), CodePage::windows1252);
    EXPECT_EQ(codepage::fromNumber(437), CodePage::dos437);
    EXPECT_EQ(codepage::fromNumber(850), std::nullopt);
    EXPECT_EQ(codepage::number(CodePage::dos437), 437);

    // Written out: only as number() writes it.
    EXPECT_EQ(codepage::fromNumberText("1252"), CodePage::windows1252);
    EXPECT_EQ(codepage::fromNumberText("437"), CodePage::dos437);
    // A lenient number parser would take several of these as 437. The last one exceeds 64 bits and
    // must give nullopt too, not an exception or a wrapped value.
    for (const char* other :
         {"", "850", "0437", "+437", "-437", " 437", "437 ", "437x", "1252.0", "99999999999999999999"})
        EXPECT_EQ(codepage::fromNumberText(other), std::nullopt) << other;
}

} // namespace
