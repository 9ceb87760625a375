/*
 * Checks an edited slot's texts against the field widths and words the failure. A text that fills
 * its field exactly passes, since a full field needs no terminator.
 */
#include "core/scenario/fieldcheck.h"

#include "core/scenario/scenario.h"

std::optional<FieldCheckFailure> checkScenarioFields(std::string_view name, std::string_view description)
{
    if (name.size() > static_cast<std::size_t>(SCENARIO_NAME_LEN))
        return FieldCheckFailure::nameTooLong;
    if (description.size() > static_cast<std::size_t>(SCENARIO_DESC_LEN))
        return FieldCheckFailure::descriptionTooLong;
    return std::nullopt;
}

std::string_view fieldCheckMessage(FieldCheckFailure failure)
{
    switch (failure) {
    case FieldCheckFailure::nameTooLong:
        // The limits are spelled out in these texts and have to follow SCENARIO_NAME_LEN and
        // SCENARIO_DESC_LEN.
        return HALQUORV_TEXT("FieldCheck", "You have specified more than 14 characters for the scenario name.");
    case FieldCheckFailure::descriptionTooLong:
        return HALQUORV_TEXT("FieldCheck",
                             "You have specified more than 160 characters for the scenario description.");
    }
    return {};
}
