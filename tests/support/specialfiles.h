#pragma once

#include <cstddef>
#include <string>
#include <thread>

// What stands at `path` itself, a link not followed: "file", "link", "fifo",
// "character device", "block device", "socket", "folder" or "nothing".
std::string kindOf(const std::string& path);

// Binds a Unix socket at `path`, as a program listening there leaves it;
// false when that fails.
bool makeSocket(const std::string& path);

// fs.protected_symlinks switched on for the object's life and back as it
// was, where this process may set it. The setting is the whole system's, so
// holders in other test processes wait for each other: otherwise one that
// found it off would switch it off again under another's race.
class ProtectedSymlinks {
public:
    ProtectedSymlinks();
    ~ProtectedSymlinks();
    ProtectedSymlinks(const ProtectedSymlinks&) = delete;
    ProtectedSymlinks& operator=(const ProtectedSymlinks&) = delete;

    // True when the setting is on, as this object set it.
    bool active() const;

private:
    int m_lock = -1;
    int m_old = 0;
    bool m_set = false;
};

// Reads a FIFO to its end on a thread of its own, as a program on the other
// side of it would; its end is open for reading once the constructor returns.
class FifoReader {
public:
    explicit FifoReader(const std::string& path);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Everything the writers sent, once the last closed its end.
    const std::string& bytes();

private:
    std::string m_bytes;
    int m_fd = -1;
    std::thread m_thread;
};

// A FIFO whose reader stalled: its end is held open for reading but never
// read, and the pipe is filled to the brim by a writer of the object's own,
// so that no byte more fits in it.
class StalledFifo {
public:
    explicit StalledFifo(const std::string& path);
    ~StalledFifo();
    StalledFifo(const StalledFifo&) = delete;
    StalledFifo& operator=(const StalledFifo&) = delete;

    // True when the pipe is open at both ends and full.
    bool ready() const;
    // Reads the pipe empty at last; what others wrote beyond the filling.
    std::string drainExtra();

private:
    int m_reader = -1;
    int m_filler = -1;
    std::size_t m_filled = 0;
};
