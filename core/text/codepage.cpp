#include "core/text/codepage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace {

using Table = std::array<char32_t, 256>;

// Windows-1252 bytes 80 to 9F; the unassigned ones keep their own value.
constexpr std::array<char32_t, 32> k1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Code page 437 bytes 00 to 1F as DOS draws them; 00 stays NUL and 0A, 0D
// stay LF and CR.
constexpr std::array<char32_t, 32> k437Low = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x000A,
    0x2642, 0x2640, 0x000D, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Code page 437 bytes 80 to FF.
constexpr std::array<char32_t, 128> k437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr Table make1252()
{
    Table t{};
    for (std::size_t b = 0; b < 256; ++b)
        t[b] = (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char32_t(b);
    return t;
}

constexpr Table make437()
{
    Table t{};
    for (std::size_t b = 0; b < 256; ++b)
        t[b] = b < 0x20 ? k437Low[b] : b == 0x7F ? char32_t(0x2302) : b >= 0x80 ? k437High[b - 0x80] : char32_t(b);
    return t;
}

constexpr Table k1252 = make1252();
constexpr Table k437 = make437();

const Table& table(CodePage page) { return page == CodePage::dos437 ? k437 : k1252; }

// The lower case of the characters that the two tables hold: ASCII, Latin-1,
// the Latin Extended-A letters of Windows-1252 and the Greek capitals of 437.
char32_t lowerOf(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x0178)
        return 0x00FF;
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E))
        return (c % 2 == 1) ? c + 1 : c;
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)
        return c + 0x20;
    return c;
}

struct Lookup {
    // Characters sorted, each with its byte, for the way back.
    std::array<std::pair<char32_t, unsigned char>, 256> toByte{};
    std::array<unsigned char, 256> lower{};
};

Lookup buildLookup(CodePage page)
{
    const Table& chars = table(page);
    Lookup l;
    for (std::size_t b = 0; b < 256; ++b)
        l.toByte[b] = {chars[b], static_cast<unsigned char>(b)};
    std::sort(l.toByte.begin(), l.toByte.end());
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t lower = lowerOf(chars[b]);
        const auto it = std::lower_bound(l.toByte.begin(), l.toByte.end(), std::pair<char32_t, unsigned char>{lower, 0});
        l.lower[b] = (it != l.toByte.end() && it->first == lower) ? it->second : static_cast<unsigned char>(b);
    }
    return l;
}

const Lookup& lookup(CodePage page)
{
    static const Lookup kWindows1252 = buildLookup(CodePage::windows1252);
    static const Lookup kDos437 = buildLookup(CodePage::dos437);
    return page == CodePage::dos437 ? kDos437 : kWindows1252;
}

} // namespace

namespace codepage {

std::optional<CodePage> fromNumber(long number)
{
    switch (number) {
    case 1252:
        return CodePage::windows1252;
    case 437:
        return CodePage::dos437;
    default:
        return std::nullopt;
    }
}

std::optional<CodePage> fromNumberText(std::string_view text)
{
    long value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.starts_with('0'))
        return std::nullopt;
    return fromNumber(value);
}

int number(CodePage page) { return page == CodePage::dos437 ? 437 : 1252; }

char32_t toChar(CodePage page, unsigned char byte) { return table(page)[byte]; }

std::optional<unsigned char> toByte(CodePage page, char32_t c)
{
    const auto& sorted = lookup(page).toByte;
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<char32_t, unsigned char>{c, 0});
    if (it == sorted.end() || it->first != c)
        return std::nullopt;
    return it->second;
}

unsigned char toLower(CodePage page, unsigned char byte) { return lookup(page).lower[byte]; }

std::string toLower(CodePage page, std::string_view bytes)
{
    const auto& lower = lookup(page).lower;
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
    return out;
}

bool equalNoCase(CodePage page, std::string_view a, std::string_view b)
{
    const auto& lower = lookup(page).lower;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&lower](char x, char y) {
        return lower[static_cast<unsigned char>(x)] == lower[static_cast<unsigned char>(y)];
    });
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::optional<char32_t> takeUtf8(std::string_view& utf8)
{
    if (utf8.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        utf8.remove_prefix(1);
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (utf8.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode's end are not UTF-8.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    utf8.remove_prefix(length);
    return c;
}

std::string toUtf8(CodePage page, std::string_view bytes)
{
    const Table& chars = table(page);
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        appendUtf8(out, chars[static_cast<unsigned char>(b)]);
    return out;
}

std::optional<std::string> fromUtf8(CodePage page, std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto c = takeUtf8(utf8);
        if (!c)
            return std::nullopt;
        const auto byte = toByte(page, *c);
        if (!byte)
            return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

} // namespace codepage
