#include "cli/clitool.h"

#include "compare/comparekinds.h"
#include "compare/comparescenarios.h"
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
    ScenarioTable table;
    if (!load(path, table))
        return 1;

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
    return save(output.value_or(path), table) ? 0 : 1;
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
    std::set<int> kinds;
    std::string_view rest = list;
    while (true) {
        const auto comma = rest.find(',');
        const CompareKind* kind = FindCompareKind(rest.substr(0, comma));
        if (!kind)
            return std::nullopt;
        kinds.insert(kind->kind);
        if (comma == std::string_view::npos)
            return kinds;
        rest.remove_prefix(comma + 1);
    }
}

std::optional<CodePage> CliTool::ParseCodePage(std::string_view value)
{
    for (const CodePage page : {CodePage::windows1252, CodePage::dos437}) {
        if (value == std::to_string(codepage::number(page)))
            return page;
    }
    return std::nullopt;
}

int CliTool::exportCsv(const std::string& path, const std::string& out, const CsvExportOptions& options)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    if (out == "-") {
        const std::string image = ScenarioCsvImage(table, options);
        if (m_out.write(image.data(), static_cast<std::streamsize>(image.size())).flush())
            return 0;
        report(out, FileStatus::failure(FileCause::generic, kPromptFailedToSave), FileDirection::writing);
        return 1;
    }
    const FileStatus status = ExportScenarioCsv(out, table, options);
    if (!status)
        report(out, status, FileDirection::writing);
    return status ? 0 : 1;
}

int CliTool::importCsv(const std::string& path, const std::string& csv, const std::optional<std::string>& output,
                       const CsvImportOptions& options)
{
    ScenarioTable table;
    if (!load(path, table))
        return 1;
    const FileStatus status =
        ImportScenarioCsv(csv, table, [this](const std::string& q) { return ask(q); }, options);
    if (!status) {
        report(csv, status, FileDirection::reading);
        return 1;
    }
    return save(output.value_or(path), table) ? 0 : 1;
}
