#pragma once

#include "core/text/codepage.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The table's bytes as the editor shows them, and typed text back as bytes,
// through one of the lossless code pages.
namespace codepagetext {

QString toUnicode(std::string_view bytes, CodePage page = CodePage::windows1252);

// The bytes of a text, or nothing when it holds a character that has no byte
// in the code page (or a NUL, which cannot stand inside a stored text).
std::optional<std::string> fromUnicode(const QString& text, CodePage page = CodePage::windows1252);

// The first character of a text that the code page cannot hold.
std::optional<char32_t> firstUnmappable(const QString& text, CodePage page = CodePage::windows1252);

// The description control breaks lines with "\n"; the table stores CR LF.
QString descriptionToControl(std::string_view bytes, CodePage page = CodePage::windows1252);
std::optional<std::string> descriptionFromControl(const QString& text, CodePage page = CodePage::windows1252);

} // namespace CodePageText
