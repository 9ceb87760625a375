/*
 * Passes each file step straight to one system call, except for a rename that must not replace,
 * which tries up to three ways. Results and errno go back to the caller unchanged, so retries,
 * partial writes and interrupted calls are the caller's to handle. Names given with a folder
 * descriptor are resolved against that folder, so they keep meaning the same place if its path
 * changes.
 */
#include "core/io/fileops.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

int FileOps::openRead(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
int FileOps::openWrite(int dirFd, const std::string& name, int flags)
{
    return ::openat(dirFd, name.c_str(), flags | O_CLOEXEC);
}
int FileOps::lockShared(int fd) { return ::flock(fd, LOCK_SH | LOCK_NB); }
int FileOps::lockExclusive(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }

int FileOps::createTemp(int dirFd, const std::string& name, mode_t mode)
{
    // O_EXCL makes a name already in use fail with EEXIST, even when it is a dangling symbolic
    // link.
    return ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

ssize_t FileOps::read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileOps::waitWritable(int fd, std::chrono::milliseconds timeout)
{
    // An error or hang-up on the descriptor also makes poll return 1, so the write that follows is
    // what reports it.
    pollfd out {fd, POLLOUT, 0};
    return ::poll(&out, 1, static_cast<int>(timeout.count()));
}
int FileOps::flush(int fd) { return ::fsync(fd); }
int FileOps::syncFolder(int dirFd) { return ::fsync(dirFd); }
int FileOps::close(int fd) { return ::close(fd); }

int FileOps::rename(int dirFd, const std::string& from, const std::string& to, bool replace)
{
    if (replace)
        return ::renameat(dirFd, from.c_str(), dirFd, to.c_str());
    // The kernel checks for the target and renames in one step, so no other program can create it
    // in between.
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EEXIST ends here as the answer; only a missing feature leads to the next way.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link is just as exclusive.
    if (::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0) == 0) {
        ::unlinkat(dirFd, from.c_str(), 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP)
        return -1;
    // Neither: the name was free a moment ago, which is the best left to check.
    if (::faccessat(dirFd, to.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
        // The successful check has set no error, so the code that callers expect is set by hand.
        errno = EEXIST;
        return -1;
    }
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str());
}

void FileOps::pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

FileOps& FileOps::host()
{
    static FileOps ops;
    return ops;
}
