/*
 * Sorts the differences between two scenario tables into result lines in two passes. The first
 * pass walks the reference slots and settles each by the first test that fits: equal in the same
 * slot, equal in another slot, then a field-by-field look at the two records sharing the slot. The
 * second pass lists the target slots that the first left unmarked in a shared array of flags. Both
 * public overloads run the same helper, one of them without a slot list.
 */
#include "core/compare/comparescenarios.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

using namespace comparewords;

std::string slotNumber(int slot)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", slot);
    return buffer;
}

std::string line(int slot, const SCENARIO& scenario, const char* tail)
{
    return slotNumber(slot) + ". (" + scenario.GetName() + ") " + tail;
}

// Fills `results` and, when given, `slots` line by line.
void compare(const ScenarioTable& reference, const ScenarioTable& target, std::vector<CCompareResult>& results,
             std::vector<CompareLineSlots>* slots)
{
    results.clear();
    if (slots)
        slots->clear();
    // Has to be called once after each line added to `results`, or the two lists fall out of step.
    const auto note = [slots](const CompareLineSlots& line) {
        if (slots)
            slots->push_back(line);
    };
    std::array<bool, MAX_SCENARIOS> accounted{};

    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        const SCENARIO& ref = reference[i];
        const SCENARIO& tgt = target[i];

        if (ref == tgt) {
            results.emplace_back(line(i, ref, kMatches), CCompareResult::kindMatch);
            note({i, i});
            accounted[i] = true;
            continue;
        }

        // A moved scenario may be found at a target slot that already accounts for another one.
        int moved = -1;
        // The lowest matching slot wins, so of two equal copies in the target the later one is not
        // chosen here.
        for (int j = 0; j < MAX_SCENARIOS && moved < 0; ++j) {
            if (j != i && target[j] == ref)
                moved = j;
        }
        if (moved >= 0) {
            results.emplace_back(line(i, ref, kMovedTo) + std::to_string(moved), CCompareResult::kindMoved);
            note({i, moved});
            // Marks the slot where the record was found, not slot i, whose target record still
            // needs its own reference. If slots 2 and 5 are swapped, each marks the other and
            // nothing is listed as added.
            accounted[moved] = true;
            continue;
        }

        const bool nameDiffers = ref.szName != tgt.szName;
        const bool descriptionDiffers = ref.szDescription != tgt.szDescription;
        const bool activeDiffers = ref.bActive != tgt.bActive;
        if (nameDiffers && descriptionDiffers) {
            results.emplace_back(line(i, ref, kDeleted), CCompareResult::kindDeleted);
            // Slot i stays unmarked, so its target record also gets an added line unless some
            // reference record moved there.
            note({i, -1});
            continue;
        }

        std::string text = line(i, ref, kModified);
        std::string separator;
        // The separator is empty until a first part is written, so name and active state give
        // "Name changed, Active state changed".
        for (const auto& [differs, part] : {std::pair{nameDiffers, kNameChanged},
                                            std::pair{descriptionDiffers, kDescriptionChanged},
                                            std::pair{activeDiffers, kActiveChanged}}) {
            if (differs) {
                text += separator + part;
                separator = ", ";
            }
        }
        results.emplace_back(std::move(text), CCompareResult::kindModified);
        note({i, i, nameDiffers, descriptionDiffers, activeDiffers});
        accounted[i] = true;
    }

    for (int j = 0; j < MAX_SCENARIOS; ++j) {
        if (!accounted[j]) {
            results.emplace_back(kTarget + line(j, target[j], kAdded), CCompareResult::kindAdded);
            note({-1, j});
        }
    }
}

} // namespace

void CompareScenarios(const ScenarioTable& reference, const ScenarioTable& target,
                      std::vector<CCompareResult>& results)
{
    compare(reference, target, results, nullptr);
}

void CompareScenarios(const ScenarioTable& reference, const ScenarioTable& target,
                      std::vector<CCompareResult>& results, std::vector<CompareLineSlots>& slots)
{
    compare(reference, target, results, &slots);
}
