#pragma once

#include <QStringList>

class QMimeData;

// The local files among the dropped URLs, in the order they were dropped;
// other URLs (http, ...) are left out.
QStringList localFilePaths(const QMimeData* data);

// Whether a drag carries at least one local file: the main window accepts only those.
bool hasLocalFilePaths(const QMimeData* data);
