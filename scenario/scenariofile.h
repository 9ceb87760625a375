#pragma once

#include "scenario/fileerror.h"
#include "scenario/fileops.h"
#include "scenario/scenario.h"

#include <string>
#include <string_view>

// True when the path is at least four characters long and ends in ".bin",
// the letters in either case.
bool HasScenarioExtension(std::string_view path);

// The 7000-byte file image of a table: 40 flag bytes (the low 8 bits of each
// flag), 40 names of 14 bytes, 40 descriptions of 160 bytes, texts NUL-padded.
std::string ScenarioFileImage(const ScenarioTable& table);

// Fills the table from a 7000-byte file image: flags sign-extended, texts cut
// at their first NUL.
void LoadScenarioImage(std::string_view image, ScenarioTable& table);

// Reads the scenario-status file at `path`. A path that fails the extension
// test, or a file that cannot be opened, leaves the table untouched; once
// the file is open the table is reset, and any later failure (a length other
// than 7000 bytes among them) leaves it reset.
FileStatus ReadScenarioFile(const std::string& path, ScenarioTable& table, FileOps& ops = FileOps::host());

// Writes the table to `path` atomically. A path that fails the extension
// test is refused before any file is touched.
FileStatus WriteScenarioFile(const std::string& path, const ScenarioTable& table, FileOps& ops = FileOps::host());
