#pragma once

#include "core/scenario/scenario.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The fields of a slot that a merge takes one by one.
enum class MergeField { name, description, flag };

// "name", "description" or "flag".
std::string_view mergeFieldName(MergeField field);

// A field's value as the merge compares it: a text's bytes up to its first
// NUL, or the flag's byte (the byte the file holds).
using MergeValue = std::variant<std::string, std::uint8_t>;

// A field that both sides changed, each in its own way.
struct MergeConflict {
    int slot = 0;
    MergeField field = MergeField::name;
    MergeValue base;
    MergeValue mine;
    MergeValue theirs;

    friend bool operator==(const MergeConflict&, const MergeConflict&) = default;
};

struct ScenarioMerge {
    // Every field merged; a conflicting field holds mine's value.
    ScenarioTable table;
    // In slot order, and within a slot name, description, flag.
    std::vector<MergeConflict> conflicts;
};

// The three-way merge of two tables that both started from `base`, slot by
// slot and field by field: a field that mine left as in base takes theirs,
// one that theirs left as in base keeps mine, one that both changed alike
// keeps that value, and any other is a conflict. A field taken from theirs
// is theirs' whole (the flag its 16-bit value); every other field is mine's
// as it lies, so a merge that takes nothing from theirs gives mine back
// byte for byte.
ScenarioMerge mergeScenarios(const ScenarioTable& base, const ScenarioTable& mine, const ScenarioTable& theirs);

// The side a conflict is resolved to.
enum class MergeSide { mine, theirs };

// The merged table with conflict i given the value of `choices[i]` (mine
// where `choices` has no entry for it). A flag taken from theirs is its byte
// sign-extended, as a read of the file gives it.
ScenarioTable resolveMerge(const ScenarioMerge& merge, const std::vector<MergeSide>& choices);
// The merged table with every conflict given the value of `side`.
ScenarioTable resolveMergeAll(const ScenarioMerge& merge, MergeSide side);
