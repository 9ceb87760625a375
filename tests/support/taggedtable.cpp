#include "support/taggedtable.h"

ScenarioTable taggedTable(const std::string& tag, const TableShape& shape)
{
    ScenarioTable t;
    for (int i = 0; i < shape.filledSlots; ++i) {
        const std::string number = std::to_string(i);
        t[i].SetName(tag + " " + (shape.twoDigitNumbers && i < 10 ? "0" : "") + number);
        t[i].SetDescription(shape.description(i));
        t[i].bActive = shape.active(i) ? 1 : 0;
    }
    return t;
}
