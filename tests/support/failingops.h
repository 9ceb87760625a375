#pragma once

#include "scenario/fileops.h"

#include <string>

// The steps of an atomic save that a test can make fail.
enum class SaveStep { lock, createTemp, write, flush, close, rename };

// Host calls that fail once, at one chosen step of a save, with a chosen
// error; every other call goes to the real host. A failing write first puts
// part of the data on disk, as a real full disk does; a failing close still
// closes the descriptor, as close(2) does.
class FailingOps : public FileOps {
public:
    FailingOps(SaveStep step, int error) : m_step(step), m_error(error) {}

    int lockExclusive(int fd) override;
    int createTemp(std::string& pathTemplate) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int flush(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;

private:
    bool fails(SaveStep step);

    SaveStep m_step;
    int m_error;
    bool m_spent = false;
};

// "createTemp", "write", ...: for test failure messages.
const char* SaveStepName(SaveStep step);
