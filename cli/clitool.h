#pragma once

#include "csv/scenariocsv.h"
#include "scenario/codepage.h"
#include "scenario/fileerror.h"
#include "scenario/scenario.h"

#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// How the tool answers the Yes/No questions of an operation.
enum class AnswerPolicy { ask, yes, no };

// The jobs of halquorv-cli over the core. Texts are bytes and written raw;
// failure reports go to the error stream. Each job returns the exit status.
class CliTool {
public:
    CliTool(std::ostream& out, std::ostream& err, AnswerPolicy policy = AnswerPolicy::ask);

    int list(const std::string& path);
    int check(const std::vector<std::string>& paths);

    struct SlotChange {
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<int> active;
    };
    int set(const std::string& path, int slot, const SlotChange& change, const std::optional<std::string>& output);

    // Prints the comparison's lines of the kinds given (CCompareResult::Kind values).
    int compare(const std::string& reference, const std::string& target, const std::set<int>& kinds);

    // The kinds named by a comma-separated list of match, deleted, added,
    // modified and moved; nothing when a name is not one of them.
    static std::optional<std::set<int>> ParseKinds(const std::string& list);

    // The code page named by a value of --codepage ("1252" or "437"), or
    // nothing for any other value.
    static std::optional<CodePage> ParseCodePage(std::string_view value);

    // Writes the comma-delimited export of FILE to `out`; "-" is the output stream.
    int exportCsv(const std::string& path, const std::string& out, const CsvExportOptions& options = {});
    // Imports `csv` into the table of FILE and writes it to `output` (default
    // FILE). A stopped import writes nothing.
    int importCsv(const std::string& path, const std::string& csv, const std::optional<std::string>& output,
                  const CsvImportOptions& options = {});

    // Prints the question on the error stream and answers it by the policy:
    // on the terminal when asking and standard input is one, else No.
    bool ask(const std::string& question);

private:
    bool load(const std::string& path, ScenarioTable& table);
    bool save(const std::string& path, const ScenarioTable& table);
    void report(const std::string& path, const FileStatus& status, FileDirection direction);

    std::ostream& m_out;
    std::ostream& m_err;
    AnswerPolicy m_policy;
};
