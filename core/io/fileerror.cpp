#include "core/io/fileerror.h"

#include <cerrno>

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
    default:
        return FileCause::generic;
    }
}

namespace {

std::string fill(std::string_view text, std::string_view path)
{
    std::string out(text);
    if (const auto at = out.find("%1"); at != std::string::npos)
        out.replace(at, 2, path);
    return out;
}

} // namespace

std::string ReportSaveLoadException(std::string_view path, std::optional<FileCause> cause,
                                    FileDirection direction, std::string_view defaultPrompt)
{
    const bool reading = direction == FileDirection::reading;
    switch (cause.value_or(FileCause::none)) {
    case FileCause::fileNotFound:
    case FileCause::badPath:
        return fill("%1\nCannot find this file.\nPlease verify that the correct path and file name are given.", path);
    case FileCause::accessDenied:
        return fill(reading ? "Unable to read from %1, it is opened by someone else."
                            : "Unable to write to %1, it is read-only or opened by someone else.",
                    path);
    case FileCause::diskFull:
        return "Destination disk drive is full.";
    case FileCause::generic:
    case FileCause::tooManyOpenFiles:
    case FileCause::invalidFile:
    case FileCause::directoryFull:
    case FileCause::badSeek:
    case FileCause::hardIO:
        return fill(reading ? "An unexpected error occurred while reading %1."
                            : "An unexpected error occurred while writing %1.",
                    path);
    case FileCause::none:
    case FileCause::removeCurrentDir:
    case FileCause::sharingViolation:
    case FileCause::lockViolation:
    case FileCause::endOfFile:
        break;
    }
    return fill(defaultPrompt, path);
}
