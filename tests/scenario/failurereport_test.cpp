#include "core/io/fileerror.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using enum FileCause;

TEST(FailureReport, TextByCauseAndDirection)
{
    const std::string notFound =
        "C:/q.bin\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    struct Case {
        std::optional<FileCause> cause;
        std::string reading;
        std::string writing;
    } cases[] = {
        {fileNotFound, notFound, notFound},
        {badPath, notFound, notFound},
        {accessDenied, "Unable to read from C:/q.bin, it is opened by someone else.",
         "Unable to write to C:/q.bin, it is read-only or opened by someone else."},
        {diskFull, "Destination disk drive is full.", "Destination disk drive is full."},
        {generic, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {tooManyOpenFiles, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {invalidFile, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {directoryFull, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {badSeek, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {hardIO, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {none, "Failed to open document.", "Failed to open document."},
        {removeCurrentDir, "Failed to open document.", "Failed to open document."},
        {sharingViolation, "Failed to open document.", "Failed to open document."},
        {lockViolation, "Failed to open document.", "Failed to open document."},
        {endOfFile, "Failed to open document.", "Failed to open document."},
        {std::nullopt, "Failed to open document.", "Failed to open document."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportSaveLoadException("C:/q.bin", c.cause, FileDirection::reading, kPromptFailedToOpen), c.reading);
        EXPECT_EQ(ReportSaveLoadException("C:/q.bin", c.cause, FileDirection::writing, kPromptFailedToOpen), c.writing);
    }
}

TEST(FailureReport, HostErrorsMapToCauses)
{
    struct Case {
        int error;
        FileCause cause;
    } cases[] = {
        {ENOENT, fileNotFound}, {ENOTDIR, badPath},      {ENAMETOOLONG, badPath}, {EACCES, accessDenied},
        {EPERM, accessDenied},  {EROFS, accessDenied},   {EISDIR, accessDenied},  {EWOULDBLOCK, accessDenied},
        {ENOSPC, diskFull},     {EDQUOT, diskFull},      {EFBIG, diskFull},       {EMFILE, tooManyOpenFiles},
        {EIO, hardIO},          {EINVAL, generic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(causeFromErrno(c.error), c.cause) << c.error;
}

} // namespace
