#include "csv/scenariocsv.h"

#include "csv/csvfile.h"
#include "scenario/filestore.h"
#include "scenario/pathsuffix.h"

#include <utility>
#include <cstdint>
#include <cstdio>

namespace {

enum Column : std::int16_t { number, active, name, description };

// Far beyond any real export (about 8 KB); a larger file is refused rather
// than read into memory.
constexpr std::size_t kMaxImportSize = 64u << 20;

std::string lineQuestion(const char* format, int line)
{
    char text[160];
    std::snprintf(text, sizeof text, format, line);
    return text;
}

FileStatus stopped() { return FileStatus::failure(FileCause::invalidFile, kPromptFailedToOpen, -1); }

} // namespace

bool HasCsvExtension(std::string_view path)
{
    return EndsWithIgnoringCase(path, ".csv");
}

std::string ScenarioCsvImage(const ScenarioTable& table)
{
    CCsvFile file;
    file.SetColumnNames(kScenarioColumns);
    file.WriteHeader();
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        const SCENARIO& s = table[slot];
        file.WriteColumn(number, static_cast<std::uint16_t>(slot));
        file.WriteColumn(active, static_cast<std::uint16_t>(s.bActive));
        file.WriteColumn(name, s.GetName(), true);
        file.WriteColumn(description, s.GetDescription(), true);
        file.WriteLine();
    }
    return file.Output();
}

FileStatus ExportScenarioCsv(const std::string& path, const ScenarioTable& table, FileOps& ops)
{
    return AtomicWriteFile(path, ScenarioCsvImage(table), kPromptInvalidFilename, kPromptFailedToSave, ops);
}

FileStatus ImportScenarioCsvText(std::string text, ScenarioTable& table, const ImportQuestion& ask)
{
    CCsvFile file;
    file.OpenText(std::move(text));
    if (!file.ReadHeader(4))
        return stopped();
    const int headerLines = file.m_nLinesRead;

    auto yes = [&ask](const std::string& question) { return ask && ask(question); };
    // The import works on a copy, so that a stop leaves the table as it was.
    ScenarioTable result = table;
    while (file.ReadLine()) {
        if (file.m_bEmptyLine)
            continue;
        const int line = file.m_nRecordLine - headerLines;

        std::uint16_t slot = 0;
        std::uint16_t flag = 0;
        std::string nameText;
        std::string descriptionText;
        if (!file.GetColumn(kScenarioColumns[number], slot) || !file.GetColumn(kScenarioColumns[active], flag) ||
            !file.GetColumn(kScenarioColumns[name], nameText) ||
            !file.GetColumn(kScenarioColumns[description], descriptionText)) {
            if (!yes(lineQuestion("Could not get data from line %d. Continue (Y/N)?", line)))
                return stopped();
            continue;
        }
        if (slot >= MAX_SCENARIOS) {
            if (!yes(lineQuestion("Line %d contained an invalid scenario number. Continue (Y/N)?", line)))
                return stopped();
            continue;
        }
        if (nameText.size() > static_cast<std::size_t>(SCENARIO_NAME_LEN)) {
            if (!yes(lineQuestion("Line %d contained a scenario name that was longer than 14 characters. "
                                  "Truncate and continue (Y/N)?",
                                  line)))
                return stopped();
            nameText.resize(SCENARIO_NAME_LEN);
        }
        if (descriptionText.size() > static_cast<std::size_t>(SCENARIO_DESC_LEN)) {
            if (!yes(lineQuestion("Line %d contained a scenario description that was longer than 160 characters. "
                                  "Continue (Y/N)?",
                                  line)))
                return stopped();
            descriptionText.resize(SCENARIO_DESC_LEN);
        }
        SCENARIO& s = result[slot];
        s.bActive = flag != 0 ? 1 : 0;
        s.SetName(nameText);
        s.SetDescription(descriptionText);
    }
    table = result;
    return FileStatus::success();
}

FileStatus ImportScenarioCsv(const std::string& path, ScenarioTable& table, const ImportQuestion& ask, FileOps& ops)
{
    if (!HasCsvExtension(path))
        return FileStatus::failure(std::nullopt, kPromptInvalidFilename);
    std::string text;
    if (const FileStatus status = ReadWholeFile(path, text, kMaxImportSize, kPromptFailedToOpen, ops); !status)
        return status;
    return ImportScenarioCsvText(std::move(text), table, ask);
}
