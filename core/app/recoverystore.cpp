/*
 * Stores recovery journals as files in one private folder, each named after the hash of its
 * document's path. A RecoveryClaim, got from tryClaim, holds an flock on a lock file beside the
 * journal, and reading, writing, removing or setting a journal aside is refused without it. Each
 * operation opens the folder anew through openFolder, which checks its type and owner, and then
 * works relative to that descriptor where it can. Removing or setting aside successfully also ends
 * the claim; after a failure the caller still holds it.
 */
#include "core/app/recoverystore.h"

#include "core/io/heldfile.h"
#include "core/io/userfolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kAsideSuffix = ".corrupt-";
constexpr std::size_t kHashDigits = 16;
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Has to run directly after the failed call, before another call can change errno.
RecoveryStatus fromErrno() { return RecoveryStatus::failure(errno); }

// A descriptor closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Hands the descriptor to the caller, who must close it from then on.
    int release() { return std::exchange(m_fd, -1); }
    // Also takes the -1 of a failed open. Nothing is closed when the object was empty, so errno
    // from that open is still there to be read.
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Makes each missing folder of `path`, the last one included, with mode
// 0700 whatever the umask; folders that exist are left as they are.
void makeFolders(const std::string& path)
{
    const auto make = [](const std::string& folder) {
        // The umask can take bits from the mode given to mkdir, so chmod sets it again, but just
        // on a folder made here. Failures are not reported; the open that follows in openFolder
        // shows them.
        if (::mkdir(folder.c_str(), kFolderMode) == 0)
            ::chmod(folder.c_str(), kFolderMode);
    };
    // The search starts after the leading slash: "/a/b/c" makes "/a", then "/a/b", and the last
    // call below makes "/a/b/c".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        make(path.substr(0, slash));
    make(path);
}

// Opens the store's folder, by the rules of RecoveryStore: never through a
// link in its place, only this user's, set back to 0700.
RecoveryStatus openFolder(const std::string& folder, bool create, Descriptor& dir)
{
    if (folder.empty())
        return RecoveryStatus::failure(ENOENT);
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    dir.reset(::open(folder.c_str(), kFlags));
    if (dir.get() < 0 && errno == ENOENT && create) {
        makeFolders(folder);
        dir.reset(::open(folder.c_str(), kFlags));
    }
    if (dir.get() < 0) {
        // Kept aside because lstat may overwrite errno.
        const int error = errno;
        struct stat st {};
        // Some kernels say ENOTDIR for a link to a folder.
        if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return RecoveryStatus::failure(ELOOP);
        return RecoveryStatus::failure(error);
    }
    // Owner and mode are examined through the descriptor, so they belong to the folder that was
    // opened even if its name is changed meanwhile.
    struct stat st {};
    if (::fstat(dir.get(), &st) != 0)
        return fromErrno();
    if (st.st_uid != ::geteuid())
        return RecoveryStatus::failure(EPERM);
    if ((st.st_mode & 07777) != kFolderMode && ::fchmod(dir.get(), kFolderMode) != 0)
        return fromErrno();
    return RecoveryStatus::success();
}

// Capital letters are refused because journalName prints the hash in lower case.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The suffix comes after ".journal", so isJournalName refuses lock files and list does not return
// them.
std::string lockName(const std::string& name) { return name + std::string(kLockSuffix); }

} // namespace

RecoveryClaim::RecoveryClaim(std::string folder, std::string name, int fd)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_fd(fd)
{
}

RecoveryClaim::~RecoveryClaim() { release(); }

// The source is left with -1, so its destructor neither removes the lock file nor closes the
// descriptor.
RecoveryClaim::RecoveryClaim(RecoveryClaim&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_name(std::move(other.m_name)), m_fd(std::exchange(other.m_fd, -1))
{
}

RecoveryClaim& RecoveryClaim::operator=(RecoveryClaim&& other) noexcept
{
    // Assigning a claim to itself must not reach release, which would give up the lock. Otherwise
    // the lock held so far is given up before the new one is taken over.
    if (this != &other) {
        release();
        m_folder = std::move(other.m_folder);
        m_name = std::move(other.m_name);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void RecoveryClaim::release()
{
    // Makes a second release harmless, as when the destructor runs after remove has already
    // released the claim.
    if (m_fd < 0)
        return;
    // The lock file goes while the lock is still held; a claim that opened it
    // meanwhile sees that the name no longer leads to it, and tries again.
    const std::string path = m_folder + "/" + lockName(m_name);
    struct stat held {};
    struct stat there {};
    // The name is removed only if it still leads to the locked file; a lock file that someone else
    // has put there stays. Closing the descriptor then gives up the lock.
    if (::fstat(m_fd, &held) == 0 && ::lstat(path.c_str(), &there) == 0 && sameFile(held, there))
        ::unlink(path.c_str());
    ::close(std::exchange(m_fd, -1));
}

RecoveryStore::RecoveryStore(std::string folder, FileOps& ops) : m_folder(std::move(folder)), m_ops(ops)
{
    // With a trailing slash the system would follow a link in the folder's place in spite of
    // O_NOFOLLOW. One spelling also matters to owns, which compares folder names as text. The root
    // "/" keeps its slash.
    while (m_folder.size() > 1 && m_folder.ends_with('/'))
        m_folder.pop_back();
}

std::string RecoveryStore::defaultFolder(const char* stateHome, const char* home)
{
    // A relative state folder is ignored, since it would depend on the current directory. If there
    // is no home either, the empty result makes openFolder fail with ENOENT.
    if (stateHome && stateHome[0] == '/')
        return std::string(stateHome) + "/halquorv/recovery";
    if (home && *home)
        return std::string(home) + "/.local/state/halquorv/recovery";
    return {};
}

std::string RecoveryStore::defaultFolder()
{
    const std::string home = homeFolder();
    return defaultFolder(std::getenv("XDG_STATE_HOME"), home.c_str());
}

std::string RecoveryStore::journalName(std::string_view documentPath)
{
    char hex[kHashDigits + 1];
    // The name depends on the exact bytes of the path, so two spellings of one file have two
    // journals.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(recoveryHash(documentPath)));
    return std::string(hex) + std::string(kJournalSuffix);
}

bool RecoveryStore::isJournalName(std::string_view name)
{
    // The length is tested first, so the sixteen characters looked at afterwards are known to
    // exist.
    return name.size() == kHashDigits + kJournalSuffix.size() && name.ends_with(kJournalSuffix) &&
           std::all_of(name.begin(), name.begin() + kHashDigits, isHexDigit);
}

bool RecoveryStore::owns(const RecoveryClaim& claim) const
{
    // Refuses a claim that was released or moved from, and one made by a store for another folder.
    return claim.held() && claim.m_folder == m_folder && isJournalName(claim.m_name);
}

RecoveryStatus RecoveryStore::prepare()
{
    // The descriptor is closed on return; what remains is a folder that exists with the right
    // owner and mode.
    Descriptor dir;
    return openFolder(m_folder, true, dir);
}

RecoveryStatus RecoveryStore::list(std::vector<std::string>& names) const
{
    names.clear();
    Descriptor dir;
    // A folder that does not exist yet holds no journals, so this is success with an empty list.
    if (const RecoveryStatus status = openFolder(m_folder, false, dir); !status)
        return status.osError == ENOENT ? RecoveryStatus::success() : status;
    DIR* entries = ::fdopendir(dir.get());
    if (!entries)
        return fromErrno();
    // Done after fdopendir has succeeded, since on failure the descriptor is still ours and closes
    // itself.
    dir.release(); // closedir closes it
    errno = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (isJournalName(entry->d_name))
            names.emplace_back(entry->d_name);
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is set to zero before each call so that an older value is not taken for an error.
        errno = 0;
    }
    const int error = errno;
    ::closedir(entries);
    if (error != 0)
        return RecoveryStatus::failure(error);
    // readdir gives no particular order. Sorting makes the result repeatable, though by hash and
    // not by time.
    std::sort(names.begin(), names.end());
    return RecoveryStatus::success();
}

ClaimResult RecoveryStore::tryClaim(const std::string& name)
{
    ClaimResult result;
    // The name becomes part of a file name below, so anything but sixteen hex digits and the
    // suffix is refused before the disk is touched.
    if (!isJournalName(name)) {
        result.status = RecoveryStatus::failure(EINVAL);
        return result;
    }
    Descriptor dir;
    if (result.status = openFolder(m_folder, true, dir); !result.status)
        return result;
    const std::string lock = lockName(name);
    // Another try follows an interrupted flock or a lock file that was removed meanwhile. The
    // limit keeps steady traffic on one name from holding the caller here forever.
    for (int tries = 0; tries < 20; ++tries) {
        // Read-only is enough for flock, and opens a lock file that a strict umask made 0400.
        Descriptor fd(::openat(dir.get(), lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                               kFileMode));
        if (fd.get() < 0) {
            result.status = fromErrno();
            return result;
        }
        struct stat held {};
        if (::fstat(fd.get(), &held) != 0) {
            result.status = fromErrno();
            return result;
        }
        // O_NONBLOCK lets the open return at once even for a FIFO, which is then refused here
        // along with other special files and files of other users.
        if (!S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
            result.status = RecoveryStatus::failure(EPERM);
            return result;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            // A lock held elsewhere is an ordinary answer and not an error. As flock belongs to
            // the opened file, a second claim from this same process gets it too.
            if (errno == EWOULDBLOCK) {
                result.outcome = ClaimOutcome::heldByAnother;
                result.status = RecoveryStatus::success();
            } else {
                result.status = fromErrno();
            }
            return result;
        }
        // The claim before this one may have removed the file on its way out.
        struct stat there {};
        // Suppose A releases while B has already opened A's lock file. B then locks a file without
        // a name, and C could create and lock a new one, so both would believe they hold the
        // claim. Comparing the locked file with the one now under the name sends B round again.
        if (::fstatat(dir.get(), lock.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, there)) {
            result.outcome = ClaimOutcome::claimed;
            // The descriptor moves into the claim; left in the local object it would be closed on
            // return and the lock lost.
            result.claim = RecoveryClaim(m_folder, name, fd.release());
            result.status = RecoveryStatus::success();
            return result;
        }
    }
    result.status = RecoveryStatus::failure(EAGAIN);
    return result;
}

RecoveryStatus RecoveryStore::write(const RecoveryClaim& claim, const RecoveryJournal& journal)
{
    // The claim must be the one for this journal's own path, or one document's state would
    // overwrite another's.
    if (!owns(claim) || journalName(journal.path) != claim.name())
        return RecoveryStatus::failure(EINVAL);
    // Encoding comes before any file is touched, so a journal that cannot be stored leaves the
    // earlier one as it was.
    const std::optional<std::string> bytes = encodeRecoveryJournal(journal);
    if (!bytes)
        return RecoveryStatus::failure(EINVAL);
    Descriptor dir;
    if (const RecoveryStatus status = openFolder(m_folder, true, dir); !status)
        return status;

    // The journal's place: a regular file of this user with mode 0600 (made
    // empty when missing, so that the safe save keeps that mode) and no
    // other name that a write in place would change.
    {
        // Without O_TRUNC an existing journal keeps its contents here. If the save below fails
        // after a new file was made, an empty one remains, which read reports as missing.
        Descriptor place(::openat(dir.get(), claim.name().c_str(),
                                  O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kFileMode));
        if (place.get() < 0)
            return fromErrno();
        struct stat st {};
        if (::fstat(place.get(), &st) != 0)
            return fromErrno();
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
            return RecoveryStatus::failure(EPERM);
        if ((st.st_mode & 07777) != kFileMode && ::fchmod(place.get(), kFileMode) != 0)
            return fromErrno();
    }

    HeldFile file(m_ops);
    const std::string path = m_folder + "/" + claim.name();
    FileStatus status = file.holdForWriting(path);
    if (status)
        status = file.replace(*bytes);
    // A failure without a system error is given EIO, so the caller does not receive a failure with
    // code 0.
    if (!status)
        return RecoveryStatus::failure(status.osError != 0 ? status.osError : EIO);
    return RecoveryStatus::success();
}

JournalReadResult RecoveryStore::read(const RecoveryClaim& claim) const
{
    JournalReadResult result;
    if (!owns(claim)) {
        result.osError = EINVAL;
        return result;
    }
    // The states differ in what was found: missing means no journal, unreadable means something is
    // there that cannot be used as one, and failed means a system call went wrong.
    auto fail = [&](JournalState state, int error) {
        result.state = state;
        result.osError = error;
        return result;
    };
    Descriptor dir;
    if (const RecoveryStatus status = openFolder(m_folder, false, dir); !status)
        return fail(status.osError == ENOENT ? JournalState::missing : JournalState::failed, status.osError);
    Descriptor fd(::openat(dir.get(), claim.name().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return fail(JournalState::missing, error);
        // ELOOP is what O_NOFOLLOW gives for a link in the journal's place. That is a wrong kind
        // of file and not a failed read.
        return fail(error == ELOOP ? JournalState::unreadable : JournalState::failed, error);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(JournalState::failed, errno);
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return fail(JournalState::unreadable, EPERM);
    if (st.st_size == 0)
        return fail(JournalState::missing, 0);
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxRecoveryJournalSize)
        return fail(JournalState::unreadable, EFBIG);

    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = m_ops.read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(JournalState::failed, errno);
        // The file became shorter after fstat. The buffer is cut to what arrived, and the decoder
        // refuses it unless that is a whole journal.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    std::optional<RecoveryJournal> journal = decodeRecoveryJournal(bytes);
    // A journal under another document's name was not written by the store.
    if (!journal || journalName(journal->path) != claim.name())
        return fail(JournalState::unreadable, EINVAL);
    result.state = JournalState::read;
    result.journal = std::move(*journal);
    return result;
}

RecoveryStatus RecoveryStore::remove(RecoveryClaim& claim)
{
    if (!owns(claim))
        return RecoveryStatus::failure(EINVAL);
    Descriptor dir;
    // With the folder gone the journal is gone too, so the claim ends as after a normal removal.
    if (const RecoveryStatus status = openFolder(m_folder, false, dir); !status) {
        if (status.osError != ENOENT)
            return status;
        claim.release();
        return RecoveryStatus::success();
    }
    // The journal goes while the claim is held. Released first, another process could claim the
    // name and write a new journal, which this call would then delete. A journal that is already
    // missing counts as removed.
    if (::unlinkat(dir.get(), claim.name().c_str(), 0) != 0 && errno != ENOENT)
        return fromErrno();
    claim.release();
    return RecoveryStatus::success();
}

RecoveryStatus RecoveryStore::setAside(RecoveryClaim& claim, std::string* asideName)
{
    if (!owns(claim))
        return RecoveryStatus::failure(EINVAL);
    Descriptor dir;
    if (const RecoveryStatus status = openFolder(m_folder, false, dir); !status)
        return status;
    for (int n = 1; n <= 1000; ++n) {
        // The new name no longer ends in ".journal", so list passes over it and the original name
        // is free for a new journal.
        const std::string aside = claim.name() + std::string(kAsideSuffix) + std::to_string(n);
        if (m_ops.rename(dir.get(), claim.name(), aside, false) == 0) {
            if (asideName)
                *asideName = aside;
            claim.release();
            return RecoveryStatus::success();
        }
        // EEXIST means that this number is taken, so with "corrupt-1" present the next try is
        // "corrupt-2". Any other error, such as a missing journal, ends the search with the claim
        // still held.
        if (errno != EEXIST)
            return fromErrno();
    }
    return RecoveryStatus::failure(EEXIST);
}
