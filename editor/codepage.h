#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The single-byte code page through which the editor shows the bytes of the
// table: Windows-1252, made lossless by giving its five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) the control characters of the same value.
// Every byte maps to its own character and back.
namespace CodePage {

QString toUnicode(std::string_view bytes);

// The bytes of a text, or nothing when it holds a character that has no byte
// in the code page (or a NUL, which cannot stand inside a stored text).
std::optional<std::string> fromUnicode(const QString& text);

// The first character of a text that the code page cannot hold.
std::optional<QChar> firstUnmappable(const QString& text);

// Lower-cases bytes by the code page, accented letters included; a letter
// whose lower case has no byte stays as it is.
std::string toLower(std::string_view bytes);

// The description control breaks lines with "\n"; the table stores CR LF.
QString descriptionToControl(std::string_view bytes);
std::optional<std::string> descriptionFromControl(const QString& text);

} // namespace CodePage
