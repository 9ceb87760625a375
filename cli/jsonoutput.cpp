/*
 * Writes JSON values in the tool's layout, by recursing through each value and joining its parts.
 */
#include "cli/jsonoutput.h"

#include <ostream>

std::string inlineJson(const Json& value)
{
    // A text, number, boolean or null ends the recursion; -1 asks the library for no line breaks.
    if (!value.is_object() && !value.is_array())
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string text;
    for (const auto& item : value.items()) {
        text += text.empty() ? "" : ", ";
        if (value.is_object())
            text += Json(item.key()).dump() + ": ";
        text += inlineJson(item.value());
    }
    return value.is_object() ? "{" + text + "}" : "[" + text + "]";
}

std::string jsonArrayLines(const std::vector<Json>& elements)
{
    if (elements.empty())
        return "[]";
    std::string text = "[\n";
    // The last element gets no comma, as JSON allows none there.
    for (std::size_t i = 0; i < elements.size(); ++i)
        text += "  " + inlineJson(elements[i]) + (i + 1 < elements.size() ? ",\n" : "\n");
    return text + "]";
}

void printJsonArray(std::ostream& out, const std::vector<Json>& elements)
{
    out << jsonArrayLines(elements) << '\n';
}
