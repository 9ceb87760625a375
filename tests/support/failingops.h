#pragma once

#include "core/io/fileops.h"

#include <string>

// The steps of an atomic save that a test can make fail.
enum class SaveStep { open, lock, createTemp, write, flush, close, rename };

// Host calls that fail at one chosen step of a save, with a chosen error;
// every other call goes to the real host. The step fails at its first call,
// or after `skip` calls of it that go through (a save in place writes its
// backup before the file itself), and then never again, except the lock: a
// lock held by another program stays held, so that step fails every time.
// A failing write first puts part of the data on disk, as a real full disk
// does; a failing close still closes the descriptor, as close(2) does. The
// waits for a busy lock take no time.
class FailingOps : public FileOps {
public:
    FailingOps(SaveStep step, int error, int skip = 0) : m_step(step), m_error(error), m_skip(skip) {}

    int openWrite(int dirFd, const std::string& name, int flags) override;
    int lockExclusive(int fd) override;
    int createTemp(int dirFd, const std::string& name, mode_t mode) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int flush(int fd) override;
    int close(int fd) override;
    int rename(int dirFd, const std::string& from, const std::string& to, bool replace) override;
    void pause(std::chrono::milliseconds) override {}

    // How many times the step has failed.
    int failures() const { return m_failures; }

private:
    bool fails(SaveStep step);

    SaveStep m_step;
    int m_error;
    int m_skip;
    int m_failures = 0;
    bool m_partial = false;
};

// "createTemp", "write", ...: for test failure messages.
const char* saveStepName(SaveStep step);
