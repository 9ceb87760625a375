#pragma once

#include "core/app/loadsavereport.h"

#include <iosfwd>
#include <string_view>

// Writes the editor's failure report for `path` on `err`, and after it, when
// the report does not name the file or the failure has a system error, the
// line "halquorv-cli: PATH: REASON": the system's text for the error, else
// the report's own words. Scripts given several files learn which failed,
// and people why.
void reportFileFailure(std::ostream& err, std::string_view path, const FileStatus& status,
                       FileDirection direction);
