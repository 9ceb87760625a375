#pragma once

#include <optional>
#include <string>
#include <string_view>

// The single-byte code pages through which the game's bytes are read as
// characters. Both tables are lossless: every byte 00-FF has exactly one
// character and no two bytes share one, so bytes survive a trip through text.
//
// windows1252: Windows-1252, its five unassigned bytes (81, 8D, 8F, 90, 9D)
//              given the control characters of the same value.
// dos437:      the DOS code page 437 as the game shows it, with the graphics
//              for 01-1F and 7F, except that 0D and 0A stay CR and LF so that
//              line breaks stay line breaks. FF is the no-break space, the one
//              byte without a visible glyph of its own.
enum class CodePage { windows1252, dos437 };

namespace codepage {

// The code page of a number as the settings and the command line name it
// (1252, 437), or nothing for any other number.
std::optional<CodePage> fromNumber(long number);
// The same for the number written out, exactly as number() gives it: no
// sign, blank or leading zero.
std::optional<CodePage> fromNumberText(std::string_view text);
int number(CodePage page);

char32_t toChar(CodePage page, unsigned char byte);
// The byte of a character, or nothing when the page has none for it.
std::optional<unsigned char> toByte(CodePage page, char32_t c);

// Lower-cases by the code page, accented letters included; a letter whose
// lower case has no byte in the page stays as it is.
unsigned char toLower(CodePage page, unsigned char byte);
std::string toLower(CodePage page, std::string_view bytes);
// Whether two byte strings are equal when case is ignored.
bool equalNoCase(CodePage page, std::string_view a, std::string_view b);

// The bytes read as characters, written as UTF-8.
std::string toUtf8(CodePage page, std::string_view bytes);
// The bytes of a UTF-8 text, or nothing when it is not valid UTF-8 or holds
// a character that has no byte in the page.
std::optional<std::string> fromUtf8(CodePage page, std::string_view utf8);

// Appends the UTF-8 form of one character. Decodes one character from the
// front of `utf8` and removes it; nothing (and `utf8` untouched) when the
// front is not a valid, shortest-form UTF-8 sequence.
void appendUtf8(std::string& out, char32_t c);
std::optional<char32_t> takeUtf8(std::string_view& utf8);

} // namespace codepage
