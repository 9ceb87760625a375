#pragma once

#include "core/io/fileerror.h"
#include "core/io/fileops.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reads a whole regular file under a shared lock (other writers kept out
// where the system honours locks), waiting up to two seconds for a writer's
// lock. Fails with `fileNotFound`, `accessDenied` and the like when the open
// or lock fails, and with `invalidFile` when the file is not a regular file
// or exceeds `maxSize`. `opened` tells whether the open and the lock
// succeeded.
FileStatus readWholeFile(const std::string& path, std::string& contents, std::size_t maxSize,
                         FileOps& ops = FileOps::host(), bool* opened = nullptr);

// True when `path` exists and may not be written: the user lacks write
// access, or its mode has no write bit at all (which holds for root too, as
// a read-only attribute would).
bool isReadOnlyTarget(const std::string& path);

// Saves `contents` to `path` by the rules of HeldFile (heldfile.h): a
// regular file (or nothing) is replaced atomically: a temporary file in the
// same directory is written, flushed to disk, given the target's
// permissions, owner and attributes, and renamed over the target; a
// character device or a FIFO is written directly; anything else is refused.
// On any failure the target is left byte-identical and no temporary file
// remains. A read-only target is refused before anything is written.
FileStatus atomicWriteFile(const std::string& path, std::string_view contents, FileOps& ops = FileOps::host());

// What compareAndWriteFile did.
enum class CompareWriteOutcome {
    written,       // the file held the expected bytes and now holds the new ones
    changedOnDisk, // the file is not what was expected: nothing was written
    failed,        // a file error; `status` says which
};

struct CompareWriteResult {
    CompareWriteOutcome outcome = CompareWriteOutcome::failed;
    FileStatus status; // the failure when `failed`, else success
    explicit operator bool() const { return outcome == CompareWriteOutcome::written; }
};

// Whether the bytes now in a file hold what was expected of it: a format
// whose reader drops some bytes tells here that they make no difference.
using SameContent = std::function<bool(std::string_view onDisk, std::string_view expected)>;

// atomicWriteFile, done only when the file at `path` still holds `expected`
// (nullopt: only when nothing is there), as one step under the
// writer's lock: the file is opened and locked for writing, read again and
// compared, and replaced before the lock goes, so no program that honours
// the lock can change it in between. A file that differs, has gone, has
// appeared, or is no longer a regular file gives `changedOnDisk` and is left
// alone; a character device or FIFO is written directly when nothing was
// expected. "Holds" is `same` (byte for byte without it); a file longer than
// `expected` differs. Waits for another program's lock as atomicWriteFile does.
CompareWriteResult compareAndWriteFile(const std::string& path, const std::optional<std::string>& expected,
                                       std::string_view contents, FileOps& ops = FileOps::host(),
                                       const SameContent& same = {});
