#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// The host calls the file layer makes, one virtual each, so that tests can
// make any step of a load or a save fail with a chosen error. Each returns
// what its POSIX namesake returns and leaves errno set on failure.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Opens for reading, non-blocking so that a FIFO cannot hang the open.
    virtual int openRead(const std::string& path);
    // openat(2) of the file `name` in the folder `dirFd` that a save writes,
    // with the given flags: the kernel follows symbolic links here exactly as
    // it would for any other writer.
    virtual int openWrite(int dirFd, const std::string& name, int flags);
    // Non-blocking flock(2); EWOULDBLOCK while another holder has it.
    virtual int lockShared(int fd);
    virtual int lockExclusive(int fd);
    // Creates the new file `name` in the folder `dirFd` (O_EXCL), open for writing.
    virtual int createTemp(int dirFd, const std::string& name, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* data, size_t size);
    // poll(2) for room to write on a non-blocking descriptor: 1 when there
    // is, 0 when `timeout` passed without any, -1 on failure.
    virtual int waitWritable(int fd, std::chrono::milliseconds timeout);
    virtual int flush(int fd);
    // fsync(2) of the folder `dirFd`, so that a name changed in it lasts.
    virtual int syncFolder(int dirFd);
    virtual int close(int fd);
    // Renames `from` to `to` inside the folder `dirFd`. Without `replace` it
    // fails with EEXIST when `to` exists, and never replaces it.
    virtual int rename(int dirFd, const std::string& from, const std::string& to, bool replace);
    // Waits before the next try of a lock that another program holds.
    virtual void pause(std::chrono::milliseconds time);

    // The real host.
    static FileOps& host();
};
