/*
 * Builds whole-file reads and saves on HeldFile: a function takes hold of the path, then reads or
 * replaces through that same object. The first failing step ends the work, and its status goes to
 * the caller. The compare-and-write does both under one hold, and reports a changed file apart
 * from a file error.
 */
#include "core/io/filestore.h"

#include "core/io/heldfile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

FileStatus readWholeFile(const std::string& path, std::string& contents, std::size_t maxSize, FileOps& ops,
                         bool* opened)
{
    if (opened)
        *opened = false;
    HeldFile file(ops);
    if (FileStatus status = file.holdForReading(path, false); !status)
        return status;
    if (opened)
        *opened = true;
    // Filled apart from the caller's string, which therefore keeps its old value when the read or
    // the close fails.
    std::string data;
    if (FileStatus status = file.read(data, maxSize); !status)
        return status;
    if (file.close() != 0)
        return FileStatus::fromErrno(FileStep::read);
    contents = std::move(data);
    return FileStatus::success();
}

bool isReadOnlyTarget(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Tested before access(), which grants root the write even on a file of mode 0444.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // Only a refusal of permission counts; a file that vanished since the stat gives ENOENT and so
    // false.
    return ::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
}

FileStatus atomicWriteFile(const std::string& path, std::string_view contents, FileOps& ops)
{
    HeldFile file(ops);
    if (FileStatus status = file.holdForWriting(path); !status)
        return status;
    return file.replace(contents);
}

CompareWriteResult compareAndWriteFile(const std::string& path, const std::optional<std::string>& expected,
                                       std::string_view contents, FileOps& ops, const SameContent& same)
{
    const CompareWriteResult changed {CompareWriteOutcome::changedOnDisk, FileStatus::success()};
    // Expected bytes stand in a regular file; anything else there (a FIFO
    // would even wait for a reader) has changed.
    struct stat st {};
    if (expected && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return changed;
    HeldFile file(ops);
    if (FileStatus status = file.holdForWriting(path); !status)
        return {CompareWriteOutcome::failed, status};
    if (expected) {
        // Asked again of the file now held, since the path may have come to name something else
        // after the stat.
        if (!file.isRegular())
            return changed;
        // The expected size is also the read limit: with 10 bytes expected, a file of 12 fails
        // with invalidFile, which counts as changed, while other read errors stay failures.
        std::string now;
        // A file of another length is read as invalid.
        if (FileStatus status = file.read(now, expected->size()); !status)
            return status.cause == FileCause::invalidFile ? changed
                                                          : CompareWriteResult {CompareWriteOutcome::failed, status};
        if (same ? !same(now, *expected) : now != *expected)
            return changed;
    } else if (file.isRegular()) {
        return changed; // only a device or a FIFO, written directly, may stand where nothing was
    }
    // Goes through the object that was compared, with no second opening of the path.
    if (FileStatus status = file.replace(contents); !status)
        return {CompareWriteOutcome::failed, status};
    return {CompareWriteOutcome::written, FileStatus::success()};
}
