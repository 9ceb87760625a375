#pragma once

#include "core/text/translatable.h"

#include <optional>
#include <string_view>

// The length checks an edited slot must pass before it is stored. Lengths
// are counted in bytes; a description's line break (CR LF) counts as two.
enum class FieldCheckFailure { nameTooLong, descriptionTooLong };

// The first check that fails, the name before the description.
std::optional<FieldCheckFailure> checkScenarioFields(std::string_view name, std::string_view description);

// The failure's message; the editor shows it translated in the context
// "FieldCheck".
std::string_view fieldCheckMessage(FieldCheckFailure failure);

// Slots 38 and 39 are not used by the game; changing them is confirmed first.
inline bool isUnusedByGame(int slot) { return slot >= 38; }

inline constexpr std::string_view kUnusedSlotQuestion = HALQUORV_TEXT(
    "FieldCheck", "This item is not used by Halvex (DOS).\r\nAre you sure you want to change it?");
