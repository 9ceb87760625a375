#include "cli/clitool.h"
#include "cli/mergecommand.h"
#include "core/compare/comparekinds.h"
#include "core/text/codepage.h"
#include "core/scenario/scenariofile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <set>

namespace {

// Every command: its usage after the program's name, and the examples that
// end its --help.
struct Command {
    std::string_view name;
    std::string_view synopsis;
    std::string_view examples;
};

constexpr Command kCommands[] = {
    {"list", "list FILE [--json] [--codepage 1252|437]",
     "  halquorv-cli list QUORVALD.BIN\n"
     "  halquorv-cli list QUORVALD.BIN --json"},
    {"show", "show FILE [SLOT...] [--json] [--codepage 1252|437]",
     "  halquorv-cli show QUORVALD.BIN 3 7\n"
     "  halquorv-cli show QUORVALD.BIN --json > slots.json"},
    {"export", "export FILE OUT",
     "  halquorv-cli export QUORVALD.BIN scenarios.csv\n"
     "  halquorv-cli export QUORVALD.BIN - | less"},
    {"import", "import FILE CSV [--answer yes|no] [--output OUT]",
     "  halquorv-cli import QUORVALD.BIN scenarios.csv\n"
     "  halquorv-cli import QUORVALD.BIN scenarios.csv --answer no --output new.bin"},
    {"check", "check FILE... [--json]",
     "  halquorv-cli check QUORVALD.BIN backup/*.bin"},
    {"compare", "compare REF TARGET [--show KINDS] [--json] [--codepage 1252|437]",
     "  halquorv-cli compare old.bin new.bin\n"
     "  halquorv-cli compare old.bin new.bin --show moved,modified --json"},
    {"set",
     "set FILE SLOT [--name TEXT] [--description TEXT] [--active 0|1] [--answer yes|no] [--codepage 1252|437] "
     "[--output OUT]",
     "  halquorv-cli set QUORVALD.BIN 3 --name \"Bog Road\" --active 1\n"
     "  halquorv-cli set QUORVALD.BIN 38 --name Spare --answer yes --output new.bin"},
    {"apply", "apply FILE JSON [--answer yes|no] [--codepage 1252|437] [--output OUT]",
     "  halquorv-cli apply QUORVALD.BIN slots.json\n"
     "  halquorv-cli show QUORVALD.BIN --json | jq '.[3].active = false' | halquorv-cli apply QUORVALD.BIN -"},
    {"merge", kMergeSynopsis, kMergeExamples},
};

const Command* findCommand(std::string_view name)
{
    for (const Command& command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string commandNames()
{
    std::string names;
    for (const Command& command : kCommands)
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

std::string generalUsage()
{
    return "Usage: halquorv-cli COMMAND ARGS...  (commands: " + commandNames() + "; see halquorv-cli --help)";
}

std::string commandUsage(const Command& command)
{
    return "Usage: halquorv-cli " + std::string(command.synopsis) + "  (see halquorv-cli " +
           std::string(command.name) + " --help)";
}

// The usage line is the command's own when the error lies in one.
int usageError(const std::string& message, const Command* command)
{
    std::cerr << "halquorv-cli: " << message << '\n' << (command ? commandUsage(*command) : generalUsage()) << '\n';
    return 2;
}

// The command word of the arguments: the first that is no option (the
// program itself takes no option with a value).
std::optional<std::string> commandWord(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            return std::string(argv[i]);
    }
    return std::nullopt;
}

// Edit distance with transpositions (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The command nearest to a word that is none, when it is close: at most two
// edits, and no more than half the command's length. Letter case is ignored.
const Command* nearestCommand(std::string word)
{
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    const Command* nearest = nullptr;
    std::size_t best = 3;
    for (const Command& command : kCommands) {
        const std::size_t distance = editDistance(word, command.name);
        if (distance < best && distance <= command.name.size() / 2) {
            best = distance;
            nearest = &command;
        }
    }
    return nearest;
}

int unknownCommand(const std::string& word)
{
    std::string message = "'" + word + "' is not a command.";
    if (const Command* nearest = nearestCommand(word))
        message += " Did you mean '" + std::string(nearest->name) + "'?";
    return usageError(message, nullptr);
}

// Help as a person writes it: each option with the form of its value and no
// types or checks of the parser, the commands' usage from the table above.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter()
    {
        label("Positionals", "Arguments");
        label("SUBCOMMAND", "COMMAND");
    }

    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        if (const Command* command = findCommand(app->get_name()); command && app->get_parent())
            return "Usage: halquorv-cli " + std::string(command->synopsis) + "\n";
        return "Usage: " + name + " COMMAND ARGS...\n";
    }

    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->get_option_text().empty() ? std::string() : " " + option->get_option_text();
    }
};

// Accepts exactly one of the values; the message of any other names them.
CLI::Validator oneOf(std::vector<std::string> values)
{
    return CLI::Validator(
        [values](std::string& value) {
            if (std::find(values.begin(), values.end(), value) != values.end())
                return std::string();
            std::string list;
            for (std::size_t i = 0; i < values.size(); ++i)
                list += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + values[i];
            return "must be " + list + ", not '" + value + "'";
        },
        "");
}

void addCodePageOption(CLI::App* command, std::optional<CodePage>& page, const std::string& help)
{
    command
        ->add_option_function<std::string>(
            "--codepage", [&page](const std::string& value) { page = CliTool::parseCodePage(value); }, help)
        ->check(CLI::Validator(
            [](std::string& value) {
                return CliTool::parseCodePage(value) ? std::string() : "must be 1252 or 437, not '" + value + "'";
            },
            ""))
        ->option_text("1252|437");
}

CLI::App* addCommand(CLI::App& app, std::string_view name, const std::string& description)
{
    auto* command = app.add_subcommand(std::string(name), description);
    command->group("Commands");
    command->footer("Examples:\n" + std::string(findCommand(name)->examples));
    return command;
}

CLI::Option* addAnswerOption(CLI::App* command, AnswerPolicy& answer, const std::string& help)
{
    return command
        ->add_option_function<std::string>(
            "--answer",
            [&answer](const std::string& value) { answer = value == "yes" ? AnswerPolicy::yes : AnswerPolicy::no; },
            help)
        ->check(oneOf({"yes", "no"}))
        ->option_text("yes|no");
}

// The values of --encoding; only these names are taken (not the enum's numbers).
const std::map<std::string, CsvEncoding> kEncodings{{"raw", CsvEncoding::raw}, {"utf-8", CsvEncoding::utf8}};

CLI::Option* addEncodingOption(CLI::App* command, std::string& encoding, const std::string& description)
{
    return command->add_option("--encoding", encoding, description)->check(oneOf({"raw", "utf-8"}))->option_text("raw|utf-8");
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk, instead of the signal killing the tool in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);

    const std::optional<std::string> word = commandWord(argc, argv);
    if (word && !findCommand(*word))
        return unknownCommand(*word);

    CLI::App app{"Reads, checks, changes, exports, imports, compares and merges Halvex QUORVALD.BIN "
                 "scenario-status files.",
                 "halquorv-cli"};
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", std::string("halquorv-cli ") + HALQUORV_VERSION);
    app.require_subcommand(1, 1);
    app.footer("Each command tells more with --help: halquorv-cli set --help");

    std::string file;
    std::string target;
    std::vector<std::string> files;
    std::vector<int> slots;
    std::optional<std::string> output;
    AnswerPolicy answer = AnswerPolicy::ask;
    int slot = 0;
    bool json = false;
    std::optional<CodePage> codePage;
    CliTool::SlotChange change;

    const std::string jsonHelp = "print one JSON document instead of the text";
    const std::string jsonCodePageHelp = "code page of the texts in the JSON (default 1252)";
    const std::string answerHelp = "answer for slots 38 and 39, which the game does not use (default: ask on the "
                                   "terminal, else no)";

    std::string encoding;
    const std::string codePageHelp =
        "code page through which the scenario bytes are read as characters for UTF-8 text: "
        "1252 (Windows, default) or 437 (DOS)";

    auto* list = addCommand(app, "list", "Print the 40 list lines of FILE");
    list->add_option("FILE", file, "scenario-status file")->required();
    list->add_flag("--json", json, jsonHelp);
    addCodePageOption(list, codePage, jsonCodePageHelp);

    auto* show = addCommand(app, "show", "Print whole slots of FILE: the list line, then the description");
    show->add_option("FILE", file, "scenario-status file")->required();
    show->add_option("SLOT", slots, "slot numbers, 0 to 39 (default: all 40)")->check(CLI::Range(0, MAX_SCENARIOS - 1));
    show->add_flag("--json", json, jsonHelp);
    addCodePageOption(show, codePage, jsonCodePageHelp);

    auto* exportCsv = addCommand(app, "export", "Write the comma-delimited export of FILE to OUT");
    exportCsv->add_option("FILE", file, "scenario-status file")->required();
    exportCsv->add_option("OUT", target, "comma-delimited file, - for standard output")->required();
    addEncodingOption(exportCsv, encoding,
                      "raw: the bytes as stored (default); utf-8: UTF-8 with a byte-order mark, the text "
                      "converted through --codepage, for spreadsheets");
    addCodePageOption(exportCsv, codePage, codePageHelp);

    auto* importCsv = addCommand(app, "import", "Import a comma-delimited file into FILE");
    importCsv->add_option("FILE", file, "scenario-status file")->required();
    importCsv->add_option("CSV", target, "comma-delimited file (.csv)")->required();
    addAnswerOption(importCsv, answer, "answer to every question (default: ask on the terminal, else no)");
    importCsv->add_option("--output", output, "write here instead of FILE")->option_text("OUT");
    addEncodingOption(importCsv, encoding,
                      "raw: the bytes as stored; utf-8: UTF-8, the text converted through --codepage "
                      "(default: utf-8 when CSV starts with a byte-order mark, else raw)");
    addCodePageOption(importCsv, codePage, codePageHelp);

    auto* check = addCommand(app, "check", "Check that each FILE loads");
    check->add_option("FILE", files, "scenario-status files")->required();
    check->add_flag("--json", json, jsonHelp + ", and nothing on standard error");

    std::string allKinds;
    for (const CompareKind& row : kCompareKinds)
        allKinds += (allKinds.empty() ? "" : ",") + std::string(row.name);
    std::set<int> kinds = *CliTool::parseKinds(allKinds);
    auto* compare = addCommand(app, "compare", "Compare TARGET with the reference REF, slot by slot");
    compare->add_option("REF", file, "reference scenario-status file")->required();
    compare->add_option("TARGET", target, "target scenario-status file")->required();
    compare
        ->add_option_function<std::string>(
            "--show",
            [&kinds](const std::string& list) { kinds = *CliTool::parseKinds(list); },
            "kinds of lines to print, comma-separated: " + allKinds + " (default all)")
        ->check(CLI::Validator(
            [&allKinds](std::string& list) {
                return CliTool::parseKinds(list) ? std::string()
                                                 : "'" + list + "' is not a comma-separated list of " + allKinds;
            },
            ""))
        ->option_text("KINDS");
    compare->add_flag("--json", json, jsonHelp);
    addCodePageOption(compare, codePage, jsonCodePageHelp);

    auto* set = addCommand(app, "set", "Change one slot of FILE");
    set->add_option("FILE", file, "scenario-status file")->required();
    set->add_option("SLOT", slot, "slot number, 0 to 39")->required()->check(CLI::Range(0, MAX_SCENARIOS - 1));
    set->add_option("--name", change.name, "new name, at most 14 bytes")->option_text("TEXT");
    set->add_option("--description", change.description, "new description, at most 160 bytes")->option_text("TEXT");
    set->add_option_function<std::string>(
           "--active", [&change](const std::string& value) { change.active = value == "1" ? 1 : 0; },
           "1 makes the slot active, 0 inactive")
        ->check(oneOf({"0", "1"}))
        ->option_text("0|1");
    addAnswerOption(set, answer, answerHelp);
    addCodePageOption(set, codePage, "the texts are UTF-8, stored in this code page (default: bytes as given)");
    set->add_option("--output", output, "write here instead of FILE")->option_text("OUT");

    auto* apply = addCommand(app, "apply", "Apply the slot objects of a JSON array, as show --json writes them");
    apply->add_option("FILE", file, "scenario-status file")->required();
    apply->add_option("JSON", target, "JSON file, - for standard input")->required();
    addAnswerOption(apply, answer, answerHelp);
    addCodePageOption(apply, codePage, jsonCodePageHelp);
    apply->add_option("--output", output, "write here instead of FILE")->option_text("OUT");

    MergeArguments mergeArguments;
    auto* merge = addCommand(app, "merge", std::string(kMergeDescription));
    addMergeArguments(merge, mergeArguments);
    addCodePageOption(merge, codePage, jsonCodePageHelp);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what(), word ? findCommand(*word) : nullptr);
    }

    // A slip of the argument order must not overwrite the file being exported.
    if (exportCsv->parsed() && hasScenarioExtension(target))
        return usageError("OUT must not be a scenario file", findCommand("export"));

    std::cout.sync_with_stdio(false);
    CliTool tool(std::cout, std::cerr, answer);
    tool.setJson(json);
    tool.setCodePage(codePage);
    int status = 2;
    if (list->parsed())
        status = tool.list(file);
    else if (show->parsed())
        status = tool.show(file, slots);
    else if (exportCsv->parsed())
        status =
            tool.exportCsv(file, target, {encoding.empty() ? CsvEncoding::raw : kEncodings.at(encoding),
                                          codePage.value_or(CodePage::windows1252)});
    else if (importCsv->parsed())
        status = tool.importCsv(file, target, output,
                                {encoding.empty() ? std::nullopt : std::optional(kEncodings.at(encoding)),
                                 codePage.value_or(CodePage::windows1252)});
    else if (check->parsed())
        status = tool.check(files);
    else if (compare->parsed())
        status = tool.compare(file, target, kinds);
    else if (set->parsed())
        status = tool.set(file, slot, change, output);
    else if (apply->parsed())
        status = tool.apply(file, target, output);
    else if (merge->parsed())
        status = runMerge(mergeArguments, codePage, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
