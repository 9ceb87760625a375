#pragma once

#include "core/text/codepage.h"

#include <QString>

class CQuorvaldDoc;
class QWidget;
class UserPrompts;

// File Export: asks for a file name (".csv" added to a name typed without an
// extension, a replace confirmed) and a file type, and writes the document's
// table there as a comma-delimited file: its bytes as they are, or UTF-8 for
// spreadsheets, the texts read through `page`, on a thread of its own while
// the window keeps answering (writeInBackground). Any failure is reported;
// the document is unchanged. Returns the confirmation for the status bar, empty
// when nothing was written.
QString OnFileExport(const CQuorvaldDoc& doc, CodePage page, UserPrompts& prompts, QWidget* parent);

// File Import: asks for a ".csv" file and imports it into the document,
// asking at each bad line; a file that starts with the UTF-8 byte-order mark
// is read as UTF-8 into `page`. A stopped or failed import is reported and leaves
// the table and the modified flag as they were; a completed one marks the
// document modified and updates every view, as one step of its history.
// Returns the confirmation for the status bar, empty when nothing changed.
QString OnFileImport(CQuorvaldDoc& doc, CodePage page, UserPrompts& prompts, QWidget* parent);
