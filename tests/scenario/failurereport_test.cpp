/*
 * Pins the texts that describe a failed load or save. A FileStatus carries a cause, the step that
 * failed and the host's error number; ReportSaveLoadException turns it, with a path and a
 * direction, into a message. A cause other than none settles the text together with the direction,
 * and the step counts only for none. Further tests check that reportNamesFile agrees with those
 * texts and that errno values become the right causes.
 */
#include "core/app/loadsavereport.h"
#include "core/io/fileerror.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using enum FileCause;

// Fixes the path to C:/q.bin so that the tables below can spell out whole messages. The status is
// made up here, so no file has to fail for it.
std::string report(FileCause cause, FileStep step, FileDirection direction)
{
    return ReportSaveLoadException("C:/q.bin", FileStatus::failure(cause, step), direction);
}

// The loops below run over this list, so a new step has to be added by hand to be covered.
constexpr FileStep kSteps[] = {FileStep::name,   FileStep::open,  FileStep::lock,   FileStep::read,
                               FileStep::create, FileStep::write, FileStep::replace};

// A cause with a text of its own has it whatever step failed.
TEST(FailureReport, TextByCauseAndDirection)
{
    const std::string notFound =
        "C:/q.bin\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    // Each row holds both directions because one cause can read differently in each: accessDenied
    // mentions read-only just for a save, and stalled has its own text only there.
    struct Case {
        FileCause cause;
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
        {badSeek, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        {hardIO, "An unexpected error occurred while reading C:/q.bin.",
         "An unexpected error occurred while writing C:/q.bin."},
        // Only saves meet these; a load that did would be unexpected.
        {folderReadOnly, "An unexpected error occurred while reading C:/q.bin.",
         "Unable to write to C:/q.bin, the folder that holds it is read-only."},
        {noReader, "An unexpected error occurred while reading C:/q.bin.",
         "Unable to write to C:/q.bin, no program is reading it."},
        {stalled, "An unexpected error occurred while reading C:/q.bin.",
         "Unable to write to C:/q.bin, it has taken no data for 3 seconds."},
        // The editor's Cancel while a save or a load waited.
        {cancelled, "Reading C:/q.bin was cancelled.", "Writing to C:/q.bin was cancelled."},
    };
    // Each of the 13 causes is tried with all 7 steps in both directions, 182 messages in all, to
    // show that the step has no say.
    for (const auto& c : cases) {
        for (const FileStep step : kSteps) {
            EXPECT_EQ(report(c.cause, step, FileDirection::reading), c.reading) << int(step);
            EXPECT_EQ(report(c.cause, step, FileDirection::writing), c.writing) << int(step);
        }
    }
}

// Without a cause's text the step decides: a refused name, a save's trouble
// before its first byte, a load's, and a save's later trouble.
TEST(FailureReport, TextByStepWithoutCause)
{
    struct Case {
        FileStep step;
        const char* reading;
        const char* writing;
    } cases[] = {
        {FileStep::name, "Invalid filename.", "Invalid filename."},
        {FileStep::open, "Failed to open document.", "Failed to open document."},
        {FileStep::lock, "Failed to open document.", "Invalid filename."},
        {FileStep::read, "Failed to open document.", "Failed to open document."},
        {FileStep::create, "Invalid filename.", "Invalid filename."},
        {FileStep::write, "Failed to save document.", "Failed to save document."},
        {FileStep::replace, "Failed to save document.", "Failed to save document."},
    };
    // Compares only the counts: a step added to kSteps without a row here stops the build.
    static_assert(std::size(cases) == std::size(kSteps));
    for (const auto& c : cases) {
        EXPECT_EQ(report(none, c.step, FileDirection::reading), c.reading) << int(c.step);
        EXPECT_EQ(report(none, c.step, FileDirection::writing), c.writing) << int(c.step);
    }
    // refusedName() is given neither cause nor step, and must end in the same text as a failure at
    // FileStep::name.
    EXPECT_EQ(ReportSaveLoadException("q.txt", FileStatus::refusedName(), FileDirection::reading),
              "Invalid filename.");
}

// Whether a report names its file is what its text shows, for every row.
TEST(FailureReport, KnowsWhichReportsNameTheFile)
{
    for (const FileCause cause : {none, generic, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
                                  badSeek, hardIO, diskFull, folderReadOnly, noReader, stalled, cancelled}) {
        for (const FileStep step : kSteps) {
            for (const FileDirection direction : {FileDirection::reading, FileDirection::writing}) {
                const FileStatus status = FileStatus::failure(cause, step);
                // The expected answer comes from the message itself, searched for a path that the
                // fixed wording does not contain. accessDenied gives true and diskFull false, so a
                // message that gains or drops the path fails here until reportNamesFile follows.
                const bool shown =
                    ReportSaveLoadException("/x/q7.bin", status, direction).find("/x/q7.bin") != std::string::npos;
                EXPECT_EQ(reportNamesFile(status, direction), shown) << int(cause) << " " << int(step);
            }
        }
    }
    // The loop makes its statuses with failure(), so refusedName() is tried apart.
    EXPECT_FALSE(reportNamesFile(FileStatus::refusedName(), FileDirection::reading));
    EXPECT_TRUE(reportNamesFile(FileStatus::failure(fileNotFound, FileStep::open), FileDirection::reading));
}

TEST(FailureReport, HostErrorsMapToCauses)
{
    // EWOULDBLOCK is what a non-blocking flock gives while someone else holds the lock, hence
    // accessDenied with its "opened by someone else" text. EINVAL has no closer cause and becomes
    // generic.
    struct Case {
        int error;
        FileCause cause;
    } cases[] = {
        {ENOENT, fileNotFound}, {ENOTDIR, badPath},      {ENAMETOOLONG, badPath}, {EACCES, accessDenied},
        {EPERM, accessDenied},  {EROFS, accessDenied},   {EISDIR, accessDenied},  {EWOULDBLOCK, accessDenied},
        {ENOSPC, diskFull},     {EDQUOT, diskFull},      {EFBIG, diskFull},       {EMFILE, tooManyOpenFiles},
        {EIO, hardIO},          {ECANCELED, cancelled},  {EINVAL, generic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(causeFromErrno(c.error), c.cause) << c.error;

    // fromErrno takes only the step and reads the error from errno, so nothing that could change
    // errno may run between the failing call and it.
    errno = ENOSPC;
    const FileStatus full = FileStatus::fromErrno(FileStep::write);
    // A failed status converts to false, which lets callers test the result of a read or a write
    // directly.
    EXPECT_FALSE(full);
    EXPECT_EQ(full.cause, diskFull);
    EXPECT_EQ(full.step, FileStep::write);
    EXPECT_EQ(full.osError, ENOSPC);
}

} // namespace
