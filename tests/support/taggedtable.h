#pragma once

#include "core/scenario/scenario.h"

#include <functional>
#include <string>

// How taggedTable fills the slots. By default slot i is named "TAG i" and
// described "About i", the even slots are active, and the last two slots
// keep their reset state.
struct TableShape {
    // The slot number in the names with two digits: "TAG 07".
    bool twoDigitNumbers = false;
    std::function<std::string(int slot)> description = [](int slot) { return "About " + std::to_string(slot); };
    std::function<bool(int slot)> active = [](int slot) { return slot % 2 == 0; };
    // Slots 0 to filledSlots - 1 are filled; the others keep the reset state.
    int filledSlots = MAX_SCENARIOS - 2;
};

// Thirty active slots "Field i" with their "Orders for field i": the comparisons' fixture.
inline const TableShape kFields{false, [](int slot) { return "Orders for field " + std::to_string(slot); },
                                [](int) { return true; }, 30};

// A table whose names carry `tag`, which tells tables apart.
ScenarioTable taggedTable(const std::string& tag, const TableShape& shape = {});
