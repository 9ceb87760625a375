#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One line of a scenario comparison: the text shown to the user and the kind
// of finding it reports. The kind values are the ones the results window maps
// to its display options.
class CCompareResult {
public:
    enum Kind : std::int16_t {
        kindMatch = 0,
        kindDeleted = 1,
        kindAdded = 2,
        kindModified = 3,
        kindMoved = 4,
    };

    CCompareResult() = default;
    CCompareResult(std::string text, std::int16_t kind) : m_strText(std::move(text)), m_nKind(kind) {}

    std::string m_strText;
    std::int16_t m_nKind = kindMatch;

    friend bool operator==(const CCompareResult&, const CCompareResult&) = default;
};
