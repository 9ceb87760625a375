#pragma once

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>
#include <vector>

// The look of the tool's JSON documents: each element of the top array on
// a line of its own, a blank after each colon and comma.
using Json = nlohmann::ordered_json;

// A value on one line. Texts that are not UTF-8 (only paths can be) get
// U+FFFD for their bad bytes.
std::string inlineJson(const Json& value);

// An array, one element a line; "[]" when empty. No line feed at the end.
std::string jsonArrayLines(const std::vector<Json>& elements);

// The one JSON document of a command: an array, as jsonArrayLines writes it,
// and a line feed.
void printJsonArray(std::ostream& out, const std::vector<Json>& elements);
