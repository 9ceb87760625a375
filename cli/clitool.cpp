#include "cli/clitool.h"

#include "compare/comparescenarios.h"
#include "csv/scenariocsv.h"
#include "scenario/fieldcheck.h"
#include "scenario/scenariofile.h"

#include <iostream>
#include <utility>
#include <unistd.h>

CliTool::CliTool(std::ostream& out, std::ostream& err, AnswerPolicy policy)
    : m_out(out), m_err(err), m_policy(policy)
{
}

void CliTool::report(const std::string& path, const FileStatus& status, FileDirection direction)
{
    m_err << ReportSaveLoadException(path, status, direction) << '\n';
}

bool CliTool::load(const std::string& path, ScenarioTable& table)
{
    const FileStatus status = ReadScenarioFile(path, table);
    if (!status)
        report(path, status, FileDirection::reading);
    return bool(status);
}

bool CliTool::save(const std::string& path, const ScenarioTable& table)
{
    const FileStatus status = WriteScenarioFile(path, table);
    if (!status)
        report(path, status, FileDirection::writing);
    return bool(status);
}

bool CliTool::ask(const std::string& question)
{
    // A question's CR LF line break is a plain line feed on the terminal.
    for (std::size_t i = 0; i < question.size(); ++i) {
        if (!(question[i] == '\r' && i + 1 < question.size() && question[i + 1] == '\n'))
            m_err << question[i];
    }
    m_err << '\n' << std::flush;
    switch (m_policy) {
    case AnswerPolicy::yes:
        return true;
    case AnswerPolicy::no:
        return false;
    case AnswerPolicy::ask:
        break;
    }
    if (!::isatty(STDIN_FILENO))
        return false;
    m_err << "(y/n) " << std::flush;
    std::string reply;
    if (!std::getline(std::cin, reply))
        return false;
    return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

int CliTool::list(const std::string& path)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    for (int i = 0; i < MAX_SCENARIOS; ++i)
        m_out << ScenarioListLine(i, table[i]) << '\n';
    return 0;
}

int CliTool::check(const std::vector<std::string>& paths)
{
    int status = 0;
    for (const auto& path : paths) {
        ScenarioTable table;
        if (load(path, table))
            m_out << path << ": ok\n";
        else
            status = 1;
    }
    return status;
}

int CliTool::set(const std::string& path, int slot, const SlotChange& change,
                 const std::optional<std::string>& output)
{
    // FILE stays locked from this read to the write below.
    ScenarioFileUpdate file(path, output.value_or(path));
    ScenarioTable table;
    if (const FileStatus status = file.read(table); !status) {
        report(path, status, FileDirection::reading);
        return 1;
    }

    SCENARIO record = table[slot];
    const std::string name = change.name.value_or(record.GetName());
    const std::string description = change.description.value_or(record.GetDescription());
    if (const auto failure = CheckScenarioFields(name, description)) {
        m_err << FieldCheckMessage(*failure) << '\n';
        return 1;
    }
    if (IsUnusedByGame(slot) && !ask(std::string(kUnusedSlotQuestion)))
        return 1;

    record.SetName(name);
    record.SetDescription(description);
    if (change.active)
        record.bActive = static_cast<std::int16_t>(*change.active != 0 ? 1 : 0);
    table[slot] = record;
    if (const FileStatus status = file.write(table); !status) {
        report(output.value_or(path), status, FileDirection::writing);
        return 1;
    }
    return 0;
}

int CliTool::compare(const std::string& reference, const std::string& target, const std::set<int>& kinds)
{
    ScenarioTable referenceTable;
    ScenarioTable targetTable;
    const bool referenceLoaded = load(reference, referenceTable);
    const bool targetLoaded = load(target, targetTable);
    if (!referenceLoaded || !targetLoaded)
        return 1;

    std::vector<CCompareResult> results;
    CompareScenarios(referenceTable, targetTable, results);
    for (const auto& result : results) {
        if (kinds.count(result.m_nKind) != 0)
            m_out << result.m_strText << '\n';
    }
    return 0;
}

std::optional<std::set<int>> CliTool::ParseKinds(const std::string& list)
{
    static const std::pair<const char*, int> names[] = {
        {"match", CCompareResult::kindMatch},       {"deleted", CCompareResult::kindDeleted},
        {"added", CCompareResult::kindAdded},       {"modified", CCompareResult::kindModified},
        {"moved", CCompareResult::kindMoved},
    };
    std::set<int> kinds;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool known = false;
        for (const auto& [text, kind] : names) {
            if (name == text) {
                kinds.insert(kind);
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
        if (comma == std::string::npos)
            return kinds;
        start = comma + 1;
    }
}

int CliTool::exportCsv(const std::string& path, const std::string& out)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    if (out == "-") {
        const std::string image = ScenarioCsvImage(table);
        if (m_out.write(image.data(), static_cast<std::streamsize>(image.size())).flush())
            return 0;
        report(out, FileStatus::failure(FileCause::generic, kPromptFailedToSave), FileDirection::writing);
        return 1;
    }
    const FileStatus status = ExportScenarioCsv(out, table);
    if (!status)
        report(out, status, FileDirection::writing);
    return status ? 0 : 1;
}

int CliTool::importCsv(const std::string& path, const std::string& csv, const std::optional<std::string>& output)
{
    // FILE stays locked from this read to the write below.
    ScenarioFileUpdate file(path, output.value_or(path));
    ScenarioTable table;
    if (const FileStatus status = file.read(table); !status) {
        report(path, status, FileDirection::reading);
        return 1;
    }
    const FileStatus status = ImportScenarioCsv(csv, table, [this](const std::string& q) { return ask(q); });
    if (!status) {
        report(csv, status, FileDirection::reading);
        return 1;
    }
    if (const FileStatus written = file.write(table); !written) {
        report(output.value_or(path), written, FileDirection::writing);
        return 1;
    }
    return 0;
}
