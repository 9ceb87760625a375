#include "support/taggedtable.h"

ScenarioTable TaggedTable(const std::string& tag)
{
    ScenarioTable t;
    for (int i = 0; i < MAX_SCENARIOS - 2; ++i) {
        t[i].SetName(tag + " " + std::to_string(i));
        t[i].SetDescription("About " + std::to_string(i));
        t[i].bActive = i % 2 ? 0 : 1;
    }
    return t;
}
