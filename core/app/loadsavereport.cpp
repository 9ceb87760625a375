#include "core/app/loadsavereport.h"

#include "core/io/heldfile.h"

#include <optional>

namespace {

constexpr std::string_view kNotFound =
    "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
constexpr std::string_view kUnexpectedReading = "An unexpected error occurred while reading %1.";
constexpr std::string_view kUnexpectedWriting = "An unexpected error occurred while writing %1.";
constexpr std::string_view kInvalidFilename = "Invalid filename.";
constexpr std::string_view kFailedToOpen = "Failed to open document.";
constexpr std::string_view kFailedToSave = "Failed to save document.";

struct ReportRow {
    FileCause cause;
    std::optional<FileStep> step; // none: at any step
    std::string_view reading;
    std::string_view writing;
};

constexpr std::optional<FileStep> kAnyStep;

static_assert(kStalledWriteWait == std::chrono::seconds(3), "the stalled write's text names its wait");

// The load/save report table; the first row of the failure's cause and step
// gives the text. A cause with a text of its own has it at any step; for the
// others the step decides. A save's trouble with its file before any byte is
// written, a lock included, reads as a bad file name.
constexpr ReportRow kReportTable[] = {
    {FileCause::fileNotFound, kAnyStep, kNotFound, kNotFound},
    {FileCause::badPath, kAnyStep, kNotFound, kNotFound},
    {FileCause::accessDenied, kAnyStep, "Unable to read from %1, it is opened by someone else.",
     "Unable to write to %1, it is read-only or opened by someone else."},
    {FileCause::diskFull, kAnyStep, "Destination disk drive is full.", "Destination disk drive is full."},
    {FileCause::folderReadOnly, kAnyStep, kUnexpectedReading,
     "Unable to write to %1, the folder that holds it is read-only."},
    {FileCause::noReader, kAnyStep, kUnexpectedReading, "Unable to write to %1, no program is reading it."},
    {FileCause::stalled, kAnyStep, kUnexpectedReading, "Unable to write to %1, it has taken no data for 3 seconds."},
    {FileCause::generic, kAnyStep, kUnexpectedReading, kUnexpectedWriting},
    {FileCause::tooManyOpenFiles, kAnyStep, kUnexpectedReading, kUnexpectedWriting},
    {FileCause::invalidFile, kAnyStep, kUnexpectedReading, kUnexpectedWriting},
    {FileCause::badSeek, kAnyStep, kUnexpectedReading, kUnexpectedWriting},
    {FileCause::hardIO, kAnyStep, kUnexpectedReading, kUnexpectedWriting},
    {FileCause::none, FileStep::name, kInvalidFilename, kInvalidFilename},
    {FileCause::none, FileStep::open, kFailedToOpen, kFailedToOpen},
    {FileCause::none, FileStep::lock, kFailedToOpen, kInvalidFilename},
    {FileCause::none, FileStep::read, kFailedToOpen, kFailedToOpen},
    {FileCause::none, FileStep::create, kInvalidFilename, kInvalidFilename},
    {FileCause::none, FileStep::write, kFailedToSave, kFailedToSave},
    {FileCause::none, FileStep::replace, kFailedToSave, kFailedToSave},
};

// The table's text for the failure, "%1" not yet filled.
std::string_view reportText(const FileStatus& status, FileDirection direction)
{
    for (const ReportRow& row : kReportTable) {
        if (row.cause == status.cause && (!row.step || row.step == status.step))
            return direction == FileDirection::reading ? row.reading : row.writing;
    }
    return {};
}

} // namespace

std::string ReportSaveLoadException(std::string_view path, const FileStatus& status, FileDirection direction)
{
    std::string text(reportText(status, direction));
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

bool reportNamesFile(const FileStatus& status, FileDirection direction)
{
    return reportText(status, direction).find("%1") != std::string_view::npos;
}
