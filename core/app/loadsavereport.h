#pragma once

#include "core/io/fileerror.h"

#include <string>
#include <string_view>

// Which way the failed operation went: a load (reading) or a save (writing).
enum class FileDirection { reading, writing };

// The text shown for a failed load or save of `path`, from the load/save
// report table: the cause's text for the direction, or, for a cause without
// a text of its own, the failed step's. "%1" is filled with the path and
// each "\n" is a line break.
std::string ReportSaveLoadException(std::string_view path, const FileStatus& status, FileDirection direction);

// Whether that text names the file (holds the path).
bool reportNamesFile(const FileStatus& status, FileDirection direction);

// The same text with its "%1" not yet filled. The editor shows it translated
// in the context "LoadSaveReport" and then fills it with fillReportPath.
std::string_view saveLoadReportText(const FileStatus& status, FileDirection direction);

// `text` with its first "%1" replaced by `path`.
std::string fillReportPath(std::string_view text, std::string_view path);
