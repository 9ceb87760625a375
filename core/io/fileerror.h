#pragma once

// The causes a file failure can carry; the failure report picks its text by them.
enum class FileCause {
    none, // no file error: the path was refused before any file was touched
    generic,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    badSeek,
    hardIO,
    diskFull,
    folderReadOnly, // a file may be written, but its folder takes no new file (the temporary one)
    noReader,       // a FIFO that no program has open for reading
    stalled,        // a FIFO or device that took no data for kStalledWriteWait
    cancelled,      // called off by the user while it waited (CancellableOps)
};

// The step of a load or a save that failed.
enum class FileStep {
    name,    // the path, refused by its name
    open,    // opening the file to read it
    lock,    // taking the file's lock, waiting for another program's
    read,    // reading the file's bytes, closing it after
    create,  // opening the file a save writes, or creating it or a temporary file
    write,   // writing the new bytes and flushing them, giving them the old file's metadata
    replace, // putting the new file in the old one's place
};

// The outcome of a file operation: success, or a failure with its cause, the
// step that failed and the host's error number (0 when there is none).
struct FileStatus {
    bool ok = true;
    FileCause cause = FileCause::none;
    FileStep step = FileStep::name;
    int osError = 0;

    static FileStatus success() { return {}; }
    static FileStatus failure(FileCause cause, FileStep step, int osError = 0)
    {
        return {false, cause, step, osError};
    }
    // The failure of the host call just made, by errno.
    static FileStatus fromErrno(FileStep step);
    // A path refused for its name.
    static FileStatus refusedName() { return failure(FileCause::none, FileStep::name); }
    explicit operator bool() const { return ok; }
};

// Maps a host error number to the cause it stands for.
FileCause causeFromErrno(int error);
