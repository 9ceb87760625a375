/*
 * Turns document types into one bar-separated filter string, and splits such a string back into
 * separate dialog entries.
 */
#include "core/compare/filefilter.h"

void BuildFileFilter(const std::vector<DocumentFileType>& types, std::string& filter, std::string& defaultExtension)
{
    filter.clear();
    defaultExtension.clear();
    // Each entry ends in its own "|", so entries follow one another directly:
    // an empty name between two bars would end the list for the file dialog.
    for (const auto& type : types) {
        filter += type.filterName;
        // Once a non-empty extension is stored, later types cannot replace it.
        if (defaultExtension.empty())
            defaultExtension = type.filterExtension;
        filter += "|*" + type.filterExtension + "|";
    }
    // This bar forms the empty name that ends the list; with no types the filter is just "|",
    // which parses to no entries.
    filter += '|';
}

std::vector<std::string> nameFiltersFromFileFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (std::string::size_type bar; (bar = filter.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(filter.substr(start, bar - start));
    parts.push_back(filter.substr(start));

    std::vector<std::string> filters;
    // "A|*.bin||" splits into "A", "*.bin" and two empty parts, so the loop stops at the second
    // pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& name = parts[i];
        const std::string& pattern = parts[i + 1];
        if (name.empty())
            break;
        const std::string own = "(" + pattern + ")";
        // The size test comes first because the unsigned subtraction would wrap for a name shorter
        // than its pattern.
        if (name.size() >= own.size() && name.compare(name.size() - own.size(), own.size(), own) == 0)
            filters.push_back(name);
        else
            filters.push_back(name.empty() ? own : name + " " + own);
    }
    return filters;
}
