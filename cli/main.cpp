#include "cli/clitool.h"
#include "compare/comparekinds.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <map>
#include <set>

namespace {

constexpr const char* kUsage =
    "Usage: halquorv-cli COMMAND ARGS...  (commands: list, export, import, compare, check, set; see halquorv-cli --help)";

int usageError(const CLI::Error& error)
{
    std::cerr << "halquorv-cli: " << error.what() << '\n' << kUsage << '\n';
    return 2;
}

const std::map<std::string, AnswerPolicy> kAnswers{{"yes", AnswerPolicy::yes}, {"no", AnswerPolicy::no}};

// The values of --encoding; only these names are taken (not the enum's numbers).
const std::map<std::string, CsvEncoding> kEncodings{{"raw", CsvEncoding::raw}, {"utf-8", CsvEncoding::utf8}};

CLI::Option* addEncodingOption(CLI::App* command, std::string& encoding, const std::string& description)
{
    return command->add_option("--encoding", encoding, description)->check(CLI::IsMember({"raw", "utf-8"}));
}

// --codepage on a command: 1252 or 437, any other value is wrong usage.
CLI::Option* addCodePageOption(CLI::App* command, CodePage& page, const std::string& description)
{
    return command
        ->add_option_function<std::string>(
            "--codepage", [&page](const std::string& value) { page = *CliTool::ParseCodePage(value); }, description)
        ->check(CLI::Validator(
            [](std::string& value) {
                return CliTool::ParseCodePage(value) ? std::string() : "'" + value + "' is not 1252 or 437";
            },
            "1252|437"));
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk, instead of the signal killing the tool in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);

    CLI::App app{"Reads, checks, changes, exports, imports and compares Halvex QUORVALD.BIN scenario-status files.",
                 "halquorv-cli"};
    app.set_version_flag("--version", std::string("halquorv-cli ") + HALQUORV_VERSION);
    app.require_subcommand(1, 1);

    std::string file;
    std::string target;
    std::vector<std::string> files;
    std::optional<std::string> output;
    AnswerPolicy answer = AnswerPolicy::ask;
    int slot = 0;
    CliTool::SlotChange change;

    auto* list = app.add_subcommand("list", "Print the 40 list lines of FILE");
    list->add_option("FILE", file, "scenario-status file")->required();

    std::string encoding;
    CodePage codePage = CodePage::windows1252;
    const std::string codePageHelp =
        "code page through which the scenario bytes are read as characters for UTF-8 text: "
        "1252 (Windows, default) or 437 (DOS)";

    auto* exportCsv = app.add_subcommand("export", "Write the comma-delimited export of FILE to OUT");
    exportCsv->add_option("FILE", file, "scenario-status file")->required();
    exportCsv->add_option("OUT", target, "comma-delimited file, - for standard output")->required();
    addEncodingOption(exportCsv, encoding,
                      "raw: the bytes as stored (default); utf-8: UTF-8 with a byte-order mark, the text "
                      "converted through --codepage, for spreadsheets");
    addCodePageOption(exportCsv, codePage, codePageHelp);

    auto* importCsv = app.add_subcommand("import", "Import a comma-delimited file into FILE");
    importCsv->add_option("FILE", file, "scenario-status file")->required();
    importCsv->add_option("CSV", target, "comma-delimited file (.csv)")->required();
    importCsv->add_option("--answer", answer, "answer to every question: yes or no")
        ->transform(CLI::CheckedTransformer(kAnswers));
    importCsv->add_option("--output", output, "write here instead of FILE");
    addEncodingOption(importCsv, encoding,
                      "raw: the bytes as stored; utf-8: UTF-8, the text converted through --codepage "
                      "(default: utf-8 when CSV starts with a byte-order mark, else raw)");
    addCodePageOption(importCsv, codePage, codePageHelp);

    auto* check = app.add_subcommand("check", "Check that each FILE loads");
    check->add_option("FILE", files, "scenario-status files")->required();

    std::string allKinds;
    for (const CompareKind& row : kCompareKinds)
        allKinds += (allKinds.empty() ? "" : ",") + std::string(row.name);
    std::set<int> kinds = *CliTool::ParseKinds(allKinds);
    auto* compare = app.add_subcommand("compare", "Compare TARGET with the reference REF, slot by slot");
    compare->add_option("REF", file, "reference scenario-status file")->required();
    compare->add_option("TARGET", target, "target scenario-status file")->required();
    compare
        ->add_option_function<std::string>(
            "--show",
            [&kinds](const std::string& list) { kinds = *CliTool::ParseKinds(list); },
            "kinds of lines to print, comma-separated: " + allKinds + " (default all)")
        ->check(CLI::Validator(
            [&allKinds](std::string& list) {
                return CliTool::ParseKinds(list) ? std::string()
                                                 : "'" + list + "' is not a comma-separated list of " + allKinds;
            },
            "KINDS"));

    auto* set = app.add_subcommand("set", "Change one slot of FILE");
    set->add_option("FILE", file, "scenario-status file")->required();
    set->add_option("SLOT", slot, "slot number, 0 to 39")->required()->check(CLI::Range(0, MAX_SCENARIOS - 1));
    set->add_option("--name", change.name, "new name (at most 14 bytes)");
    set->add_option("--description", change.description, "new description (at most 160 bytes)");
    set->add_option("--active", change.active, "new active flag")->check(CLI::IsMember({0, 1}));
    set->add_option("--answer", answer, "answer to every question: yes or no")
        ->transform(CLI::CheckedTransformer(kAnswers));
    set->add_option("--output", output, "write here instead of FILE");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usageError(e);
    }

    std::cout.sync_with_stdio(false);
    CliTool tool(std::cout, std::cerr, answer);
    int status = 2;
    if (list->parsed())
        status = tool.list(file);
    else if (exportCsv->parsed())
        status =
            tool.exportCsv(file, target, {encoding.empty() ? CsvEncoding::raw : kEncodings.at(encoding), codePage});
    else if (importCsv->parsed())
        status = tool.importCsv(file, target, output,
                                {encoding.empty() ? std::nullopt : std::optional(kEncodings.at(encoding)), codePage});
    else if (check->parsed())
        status = tool.check(files);
    else if (compare->parsed())
        status = tool.compare(file, target, kinds);
    else if (set->parsed())
        status = tool.set(file, slot, change, output);
    std::cout.flush();
    return status;
}
