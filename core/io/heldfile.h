#pragma once

#include "core/io/fileerror.h"
#include "core/io/fileops.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

// How long a reader or a writer waits for another program's lock on a file
// before it reports the file as opened by someone else.
inline constexpr std::chrono::milliseconds kLockWait {2000};

// How long a write to a FIFO or a character device may take no byte before
// the save fails as stalled, so that a reader that stopped reading cannot
// hold a save (and the lock of the file it came from) for ever.
inline constexpr std::chrono::milliseconds kStalledWriteWait {3000};

// The name every temporary file of a save starts with, followed by a random
// part: a hidden file that fits beside a target of any name.
inline constexpr std::string_view kTempPrefix = ".halquorv-";

// One path held open under a lock, from the read of its file to its
// replacement, so that no program that honours the locks (flock) reads a
// half-done change or slips a change of its own in between. The lock goes
// with the object.
//
// What a writer does with the path depends on what it names:
// - a regular file (or nothing, or a dangling symbolic link: the file it
//   names): replaced atomically by a temporary file in the same folder that
//   gets the old file's permissions, owner and group where permitted, and
//   extended attributes and ACLs; a file with more than one hard link is
//   written in place instead, after a backup copy beside it;
// - a character device or a FIFO: written directly, as a shell redirection
//   writes it, and never replaced; a FIFO that no program reads is refused
//   (noReader) without waiting, and a write that makes no progress for
//   kStalledWriteWait fails (stalled);
// - anything else (folder, block device, socket): refused with accessDenied
//   before anything is opened or written.
// The path is resolved once, by the kernel, when its folder is opened; every
// later step works on that folder's descriptor and on descriptors of the
// folders that symbolic links lead to, never on the path again. Links are
// followed only where the kernel lets this process follow them
// (fs.protected_symlinks): an existing file is opened by the kernel, and the
// folder entry the replacement goes to is checked to hold that very file; a
// dangling link is followed one link at a time, each link judged on a
// descriptor of the link itself by the kernel's rule. A new file appears
// only by a rename that never replaces anything (renameat2 with
// RENAME_NOREPLACE) in the folder where the kernel found no such name, so a
// link planted in between is never followed.
class HeldFile {
public:
    explicit HeldFile(FileOps& ops = FileOps::host());
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Opens the file at `path` for reading and locks it, shared or (for a
    // reader that writes the file back) exclusive. A lock held by another
    // program is waited for up to kLockWait; a file replaced while waiting is
    // opened again. Fails with fileNotFound, accessDenied (a lock still held
    // after the wait, no permission) and the like.
    FileStatus holdForReading(const std::string& path, bool exclusive);

    // Opens the path a save writes, as described above, and takes the
    // writer's (exclusive) lock on a regular file, waiting as a reader does.
    // A path naming nothing is held as the place of a new file. `locked` is
    // a file this process already holds under an exclusive lock; when `path`
    // names that same file, its lock is not taken a second time.
    FileStatus holdForWriting(const std::string& path, const HeldFile* locked = nullptr);

    // True when the held path names a file, false for the place of a new one.
    bool exists() const;
    // True when it names a regular file (which read() reads).
    bool isRegular() const;

    // The whole held file, which must be a regular file of at most `maxSize`
    // bytes (else invalidFile).
    FileStatus read(std::string& contents, std::size_t maxSize);

    // Writes `contents` to a path held for writing, by the rules above; the
    // lock stays until the object goes. On any failure a replaced file is
    // left byte-identical and no temporary file remains (a file written in
    // place is restored from its backup). Once only.
    FileStatus replace(std::string_view contents);

    // Lets the file go (lock and descriptors); close(2)'s result for the file.
    int close();

private:
    enum class Kind { none, absent, regular, special };
    enum class Try { held, busy, moved, failed };

    Try tryReading(const std::string& path, bool exclusive, FileStatus& status);
    Try tryWriting(const std::string& path, const HeldFile* locked, FileStatus& status);
    Try tryCreating(FileStatus& status);
    Try lock(int fd, bool exclusive, FileStatus& status);
    // Follows the links from (m_dirFd, m_name) to the entry that is no link.
    Try followLinks(bool creating, FileStatus& status);
    // `holdStep`: where a path that keeps naming another file fails.
    FileStatus hold(FileStep holdStep, const std::function<Try(FileStatus&)>& attempt);

    FileStatus replaceAtomically(std::string_view contents);
    FileStatus replaceInPlace(std::string_view contents);
    FileStatus writeDirectly(std::string_view contents);
    int createTemp(mode_t mode, std::string& name);
    void closeFolder();

    FileOps& m_ops;
    Kind m_kind = Kind::none;
    bool m_writer = false;
    bool m_exclusive = false;
    bool m_replaced = false;
    int m_fd = -1;     // the file, holding the lock
    int m_dirFd = -1;  // writers: the folder the replacement goes to
    std::string m_name; // writers: the file's name in that folder
    struct stat m_stat {};
};
