#pragma once

#include <string_view>

// True when `text` ends in `suffix`, ASCII letters compared in either case
// (other bytes compared as they are).
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix);
