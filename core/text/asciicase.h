#pragma once

#include <algorithm>
#include <string_view>

// Case folding for names that are ASCII by rule (file extensions, settings
// sections and keys): A to Z only, whatever the code page; every other byte
// stays as it is.
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}
