/*
 * Merges two edited tables against their common base, then settles what is left open.
 * mergeScenarios starts from a copy of mine, copies in the fields that theirs alone changed, and
 * records a conflict where both changed differently. resolveMerge writes the chosen values over a
 * copy of that result, so one merge can be resolved again with other choices. Fields are compared
 * by what the file can hold: text up to the first NUL and the flag's low byte.
 */
#include "core/scenario/scenariomerge.h"

#include <cstring>

namespace {

// This order is also the order of the conflicts within a slot.
constexpr MergeField kFields[] = {MergeField::name, MergeField::description, MergeField::flag};

template <std::size_t N>
std::string_view textOf(const std::array<char, N>& field)
{
    // strnlen stops at the field width, since a full field has no NUL. The view points into the
    // record and must not outlive it.
    return {field.data(), ::strnlen(field.data(), N)};
}

std::uint8_t flagByte(const SCENARIO& scenario)
{
    // Flags 0 and 256 both give 0 here and so count as alike.
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(scenario.bActive) & 0xFF);
}

// Compares without copying: most fields are alike.
bool sameValue(const SCENARIO& a, const SCENARIO& b, MergeField field)
{
    switch (field) {
    case MergeField::name:
        return textOf(a.szName) == textOf(b.szName);
    case MergeField::description:
        return textOf(a.szDescription) == textOf(b.szDescription);
    case MergeField::flag:
        break;
    }
    return flagByte(a) == flagByte(b);
}

MergeValue valueOf(const SCENARIO& scenario, MergeField field)
{
    switch (field) {
    case MergeField::name:
        return std::string(textOf(scenario.szName));
    case MergeField::description:
        return std::string(textOf(scenario.szDescription));
    case MergeField::flag:
        break;
    }
    return flagByte(scenario);
}

void copyField(SCENARIO& to, const SCENARIO& from, MergeField field)
{
    switch (field) {
    case MergeField::name:
        to.szName = from.szName;
        return;
    case MergeField::description:
        to.szDescription = from.szDescription;
        return;
    case MergeField::flag:
        to.bActive = from.bActive;
        return;
    }
}

void storeValue(SCENARIO& to, MergeField field, const MergeValue& value)
{
    // The value must hold the alternative that fits the field, as valueOf makes it; otherwise
    // std::get throws.
    switch (field) {
    case MergeField::name:
        to.SetName(std::get<std::string>(value));
        return;
    case MergeField::description:
        to.SetDescription(std::get<std::string>(value));
        return;
    case MergeField::flag:
        to.bActive = static_cast<std::int16_t>(static_cast<std::int8_t>(std::get<std::uint8_t>(value)));
        return;
    }
}

} // namespace

std::string_view mergeFieldName(MergeField field)
{
    switch (field) {
    case MergeField::name:
        return "name";
    case MergeField::description:
        return "description";
    case MergeField::flag:
        break;
    }
    return "flag";
}

ScenarioMerge mergeScenarios(const ScenarioTable& base, const ScenarioTable& mine, const ScenarioTable& theirs)
{
    ScenarioMerge merge{mine, {}};
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        // Whole records first: most slots are alike on at least one side.
        if (theirs[slot] == base[slot] || theirs[slot] == mine[slot])
            continue;
        for (const MergeField field : kFields) {
            // Nothing to take when theirs kept the base value or both sides agree: merge.table
            // already holds mine.
            if (sameValue(theirs[slot], base[slot], field) || sameValue(mine[slot], theirs[slot], field))
                continue;
            // With base A, mine A and theirs B, B is copied in; with mine C instead, the three
            // values become a conflict.
            if (sameValue(mine[slot], base[slot], field))
                copyField(merge.table[slot], theirs[slot], field);
            else
                merge.conflicts.push_back({slot, field, valueOf(base[slot], field), valueOf(mine[slot], field),
                                           valueOf(theirs[slot], field)});
        }
    }
    return merge;
}

ScenarioTable resolveMerge(const ScenarioMerge& merge, const std::vector<MergeSide>& choices)
{
    ScenarioTable table = merge.table;
    // The table already holds mine's value of every conflict, as it lies.
    for (std::size_t i = 0; i < merge.conflicts.size() && i < choices.size(); ++i) {
        const MergeConflict& conflict = merge.conflicts[i];
        if (choices[i] == MergeSide::theirs)
            storeValue(table[conflict.slot], conflict.field, conflict.theirs);
    }
    return table;
}

ScenarioTable resolveMergeAll(const ScenarioMerge& merge, MergeSide side)
{
    // One choice is made for every conflict, so none falls back to mine for want of an entry.
    return resolveMerge(merge, std::vector<MergeSide>(merge.conflicts.size(), side));
}
