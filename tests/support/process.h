#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (argv[0] included), feeding `input`
// on its standard input, and collects both output streams.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});
