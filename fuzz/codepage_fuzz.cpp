// The code pages on their own. Every byte has one character and back, in
// both pages, and so any bytes read as characters and written back are the
// same bytes; any UTF-8 text that a page takes is its bytes' text again.
// Case folding by the page agrees with equalNoCase and stays in the page.
#include "core/text/codepage.h"
#include "fuzz/fuzzsupport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr CodePage kPages[] = {CodePage::windows1252, CodePage::dos437};

// Checked once: each of the 256 bytes maps to a character and back to itself.
bool everyByteRoundTrips()
{
    for (const CodePage page : kPages) {
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t c = codepage::toChar(page, byte);
            if (codepage::toByte(page, c) != byte)
                return false;
            const std::string one(1, static_cast<char>(byte));
            if (codepage::fromUtf8(page, codepage::toUtf8(page, one)) != one)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool allBytes = everyByteRoundTrips();
    require(allBytes);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const CodePage page : kPages) {
        // Bytes to characters and back.
        const std::string text = codepage::toUtf8(page, input);
        require(codepage::fromUtf8(page, text) == std::string(input));

        // Characters to bytes and back, where the page takes the text.
        if (const auto bytes = codepage::fromUtf8(page, input)) {
            require(codepage::toUtf8(page, *bytes) == input);
            require(bytes->size() <= input.size());
        }

        // Lower case by the page.
        const std::string lower = codepage::toLower(page, input);
        require(lower.size() == input.size());
        require(codepage::toLower(page, lower) == lower);
        require(codepage::equalNoCase(page, input, lower));
        const std::string_view half = input.substr(0, input.size() / 2);
        const std::string_view rest = input.substr(input.size() / 2, half.size());
        require(codepage::equalNoCase(page, half, rest) ==
                (codepage::toLower(page, half) == codepage::toLower(page, rest)));
    }
    return 0;
}
