#pragma once

#include "core/compare/compareresult.h"
#include "core/scenario/scenario.h"
#include "core/text/translatable.h"

#include <vector>

// The words of the comparison's lines. A line is "NN. (NAME) " and the
// words of its kind: "Matches", "Moved to " and the slot, "Deleted",
// "Modified: " and the changes joined by ", ", or, for an added one, "target
// " before it all and "Added" after. The editor shows them translated in the
// context "CompareScenarios".
namespace comparewords {
inline constexpr const char* kMatches = HALQUORV_TEXT("CompareScenarios", "Matches");
inline constexpr const char* kMovedTo = HALQUORV_TEXT("CompareScenarios", "Moved to ");
inline constexpr const char* kDeleted = HALQUORV_TEXT("CompareScenarios", "Deleted");
inline constexpr const char* kModified = HALQUORV_TEXT("CompareScenarios", "Modified: ");
inline constexpr const char* kNameChanged = HALQUORV_TEXT("CompareScenarios", "Name changed");
inline constexpr const char* kDescriptionChanged = HALQUORV_TEXT("CompareScenarios", "Description changed");
inline constexpr const char* kActiveChanged = HALQUORV_TEXT("CompareScenarios", "Active state changed");
inline constexpr const char* kTarget = HALQUORV_TEXT("CompareScenarios", "target ");
inline constexpr const char* kAdded = HALQUORV_TEXT("CompareScenarios", "Added");
} // namespace comparewords

// Compares the target table with the reference table, slot by slot. `results`
// is emptied and then receives, in order, one line for each reference slot 0
// to 39 (match, moved, deleted or modified) followed by one added line for
// each target slot that no reference slot accounts for: 40 to 80 lines.
// Records are equal when all 176 bytes of their images are equal. Neither
// table is changed, and every pair of tables gives a list.
void CompareScenarios(const ScenarioTable& reference, const ScenarioTable& target,
                      std::vector<CCompareResult>& results);

// What one line of a comparison is about, for readers that must not parse
// its text: the slot of each side it names (-1 for the side a deleted or an
// added line lacks) and, for a modified line, the fields that differ.
struct CompareLineSlots {
    int referenceSlot = -1;
    int targetSlot = -1;
    bool nameChanged = false;
    bool descriptionChanged = false;
    bool activeChanged = false;

    friend bool operator==(const CompareLineSlots&, const CompareLineSlots&) = default;
};

// The same comparison; `slots` receives one entry for each line of `results`,
// in the same order.
void CompareScenarios(const ScenarioTable& reference, const ScenarioTable& target,
                      std::vector<CCompareResult>& results, std::vector<CompareLineSlots>& slots);
