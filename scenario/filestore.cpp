#include "scenario/filestore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileStatus fromErrno(std::string_view prompt)
{
    const int error = errno;
    return FileStatus::failure(CauseFromErrno(error), prompt, error);
}

// A descriptor closed on scope exit unless released.
class Descriptor {
public:
    Descriptor(FileOps& ops, int fd) : m_ops(ops), m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            m_ops.close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    FileOps& m_ops;
    int m_fd;
};

// The file a save really replaces: a symbolic link is followed, so the link stays.
std::string resolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void syncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileStatus ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxSize,
                         std::string_view openPrompt, FileOps& ops, bool* opened)
{
    if (opened)
        *opened = false;
    Descriptor fd(ops, ops.openRead(path));
    if (fd.get() < 0)
        return fromErrno(openPrompt);
    if (ops.lockShared(fd.get()) != 0)
        return fromErrno(openPrompt);
    if (opened)
        *opened = true;

    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fromErrno(kPromptFailedToOpen);
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxSize)
        return FileStatus::failure(FileCause::invalidFile, kPromptFailedToOpen);

    // Blocking reads from here on; the descriptor was opened non-blocking only
    // to keep special files from hanging the open.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ops.read(fd.get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fromErrno(kPromptFailedToOpen);
        if (n == 0) // shrunk under us by a writer that ignores locks
            return FileStatus::failure(FileCause::invalidFile, kPromptFailedToOpen);
        done += static_cast<std::size_t>(n);
    }
    if (ops.close(fd.release()) != 0)
        return fromErrno(kPromptFailedToOpen);
    contents = std::move(data);
    return FileStatus::success();
}

bool IsReadOnlyTarget(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
}

FileStatus AtomicWriteFile(const std::string& requested, std::string_view contents, std::string_view createPrompt,
                           std::string_view writePrompt, FileOps& ops)
{
    const std::string path = resolveTarget(requested);

    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return FileStatus::failure(FileCause::accessDenied, createPrompt, EISDIR);
    if (exists && IsReadOnlyTarget(path))
        return FileStatus::failure(FileCause::accessDenied, createPrompt, EACCES);

    // Nobody else may have the target open under a lock while it is replaced.
    Descriptor lock(ops, exists ? ops.openRead(path) : -1);
    if (lock.get() >= 0 && ops.lockExclusive(lock.get()) != 0)
        return fromErrno(createPrompt);

    const std::string dir = directoryOf(path);
    const std::string base = path.substr(path.find_last_of('/') + 1); // npos + 1 is 0
    std::string temp = (dir == "/" ? "" : dir) + "/." + base + ".XXXXXX";
    const int tempFd = ops.createTemp(temp);
    if (tempFd < 0)
        return fromErrno(createPrompt);

    Descriptor out(ops, tempFd);
    auto fail = [&](FileStatus status) {
        if (out.get() >= 0)
            ops.close(out.release());
        ::unlink(temp.c_str());
        return status;
    };

    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(out.get(), mode) != 0)
        return fail(fromErrno(writePrompt));
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Best effort: only root may give the file away; the mode is what matters.
        [[maybe_unused]] const int ignored = ::fchown(out.get(), old.st_uid, old.st_gid);
    }

    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ops.write(out.get(), contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(fromErrno(writePrompt));
        if (n == 0)
            return fail(FileStatus::failure(FileCause::diskFull, writePrompt, ENOSPC));
        done += static_cast<std::size_t>(n);
    }
    if (ops.flush(out.get()) != 0)
        return fail(fromErrno(writePrompt));
    if (ops.close(out.release()) != 0)
        return fail(fromErrno(writePrompt));
    if (ops.rename(temp, path) != 0)
        return fail(fromErrno(writePrompt));
    syncDirectory(dir);
    return FileStatus::success();
}
