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

// A program whose standard input is a new pseudo-terminal, as when a person
// runs it at a terminal; its standard output and error are collected.
class TerminalProcess {
public:
    explicit TerminalProcess(const std::vector<std::string>& argv);
    ~TerminalProcess();
    TerminalProcess(const TerminalProcess&) = delete;
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // Collects the error stream until it ends in `text`; false when the
    // program ended, or ten seconds passed, first.
    bool waitForError(const std::string& text);
    // Types `text` on the terminal.
    void type(const std::string& text);
    // Waits for the program to end and gives what it wrote.
    ProcessResult finish();

private:
    void collect(int timeoutMs);

    pid_t m_pid = -1;
    int m_terminal = -1;
    int m_out = -1;
    int m_err = -1;
    ProcessResult m_result;
};

// Starts a program with its standard streams on /dev/null and returns its
// process id; the caller reaps it. `environment` entries ("NAME=value")
// replace or add to the test's own environment.
pid_t startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
