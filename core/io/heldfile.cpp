#include "core/io/heldfile.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool startsWith(const char* text, std::string_view prefix) { return std::string_view(text).starts_with(prefix); }

// The target of the symbolic link at `path`, relative targets taken from the
// link's folder; false (errno set) when it cannot be read.
bool readLink(const std::string& path, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            break;
        }
        if (buffer.size() >= (1u << 20)) {
            errno = ENAMETOOLONG;
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
    if (!target.starts_with('/')) {
        if (const auto slash = path.rfind('/'); slash != std::string::npos)
            target.insert(0, path, 0, slash + 1);
    }
    return true;
}

// Where the file at `path` lives once its trailing symbolic links are read:
// the folder entry a replacement goes to. The kernel's own walk is checked
// against it afterwards, so this only has to be right, not trusted.
int resolveLinks(std::string path, std::string& resolved)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            resolved = std::move(path); // where a new file goes
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = std::move(path);
            return 0;
        }
        std::string target;
        if (!readLink(path, target))
            return errno;
        path = std::move(target);
    }
    return ELOOP;
}

// Splits a path into its folder and its last name; false when there is no
// name to create or replace ("x/", "..").
bool splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

// A folder opened for the *at calls; a folder that may be written but not
// listed is still usable that way.
int openFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

std::string randomPart()
{
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::array<unsigned char, 8> bytes {};
    if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) != static_cast<ssize_t>(bytes.size())) {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                                  (static_cast<unsigned long long>(::getpid()) << 32);
        for (auto& b : bytes) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string part;
    for (const unsigned char b : bytes)
        part += kAlphabet[b % (sizeof kAlphabet - 1)];
    return part;
}

FileStatus writeAll(FileOps& ops, int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileStatus::fromErrno(FileStep::write);
        if (n == 0)
            return FileStatus::failure(FileCause::diskFull, FileStep::write, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return FileStatus::success();
}

// Copies what is left to read of `from` to `to`: a step of writing.
FileStatus copyAll(FileOps& ops, int from, int to)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ops.read(from, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileStatus::fromErrno(FileStep::write);
        if (n == 0)
            return FileStatus::success();
        if (FileStatus status = writeAll(ops, to, {buffer.data(), static_cast<std::size_t>(n)}); !status)
            return status;
    }
}

// Fills `buffer` by a size-query call of the xattr family; false with errno set.
template<typename Call>
bool fetch(std::vector<char>& buffer, Call call)
{
    for (int tries = 0; tries < 8; ++tries) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = call(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) // grown since the size query: ask again
            return false;
    }
    return false;
}

// Extended attributes, ACLs among them, from the old file to its replacement.
// Those of the user and system namespaces must come along (an ACL left
// behind would change who may read the file); others (security, trusted)
// are copied where the process may set them.
FileStatus copyAttributes(int from, int to)
{
    std::vector<char> names;
    if (!fetch(names, [&](char* b, std::size_t n) { return ::flistxattr(from, b, n); })) {
        if (errno != ENOTSUP)
            return FileStatus::fromErrno(FileStep::write);
        names.clear();
    }
    bool accessAcl = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        std::vector<char> value;
        if (!fetch(value, [&](char* b, std::size_t n) { return ::fgetxattr(from, name, b, n); })) {
            if (errno == ENODATA || errno == ENOTSUP)
                continue;
            return FileStatus::fromErrno(FileStep::write);
        }
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
            const bool needed = startsWith(name, "user.") || startsWith(name, "system.");
            if (needed || (errno != EPERM && errno != EACCES && errno != ENOTSUP))
                return FileStatus::fromErrno(FileStep::write);
            continue;
        }
        accessAcl = accessAcl || std::strcmp(name, "system.posix_acl_access") == 0;
    }
    // The folder's default ACL gave the new file an ACL the old one did not have.
    if (!accessAcl)
        ::fremovexattr(to, "system.posix_acl_access");
    return FileStatus::success();
}

// Owner, group, attributes and permissions of the old file onto its
// replacement. Owner and group are kept where the process may set them; a
// set-user-ID or set-group-ID bit goes with them or not at all.
FileStatus copyMetadata(int from, int to, const struct stat& old)
{
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return FileStatus::fromErrno(FileStep::write);
    bool ownerKept = now.st_uid == old.st_uid;
    bool groupKept = now.st_gid == old.st_gid;
    if (!ownerKept || !groupKept) {
        if (::fchown(to, old.st_uid, old.st_gid) == 0)
            ownerKept = groupKept = true;
        else if (!groupKept && ::fchown(to, static_cast<uid_t>(-1), old.st_gid) == 0)
            groupKept = true;
    }
    if (FileStatus status = copyAttributes(from, to); !status)
        return status;
    mode_t mode = old.st_mode & 07777;
    if (!ownerKept)
        mode &= ~mode_t(S_ISUID);
    if (!groupKept)
        mode &= ~mode_t(S_ISGID);
    if (::fchmod(to, mode) != 0)
        return FileStatus::fromErrno(FileStep::write);
    return FileStatus::success();
}

// Rewrites the whole file behind `fd` with `data`.
FileStatus overwrite(FileOps& ops, int fd, std::string_view data)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return FileStatus::fromErrno(FileStep::write);
    if (FileStatus status = writeAll(ops, fd, data); !status)
        return status;
    if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0 || ops.flush(fd) != 0)
        return FileStatus::fromErrno(FileStep::write);
    return FileStatus::success();
}

// SIGPIPE held back while a pipe is written, so that a reader that went
// away gives EPIPE (a failed save) rather than the end of the program.
class BrokenPipeGuard {
public:
    BrokenPipeGuard()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    ~BrokenPipeGuard()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none {};
            ::sigtimedwait(&m_pipe, nullptr, &none);
        }
        ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
};

} // namespace

HeldFile::HeldFile(FileOps& ops) : m_ops(ops) {}

HeldFile::~HeldFile() { close(); }

int HeldFile::close()
{
    closeFolder();
    m_kind = Kind::none;
    m_writer = m_exclusive = m_replaced = false;
    m_name.clear();
    return m_fd < 0 ? 0 : m_ops.close(std::exchange(m_fd, -1));
}

void HeldFile::closeFolder()
{
    if (m_dirFd >= 0)
        ::close(std::exchange(m_dirFd, -1));
}

bool HeldFile::exists() const { return m_kind == Kind::regular || m_kind == Kind::special; }
bool HeldFile::isRegular() const { return m_kind == Kind::regular; }

FileStatus HeldFile::hold(FileStep holdStep, const std::function<Try(FileStatus&)>& attempt)
{
    close();
    constexpr std::chrono::milliseconds step {20};
    std::chrono::milliseconds waited {0};
    for (int moved = 0; moved < 20;) {
        FileStatus status;
        switch (attempt(status)) {
        case Try::held:
            return FileStatus::success();
        case Try::failed:
            close();
            return status;
        case Try::busy:
            close();
            if (waited >= kLockWait)
                return FileStatus::failure(FileCause::accessDenied, FileStep::lock, EWOULDBLOCK);
            m_ops.pause(step);
            waited += step;
            break;
        case Try::moved:
            close();
            ++moved;
            break;
        }
    }
    // The path kept naming another file each time it was opened.
    return FileStatus::failure(FileCause::accessDenied, holdStep, EAGAIN);
}

FileStatus HeldFile::holdForReading(const std::string& path, bool exclusive)
{
    return hold(FileStep::open, [&](FileStatus& status) { return tryReading(path, exclusive, status); });
}

FileStatus HeldFile::holdForWriting(const std::string& path, const HeldFile* locked)
{
    return hold(FileStep::create, [&](FileStatus& status) { return tryWriting(path, locked, status); });
}

HeldFile::Try HeldFile::lock(int fd, bool exclusive, FileStatus& status)
{
    for (;;) {
        if ((exclusive ? m_ops.lockExclusive(fd) : m_ops.lockShared(fd)) == 0)
            return Try::held;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return Try::busy;
        status = FileStatus::fromErrno(FileStep::lock);
        return Try::failed;
    }
}

HeldFile::Try HeldFile::tryReading(const std::string& path, bool exclusive, FileStatus& status)
{
    m_fd = m_ops.openRead(path);
    if (m_fd < 0) {
        status = FileStatus::fromErrno(FileStep::open);
        return Try::failed;
    }
    if (const Try locked = lock(m_fd, exclusive, status); locked != Try::held)
        return locked;
    if (::fstat(m_fd, &m_stat) != 0) {
        status = FileStatus::fromErrno(FileStep::open);
        return Try::failed;
    }
    // Replaced while this waited for the lock: the path names another file now.
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0 || !sameFile(now, m_stat))
        return Try::moved;
    m_kind = S_ISREG(m_stat.st_mode) ? Kind::regular : Kind::special;
    m_exclusive = exclusive;
    return Try::held;
}

HeldFile::Try HeldFile::tryWriting(const std::string& path, const HeldFile* locked, FileStatus& status)
{
    m_writer = true;
    // Folders, block devices and sockets are refused before anything opens them.
    struct stat before {};
    const bool named = ::stat(path.c_str(), &before) == 0;
    if (named && !S_ISREG(before.st_mode) && !S_ISCHR(before.st_mode) && !S_ISFIFO(before.st_mode)) {
        status = FileStatus::failure(FileCause::accessDenied, FileStep::create,
                                     S_ISDIR(before.st_mode) ? EISDIR : EACCES);
        return Try::failed;
    }

    // The kernel follows the links here, refusing those it protects.
    constexpr int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY;
    m_fd = m_ops.openWrite(path, flags);
    if (m_fd < 0 && errno == ENXIO && named && S_ISFIFO(before.st_mode))
        m_fd = m_ops.openWrite(path, flags & ~O_NONBLOCK); // no reader yet: wait for one, as a shell does
    if (m_fd < 0) {
        if (errno == ENOENT)
            return tryCreating(path, status);
        status = FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }
    if (::fstat(m_fd, &m_stat) != 0) {
        status = FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }
    if (S_ISCHR(m_stat.st_mode) || S_ISFIFO(m_stat.st_mode)) {
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        m_kind = Kind::special;
        return Try::held;
    }
    // Not a regular file after all, or one with no write bit at all (which
    // counts for root too, as a read-only attribute would).
    if (!S_ISREG(m_stat.st_mode) || (m_stat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        status = FileStatus::failure(FileCause::accessDenied, FileStep::create, EACCES);
        return Try::failed;
    }
    const bool lockedHere = locked && locked->m_exclusive && locked->m_fd >= 0 && sameFile(locked->m_stat, m_stat);
    if (!lockedHere) {
        if (const Try got = lock(m_fd, true, status); got != Try::held)
            return got;
    }
    m_exclusive = true;

    // The replacement goes to the folder entry of the file the kernel opened,
    // and to no other: checked on the folder's own descriptor.
    if (const Try found = locate(path, status); found != Try::held)
        return found;
    struct stat there {};
    if (::fstatat(m_dirFd, m_name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(there.st_mode) ||
        !sameFile(there, m_stat))
        return Try::moved;
    m_kind = Kind::regular;
    return Try::held;
}

HeldFile::Try HeldFile::tryCreating(const std::string& path, FileStatus& status)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode))
            return Try::moved; // a file appeared meanwhile
        // A dangling link: whether this process may follow it is the
        // kernel's answer to following it.
        const int probe = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (probe >= 0) {
            ::close(probe);
            return Try::moved;
        }
        if (errno != ENOENT) {
            status = FileStatus::fromErrno(FileStep::create);
            return Try::failed;
        }
    } else if (errno != ENOENT) {
        status = FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }
    if (const Try found = locate(path, status); found != Try::held)
        return found;
    struct stat there {};
    if (::fstatat(m_dirFd, m_name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        return Try::moved;
    m_kind = Kind::absent;
    return Try::held;
}

HeldFile::Try HeldFile::locate(const std::string& path, FileStatus& status)
{
    std::string resolved;
    std::string folder;
    if (const int error = resolveLinks(path, resolved); error != 0) {
        status = FileStatus::failure(causeFromErrno(error), FileStep::create, error);
        return Try::failed;
    }
    if (!splitPath(resolved, folder, m_name)) {
        status = FileStatus::failure(FileCause::badPath, FileStep::create, EINVAL);
        return Try::failed;
    }
    m_dirFd = openFolder(folder);
    if (m_dirFd < 0) {
        status = FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }
    return Try::held;
}

FileStatus HeldFile::read(std::string& contents, std::size_t maxSize)
{
    if (m_kind == Kind::none || m_kind == Kind::absent)
        return FileStatus::failure(FileCause::fileNotFound, FileStep::read, ENOENT);
    if (m_kind == Kind::special)
        return FileStatus::failure(FileCause::invalidFile, FileStep::read);

    // A writer's descriptor is write-only: the same file is opened again to read.
    int fd = m_fd;
    int own = -1;
    if (m_writer) {
        own = ::openat(m_dirFd, m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (own < 0 || ::fstat(own, &st) != 0) {
            const FileStatus status = FileStatus::fromErrno(FileStep::read);
            if (own >= 0)
                ::close(own);
            return status;
        }
        if (!sameFile(st, m_stat)) {
            ::close(own);
            return FileStatus::failure(FileCause::accessDenied, FileStep::read, EAGAIN);
        }
        fd = own;
    }
    auto done = [&](FileStatus status) {
        if (own >= 0 && m_ops.close(own) != 0 && status)
            status = FileStatus::fromErrno(FileStep::read);
        return status;
    };

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return done(FileStatus::fromErrno(FileStep::read));
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxSize)
        return done(FileStatus::failure(FileCause::invalidFile, FileStep::read));
    // Blocking reads from here on; the descriptor was opened non-blocking only
    // to keep special files from hanging the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return done(FileStatus::fromErrno(FileStep::read));

    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = m_ops.read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done(FileStatus::fromErrno(FileStep::read));
        if (n == 0) // shrunk under us by a writer that ignores locks
            return done(FileStatus::failure(FileCause::invalidFile, FileStep::read));
        got += static_cast<std::size_t>(n);
    }
    const FileStatus status = done(FileStatus::success());
    if (status)
        contents = std::move(data);
    return status;
}

FileStatus HeldFile::replace(std::string_view contents)
{
    if (!m_writer || m_replaced || m_kind == Kind::none)
        return FileStatus::failure(FileCause::generic, FileStep::create, EBADF);
    m_replaced = true;
    switch (m_kind) {
    case Kind::special:
        return writeDirectly(contents);
    case Kind::regular:
        if (m_stat.st_nlink > 1)
            return replaceInPlace(contents);
        return replaceAtomically(contents);
    case Kind::absent:
        return replaceAtomically(contents);
    case Kind::none:
        break;
    }
    return FileStatus::failure(FileCause::generic, FileStep::create, EBADF);
}

int HeldFile::createTemp(mode_t mode, std::string& name)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = std::string(kTempPrefix) + randomPart();
        const int fd = m_ops.createTemp(m_dirFd, name, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

FileStatus HeldFile::replaceAtomically(std::string_view contents)
{
    const bool replacing = m_kind == Kind::regular;
    std::string temp;
    // A new file gets what the folder gives any new file (umask, default
    // ACL); a replacement gets the old file's permissions below.
    int out = createTemp(replacing ? 0600 : 0666, temp);
    if (out < 0)
        return FileStatus::fromErrno(FileStep::create);
    auto fail = [&](FileStatus status) {
        if (out >= 0)
            m_ops.close(out);
        ::unlinkat(m_dirFd, temp.c_str(), 0);
        return status;
    };

    if (replacing) {
        if (FileStatus status = copyMetadata(m_fd, out, m_stat); !status)
            return fail(status);
    }
    if (FileStatus status = writeAll(m_ops, out, contents); !status)
        return fail(status);
    if (m_ops.flush(out) != 0)
        return fail(FileStatus::fromErrno(FileStep::write));
    if (m_ops.close(std::exchange(out, -1)) != 0)
        return fail(FileStatus::fromErrno(FileStep::write));
    if (m_ops.rename(m_dirFd, temp, m_name, replacing) != 0) {
        // Without replacing: another program made a file of that name meanwhile, and it is theirs.
        return fail(errno == EEXIST ? FileStatus::failure(FileCause::accessDenied, FileStep::replace, EEXIST)
                                    : FileStatus::fromErrno(FileStep::replace));
    }
    m_ops.syncFolder(m_dirFd);
    return FileStatus::success();
}

FileStatus HeldFile::replaceInPlace(std::string_view contents)
{
    // The file's other names must see the change, so the file itself is
    // rewritten, after a copy of its old bytes beside it that outlives a crash.
    const int old = ::openat(m_dirFd, m_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old < 0)
        return FileStatus::fromErrno(FileStep::create);
    struct stat st {};
    if (::fstat(old, &st) != 0 || !sameFile(st, m_stat)) {
        ::close(old);
        return FileStatus::failure(FileCause::accessDenied, FileStep::create, EAGAIN);
    }
    std::string backup;
    const int copy = createTemp(0600, backup);
    if (copy < 0) {
        const FileStatus status = FileStatus::fromErrno(FileStep::create);
        ::close(old);
        return status;
    }
    FileStatus status = copyAll(m_ops, old, copy);
    ::close(old);
    if (status && m_ops.flush(copy) != 0)
        status = FileStatus::fromErrno(FileStep::write);
    if (m_ops.close(copy) != 0 && status)
        status = FileStatus::fromErrno(FileStep::write);
    if (!status) {
        ::unlinkat(m_dirFd, backup.c_str(), 0);
        return status;
    }
    m_ops.syncFolder(m_dirFd); // the backup's name is on disk before the file changes

    status = overwrite(m_ops, m_fd, contents);
    if (!status) {
        // The old bytes go back; the backup stays only if that fails too.
        const int saved = ::openat(m_dirFd, backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool restored = saved >= 0 && ::lseek(m_fd, 0, SEEK_SET) == 0 &&
                        copyAll(m_ops, saved, m_fd) && ::ftruncate(m_fd, st.st_size) == 0 &&
                        m_ops.flush(m_fd) == 0;
        if (saved >= 0)
            ::close(saved);
        if (restored)
            ::unlinkat(m_dirFd, backup.c_str(), 0);
        return status;
    }
    ::unlinkat(m_dirFd, backup.c_str(), 0);
    m_ops.syncFolder(m_dirFd);
    return FileStatus::success();
}

FileStatus HeldFile::writeDirectly(std::string_view contents)
{
    const BrokenPipeGuard guard;
    return writeAll(m_ops, m_fd, contents);
}
