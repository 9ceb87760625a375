#include "scenario/fileops.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int FileOps::openRead(const std::string& path)
{
    // Non-blocking so that a FIFO under a .bin name cannot hang the open.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

int FileOps::lockShared(int fd) { return ::flock(fd, LOCK_SH | LOCK_NB); }
int FileOps::lockExclusive(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }
int FileOps::createTemp(std::string& pathTemplate) { return ::mkostemp(pathTemplate.data(), O_CLOEXEC); }
ssize_t FileOps::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::flush(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

FileOps& FileOps::host()
{
    static FileOps ops;
    return ops;
}
