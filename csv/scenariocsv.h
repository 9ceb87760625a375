#pragma once

#include "scenario/fileerror.h"
#include "scenario/fileops.h"
#include "scenario/scenario.h"

#include <functional>
#include <string>
#include <string_view>

// The export and import of a scenario table as comma-delimited text: a quoted
// header "Number","Active","Name","Description", then one line per slot.

// The column names of the layout, ended by a null entry.
inline constexpr const char* kScenarioColumns[] = {"Number", "Active", "Name", "Description", nullptr};

// Asks a Yes/No question of the import ("%d" already filled); true for Yes.
using ImportQuestion = std::function<bool(const std::string& question)>;

// True when the path is at least four characters long and ends in ".csv",
// the letters in either case.
bool HasCsvExtension(std::string_view path);

// The exact bytes of the export: the header and the 40 slots, 41 lines, each
// ending in CR LF. Texts are quoted with double quotes doubled and line breaks
// written as CR LF; the flag is written as an unsigned 16-bit number.
std::string ScenarioCsvImage(const ScenarioTable& table);

// Writes ScenarioCsvImage atomically to `path`: a failed export leaves any
// earlier file there byte-identical. Failures to create the file report
// "Invalid filename.", failures while writing "Failed to save document."
// (report them in the writing direction).
FileStatus ExportScenarioCsv(const std::string& path, const ScenarioTable& table, FileOps& ops = FileOps::host());

// Imports comma-delimited text into the table by the import's rules, asking
// `ask` at each bad line; any No stops. The import either completes, or stops
// and leaves the table exactly as it was: a failed header or a No gives the
// cause invalidFile with the prompt "Failed to open document.". A line that
// is too long or has too many fields ends the import quietly, keeping what
// was imported before it.
FileStatus ImportScenarioCsvText(std::string text, ScenarioTable& table, const ImportQuestion& ask);

// Reads the file at `path` and imports it as above. A path without the ".csv"
// extension is refused with "Invalid filename." (no cause) before anything is
// opened; a file that cannot be opened or read reports "Failed to open
// document.". Report failures in the reading direction. The table changes
// only on success, so a caller marks its document modified only then.
FileStatus ImportScenarioCsv(const std::string& path, ScenarioTable& table, const ImportQuestion& ask,
                             FileOps& ops = FileOps::host());
