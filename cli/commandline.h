#pragma once

#include "cli/clitool.h"
#include "cli/mergecommand.h"
#include "core/text/codepage.h"

#include <CLI/App.hpp>

#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What the options of the commands fill in; each command reads its own.
struct Arguments {
    std::string file;
    std::string target;
    std::vector<std::string> files;
    std::vector<int> slots;
    int slot = 0;
    std::optional<std::string> output;
    AnswerPolicy answer = AnswerPolicy::ask;
    bool json = false;
    std::optional<CodePage> codePage;
    std::string encoding;
    std::set<int> kinds;
    CliTool::SlotChange change;
    MergeArguments merge;
};

// One command of the tool: its usage after the program's name, the line of
// the program's help, the examples that end its own help, its options, and
// what it does once they are parsed. The commands are the rows of
// kSubcommands (commandline.cpp), listed in that order.
struct Subcommand {
    std::string_view name;
    std::string_view synopsis;
    std::string_view description;
    std::string_view examples;
    void (*options)(CLI::App& command, Arguments& arguments);
    int (*run)(CliTool& tool, const Arguments& arguments);
    // A usage error that the parser does not see, or nothing.
    std::optional<std::string> (*refuse)(const Arguments& arguments) = nullptr;
};

// The command that the arguments name, its options in `arguments`; or the
// exit status when parsing ends the program: 0 after help or the version
// on `out`, 2 after a usage error on `err` (a message and a usage line).
std::variant<const Subcommand*, int> parseCommandLine(int argc, char** argv, Arguments& arguments, std::ostream& out,
                                                      std::ostream& err);
