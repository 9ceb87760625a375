/*
 * Carries out the three-way merge command: it declares the arguments, reads the three tables,
 * merges them, writes the result and reports the conflicts. Nothing is merged or written until all
 * three reads have succeeded. The conflicts are reported only after the write, as lines on err or
 * as a JSON document on out.
 */
#include "cli/mergecommand.h"

#include "cli/clireport.h"
#include "cli/jsonoutput.h"
#include "core/scenario/scenariofile.h"
#include "core/scenario/scenariomerge.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ostream>
#include <variant>
#include <vector>

namespace {

Json valueJson(const MergeValue& value, CodePage page)
{
    // Texts are held in the code page's bytes and must become UTF-8 for JSON; the other kind of
    // value is a byte, which becomes a number.
    if (const auto* text = std::get_if<std::string>(&value))
        return codepage::toUtf8(page, *text);
    return std::get<std::uint8_t>(value);
}

Json conflictJson(const MergeConflict& conflict, CodePage page)
{
    Json object;
    object["slot"] = conflict.slot;
    object["field"] = std::string(mergeFieldName(conflict.field));
    object["base"] = valueJson(conflict.base, page);
    object["mine"] = valueJson(conflict.mine, page);
    object["theirs"] = valueJson(conflict.theirs, page);
    return object;
}

std::string conflictLine(const MergeConflict& conflict)
{
    char slot[8];
    // Slot 3 is printed as 03; snprintf cuts off what would not fit the buffer.
    std::snprintf(slot, sizeof slot, "%02d", conflict.slot);
    return "slot " + std::string(slot) + ": " + std::string(mergeFieldName(conflict.field)) + " changed on both sides";
}

} // namespace

void addMergeArguments(CLI::App* command, MergeArguments& arguments)
{
    command->add_option("BASE", arguments.base, "the common ancestor of MINE and THEIRS (git's %O)")->required();
    command->add_option("MINE", arguments.mine, "your version, replaced by the result (git's %A)")->required();
    command->add_option("THEIRS", arguments.theirs, "the other version (git's %B)")->required();
    command->add_option("--output", arguments.output, "write the result here instead of MINE")->option_text("OUT");
    auto* ours = command->add_flag("--ours", arguments.ours, "resolve every conflict with MINE's value");
    auto* theirs = command->add_flag("--theirs", arguments.takeTheirs, "resolve every conflict with THEIRS' value");
    // Giving both is a parse error, so runMerge does not have to choose between the sides.
    ours->excludes(theirs);
    command->add_flag("--json", arguments.json,
                      "print the conflicts as one JSON document instead of the lines on standard error");
}

int runMerge(const MergeArguments& arguments, std::optional<CodePage> codePage, std::ostream& out,
             std::ostream& err)
{
    const std::string output = arguments.output.value_or(arguments.mine);
    ScenarioTable base;
    ScenarioTable theirs;
    const FileStatus baseRead = readScenarioFile(arguments.base, base, ExtensionTest::skipped);
    const FileStatus theirsRead = readScenarioFile(arguments.theirs, theirs, ExtensionTest::skipped);
    // MINE stays locked from this read to the write below. BASE and THEIRS
    // are read before, so that either may be MINE itself. An OUT of one's
    // own choosing still has to be named as a scenario file.
    ScenarioFileUpdate file(arguments.mine, output, ExtensionTest::skipped,
                            arguments.output ? ExtensionTest::required : ExtensionTest::skipped);
    ScenarioTable mine;
    const FileStatus mineRead = file.read(mine);

    bool refused = false;
    // Goes through all three before returning, so that one run reports every file that could not
    // be read.
    for (const auto& [path, status] : {std::pair{&arguments.base, &baseRead}, std::pair{&arguments.mine, &mineRead},
                                       std::pair{&arguments.theirs, &theirsRead}}) {
        if (!*status) {
            reportFileFailure(err, *path, *status, FileDirection::reading);
            refused = true;
        }
    }
    if (refused)
        return 1;

    const ScenarioMerge merge = mergeScenarios(base, mine, theirs);
    const bool resolved = arguments.ours || arguments.takeTheirs;
    // --ours needs no step of its own, because the merged table already holds MINE's value at each
    // conflict.
    const ScenarioTable result =
        arguments.takeTheirs ? resolveMergeAll(merge, MergeSide::theirs) : merge.table;
    // MINE that stays as it was keeps its bytes, those after a NUL included.
    if (arguments.output || result != mine) {
        // A failed write returns before the conflicts are listed.
        if (const FileStatus written = file.write(result); !written) {
            reportFileFailure(err, output, written, FileDirection::writing);
            return 1;
        }
    }

    if (arguments.json) {
        std::vector<Json> conflicts;
        for (const MergeConflict& conflict : merge.conflicts)
            conflicts.push_back(conflictJson(conflict, codePage.value_or(CodePage::windows1252)));
        // Printed with --ours and --theirs as well, with an empty array if there was no conflict,
        // whereas the text lines below are left out once a side was chosen.
        out << "{\"conflicts\": " << jsonArrayLines(conflicts) << "}\n";
    } else if (!resolved) {
        for (const MergeConflict& conflict : merge.conflicts)
            err << conflictLine(conflict) << '\n';
    }
    // With unresolved conflicts the status is 1 even though the result may have been written; git
    // takes that from a merge driver as a conflict still to be settled.
    return merge.conflicts.empty() || resolved ? 0 : 1;
}
