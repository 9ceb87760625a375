#pragma once

#include "core/scenario/scenario.h"

#include <QString>

#include <optional>

class QWidget;
struct CompareServices;

// Reads the named file's table for a comparison, whether or not the file is
// open in a window, and opens no window. A relative name is taken from the
// current directory; the letters of the path are kept as they are, since
// letter case tells files apart here. The path is recorded through the
// services' fileRead. Nothing when the file could not be read, after the
// user has been told why (the box belongs to `parent`).
std::optional<ScenarioTable> readComparedFile(const CompareServices& services, QWidget* parent, const QString& name);
