/*
 * Turns the program's arguments into a chosen command and a filled Arguments, or into an exit
 * status after help, the version or a usage error. One table holds a row for each command, and the
 * parser's options, the help pages, the usage lines and the spelling suggestions are drawn from
 * it. parseCommandLine first looks at the command word by itself, then lets CLI11 parse, and last
 * asks the row for an objection of its own. The rows' callbacks write through references into the
 * caller's Arguments during parsing; the caller later hands the same object to the row's run
 * function.
 */
#include "cli/commandline.h"

#include "core/compare/comparekinds.h"
#include "core/scenario/scenariofile.h"
#include "core/text/codepage.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* kJsonHelp = "print one JSON document instead of the text";
constexpr const char* kJsonCodePageHelp = "code page of the texts in the JSON (default 1252)";
constexpr const char* kAnswerHelp = "answer for slots 38 and 39, which the game does not use (default: ask on the "
                                    "terminal, else no)";
constexpr const char* kCodePageHelp = "code page through which the scenario bytes are read as characters for UTF-8 "
                                      "text: 1252 (Windows, default) or 437 (DOS)";

// Accepts exactly one of the values; the message of any other names them.
CLI::Validator oneOf(std::vector<std::string> values)
{
    // CLI11 takes an empty string as acceptance and any other as the error text. The values are
    // captured by copy because the validator is stored in the option and runs after this function
    // has returned.
    return CLI::Validator(
        [values](std::string& value) {
            if (std::find(values.begin(), values.end(), value) != values.end())
                return std::string();
            std::string list;
            // The last separator is " or ", the earlier ones are commas: three values a, b and c
            // are listed as "a, b or c".
            for (std::size_t i = 0; i < values.size(); ++i)
                list += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + values[i];
            return "must be " + list + ", not '" + value + "'";
        },
        "");
}

// The page stays empty unless the option is given, so each command decides what absence means:
// export and import pass on 1252, while the help of set promises the bytes as given.
void addCodePageOption(CLI::App& command, std::optional<CodePage>& page, const std::string& help)
{
    // The callback keeps a reference to page and runs during parsing, so the Arguments must
    // outlive the parser.
    command
        .add_option_function<std::string>(
            "--codepage", [&page](const std::string& value) { page = CliTool::parseCodePage(value); }, help)
        ->check(CLI::Validator(
            [](std::string& value) {
                // Check and callback use the same function, so the names accepted cannot drift
                // from the names converted. CLI11 runs the check first.
                return CliTool::parseCodePage(value) ? std::string() : "must be 1252 or 437, not '" + value + "'";
            },
            ""))
        ->option_text("1252|437");
}

void addAnswerOption(CLI::App& command, AnswerPolicy& answer, const std::string& help)
{
    // Without the option the answer keeps its value from Arguments, AnswerPolicy::ask. The
    // callback need only test for yes, since the check lets nothing but yes and no through.
    command
        .add_option_function<std::string>(
            "--answer",
            [&answer](const std::string& value) { answer = value == "yes" ? AnswerPolicy::yes : AnswerPolicy::no; },
            help)
        ->check(oneOf({"yes", "no"}))
        ->option_text("yes|no");
}

void addOutputOption(CLI::App& command, std::optional<std::string>& output)
{
    // Bound to an optional, which stays empty without the option, so that a command can tell a
    // chosen target from none.
    command.add_option("--output", output, "write here instead of FILE")->option_text("OUT");
}

// The values of --encoding; only these names are taken (not the enum's numbers).
const std::map<std::string, CsvEncoding> kEncodings{{"raw", CsvEncoding::raw}, {"utf-8", CsvEncoding::utf8}};

void addEncodingOption(CLI::App& command, std::string& encoding, const std::string& description)
{
    // The text is kept instead of the enum because an empty one marks the option as absent: export
    // then takes raw, import hands on an empty optional. Each name allowed here must be a key of
    // kEncodings, or its at() would throw when the command runs.
    command.add_option("--encoding", encoding, description)->check(oneOf({"raw", "utf-8"}))->option_text("raw|utf-8");
}

// The names of the comparison kinds, comma-separated, in kind order.
std::string allKinds()
{
    std::string names;
    // No blank follows the comma. The result is also given to parseKinds as the default of --show,
    // so it has to stay in the form which that function reads.
    for (const CompareKind& row : kCompareKinds)
        names += (names.empty() ? "" : ",") + std::string(row.name);
    return names;
}

// Each synopsis must begin with the command's name and one blank, because make_usage cuts that
// many characters off. The options functions run for all rows before parsing, a run function only
// for the chosen row. Row order also decides which command is suggested when two are equally near
// a mistyped word. The callbacks are plain function pointers, so their lambdas can capture nothing
// and get what they need as parameters.
const Subcommand kSubcommands[] = {
    {.name = "list",
     .synopsis = "list FILE [--json] [--codepage 1252|437]",
     .description = "Print the 40 list lines of FILE",
     .examples = "  halquorv-cli list QUORVALD.BIN\n"
                 "  halquorv-cli list QUORVALD.BIN --json",
     .options =
         [](CLI::App& command, Arguments& a) {
             command.add_option("FILE", a.file, "scenario-status file")->required();
             // The run function below passes only the file; main gives the tool this flag and the
             // code page beforehand, through setJson and setCodePage.
             command.add_flag("--json", a.json, kJsonHelp);
             addCodePageOption(command, a.codePage, kJsonCodePageHelp);
         },
     .run = [](CliTool& tool, const Arguments& a) { return tool.list(a.file); }},

    {.name = "show",
     .synopsis = "show FILE [SLOT...] [--json] [--codepage 1252|437]",
     .description = "Print whole slots of FILE: the list line, then the description",
     .examples = "  halquorv-cli show QUORVALD.BIN 3 7\n"
                 "  halquorv-cli show QUORVALD.BIN --json > slots.json",
     .options =
         [](CLI::App& command, Arguments& a) {
             command.add_option("FILE", a.file, "scenario-status file")->required();
             // Both ends of the range are allowed. Without a SLOT the vector stays empty and is
             // passed on like that.
             command.add_option("SLOT", a.slots, "slot numbers, 0 to 39 (default: all 40)")
                 ->check(CLI::Range(0, MAX_SCENARIOS - 1));
             command.add_flag("--json", a.json, kJsonHelp);
             addCodePageOption(command, a.codePage, kJsonCodePageHelp);
         },
     .run = [](CliTool& tool, const Arguments& a) { return tool.show(a.file, a.slots); }},

    {.name = "export",
     .synopsis = "export FILE OUT [--encoding raw|utf-8] [--codepage 1252|437]",
     .description = "Write the comma-delimited export of FILE to OUT",
     .examples = "  halquorv-cli export QUORVALD.BIN scenarios.csv\n"
                 "  halquorv-cli export QUORVALD.BIN - | less",
     .options =
         [](CLI::App& command, Arguments& a) {
             command.add_option("FILE", a.file, "scenario-status file")->required();
             command.add_option("OUT", a.target, "comma-delimited file, - for standard output")->required();
             addEncodingOption(command, a.encoding,
                               "raw: the bytes as stored (default); utf-8: UTF-8 with a byte-order mark, the text "
                               "converted through --codepage, for spreadsheets");
             addCodePageOption(command, a.codePage, kCodePageHelp);
         },
     .run =
         [](CliTool& tool, const Arguments& a) {
             // The defaults are filled in here and not in Arguments, because import reads the same
             // encoding field and treats its absence differently.
             return tool.exportCsv(a.file, a.target,
                                   {a.encoding.empty() ? CsvEncoding::raw : kEncodings.at(a.encoding),
                                    a.codePage.value_or(CodePage::windows1252)});
         },
     // A slip of the argument order must not overwrite the file being exported.
     .refuse = [](const Arguments& a) -> std::optional<std::string> {
         // Asked after parsing has succeeded and before the command runs, so a refusal leaves the
         // disk as it was.
         if (hasScenarioExtension(a.target))
             return "OUT must not be a scenario file";
         return std::nullopt;
     }},

    {.name = "import",
     .synopsis = "import FILE CSV [--answer yes|no] [--output OUT] [--encoding raw|utf-8] [--codepage 1252|437]",
     .description = "Import a comma-delimited file into FILE",
     .examples = "  halquorv-cli import QUORVALD.BIN scenarios.csv\n"
                 "  halquorv-cli import QUORVALD.BIN scenarios.csv --answer no --output new.bin",
     .options =
         [](CLI::App& command, Arguments& a) {
             command.add_option("FILE", a.file, "scenario-status file")->required();
             command.add_option("CSV", a.target, "comma-delimited file (.csv)")->required();
             addAnswerOption(command, a.answer, "answer to every question (default: ask on the terminal, else no)");
             addOutputOption(command, a.output);
             addEncodingOption(command, a.encoding,
                               "raw: the bytes as stored; utf-8: UTF-8, the text converted through --codepage "
                               "(default: utf-8 when CSV starts with a byte-order mark, or has none but is valid "
                               "UTF-8 with characters beyond ASCII; else raw)");
             addCodePageOption(command, a.codePage, kCodePageHelp);
         },
     .run =
         [](CliTool& tool, const Arguments& a) {
             // An empty optional says that no encoding was named and leaves the choice to the
             // import. The code page does get a value, 1252 if none was given.
             return tool.importCsv(a.file, a.target, a.output,
                                   {a.encoding.empty() ? std::nullopt : std::optional(kEncodings.at(a.encoding)),
                                    a.codePage.value_or(CodePage::windows1252)});
         }},

    {.name = "check",
     .synopsis = "check FILE... [--json]",
     .description = "Check that each FILE loads",
     .examples = "  halquorv-cli check QUORVALD.BIN backup/*.bin",
     .options =
         [](CLI::App& command, Arguments& a) {
             // Bound to a vector, one positional takes several names; required() asks for at least
             // one.
             command.add_option("FILE", a.files, "scenario-status files")->required();
             command.add_flag("--json", a.json, std::string(kJsonHelp) + ", and nothing on standard error");
         },
     .run = [](CliTool& tool, const Arguments& a) { return tool.check(a.files); }},

    {.name = "compare",
     .synopsis = "compare REF TARGET [--show KINDS] [--json] [--codepage 1252|437]",
     .description = "Compare TARGET with the reference REF, slot by slot",
     .examples = "  halquorv-cli compare old.bin new.bin\n"
                 "  halquorv-cli compare old.bin new.bin --show moved,modified --json",
     .options =
         [](CLI::App& command, Arguments& a) {
             // The default is set while the options are described, before any parsing, so --show
             // can simply replace it. As the rows share one Arguments, kinds holds the full set
             // for the other commands too.
             a.kinds = *CliTool::parseKinds(allKinds());
             command.add_option("REF", a.file, "reference scenario-status file")->required();
             command.add_option("TARGET", a.target, "target scenario-status file")->required();
             command
                 .add_option_function<std::string>(
                     "--show", [&a](const std::string& list) { a.kinds = *CliTool::parseKinds(list); },
                     "kinds of lines to print, comma-separated: " + allKinds() + " (default all)")
                 ->check(CLI::Validator(
                     [](std::string& list) {
                         // A list that cannot be read becomes an error message here, which is what
                         // allows the callback above to dereference the result of parseKinds
                         // without a test.
                         return CliTool::parseKinds(list)
                                    ? std::string()
                                    : "'" + list + "' is not a comma-separated list of " + allKinds();
                     },
                     ""))
                 ->option_text("KINDS");
             command.add_flag("--json", a.json, kJsonHelp);
             addCodePageOption(command, a.codePage, kJsonCodePageHelp);
         },
     .run = [](CliTool& tool, const Arguments& a) { return tool.compare(a.file, a.target, a.kinds); }},

    {.name = "set",
     .synopsis = "set FILE SLOT [--name TEXT] [--description TEXT] [--active 0|1] [--answer yes|no] "
                 "[--codepage 1252|437] [--output OUT]",
     .description = "Change one slot of FILE",
     .examples = "  halquorv-cli set QUORVALD.BIN 3 --name \"Bog Road\" --active 1\n"
                 "  halquorv-cli set QUORVALD.BIN 38 --name Spare --answer yes --output new.bin",
     .options =
         [](CLI::App& command, Arguments& a) {
             command.add_option("FILE", a.file, "scenario-status file")->required();
             // Required, so the 0 that Arguments starts with cannot be taken for a slot that
             // nobody named.
             command.add_option("SLOT", a.slot, "slot number, 0 to 39")
                 ->required()
                 ->check(CLI::Range(0, MAX_SCENARIOS - 1));
             command.add_option("--name", a.change.name, "new name, at most 14 bytes")->option_text("TEXT");
             command.add_option("--description", a.change.description, "new description, at most 160 bytes")
                 ->option_text("TEXT");
             // Read as text so that just the two spellings 0 and 1 pass; 01 or true is refused.
             // The field is written only when the option is given.
             command
                 .add_option_function<std::string>(
                     "--active", [&a](const std::string& value) { a.change.active = value == "1" ? 1 : 0; },
                     "1 makes the slot active, 0 inactive")
                 ->check(oneOf({"0", "1"}))
                 ->option_text("0|1");
             addAnswerOption(command, a.answer, kAnswerHelp);
             addCodePageOption(command, a.codePage,
                               "the texts are UTF-8, stored in this code page (default: bytes as given)");
             addOutputOption(command, a.output);
         },
     .run = [](CliTool& tool, const Arguments& a) { return tool.set(a.file, a.slot, a.change, a.output); }},

    {.name = "apply",
     .synopsis = "apply FILE JSON [--answer yes|no] [--codepage 1252|437] [--output OUT]",
     .description = "Apply the slot objects of a JSON array, as show --json writes them",
     .examples = "  halquorv-cli apply QUORVALD.BIN - <<< '[{\"slot\": 3, \"name\": \"Bog Road\"}]'\n"
                 "  halquorv-cli show QUORVALD.BIN --json | jq '.[3].active = false' > slots.json\n"
                 "  halquorv-cli apply QUORVALD.BIN slots.json",
     .options =
         [](CLI::App& command, Arguments& a) {
             command.add_option("FILE", a.file, "scenario-status file")->required();
             command.add_option("JSON", a.target, "JSON file, - for standard input")->required();
             addAnswerOption(command, a.answer, kAnswerHelp);
             addCodePageOption(command, a.codePage, kJsonCodePageHelp);
             addOutputOption(command, a.output);
         },
     .run = [](CliTool& tool, const Arguments& a) { return tool.apply(a.file, a.target, a.output); }},
    {.name = "merge",
     .synopsis = kMergeSynopsis,
     .description = kMergeDescription,
     .examples = kMergeExamples,
     .options =
         [](CLI::App& command, Arguments& a) {
             // The merge fills a MergeArguments of its own, so its --json sets merge.json and
             // leaves Arguments::json false. It does without the CliTool and writes to std::cout,
             // which main has by then pointed at its own buffer; main still passes the returned
             // status through finishOutput.
             addMergeArguments(&command, a.merge);
             addCodePageOption(command, a.codePage, kJsonCodePageHelp);
         },
     .run = [](CliTool&, const Arguments& a) { return runMerge(a.merge, a.codePage, std::cout, std::cerr); }},
};

const Subcommand* findCommand(std::string_view name)
{
    // Names are matched exactly, letter case included. The pointer leads into the constant table
    // and stays valid for the whole run.
    for (const Subcommand& command : kSubcommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string commandNames()
{
    std::string names;
    // Taken from the table, so a new row appears in the general usage line by itself.
    for (const Subcommand& command : kSubcommands)
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

std::string generalUsage()
{
    return "Usage: halquorv-cli COMMAND ARGS...  (commands: " + commandNames() + "; see halquorv-cli --help)";
}

std::string commandUsage(const Subcommand& command)
{
    // The synopsis already starts with the command's name, so the name is not put in front of it
    // again.
    return "Usage: halquorv-cli " + std::string(command.synopsis) + "  (see halquorv-cli " +
           std::string(command.name) + " --help)";
}

// The usage line is the command's own when the error lies in one.
int usageError(std::ostream& err, const std::string& message, const Subcommand* command)
{
    // A null command stands for an error outside any command and selects the general usage.
    err << "halquorv-cli: " << message << '\n' << (command ? commandUsage(*command) : generalUsage()) << '\n';
    // Handed back so that callers can return it as the exit status, the same for each usage error.
    return 2;
}

// The command word of the arguments: the first that is no option (the
// program itself takes no option with a value).
std::optional<std::string> commandWord(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // For "--json list a.bin" the word is list. An empty argument starts with the terminating
        // NUL and not with a dash, so it counts as the word and is then rejected as unknown.
        if (argv[i][0] != '-')
            return std::string(argv[i]);
    }
    return std::nullopt;
}

// Edit distance with transpositions (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b)
{
    // d[i][j] is the number of edits between the first i characters of a and the first j of b; the
    // extra row and column stand for the empty prefix.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // Against an empty prefix there is nothing to match, so the borders count up by one for each
    // character.
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of dropping a character of a, adding one of b, or replacing one by the
            // other, which is free when they are equal.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two neighbours in swapped order cost one edit instead of two. For lsit and list the
            // swap is found at i = 3, j = 3, where d[1][1] + 1 gives 1; the equal t at the end
            // keeps the result at 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The command nearest to a word that is none, when it is close: at most two
// edits, and no more than half the command's length. Letter case is ignored.
const Subcommand* nearestCommand(std::string word)
{
    // Shifts only A to Z, by 32, and so does not depend on the locale. The word is a copy, so the
    // caller can still quote it as typed.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    const Subcommand* nearest = nullptr;
    // One more than the largest distance allowed, since a candidate must lie strictly below it.
    std::size_t best = 3;
    for (const Subcommand& command : kSubcommands) {
        const std::size_t distance = editDistance(word, command.name);
        // The half is rounded down: set allows one edit, list two. The strict comparison lets the
        // earlier row win a tie. For the word sit, list is met first with distance 2 and is then
        // replaced by set with distance 1.
        if (distance < best && distance <= command.name.size() / 2) {
            best = distance;
            nearest = &command;
        }
    }
    return nearest;
}

int unknownCommand(std::ostream& err, const std::string& word)
{
    std::string message = "'" + word + "' is not a command.";
    // Without a command that is near enough the message ends after its first sentence.
    if (const Subcommand* nearest = nearestCommand(word))
        message += " Did you mean '" + std::string(nearest->name) + "'?";
    return usageError(err, message, nullptr);
}

// Help lines fit a terminal of this many columns.
constexpr std::size_t kHelpWidth = 80;

// The words of `text` in lines of at most `width` columns, each line after
// the first starting with `indent`; a bracketed group of a usage line
// ("[--answer yes|no]") stays whole. A longer word has a line of its own.
std::string wrapText(std::string_view text, std::size_t width, std::string_view indent = {})
{
    std::vector<std::string_view> words;
    int depth = 0;
    std::size_t start = 0;
    // Runs one step past the last character so that the final word is closed too; the size is
    // tested first, so text[i] is not read there.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || (text[i] == ' ' && depth == 0)) {
            // Leaves out the empty words between blanks in a row, so a run of blanks shrinks to
            // one.
            if (i > start)
                words.push_back(text.substr(start, i - start));
            start = i + 1;
        } else if (text[i] == '[') {
            // Blanks inside brackets do not end a word. A bracket that is never closed therefore
            // makes the rest of the text one word.
            ++depth;
        } else if (text[i] == ']' && depth > 0) {
            // Guarded by depth > 0, because below zero no blank would split the text any more.
            --depth;
        }
    }
    std::string wrapped;
    std::size_t column = 0;
    for (const std::string_view word : words) {
        // The 1 is the blank before the word: at width 80 and column 75 a word of four characters
        // still fits, one of five starts a new line. Testing column > 0 keeps an overlong first
        // word from leaving an empty line above it.
        if (column > 0 && column + 1 + word.size() > width) {
            wrapped.append("\n").append(indent);
            // The indent counts towards the width of the new line, and the word follows it without
            // a further blank.
            column = indent.size();
        } else if (column > 0) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
    }
    return wrapped;
}

// Help as a person writes it: each option with the form of its value and no
// types or checks of the parser, the commands' usage from the table above,
// every line within kHelpWidth columns.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter()
    {
        label("Positionals", "Arguments");
        label("SUBCOMMAND", "COMMAND");
    }

    std::string make_description(const CLI::App* app) const override
    {
        const std::string& description = app->get_description();
        // An empty description gives no line at all, not a blank one.
        return description.empty() ? std::string() : wrapText(description, kHelpWidth) + "\n";
    }

    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        // Only a subcommand has a parent, so the program itself gets the general line at the end.
        if (const Subcommand* command = findCommand(app->get_name()); command && app->get_parent()) {
            // This is the beginning of the first line and also sets the indent, so the arguments
            // on later lines stand under the first one. For list it is 25 columns wide, and
            // substr(5) takes "list " off the synopsis.
            const std::string start = "Usage: halquorv-cli " + std::string(command->name) + " ";
            return wrapText(start + std::string(command->synopsis.substr(command->name.size() + 1)), kHelpWidth,
                            std::string(start.size(), ' ')) +
                   "\n";
        }
        return "Usage: " + name + " COMMAND ARGS...\n";
    }

    std::string make_option_opts(const CLI::Option* option) const override
    {
        // The text set by option_text replaces the type that CLI11 would print. Flags and
        // positionals have none here and show just their name.
        return option->get_option_text().empty() ? std::string() : " " + option->get_option_text();
    }

    // The description column's lines; the parser indents each after the first.
    std::string make_option_desc(const CLI::Option* option) const override
    {
        // Uses what is left beside the column of option names: if that column is 30 wide, the text
        // gets 50.
        return wrapText(option->get_description(), kHelpWidth - get_column_width());
    }

    std::string make_subcommand(const CLI::App* command) const override
    {
        std::stringstream out;
        // The description is wrapped before CLI11 places it in the right-hand column, to the same
        // width as those of the options.
        CLI::detail::format_help(out, command->get_display_name(true),
                                 wrapText(command->get_description(), kHelpWidth - get_column_width()),
                                 get_column_width());
        return out.str();
    }
};

// The program and its commands, each filling `arguments` when parsed.
void describeProgram(CLI::App& app, Arguments& arguments)
{
    // Must come before the loop: CLI11 passes the formatter on to a subcommand when that is
    // created, so one set later would not shape the commands' own help.
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", std::string("halquorv-cli ") + HALQUORV_VERSION);
    // Exactly one command is needed, so a call without any is reported as a usage error.
    app.require_subcommand(1, 1);
    app.footer("Each command tells more with --help: halquorv-cli set --help");
    for (const Subcommand& row : kSubcommands) {
        CLI::App* command = app.add_subcommand(std::string(row.name), std::string(row.description));
        command->group("Commands");
        command->footer("Examples:\n" + std::string(row.examples));
        // All rows bind to the same Arguments, which works because only the chosen command's
        // options receive values. A default written by one row's function is seen by all the
        // others.
        row.options(*command, arguments);
    }
}

} // namespace

std::variant<const Subcommand*, int> parseCommandLine(int argc, char** argv, Arguments& arguments, std::ostream& out,
                                                      std::ostream& err)
{
    const std::optional<std::string> word = commandWord(argc, argv);
    // An unknown word is caught before the parser is built, so that the answer can suggest a
    // command.
    if (word && !findCommand(*word))
        return unknownCommand(err, *word);

    CLI::App app{"Reads, checks, changes, exports, imports, compares and merges Halvex QUORVALD.BIN "
                 "scenario-status files.",
                 "halquorv-cli"};
    describeProgram(app, arguments);
    try {
        // Help, version and mistakes all leave parse() as exceptions. The three requests are
        // caught ahead of ParseError, their common base, which would otherwise turn --help into a
        // usage error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        // The word was checked above, so it names a row; without a word the general usage line is
        // shown.
        return usageError(err, e.what(), word ? findCommand(*word) : nullptr);
    }
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    const Subcommand* command = parsed.size() == 1 ? findCommand(parsed.front()->get_name()) : nullptr;
    // The parser has already insisted on one command. This keeps a null pointer out of the result,
    // which main dereferences without a test.
    if (!command)
        return 2;
    // Only export sets refuse; in the other rows it is null and must not be called. An objection
    // looks like a parser error, with the command's usage line and status 2.
    if (command->refuse) {
        if (const std::optional<std::string> error = command->refuse(arguments))
            return usageError(err, *error, command);
    }
    return command;
}
