/*
 * Sorts errno values into the coarser FileCause groups that a failure report works with, and keeps
 * the raw number beside the cause.
 */
#include "core/io/fileerror.h"

#include <cerrno>

FileStatus FileStatus::fromErrno(FileStep step)
{
    // Copied once, so that the cause and the stored number come from the same value.
    const int error = errno;
    return failure(causeFromErrno(error), step, error);
}

FileCause causeFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return FileCause::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case ENXIO:
        return FileCause::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EISDIR:
    case EWOULDBLOCK: // a lock held by another program: the file is in use
        return FileCause::accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileCause::diskFull;
    case EMFILE:
    case ENFILE:
        return FileCause::tooManyOpenFiles;
    case EIO:
        return FileCause::hardIO;
    case ESPIPE:
        return FileCause::badSeek;
    case ECANCELED:
        return FileCause::cancelled;
    // Any number not listed, 0 included, still makes a failure, only without a particular cause.
    default:
        return FileCause::generic;
    }
}
