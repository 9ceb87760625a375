#pragma once

#include "core/text/codepage.h"

#include <CLI/App.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// halquorv-cli merge: git's merge driver for the file (%O %A %B).
inline constexpr std::string_view kMergeSynopsis =
    "merge BASE MINE THEIRS [--output OUT] [--ours|--theirs] [--json] [--codepage 1252|437]";
inline constexpr std::string_view kMergeExamples =
    "  halquorv-cli merge base.bin mine.bin theirs.bin\n"
    "  halquorv-cli merge base.bin mine.bin theirs.bin --json\n"
    "  halquorv-cli merge base.bin mine.bin theirs.bin --theirs --output merged.bin";
inline constexpr std::string_view kMergeDescription =
    "Merge the changes that MINE and THEIRS made to BASE, slot by slot and field by field";

struct MergeArguments {
    std::string base;
    std::string mine;
    std::string theirs;
    std::optional<std::string> output;
    bool ours = false;
    bool takeTheirs = false;
    bool json = false;
};

// Adds the merge's arguments and options to its subcommand, all but
// --codepage, which the tool's commands share.
void addMergeArguments(CLI::App* command, MergeArguments& arguments);

// Reads BASE and THEIRS, then MINE, which stays locked until the result has
// replaced OUT (default MINE). The three are read without the extension
// test, git's temporary files having names of their own; any other refusal
// is reported and writes nothing. Conflicts keep MINE's value and are
// listed on `err` (with --json as a document on `out`, which the caller
// flushes and checks); exit status 0 without conflicts or with --ours or
// --theirs, else 1.
int runMerge(const MergeArguments& arguments, std::optional<CodePage> codePage, std::ostream& out,
             std::ostream& err);
