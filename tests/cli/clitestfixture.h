#pragma once

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sample scenario file of the source tree.
inline const std::string kSample = HALQUORV_SOURCE_DIR "/samples/quorvald.bin";

// The line that follows a failure report whose cause has a system error, or
// that does not name its file: the system's text, or the report's words.
inline std::string reasonLine(const std::string& path, const std::string& reason)
{
    return "halquorv-cli: " + path + ": " + reason + "\n";
}

// The line after a question that standard input, not being a terminal, could not answer.
inline const std::string kNoAnswer = "halquorv-cli: the question had no answer (standard input is not a terminal); "
                                     "give one with --answer yes|no, or run the command on a terminal\n";

// Runs halquorv-cli with `args`, `input` on its standard input.
inline ProcessResult RunCli(std::vector<std::string> args, const std::string& input = {})
{
    args.insert(args.begin(), HALQUORV_CLI_PATH);
    return runProcess(args, input);
}

// The comparisons' fixture: thirty fields, with slot 3 named `name3`, and a
// target that swaps slots 1 and 2, gives slot 3 the flag -1, renames and
// redescribes slot 4 and redescribes slot 6.
struct ComparedTables {
    ScenarioTable reference;
    ScenarioTable target;
};
inline ComparedTables comparedTables(const std::string& name3)
{
    ComparedTables t{taggedTable("Field", kFields), {}};
    t.reference[3].SetName(name3);
    t.target = t.reference;
    std::swap(t.target[1], t.target[2]);
    t.target[3].bActive = -1;
    t.target[4].SetName("Marsh");
    t.target[4].SetDescription("Flooded");
    t.target[6].SetDescription("Orders, revised");
    return t;
}

// A temporary folder with a copy of the sample as `file`.
class SampleCopyTest : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(file, readBytes(kSample)); }
    ScenarioTable load(const std::string& path)
    {
        ScenarioTable table;
        EXPECT_TRUE(readScenarioFile(path, table));
        return table;
    }
    TempDir dir;
    std::string file = dir.file("q.bin");
};
