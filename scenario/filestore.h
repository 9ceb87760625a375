#pragma once

#include "scenario/fileerror.h"
#include "scenario/fileops.h"

#include <string>
#include <string_view>

// Reads a whole regular file under a shared lock (other writers kept out
// where the system honours locks). Fails with `fileNotFound`, `accessDenied`
// and the like when the open or lock fails (prompt: `openPrompt`), and with
// `invalidFile` when the file is not a regular file or exceeds `maxSize`.
// `opened` tells whether the open and the lock succeeded.
FileStatus ReadWholeFile(const std::string& path, std::string& contents, std::size_t maxSize,
                         std::string_view openPrompt = kPromptFailedToOpen, FileOps& ops = FileOps::host(),
                         bool* opened = nullptr);

// True when `path` exists and may not be written: the user lacks write
// access, or its mode has no write bit at all (which holds for root too, as
// a read-only attribute would).
bool IsReadOnlyTarget(const std::string& path);

// Replaces `path` atomically with `contents`: a temporary file in the same
// directory is written, flushed to disk, given the target's permissions and
// renamed over the target. On any failure the target is left byte-identical
// and no temporary file remains. A read-only target is refused before
// anything is written. Failures before the temporary file exists report
// `createPrompt`, later ones `writePrompt`.
FileStatus AtomicWriteFile(const std::string& path, std::string_view contents,
                           std::string_view createPrompt = kPromptInvalidFilename,
                           std::string_view writePrompt = kPromptFailedToSave, FileOps& ops = FileOps::host());
