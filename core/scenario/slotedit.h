#pragma once

#include "core/scenario/fieldcheck.h"
#include "core/scenario/scenario.h"

#include <cstdint>
#include <optional>
#include <string>

// One change of a slot, as Apply Changes on the form and the command line's
// set and apply make it: each field it gives replaces the stored one. Texts
// are bytes of the code page.
struct SlotEdit {
    int slot = 0;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<bool> active;       // stored as 1 or 0
    std::optional<std::uint8_t> flag; // the stored byte; wins over `active`

    // The first length check that the given texts fail, the name's first.
    std::optional<FieldCheckFailure> check() const
    {
        return checkScenarioFields(name.value_or(""), description.value_or(""));
    }
    // Whether the user is asked kUnusedSlotQuestion first.
    bool needsConfirmation() const { return isUnusedByGame(slot); }
    // `record` with the change made.
    SCENARIO applyTo(SCENARIO record) const;
};
