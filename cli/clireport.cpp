#include "cli/clireport.h"

#include <cstring>
#include <ostream>
#include <string>

void reportFileFailure(std::ostream& err, std::string_view path, const FileStatus& status,
                       FileDirection direction)
{
    const std::string report = ReportSaveLoadException(path, status, direction);
    err << report << '\n';
    // A negative number marks a failure of the program's own making, such as a stopped import.
    const bool systemError = status.osError > 0;
    if (systemError || !reportNamesFile(status, direction))
        err << "halquorv-cli: " << path << ": " << (systemError ? std::strerror(status.osError) : report) << '\n';
}
