#pragma once

#include <string>
#include <sys/types.h>

// The host calls the file layer makes, one virtual each, so that tests can
// make any step of a load or a save fail with a chosen error. Each returns
// what its POSIX namesake returns and leaves errno set on failure.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int openRead(const std::string& path);
    virtual int lockShared(int fd);
    virtual int lockExclusive(int fd);
    // Creates a new file from a mkstemp template in place; returns its descriptor.
    virtual int createTemp(std::string& pathTemplate);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int flush(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);

    // The real host.
    static FileOps& host();
};
