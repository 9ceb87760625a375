/*
 * Moves a scenario table between memory and its 7000-byte file, where flags, names and
 * descriptions lie in three separate blocks. Plain reads go through readTable, which tests the
 * name, reads the bytes, resets the table and decodes them with loadImage; writes encode the table
 * with scenarioFileImage and pass the bytes on to be stored. ScenarioFileUpdate uses the same
 * decoding and encoding but keeps the source held between its two calls, so its read has to
 * succeed before its write.
 */
#include "core/scenario/scenariofile.h"

#include "core/io/pathsuffix.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr std::size_t kNamesAt = MAX_SCENARIOS;
// With 40 slots the names start at 40 and the descriptions at 40 + 40 * 14 = 600; slot 2 has its
// name at 68 and its description at 920.
constexpr std::size_t kDescriptionsAt = kNamesAt + MAX_SCENARIOS * SCENARIO_NAME_LEN;
static_assert(kDescriptionsAt + MAX_SCENARIOS * SCENARIO_DESC_LEN == QUORVALD_FILE_SIZE);

// Anything longer than the format is refused by length, so reading more
// than one byte past it is never needed.
constexpr std::size_t kReadLimit = QUORVALD_FILE_SIZE + 1;

FileStatus loadImage(const FileStatus& status, std::string& image, ScenarioTable& table)
{
    if (!status)
        return status;
    // Decoding needs the full 7000 bytes, so the length is settled before loadScenarioImage runs.
    if (image.size() != static_cast<std::size_t>(QUORVALD_FILE_SIZE))
        return FileStatus::failure(FileCause::invalidFile, FileStep::read);
    loadScenarioImage(image, table);
    return FileStatus::success();
}

bool passes(ExtensionTest test, std::string_view path)
{
    return test == ExtensionTest::skipped || hasScenarioExtension(path);
}

// Whether the path names a character device or a FIFO, links followed.
bool namesStream(const std::string& path)
{
    struct stat st {};
    // A path that stat cannot resolve is no stream, so a missing output still has to pass the name
    // test.
    return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

FileStatus readTable(const std::string& path, ScenarioTable& table, std::string& image, ExtensionTest test,
                     FileOps& ops)
{
    if (!passes(test, path))
        return FileStatus::refusedName();
    // Read into a local string, so the caller's image changes only when the whole load succeeds.
    std::string bytes;
    bool opened = false;
    const FileStatus status = readWholeFile(path, bytes, kReadLimit, ops, &opened);
    // Opening decides this, not the read's result: a file that opens and then fails to read still
    // leaves the table reset.
    if (opened)
        resetTable(table);
    const FileStatus loaded = loadImage(status, bytes, table);
    if (loaded)
        image = std::move(bytes);
    return loaded;
}

} // namespace

bool hasScenarioExtension(std::string_view path)
{
    return endsWithIgnoringCase(path, ".bin");
}

std::string scenarioFileImage(const ScenarioTable& table)
{
    std::string image(QUORVALD_FILE_SIZE, '\0');
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        const SCENARIO& s = table[i];
        image[i] = static_cast<char>(static_cast<std::uint16_t>(s.bActive) & 0xFF);
        // Fields keep the NUL-padding invariant, so copying them whole writes
        // the text up to its first NUL and NUL bytes after it.
        std::copy(s.szName.begin(), s.szName.end(), image.begin() + kNamesAt + i * SCENARIO_NAME_LEN);
        std::copy(s.szDescription.begin(), s.szDescription.end(),
                  image.begin() + kDescriptionsAt + i * SCENARIO_DESC_LEN);
    }
    return image;
}

void loadScenarioImage(std::string_view image, ScenarioTable& table)
{
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        SCENARIO& s = table[i];
        // Going through signed char gives the same result whether plain char is signed or not:
        // byte 0xFF loads as -1, and scenarioFileImage writes that back as 0xFF.
        s.bActive = static_cast<std::int16_t>(static_cast<signed char>(image[i]));
        s.SetName(image.substr(kNamesAt + i * SCENARIO_NAME_LEN, SCENARIO_NAME_LEN));
        s.SetDescription(image.substr(kDescriptionsAt + i * SCENARIO_DESC_LEN, SCENARIO_DESC_LEN));
    }
}

bool sameScenarioImage(std::string_view a, std::string_view b)
{
    constexpr auto kSize = static_cast<std::size_t>(QUORVALD_FILE_SIZE);
    // Two images of a wrong length count as different even when their bytes are equal.
    if (a.size() != kSize || b.size() != kSize)
        return false;
    if (a == b)
        return true;
    // Unequal bytes can still load alike: names stored as A, NUL, B and as A, NUL, C both become
    // A.
    ScenarioTable first;
    ScenarioTable second;
    loadScenarioImage(a, first);
    loadScenarioImage(b, second);
    return first == second;
}

FileStatus readScenarioFile(const std::string& path, ScenarioTable& table, std::string& image, FileOps& ops)
{
    return readTable(path, table, image, ExtensionTest::required, ops);
}

FileStatus readScenarioFile(const std::string& path, ScenarioTable& table, ExtensionTest test, FileOps& ops)
{
    std::string image;
    return readTable(path, table, image, test, ops);
}

FileStatus readScenarioFile(const std::string& path, ScenarioTable& table, FileOps& ops)
{
    std::string image;
    return readScenarioFile(path, table, image, ops);
}

FileStatus writeScenarioFile(const std::string& path, const ScenarioTable& table, FileOps& ops)
{
    if (!hasScenarioExtension(path))
        return FileStatus::refusedName();
    return atomicWriteFile(path, scenarioFileImage(table), ops);
}

CompareWriteResult writeScenarioFileIfUnchanged(const std::string& path, const std::optional<std::string>& expected,
                                                const ScenarioTable& table, FileOps& ops)
{
    if (!hasScenarioExtension(path))
        return {CompareWriteOutcome::failed, FileStatus::refusedName()};
    return compareAndWriteFile(path, expected, scenarioFileImage(table), ops, sameScenarioImage);
}

ScenarioFileUpdate::ScenarioFileUpdate(std::string path, std::string output, FileOps& ops)
    : ScenarioFileUpdate(std::move(path), std::move(output), ExtensionTest::required, ExtensionTest::required, ops)
{
}

ScenarioFileUpdate::ScenarioFileUpdate(std::string path, std::string output, ExtensionTest pathTest,
                                       ExtensionTest outputTest, FileOps& ops)
    : m_path(std::move(path)), m_output(std::move(output)), m_pathTest(pathTest), m_outputTest(outputTest),
      m_source(ops), m_target(ops)
{
}

FileStatus ScenarioFileUpdate::read(ScenarioTable& table)
{
    if (!passes(m_pathTest, m_path))
        return FileStatus::refusedName();
    // Written back to itself (by whatever name): nobody else may even read it
    // until the new bytes are in place.
    struct stat source {};
    struct stat output {};
    // Equal strings settle it without stat; otherwise matching device and inode numbers show that
    // two names reach one file. If either stat fails, as for an output not yet created, the two
    // count as different.
    const bool itself = m_output == m_path || (::stat(m_path.c_str(), &source) == 0 &&
                                               ::stat(m_output.c_str(), &output) == 0 &&
                                               source.st_dev == output.st_dev && source.st_ino == output.st_ino);
    if (FileStatus status = m_source.holdForReading(m_path, itself); !status)
        return status;
    // Comes after the hold, so a source that cannot be held leaves the table as it was.
    resetTable(table);
    std::string image;
    // loadImage takes the string by reference, so it sees the bytes just read whatever order the
    // arguments are evaluated in.
    return loadImage(m_source.read(image, kReadLimit), image, table);
}

FileStatus ScenarioFileUpdate::write(const ScenarioTable& table)
{
    if (!m_source.isRegular())
        return FileStatus::failure(FileCause::generic, FileStep::write, EBADF);
    // A character device or a FIFO (/dev/stdout, a pipe) takes the bytes
    // whatever its name; a file must pass the name test.
    const bool named = passes(m_outputTest, m_output);
    // Judged by path before the output is held, then again below on the held target, because the
    // path may have come to name something else in between.
    if (!named && !namesStream(m_output))
        return FileStatus::refusedName();
    if (FileStatus status = m_target.holdForWriting(m_output, &m_source); !status)
        return status;
    if (!named && !(m_target.exists() && !m_target.isRegular()))
        return FileStatus::refusedName(); // a file now stands there: nothing is written
    return m_target.replace(scenarioFileImage(table));
}
