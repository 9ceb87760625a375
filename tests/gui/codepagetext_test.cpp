/*
 * Checks the conversion between code page bytes and QString in both directions, and the core's
 * case folding against Qt's. Rules that hold for any page run over kPages; expectations on
 * particular characters are written for one page.
 */
#include "gui/common/codepagetext.h"

#include <QChar>

#include <gtest/gtest.h>

namespace {

constexpr CodePage kPages[] = {CodePage::windows1252, CodePage::dos437};

TEST(CodePageText, EveryByteSurvivesTheRoundTrip)
{
    // Byte 0 is left out, which makes 255 bytes; the size check below then asks for exactly one
    // UTF-16 unit per byte.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const CodePage page : kPages) {
        const QString text = codepagetext::toUnicode(all, page);
        EXPECT_EQ(text.size(), 255);
        EXPECT_EQ(codepagetext::fromUnicode(text, page), all);
    }
}

TEST(CodePageText, Windows1252Characters)
{
    EXPECT_EQ(codepagetext::toUnicode("\x80\xE9\x9F"), QString::fromUtf8("€éŸ"));
    EXPECT_EQ(codepagetext::fromUnicode(QString::fromUtf8("Caf\u00e9 \u2014")), "Caf\xE9 \x97");
    EXPECT_EQ(codepagetext::fromUnicode(QString::fromUtf8("\u65e5")), std::nullopt);
    EXPECT_EQ(codepagetext::firstUnmappable(QString::fromUtf8("ab\u65e5c")), U'\u65e5');
    // A surrogate pair is reported as one whole code point, not as its first half.
    EXPECT_EQ(codepagetext::firstUnmappable(QString::fromUtf8("a\U0001F600")), U'\U0001F600');
    EXPECT_EQ(codepagetext::firstUnmappable(QStringLiteral("abc")), std::nullopt);
}

// The core's case folding agrees with Qt's lower case wherever the lower
// case has a byte in the page.
TEST(CodePageText, CoreLowerCaseAgreesWithQt)
{
    for (const CodePage page : kPages) {
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t lower = QChar::toLower(codepage::toChar(page, byte));
            // A lower case without a byte in the page leaves the byte as it is: in page 437
            // capital gamma, 0xE2, stays 0xE2 because small gamma is missing there.
            const unsigned char expected = codepage::toByte(page, lower).value_or(byte);
            EXPECT_EQ(codepage::toLower(page, byte), expected) << "page " << codepage::number(page) << " byte " << b;
        }
    }
}

TEST(CodePageText, DescriptionLineBreaks)
{
    EXPECT_EQ(codepagetext::descriptionToControl("one\r\ntwo"), QStringLiteral("one\ntwo"));
    EXPECT_EQ(codepagetext::descriptionFromControl(QStringLiteral("one\ntwo")), "one\r\ntwo");
    // A break that already has its carriage return must not get a second one.
    EXPECT_EQ(codepagetext::descriptionFromControl(QStringLiteral("one\r\ntwo")), "one\r\ntwo");
    EXPECT_EQ(codepagetext::descriptionFromControl(QStringLiteral("one\ntwo"), CodePage::dos437), "one\r\ntwo");
}

} // namespace
