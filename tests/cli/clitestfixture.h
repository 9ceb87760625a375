#pragma once

#include "scenario/scenariofile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sample scenario file of the source tree.
inline const std::string kSample = HALQUORV_SOURCE_DIR "/samples/quorvald.bin";

// Runs halquorv-cli with `args`, `input` on its standard input.
inline ProcessResult RunCli(std::vector<std::string> args, const std::string& input = {})
{
    args.insert(args.begin(), HALQUORV_CLI_PATH);
    return runProcess(args, input);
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
