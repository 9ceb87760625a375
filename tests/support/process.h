#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with the given arguments (argv[0] included), feeding `input`
// on its standard input, and collects both output streams.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {});

// Starts a program with its standard streams on /dev/null and returns its
// process id; the caller reaps it. `environment` entries ("NAME=value")
// replace or add to the test's own environment.
pid_t startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
