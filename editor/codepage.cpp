#include "editor/codepage.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the unassigned ones keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t toChar(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : char16_t(byte);
}

std::optional<unsigned char> toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// The lower-case byte of every byte, built once.
const std::array<unsigned char, 256>& lowerTable()
{
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t lower = QChar(toChar(static_cast<unsigned char>(b))).toLower().unicode();
            t[b] = toByte(lower).value_or(static_cast<unsigned char>(b));
        }
        return t;
    }();
    return table;
}

} // namespace

namespace CodePage {

QString toUnicode(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes)
        text.append(QChar(toChar(static_cast<unsigned char>(b))));
    return text;
}

std::optional<std::string> fromUnicode(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const auto byte = toByte(c.unicode());
        if (!byte || *byte == 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::optional<QChar> firstUnmappable(const QString& text)
{
    for (const QChar c : text) {
        const auto byte = toByte(c.unicode());
        if (!byte || *byte == 0)
            return c;
    }
    return std::nullopt;
}

std::string toLower(std::string_view bytes)
{
    const auto& table = lowerTable();
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

QString descriptionToControl(std::string_view bytes)
{
    QString text = toUnicode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::optional<std::string> descriptionFromControl(const QString& text)
{
    QString stored = text;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return fromUnicode(stored);
}

} // namespace CodePage
