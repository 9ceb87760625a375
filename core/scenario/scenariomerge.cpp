#include "core/scenario/scenariomerge.h"

namespace {

constexpr MergeField kFields[] = {MergeField::name, MergeField::description, MergeField::flag};

MergeValue valueOf(const SCENARIO& scenario, MergeField field)
{
    switch (field) {
    case MergeField::name:
        return scenario.GetName();
    case MergeField::description:
        return scenario.GetDescription();
    case MergeField::flag:
        break;
    }
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(scenario.bActive) & 0xFF);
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
            MergeValue baseValue = valueOf(base[slot], field);
            MergeValue theirsValue = valueOf(theirs[slot], field);
            if (theirsValue == baseValue)
                continue;
            MergeValue mineValue = valueOf(mine[slot], field);
            if (mineValue == theirsValue)
                continue;
            if (mineValue == baseValue)
                copyField(merge.table[slot], theirs[slot], field);
            else
                merge.conflicts.push_back(
                    {slot, field, std::move(baseValue), std::move(mineValue), std::move(theirsValue)});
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
    return resolveMerge(merge, std::vector<MergeSide>(merge.conflicts.size(), side));
}
