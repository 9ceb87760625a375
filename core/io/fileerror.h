#pragma once

#include <optional>
#include <string>
#include <string_view>

// The causes a file failure can carry; the failure report picks its text by them.
enum class FileCause {
    none,
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
};

inline constexpr std::string_view kPromptInvalidFilename = "Invalid filename.";
inline constexpr std::string_view kPromptFailedToOpen = "Failed to open document.";
inline constexpr std::string_view kPromptFailedToSave = "Failed to save document.";

enum class FileDirection { reading, writing };

// The outcome of a file operation: success, or a failure with the cause (none
// when no file error was involved, as for a refused file name) and the prompt
// the report falls back to when the cause has no text of its own.
struct FileStatus {
    bool ok = true;
    std::optional<FileCause> cause;
    std::string_view defaultPrompt;
    int osError = 0;

    static FileStatus success() { return {}; }
    static FileStatus failure(std::optional<FileCause> cause, std::string_view prompt, int osError = 0)
    {
        return {false, cause, prompt, osError};
    }
    explicit operator bool() const { return ok; }
};

// Maps a host error number to the cause it stands for.
FileCause causeFromErrno(int error);

// The text shown for a failed load or save of `path`; "%1" is filled with the
// path and each "\n" is a line break.
std::string ReportSaveLoadException(std::string_view path, std::optional<FileCause> cause,
                                    FileDirection direction, std::string_view defaultPrompt);

inline std::string ReportSaveLoadException(std::string_view path, const FileStatus& status,
                                           FileDirection direction)
{
    return ReportSaveLoadException(path, status.cause, direction, status.defaultPrompt);
}
