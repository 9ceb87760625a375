#include "scenario/scenariofile.h"

#include "scenario/filestore.h"
#include "scenario/pathsuffix.h"

#include <algorithm>

namespace {

constexpr std::size_t kNamesAt = MAX_SCENARIOS;
constexpr std::size_t kDescriptionsAt = kNamesAt + MAX_SCENARIOS * SCENARIO_NAME_LEN;
static_assert(kDescriptionsAt + MAX_SCENARIOS * SCENARIO_DESC_LEN == QUORVALD_FILE_SIZE);

} // namespace

bool HasScenarioExtension(std::string_view path)
{
    return EndsWithIgnoringCase(path, ".bin");
}

std::string ScenarioFileImage(const ScenarioTable& table)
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

void LoadScenarioImage(std::string_view image, ScenarioTable& table)
{
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        SCENARIO& s = table[i];
        s.bActive = static_cast<std::int16_t>(static_cast<signed char>(image[i]));
        s.SetName(image.substr(kNamesAt + i * SCENARIO_NAME_LEN, SCENARIO_NAME_LEN));
        s.SetDescription(image.substr(kDescriptionsAt + i * SCENARIO_DESC_LEN, SCENARIO_DESC_LEN));
    }
}

FileStatus ReadScenarioFile(const std::string& path, ScenarioTable& table, FileOps& ops)
{
    if (!HasScenarioExtension(path))
        return FileStatus::failure(std::nullopt, kPromptInvalidFilename);

    std::string image;
    // Anything longer than the format is refused by length, so reading more
    // than one byte past it is never needed.
    bool opened = false;
    const FileStatus status = ReadWholeFile(path, image, QUORVALD_FILE_SIZE + 1, kPromptFailedToOpen, ops, &opened);
    if (opened)
        ResetTable(table);
    if (!status)
        return status;
    if (image.size() != static_cast<std::size_t>(QUORVALD_FILE_SIZE))
        return FileStatus::failure(FileCause::invalidFile, kPromptFailedToOpen);
    LoadScenarioImage(image, table);
    return FileStatus::success();
}

FileStatus WriteScenarioFile(const std::string& path, const ScenarioTable& table, FileOps& ops)
{
    if (!HasScenarioExtension(path))
        return FileStatus::failure(std::nullopt, kPromptInvalidFilename);
    return AtomicWriteFile(path, ScenarioFileImage(table), kPromptInvalidFilename, kPromptFailedToSave, ops);
}
