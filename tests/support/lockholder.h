#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// Another process that holds the file at `path` under a flock lock (shared
// or exclusive) from the moment the constructor returns, for `holdFor`, and
// then ends. The destructor waits for it.
class LockHolder {
public:
    LockHolder(const std::string& path, bool exclusive, std::chrono::milliseconds holdFor);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t m_pid = -1;
};

// Milliseconds since `start`, on the steady clock.
long elapsedMs(std::chrono::steady_clock::time_point start);
