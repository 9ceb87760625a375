#pragma once

#include "scenario/scenario.h"

#include <string>

// Slot i named "TAG i" and described "About i", even slots active; the last
// two slots keep their reset state. The tag tells files apart.
ScenarioTable TaggedTable(const std::string& tag);
