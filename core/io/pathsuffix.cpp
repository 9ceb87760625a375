/*
 * Compares just the tail of a text; a text shorter than the suffix fails before the subtraction
 * can wrap.
 */
#include "core/io/pathsuffix.h"

#include "core/text/asciicase.h"

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}
