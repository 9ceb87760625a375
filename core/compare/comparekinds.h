#pragma once

#include "core/compare/compareresult.h"
#include "core/text/translatable.h"

#include <array>
#include <optional>
#include <string_view>

// Everything the program says of one kind of comparison line, in one row:
// the name a script gives it, the settings key of its display option and
// the check box that shows that option.
struct CompareKind {
    CCompareResult::Kind kind;
    std::string_view name;        // on the command line: --show match,moved
    std::string_view settingsKey; // in the settings' [Compare] section
    std::string_view checkBoxText; // shown translated in the context "CompareKinds"
    std::string_view checkBoxName; // the check box's object name
};

// In kind order (0 to 4).
inline constexpr std::array<CompareKind, 5> kCompareKinds = {{
    {CCompareResult::kindMatch, "match", "ShowMatch", HALQUORV_TEXT("CompareKinds", "Show matching"), "showMatch"},
    {CCompareResult::kindDeleted, "deleted", "ShowDeleted", HALQUORV_TEXT("CompareKinds", "Show deleted"),
     "showDeleted"},
    {CCompareResult::kindAdded, "added", "ShowAdded", HALQUORV_TEXT("CompareKinds", "Show added"), "showAdded"},
    {CCompareResult::kindModified, "modified", "ShowModified", HALQUORV_TEXT("CompareKinds", "Show modified"),
     "showModified"},
    {CCompareResult::kindMoved, "moved", "ShowMoved", HALQUORV_TEXT("CompareKinds", "Show moved"), "showMoved"},
}};

// The row of a kind value, or nothing for a value outside 0 to 4.
inline const CompareKind* findCompareKind(int kind)
{
    return (kind >= 0 && kind < static_cast<int>(kCompareKinds.size())) ? &kCompareKinds[static_cast<std::size_t>(kind)]
                                                                       : nullptr;
}

// The row of a command-line name, or nothing.
inline const CompareKind* findCompareKind(std::string_view name)
{
    for (const CompareKind& row : kCompareKinds) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}
