#include "core/app/loadsavereport.h"

#include "core/io/heldfile.h"
#include "core/text/translatable.h"

#include <optional>

namespace {

constexpr std::string_view kNotFound = HALQUORV_TEXT(
    "LoadSaveReport", "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.");
constexpr std::string_view kUnexpectedReading =
    HALQUORV_TEXT("LoadSaveReport", "An unexpected error occurred while reading %1.");
constexpr std::string_view kUnexpectedWriting =
    HALQUORV_TEXT("LoadSaveReport", "An unexpected error occurred while writing %1.");
constexpr std::string_view kInvalidFilename = HALQUORV_TEXT("LoadSaveReport", "Invalid filename.");
constexpr std::string_view kFailedToOpen = HALQUORV_TEXT("LoadSaveReport", "Failed to open document.");
constexpr std::string_view kFailedToSave = HALQUORV_TEXT("LoadSaveReport", "Failed to save document.");
constexpr std::string_view kDiskFull = HALQUORV_TEXT("LoadSaveReport", "Destination disk drive is full.");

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
    {FileCause::accessDenied, kAnyStep,
     HALQUORV_TEXT("LoadSaveReport", "Unable to read from %1, it is opened by someone else."),
     HALQUORV_TEXT("LoadSaveReport", "Unable to write to %1, it is read-only or opened by someone else.")},
    {FileCause::diskFull, kAnyStep, kDiskFull, kDiskFull},
    {FileCause::folderReadOnly, kAnyStep, kUnexpectedReading,
     HALQUORV_TEXT("LoadSaveReport", "Unable to write to %1, the folder that holds it is read-only.")},
    {FileCause::noReader, kAnyStep, kUnexpectedReading,
     HALQUORV_TEXT("LoadSaveReport", "Unable to write to %1, no program is reading it.")},
    {FileCause::stalled, kAnyStep, kUnexpectedReading,
     HALQUORV_TEXT("LoadSaveReport", "Unable to write to %1, it has taken no data for 3 seconds.")},
    {FileCause::cancelled, kAnyStep, HALQUORV_TEXT("LoadSaveReport", "Reading %1 was cancelled."),
     HALQUORV_TEXT("LoadSaveReport", "Writing to %1 was cancelled.")},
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


} // namespace

std::string ReportSaveLoadException(std::string_view path, const FileStatus& status, FileDirection direction)
{
    return fillReportPath(saveLoadReportText(status, direction), path);
}

std::string_view saveLoadReportText(const FileStatus& status, FileDirection direction)
{
    for (const ReportRow& row : kReportTable) {
        if (row.cause == status.cause && (!row.step || row.step == status.step))
            return direction == FileDirection::reading ? row.reading : row.writing;
    }
    return {};
}

std::string fillReportPath(std::string_view text, std::string_view path)
{
    std::string filled(text);
    if (const auto at = filled.find("%1"); at != std::string::npos)
        filled.replace(at, 2, path);
    return filled;
}

bool reportNamesFile(const FileStatus& status, FileDirection direction)
{
    return saveLoadReportText(status, direction).find("%1") != std::string_view::npos;
}
