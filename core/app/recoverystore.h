#pragma once

#include "core/app/recoveryjournal.h"
#include "core/io/fileops.h"

#include <string>
#include <string_view>
#include <vector>

// The outcome of a step of the recovery store: success, or the host error
// that stopped it (ELOOP for a link where the folder or a journal should
// be, EPERM for one that belongs to another user, EINVAL for a name or a
// journal the store does not make).
struct RecoveryStatus {
    bool ok = true;
    int osError = 0;

    static RecoveryStatus success() { return {}; }
    static RecoveryStatus failure(int error) { return {false, error}; }
    explicit operator bool() const { return ok; }
};

// The lock on one journal's name, held by the editor that keeps the
// journal: while it is held, no other claim on the name succeeds, in this
// process or any other (a flock on a lock file beside the journal, which
// the kernel lets go when the process ends, however it ends). Moves, does
// not copy; the lock goes with the object (the journal stays).
class RecoveryClaim {
public:
    RecoveryClaim() = default;
    ~RecoveryClaim();
    RecoveryClaim(RecoveryClaim&& other) noexcept;
    RecoveryClaim& operator=(RecoveryClaim&& other) noexcept;
    RecoveryClaim(const RecoveryClaim&) = delete;
    RecoveryClaim& operator=(const RecoveryClaim&) = delete;

    bool held() const { return m_fd >= 0; }
    // The journal's file name in the store's folder.
    const std::string& name() const { return m_name; }

    // Lets the lock go and removes the lock file; the journal stays.
    void release();

private:
    friend class RecoveryStore;
    RecoveryClaim(std::string folder, std::string name, int fd);

    std::string m_folder;
    std::string m_name;
    int m_fd = -1;
};

enum class ClaimOutcome {
    claimed,        // `claim` holds the name
    heldByAnother,  // another claim holds it (another editor, or another claim of this one)
    failed,         // `status` says why
};

struct ClaimResult {
    ClaimOutcome outcome = ClaimOutcome::failed;
    RecoveryClaim claim;
    RecoveryStatus status;
};

enum class JournalState {
    read,       // `journal` holds it
    missing,    // nothing to recover: no journal, or the empty start of one whose first write never finished
    unreadable, // not a journal the store wrote (cut short, another version, garbage, a link, another user's):
                // set it aside
    failed,     // the host refused the read (`osError`); try again later
};

struct JournalReadResult {
    JournalState state = JournalState::failed;
    RecoveryJournal journal;
    int osError = 0;
};

// The folder of recovery journals, one journal per document:
//
// - The folder is made with mode 0700 (and any missing parent too) when a
//   claim or a write needs it. Where it exists it must be a real folder of
//   this user: a symbolic link in its place is never followed (ELOOP), a
//   file (ENOTDIR) or another user's folder (EPERM) is refused, and the
//   store stays unusable until the user clears it; nothing there is
//   removed. A folder of this user with other permissions is set back to
//   0700, and since others may have put files in it meanwhile, a journal
//   that is not this user's is never read (unreadable).
// - A journal's file name comes from the document's path (journalName),
//   never from outside, so a journal never leaves the folder. Journals are
//   written atomically by the core's safe save with mode 0600, and never
//   through a link: anything but a regular file of this user with no other
//   hard link in a journal's place is refused (ELOOP for a symbolic link,
//   EISDIR for a folder, EPERM for the rest) and left alone. The folder is
//   this user's alone, so only the user's own programs could swap a link in
//   between that check and the write.
// - Every change to a journal goes through its claim, so an editor never
//   touches the journal of a document another editor holds.
// - A journal that cannot be read is renamed aside within the folder
//   (NAME.corrupt-N), out of the list for good.
class RecoveryStore {
public:
    explicit RecoveryStore(std::string folder, FileOps& ops = FileOps::host());

    // $XDG_STATE_HOME/halquorv/recovery when XDG_STATE_HOME is an absolute
    // path, else ~/.local/state/halquorv/recovery; empty when there is no
    // home folder either.
    static std::string defaultFolder();
    static std::string defaultFolder(const char* stateHome, const char* home);

    // "0123456789abcdef.journal": the 64-bit recoveryHash of the path, in hex.
    static std::string journalName(std::string_view documentPath);
    // Whether `name` has that form: the only names the store reads or writes.
    static bool isJournalName(std::string_view name);

    const std::string& folder() const { return m_folder; }

    // Makes the folder, or checks (and repairs) it, as described above.
    RecoveryStatus prepare();

    // The journals in the folder by name, sorted, whether claimed or not;
    // an absent folder holds none. Lock files, set-aside journals and
    // anything else there are not listed.
    RecoveryStatus list(std::vector<std::string>& names) const;

    // Claims the journal named `name` (a journalName) without waiting.
    ClaimResult tryClaim(const std::string& name);
    ClaimResult tryClaimFor(std::string_view documentPath) { return tryClaim(journalName(documentPath)); }

    // Writes the claimed journal, replacing the one before atomically. The
    // journal's path must give the claim's name; a journal that
    // encodeRecoveryJournal refuses is refused (EINVAL).
    RecoveryStatus write(const RecoveryClaim& claim, const RecoveryJournal& journal);

    // Reads the claimed journal.
    JournalReadResult read(const RecoveryClaim& claim) const;

    // Deletes the claimed journal (a journal already gone is no failure),
    // then lets the claim go.
    RecoveryStatus remove(RecoveryClaim& claim);

    // Renames the claimed journal (whatever stands there: it is not
    // followed) to NAME.corrupt-N with the first N from 1 that is free,
    // then lets the claim go. `asideName` gets the new name.
    RecoveryStatus setAside(RecoveryClaim& claim, std::string* asideName = nullptr);

private:
    bool owns(const RecoveryClaim& claim) const;

    std::string m_folder;
    FileOps& m_ops;
};
