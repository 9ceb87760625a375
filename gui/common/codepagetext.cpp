/*
 * Converts stored bytes to QString and back through a code page, one byte per character. The way
 * back is all or nothing: storableByte judges each character for both fromUnicode and
 * firstUnmappable, so the two agree on which texts fail.
 */
#include "gui/common/codepagetext.h"

#include <QList>

namespace {

// A stored text holds no NUL: it would end the text.
std::optional<unsigned char> storableByte(char32_t c, CodePage page)
{
    const auto byte = codepage::toByte(page, c);
    if (!byte || *byte == 0)
        return std::nullopt;
    return byte;
}

} // namespace

namespace codepagetext {

QString toUnicode(std::string_view bytes, CodePage page)
{
    std::u32string chars;
    chars.reserve(bytes.size());
    // Plain char may be signed: without the cast, byte 0xE9 could reach the lookup as a negative
    // number.
    for (const char b : bytes)
        chars.push_back(codepage::toChar(page, static_cast<unsigned char>(b)));
    return QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
}

std::optional<std::string> fromUnicode(const QString& text, CodePage page)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // UCS-4 makes a surrogate pair one character, so it is looked up whole.
    for (const char32_t c : text.toUcs4()) {
        const auto byte = storableByte(c, page);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<char32_t> firstUnmappable(const QString& text, CodePage page)
{
    for (const char32_t c : text.toUcs4()) {
        if (!storableByte(c, page))
            return c;
    }
    return std::nullopt;
}

QString descriptionToControl(std::string_view bytes, CodePage page)
{
    QString text = toUnicode(bytes, page);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::optional<std::string> descriptionFromControl(const QString& text, CodePage page)
{
    QString stored = text;
    // Joining existing pairs first keeps "a\r\nb" from becoming "a\r\r\nb" in the next step.
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return fromUnicode(stored, page);
}

} // namespace CodePageText
