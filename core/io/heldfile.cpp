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

// Splits a path into its folder and its last name; false when there is no
// name to create or replace ("x/", "..").
bool splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

// A folder opened for the *at calls, `folder` taken from the folder `dirFd`
// (AT_FDCWD: the current one); a folder that may be written but not listed
// is still usable that way.
int openFolderAt(int dirFd, const std::string& folder)
{
    const int fd = ::openat(dirFd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::openat(dirFd, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Whether fs.protected_symlinks is on; unreadable counts as on.
bool symlinksProtected()
{
    const int fd = ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char value = '1';
    const bool read = ::read(fd, &value, 1) == 1;
    ::close(fd);
    return !read || value != '0';
}

// The kernel's rule for following the link `link` that lies in `folder`
// (may_follow_link in fs/namei.c): with fs.protected_symlinks on, a link in
// a sticky world-writable folder is followed only when it belongs to this
// process's user or to the folder's owner.
bool kernelFollows(const struct stat& link, const struct stat& folder)
{
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    if (link.st_uid == ::geteuid() || (folder.st_mode & kShared) != kShared || link.st_uid == folder.st_uid)
        return true;
    return !symlinksProtected();
}

// The text of the symbolic link `name` in the folder `dirFd`, judged and read
// on a descriptor of the link itself, so that the link whose owner is
// checked is the link that is read. 0, or the error: ENOENT when no link is
// there any more, EACCES when the kernel would not follow it.
int readLinkAt(int dirFd, const std::string& name, std::string& target)
{
    const int link = ::openat(dirFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (link < 0)
        return errno;
    int error = 0;
    struct stat linkStat {};
    struct stat folderStat {};
    std::vector<char> buffer(256);
    if (::fstat(link, &linkStat) != 0 || ::fstat(dirFd, &folderStat) != 0) {
        error = errno;
    } else if (!S_ISLNK(linkStat.st_mode)) {
        error = ENOENT;
    } else if (!kernelFollows(linkStat, folderStat)) {
        error = EACCES;
    } else {
        for (;;) {
            const ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
            if (n < 0) {
                error = errno;
                break;
            }
            if (static_cast<std::size_t>(n) < buffer.size()) {
                target.assign(buffer.data(), static_cast<std::size_t>(n));
                break;
            }
            if (buffer.size() >= (1u << 20)) {
                error = ENAMETOOLONG;
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
    }
    ::close(link);
    return error;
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

// The failure of creating a temporary file beside the target, by errno: a
// folder that refuses it is read-only, whatever the file itself allows.
FileStatus tempFileFailure()
{
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS)
        return FileStatus::failure(FileCause::folderReadOnly, FileStep::create, error);
    return FileStatus::failure(causeFromErrno(error), FileStep::create, error);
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
    constexpr std::chrono::milliseconds kStep {20};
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
            m_ops.pause(kStep);
            waited += kStep;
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
    std::string folder;
    if (!splitPath(path, folder, m_name)) {
        // Nothing to create or replace ("x/", ".."); a folder is refused as any folder is.
        struct stat st {};
        const bool isFolder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        status = isFolder ? FileStatus::failure(FileCause::accessDenied, FileStep::create, EISDIR)
                          : FileStatus::failure(FileCause::badPath, FileStep::create, EINVAL);
        return Try::failed;
    }
    // The one resolution of the path: the kernel's walk to its folder.
    // Everything after it works on descriptors.
    m_dirFd = openFolderAt(AT_FDCWD, folder);
    if (m_dirFd < 0) {
        status = FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }

    // Folders, block devices and sockets are refused before anything opens them.
    struct stat before {};
    const bool named = ::fstatat(m_dirFd, m_name.c_str(), &before, 0) == 0;
    if (named && !S_ISREG(before.st_mode) && !S_ISCHR(before.st_mode) && !S_ISFIFO(before.st_mode)) {
        status = FileStatus::failure(FileCause::accessDenied, FileStep::create,
                                     S_ISDIR(before.st_mode) ? EISDIR : EACCES);
        return Try::failed;
    }

    // The kernel follows the links here, refusing those it protects. A FIFO
    // opens without waiting for a reader: with none, the save is refused.
    m_fd = m_ops.openWrite(m_dirFd, m_name, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0) {
        if (errno == ENOENT)
            return tryCreating(status);
        status = errno == ENXIO && named && S_ISFIFO(before.st_mode)
                     ? FileStatus::failure(FileCause::noReader, FileStep::create, ENXIO)
                     : FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }
    if (::fstat(m_fd, &m_stat) != 0) {
        status = FileStatus::fromErrno(FileStep::create);
        return Try::failed;
    }
    if (S_ISCHR(m_stat.st_mode) || S_ISFIFO(m_stat.st_mode)) {
        m_kind = Kind::special; // stays non-blocking: writeDirectly waits with a deadline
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
    // and to no other.
    if (const Try found = followLinks(false, status); found != Try::held)
        return found;
    m_kind = Kind::regular;
    return Try::held;
}

HeldFile::Try HeldFile::tryCreating(FileStatus& status)
{
    // The kernel found nothing at the end of the path: the new file goes to
    // the name where nothing is, found from the folder's descriptor.
    if (const Try found = followLinks(true, status); found != Try::held)
        return found;
    m_kind = Kind::absent;
    return Try::held;
}

HeldFile::Try HeldFile::followLinks(bool creating, FileStatus& status)
{
    for (int links = 0; links <= 40; ++links) {
        struct stat st {};
        if (::fstatat(m_dirFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                status = FileStatus::fromErrno(FileStep::create);
                return Try::failed;
            }
            // The kernel says, without following a link, that nothing has this name.
            return creating ? Try::held : Try::moved;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (creating)
                return Try::moved; // a file appeared meanwhile
            return S_ISREG(st.st_mode) && sameFile(st, m_stat) ? Try::held : Try::moved;
        }
        std::string target;
        std::string folder;
        if (const int error = readLinkAt(m_dirFd, m_name, target); error != 0) {
            if (error == ENOENT)
                return Try::moved;
            status = FileStatus::failure(causeFromErrno(error), FileStep::create, error);
            return Try::failed;
        }
        if (!splitPath(target, folder, m_name)) {
            status = FileStatus::failure(FileCause::badPath, FileStep::create, EINVAL);
            return creating ? Try::failed : Try::moved;
        }
        const int next = openFolderAt(m_dirFd, folder);
        if (next < 0) {
            // Creating: the folder a dangling link names is not there. Replacing:
            // the kernel reached the file this way a moment ago, so it has moved.
            status = FileStatus::fromErrno(FileStep::create);
            return creating ? Try::failed : Try::moved;
        }
        ::close(std::exchange(m_dirFd, next));
    }
    status = FileStatus::failure(FileCause::badPath, FileStep::create, ELOOP);
    return Try::failed;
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
        return tempFileFailure();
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
        const FileStatus status = tempFileFailure();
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
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = m_ops.write(m_fd, contents.data() + done, contents.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0)
            return FileStatus::failure(FileCause::diskFull, FileStep::write, ENOSPC);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return FileStatus::fromErrno(FileStep::write);
        // The reader has not taken what it has: wait for room, not for ever.
        const int ready = m_ops.waitWritable(m_fd, kStalledWriteWait);
        if (ready == 0)
            return FileStatus::failure(FileCause::stalled, FileStep::write, ETIMEDOUT);
        if (ready < 0 && errno != EINTR)
            return FileStatus::fromErrno(FileStep::write);
    }
    return FileStatus::success();
}
