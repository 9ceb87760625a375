/*
 * Checks that an export replaces an existing CSV file wholly or not at all. The fixture gives each
 * test a folder, the bytes of an earlier export and a newer table; the tests make
 * exportScenarioCsv fail or die, then compare the file's bytes, the folder listing and the
 * reported message. The trouble comes from injected errors, a lock, a file-size limit and kills.
 */
#include "core/app/loadsavereport.h"
#include "core/csv/scenariocsv.h"
#include "support/failingops.h"
#include "support/filesizelimit.h"
#include "support/killloop.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

ScenarioTable tableNamed(const std::string& name)
{
    // Quotes and a line break in the description, in all the slots, make the image long and give
    // it records that span lines.
    return taggedTable(name, {.description = [name](int) { return "Line one, \"quoted\"\r\nline two of " + name; },
                              .active = [](int i) { return i % 2 != 0; },
                              .filledSlots = MAX_SCENARIOS});
}

class ExportSafety : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in the order of declaration, and this one calls
    // dir.file().
    std::string path = dir.file("quorvald.csv");
    const std::string earlier = scenarioCsvImage(tableNamed("Earlier"));
    const ScenarioTable table = tableNamed("Newer");
};

// Every step of the export failing with every kind of error: the report
// names the cause, an earlier export stays byte-identical (or no file appears
// where there was none), and no temporary file is left.
TEST_F(ExportSafety, AFailureAtAnyStepKeepsTheEarlierFileAndLeavesNoTemporary)
{
    const std::string readOnly = "Unable to write to " + path + ", it is read-only or opened by someone else.";
    // The folder refused the temporary file: the file itself was writable.
    const std::string readOnlyFolder = "Unable to write to " + path + ", the folder that holds it is read-only.";
    const std::string full = "Destination disk drive is full.";
    const std::string unexpected = "An unexpected error occurred while writing " + path + ".";
    const std::string notFound =
        path + "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    // The step matters as much as the error number: EACCES blames the folder when the temporary
    // file cannot be created, but the target itself when the rename is refused.
    const struct {
        SaveStep step;
        int error;
        std::string message;
    } cases[] = {
        {SaveStep::lock, EWOULDBLOCK, readOnly},
        {SaveStep::createTemp, EACCES, readOnlyFolder},
        {SaveStep::createTemp, EROFS, readOnlyFolder},
        {SaveStep::createTemp, ENOSPC, full},
        {SaveStep::createTemp, EDQUOT, full},
        {SaveStep::createTemp, ENOENT, notFound},
        {SaveStep::createTemp, EMFILE, unexpected},
        {SaveStep::write, ENOSPC, full},
        {SaveStep::write, EFBIG, full},
        {SaveStep::write, EIO, unexpected},
        {SaveStep::flush, EIO, unexpected},
        {SaveStep::flush, ENOSPC, full},
        {SaveStep::close, EDQUOT, full},
        {SaveStep::close, EIO, unexpected},
        {SaveStep::rename, EACCES, readOnly},
        {SaveStep::rename, EBUSY, unexpected},
        {SaveStep::rename, ENOENT, notFound},
    };
    for (const bool exists : {true, false}) {
        for (const auto& c : cases) {
            if (!exists && c.step == SaveStep::lock)
                continue; // only an existing file is locked
            ::unlink(path.c_str());
            // The file is put back for each case, so damage done by one cannot be blamed on the
            // next.
            if (exists)
                writeBytes(path, earlier);
            FailingOps ops(c.step, c.error);
            const FileStatus status = exportScenarioCsv(path, table, {}, ops);
            const std::string where = std::string(saveStepName(c.step)) + " " + std::to_string(c.error) +
                                      (exists ? " over an earlier file" : " with no file");
            ASSERT_FALSE(status) << where;
            EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing), c.message) << where;
            // The listing is compared as a whole, so a leftover temporary file under any name
            // fails here.
            EXPECT_EQ(dir.listing(), exists ? "quorvald.csv" : "") << where;
            if (exists) {
                EXPECT_EQ(readBytes(path), earlier) << where;
            }
        }
    }
    // The same host calls without a fault write the new export.
    ASSERT_TRUE(exportScenarioCsv(path, table));
    EXPECT_EQ(readBytes(path), scenarioCsvImage(table));
}

TEST_F(ExportSafety, AFileLockedByAnotherProgramIsNotReplaced)
{
    writeBytes(path, earlier);
    // flock locks belong to the open file and not to the process, so a second open() here acts
    // like another program.
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // A shared lock must stop the export just as an exclusive one does.
    for (const int lock : {LOCK_EX, LOCK_SH}) {
        ASSERT_EQ(::flock(other, lock), 0);
        const FileStatus status = exportScenarioCsv(path, table);
        EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing),
                  "Unable to write to " + path + ", it is read-only or opened by someone else.");
        EXPECT_EQ(readBytes(path), earlier);
        EXPECT_EQ(dir.listing(), "quorvald.csv");
    }
    ::close(other);
    // Closing the descriptor dropped the lock, so the same export now goes through.
    EXPECT_TRUE(exportScenarioCsv(path, table));
}

TEST_F(ExportSafety, ARealFullDiskKeepsTheEarlierFile)
{
    writeBytes(path, earlier);
    // An export of 2048 bytes or less would never meet the limit, and the test would show nothing.
    ASSERT_GT(scenarioCsvImage(table).size(), 2048u);
    // A child whose file-size limit lies inside the export meets EFBIG in write(2).
    EXPECT_TRUE(runsWithFileSizeLimit(2048, [&] {
        // This runs in the child, so the verdict travels back as the return value; a failed EXPECT
        // would be recorded in the child alone.
        const FileStatus status = exportScenarioCsv(path, table);
        return !status &&
               ReportSaveLoadException(path, status, FileDirection::writing) == "Destination disk drive is full.";
    }));
    EXPECT_EQ(readBytes(path), earlier);
    EXPECT_EQ(dir.listing(), "quorvald.csv");
}

// An exporting process killed at any moment leaves the earlier or the new
// export, never a half-written one.
TEST_F(ExportSafety, AKilledExportLeavesTheOldOrTheNewFile)
{
    const ScenarioTable first = tableNamed("First");
    const ScenarioTable second = tableNamed("Second, longer");
    const std::string a = scenarioCsvImage(first);
    const std::string b = scenarioCsvImage(second);
    // Different sizes keep the two images apart, so a mixture cannot pass for either.
    ASSERT_NE(a.size(), b.size());
    ASSERT_TRUE(exportScenarioCsv(path, first));

    // Even rounds write the second table and odd ones the first. As the first is already in place,
    // round 0 changes the file.
    const int kills =
        killDuringWrites(path, a, b, 20261223, [&](int i) { exportScenarioCsv(path, i % 2 ? first : second); });
    // Guards against a run in which hardly any export was interrupted.
    EXPECT_GE(kills, 200);
}

} // namespace
