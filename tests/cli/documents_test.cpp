// The command lines that the README, the manual page and `apply --help` show
// run as printed, in bash, on a copy of the sample.
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

// One command as a document prints it: its text (continued lines joined by
// their line breaks), the exit status it says (0 where a command line says
// none, unchecked for a transcript's), and the output a transcript shows
// ("$ " before the command): standard output, then standard error.
struct Example {
    std::string command;
    std::optional<int> status = 0;
    std::optional<std::string> output;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool continues(const std::string& line)
{
    return !line.empty() && (line.back() == '|' || line.back() == '\\');
}

// The commands of code lines, each with its indentation taken off: a line
// that ends in | or \ goes on in the next; "# exit status N" after a command
// says its status; a line of a transcript that is no command is output.
std::vector<Example> examplesOf(const std::vector<std::string>& code)
{
    std::vector<Example> examples;
    bool inTranscript = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        std::string line = code[i];
        if (line.empty()) {
            inTranscript = false;
            continue;
        }
        if (inTranscript && line.rfind("$ ", 0) != 0) {
            *examples.back().output += line + "\n";
            continue;
        }
        if (line[0] == '#')
            continue;
        Example example;
        inTranscript = line.rfind("$ ", 0) == 0;
        if (inTranscript) {
            line.erase(0, 2);
            example.status.reset();
            example.output = "";
        }
        while (continues(line) && i + 1 < code.size())
            line += "\n" + code[++i];
        if (const auto comment = line.find("  # exit status "); comment != std::string::npos)
            example.status = std::stoi(line.substr(comment + 16));
        example.command = line;
        examples.push_back(example);
    }
    return examples;
}

// The indented code lines of the README's section on the tool.
std::vector<Example> readmeExamples()
{
    const std::string readme = readBytes(HALQUORV_SOURCE_DIR "/README.md");
    const auto start = readme.find("\n## The command-line tool\n");
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    std::vector<std::string> code;
    for (const std::string& line : linesOf(section))
        code.push_back(line.rfind("    ", 0) == 0 ? line.substr(4) : "");
    return examplesOf(code);
}

bool installed(const char* program)
{
    return runProcess({"/bin/sh", "-c", "command -v \"$0\"", program}).exitCode == 0;
}

// The example commands of the manual page as man shows them: the lines of
// its EXAMPLES section indented beyond the text. None without man.
std::vector<Example> manualExamples()
{
    if (!installed("man"))
        return {};
    const auto r = runProcess({"/bin/sh", "-c", "MANWIDTH=80 man -E ascii -l \"$0\" 2>/dev/null",
                               HALQUORV_SOURCE_DIR "/packaging/halquorv-cli.1.in"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto start = r.out.find("\nEXAMPLES\n");
    const std::string section = r.out.substr(start + 1, r.out.find("\nSEE ALSO\n") - start);
    std::vector<std::string> code;
    for (const std::string& line : linesOf(section))
        code.push_back(line.rfind("           ", 0) == 0 ? line.substr(11) : "");
    return examplesOf(code);
}

// The examples that end `apply --help`.
std::vector<Example> applyHelpExamples()
{
    const std::string help = RunCli({"apply", "--help"}).out;
    std::vector<std::string> code;
    for (const std::string& line : linesOf(help.substr(help.rfind("\nExamples:\n") + 11)))
        code.push_back(line.substr(2));
    return examplesOf(code);
}

// The program other than the tool that the command needs and the machine
// lacks; none when it has what the command needs.
std::optional<std::string> missingFor(const std::string& command)
{
    if (command.find("jq ") != std::string::npos && !installed("jq"))
        return "jq";
    if (command.rfind("git ", 0) == 0 && !installed("git"))
        return "git";
    return std::nullopt;
}

// A folder as the documents assume it: the game's file QUORVALD.BIN and
// old.bin, copies of the sample, in a git repository where git is installed.
class Documented : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeBytes(dir.file("QUORVALD.BIN"), readBytes(kSample));
        writeBytes(dir.file("old.bin"), readBytes(kSample));
        if (installed("git")) {
            ASSERT_EQ(run("git init -q").exitCode, 0);
        }
    }

    // Runs a command line in the folder, in bash, the tool under test first
    // on the path and the user's git configuration kept out.
    ProcessResult run(const std::string& command)
    {
        const std::string tools = std::filesystem::path(HALQUORV_CLI_PATH).parent_path();
        return runProcess({"/bin/bash", "-o", "pipefail", "-c",
                           "cd \"$1\" && export PATH=\"$2:$PATH\" HOME=\"$1\" GIT_CONFIG_NOSYSTEM=1 && eval \"$3\"",
                           "bash", dir.path(), tools, command});
    }

    // Runs the examples in order, each as printed, up to the first that
    // needs a program the machine lacks (later ones may need its result).
    // That program, or nothing when all ran.
    std::string runAll(const std::vector<Example>& examples)
    {
        for (const Example& example : examples) {
            if (const auto program = missingFor(example.command))
                return *program;
            const auto r = run(example.command);
            if (example.status) {
                EXPECT_EQ(r.exitCode, *example.status) << example.command << "\n" << r.err;
            }
            if (example.output) {
                EXPECT_EQ(r.out + r.err, *example.output) << example.command;
            }
        }
        return {};
    }

    ScenarioTable table(const std::string& name)
    {
        ScenarioTable t;
        EXPECT_TRUE(readScenarioFile(dir.file(name), t)) << name;
        return t;
    }

    TempDir dir;
};

TEST_F(Documented, TheReadmesCommandLinesRunAsPrinted)
{
    const std::vector<Example> examples = readmeExamples();
    ASSERT_GE(examples.size(), 15u);
    EXPECT_EQ(examples.front().command, "halquorv-cli list QUORVALD.BIN");
    if (const std::string missing = runAll(examples); !missing.empty())
        GTEST_SKIP() << missing << " is not installed: the lines from the first that needs it on did not run";
    // Its last change copied new.bin's slots, which set made, into the file.
    EXPECT_EQ(readBytes(dir.file("QUORVALD.BIN")), readBytes(dir.file("new.bin")));
    EXPECT_EQ(table("new.bin")[3].GetName(), "Bog Road");
}

TEST_F(Documented, TheManualsExamplesRunAsPrinted)
{
    if (!installed("man"))
        GTEST_SKIP() << "man is not installed";
    const std::vector<Example> examples = manualExamples();
    ASSERT_GE(examples.size(), 10u);
    EXPECT_EQ(examples.front().command, "halquorv-cli list QUORVALD.BIN");
    if (const std::string missing = runAll(examples); !missing.empty())
        GTEST_SKIP() << missing << " is not installed: the lines from the first that needs it on did not run";
    EXPECT_EQ(table("QUORVALD.BIN")[3].GetName(), "Bog Road");
    EXPECT_EQ(table("QUORVALD.BIN")[3].bActive, 0);
    EXPECT_EQ(run("git config diff.halquorv.textconv").out, "halquorv-cli show\n");
}

TEST_F(Documented, ApplyHelpsExamplesRunAsPrinted)
{
    const std::vector<Example> examples = applyHelpExamples();
    ASSERT_EQ(examples.size(), 3u);
    if (const std::string missing = runAll(examples); !missing.empty())
        GTEST_SKIP() << missing << " is not installed: the lines from the first that needs it on did not run";
    EXPECT_EQ(table("QUORVALD.BIN")[3].GetName(), "Bog Road");
    EXPECT_EQ(table("QUORVALD.BIN")[3].bActive, 0);
}

// Each document's jq pipeline, from its jq line to the apply that takes
// the result, makes slot 3 inactive and changes nothing else, although
// `show --json` gives `flag` as well as the `active` that jq changed.
TEST_F(Documented, TheJqPipelinesMakeSlotThreeInactive)
{
    if (!installed("jq"))
        GTEST_SKIP() << "jq is not installed";
    const std::pair<const char*, std::vector<Example>> documents[] = {
        {"README", readmeExamples()}, {"manual", manualExamples()}, {"apply --help", applyHelpExamples()}};
    for (const auto& [name, examples] : documents) {
        if (examples.empty() && std::string(name) == "manual")
            continue; // man is not installed
        writeBytes(dir.file("QUORVALD.BIN"), readBytes(kSample));
        std::size_t i = 0;
        while (i < examples.size() && examples[i].command.find("| jq ") == std::string::npos)
            ++i;
        ASSERT_LT(i, examples.size()) << name;
        for (bool applied = false; !applied && i < examples.size(); ++i) {
            const auto r = run(examples[i].command);
            EXPECT_EQ(r.exitCode, 0) << name << ": " << examples[i].command << "\n" << r.err;
            EXPECT_EQ(r.err, "") << name;
            applied = examples[i].command.find(" apply ") != std::string::npos;
        }
        ScenarioTable expected;
        ASSERT_TRUE(readScenarioFile(kSample, expected));
        ASSERT_NE(expected[3].bActive, 0);
        expected[3].bActive = 0;
        EXPECT_TRUE(table("QUORVALD.BIN") == expected) << name;
    }
}

} // namespace
