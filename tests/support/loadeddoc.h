#pragma once

#include "core/scenario/scenario.h"
#include "gui/document/quorvalddoc.h"

#include <QString>

// Gives `doc` the table as if it had just been read from a file: no history
// before it, unmodified, every view updated.
inline void loadTable(CQuorvaldDoc& doc, const ScenarioTable& table)
{
    doc.replaceTable(table, QString());
    doc.undoStack().clear();
}
