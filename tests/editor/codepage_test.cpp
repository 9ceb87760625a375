/*
 * Checks the mapping between Windows-1252 bytes and Unicode in both directions, lower-casing done
 * on the bytes, and the exchange of CR LF in stored descriptions for the bare LF of the edit
 * control.
 */
#include "editor/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteSurvivesTheRoundTrip)
{
    // Zero is left out, so the 255 remaining values must give 255 characters, one for each byte.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = CodePage::toUnicode(all);
    EXPECT_EQ(text.size(), 255);
    EXPECT_EQ(CodePage::fromUnicode(text), all);
}

TEST(CodePage, Windows1252Characters)
{
    EXPECT_EQ(CodePage::toUnicode("\x80\xE9\x9F"), QString::fromUtf8("€éŸ"));
    EXPECT_EQ(CodePage::fromUnicode(QString::fromUtf8("Caf\u00e9 \u2014")), "Caf\xE9 \x97");
    EXPECT_EQ(CodePage::fromUnicode(QString::fromUtf8("\u65e5")), std::nullopt);
    EXPECT_EQ(CodePage::firstUnmappable(QString::fromUtf8("ab\u65e5c")), QChar(0x65e5));
    EXPECT_EQ(CodePage::firstUnmappable(QStringLiteral("abc")), std::nullopt);
}

TEST(CodePage, LowerCaseFollowsTheCodePage)
{
    // No single offset would do: C9 rises by 0x20, 8A by 0x10 and 9F by 0x60.
    EXPECT_EQ(CodePage::toLower("UNUS \xC9\x8A\x9F"), "unus \xE9\x9A\xFF"); // É Š Ÿ
    EXPECT_EQ(CodePage::toLower("\xDF\xB5"), "\xDF\xB5");                  // ß and µ have no other form here
}

TEST(CodePage, DescriptionLineBreaks)
{
    EXPECT_EQ(CodePage::descriptionToControl("one\r\ntwo"), QStringLiteral("one\ntwo"));
    EXPECT_EQ(CodePage::descriptionFromControl(QStringLiteral("one\ntwo")), "one\r\ntwo");
    // A break that is already CR LF must not gain a second CR.
    EXPECT_EQ(CodePage::descriptionFromControl(QStringLiteral("one\r\ntwo")), "one\r\ntwo");
}

} // namespace
