#pragma once

#include "core/csv/scenariocsv.h"
#include "core/text/codepage.h"
#include "core/app/loadsavereport.h"
#include "core/scenario/scenario.h"

#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// How the tool answers the Yes/No questions of an operation.
enum class AnswerPolicy { ask, yes, no };

class ScenarioFileUpdate;
struct SlotEdit;

// The jobs of halquorv-cli over the core. Texts are bytes and written raw;
// failure reports go to the error stream. Each job returns the exit status,
// 1 also when its output could not be written.
class CliTool {
public:
    CliTool(std::ostream& out, std::ostream& err, AnswerPolicy policy = AnswerPolicy::ask);

    // list, show, check and compare print one JSON document instead of text.
    void setJson(bool json) { m_json = json; }
    // The code page given on the command line, if one was: JSON texts are read
    // and written through it (default Windows-1252), and set's texts are
    // UTF-8 converted through it when it is given.
    void setCodePage(std::optional<CodePage> page) { m_codePage = page; }

    int list(const std::string& path);
    // Whole slots, in the order given; all 40 when none is.
    int show(const std::string& path, const std::vector<int>& slots);
    int check(const std::vector<std::string>& paths);

    struct SlotChange {
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<int> active;
    };
    int set(const std::string& path, int slot, const SlotChange& change, const std::optional<std::string>& output);

    // Applies the slot objects of the JSON document at `json` ("-": standard
    // input) to FILE's table with the rules of set and writes it to `output`
    // (default FILE) once, after every object passed its checks and every
    // question was answered Yes.
    int apply(const std::string& path, const std::string& json, const std::optional<std::string>& output);

    // Prints the comparison's lines of the kinds given (CCompareResult::Kind values).
    int compare(const std::string& reference, const std::string& target, const std::set<int>& kinds);

    // The kinds named by a comma-separated list of match, deleted, added,
    // modified and moved; nothing when a name is not one of them.
    static std::optional<std::set<int>> parseKinds(const std::string& list);

    // The code page named by a value of --codepage ("1252" or "437"), or
    // nothing for any other value.
    static std::optional<CodePage> parseCodePage(std::string_view value);

    // Writes the comma-delimited export of FILE to `out`; "-" is the output stream.
    int exportCsv(const std::string& path, const std::string& out, const CsvExportOptions& options = {});
    // Imports `csv` into the table of FILE and writes it to `output` (default
    // FILE). A stopped import writes nothing.
    int importCsv(const std::string& path, const std::string& csv, const std::optional<std::string>& output,
                  const CsvImportOptions& options = {});

    // Prints the question on the error stream and answers it by the policy:
    // on the terminal when asking and standard input is one, else No.
    bool ask(const std::string& question);

    // Flushes the output stream: `status` when all of it was written, else
    // the write failure is reported (once) and the result is 1.
    int finishOutput(int status);

private:
    // True when the edit needs no confirmation or the question is answered Yes.
    bool confirm(const SlotEdit& edit);
    // Applies the edits in order to the table; each that changes its slot
    // asks first unless `confirmed` says it was answered Yes. False at a No.
    bool applyEdits(const std::vector<SlotEdit>& edits, ScenarioTable& table, std::vector<bool>& confirmed);
    bool load(const std::string& path, ScenarioTable& table);
    // The steps of a change held under the file's lock, each reporting its failure.
    bool read(ScenarioFileUpdate& file, const std::string& path, ScenarioTable& table);
    int write(ScenarioFileUpdate& file, const std::string& output, const ScenarioTable& table);
    void report(const std::string& path, const FileStatus& status, FileDirection direction);
    // The status of a command that a No stopped; when the No stood for a
    // missing answer, a line first says how to give one.
    int stopped();
    // Reads a whole file, or standard input for "-".
    bool readInput(const std::string& path, std::string& contents);
    // set's texts as bytes: through the code page when one was given.
    bool textsToBytes(SlotChange& change);
    CodePage jsonCodePage() const { return m_codePage.value_or(CodePage::windows1252); }

    std::ostream& m_out;
    std::ostream& m_err;
    AnswerPolicy m_policy;
    bool m_json = false;
    std::optional<CodePage> m_codePage;
    // Why the last question had no answer; empty when it had one.
    std::string m_unanswered;
    bool m_outputFailed = false;
};
