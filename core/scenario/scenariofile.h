#pragma once

#include "core/io/fileerror.h"
#include "core/io/fileops.h"
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "core/scenario/scenario.h"

#include <optional>
#include <string>
#include <string_view>

// True when the path is at least four characters long and ends in ".bin",
// the letters in either case.
bool hasScenarioExtension(std::string_view path);

// Whether a reader or writer holds its path to the extension test. It is
// skipped only for names the program is handed rather than chosen (the
// temporary files of git's merge driver); the size and every other check
// stay.
enum class ExtensionTest { required, skipped };

// The 7000-byte file image of a table: 40 flag bytes (the low 8 bits of each
// flag), 40 names of 14 bytes, 40 descriptions of 160 bytes, texts NUL-padded.
std::string scenarioFileImage(const ScenarioTable& table);

// Fills the table from a 7000-byte file image: flags sign-extended, texts cut
// at their first NUL.
void loadScenarioImage(std::string_view image, ScenarioTable& table);

// True when two file images read as the same table: bytes that the reader
// drops (those after a text's NUL) make no difference; an image of another
// length than 7000 bytes is the same as none.
bool sameScenarioImage(std::string_view a, std::string_view b);

// Reads the scenario-status file at `path`. A path that fails the extension
// test, or a file that cannot be opened, leaves the table untouched; once
// the file is open the table is reset, and any later failure (a length other
// than 7000 bytes among them) leaves it reset.
FileStatus readScenarioFile(const std::string& path, ScenarioTable& table, FileOps& ops = FileOps::host());
// The same, also giving the file's 7000 bytes as read (for a later
// writeScenarioFileIfUnchanged).
FileStatus readScenarioFile(const std::string& path, ScenarioTable& table, std::string& image,
                            FileOps& ops = FileOps::host());
// The same, the extension test as `test` says.
FileStatus readScenarioFile(const std::string& path, ScenarioTable& table, ExtensionTest test,
                            FileOps& ops = FileOps::host());

// Writes the table to `path` atomically. A path that fails the extension
// test is refused before any file is touched.
FileStatus writeScenarioFile(const std::string& path, const ScenarioTable& table, FileOps& ops = FileOps::host());

// Writes the table to `path` only when the file there still holds
// `expected` (the bytes last read from it or written to it, or their
// table's image; nullopt: no file), reading it again and writing it under
// the writer's lock as one step: compareAndWriteFile (filestore.h) with the
// extension test first. "Holds" is sameScenarioImage: the reader's view of
// both sides.
CompareWriteResult writeScenarioFileIfUnchanged(const std::string& path, const std::optional<std::string>& expected,
                                                const ScenarioTable& table, FileOps& ops = FileOps::host());

// A scenario file read, changed and written back (or to another output) as
// one step: the file stays under a lock from the read until the output has
// been replaced, so no program that honours the locks changes it in
// between, and none of them reads a half-done change. When the output is
// the file itself (also through a symbolic link or another hard link) that
// is the writer's exclusive lock; otherwise a reader's lock on the file and
// the writer's lock on the output. The locks go with the object.
class ScenarioFileUpdate {
public:
    ScenarioFileUpdate(std::string path, std::string output, FileOps& ops = FileOps::host());
    // The same, the extension test of each path as given.
    ScenarioFileUpdate(std::string path, std::string output, ExtensionTest pathTest, ExtensionTest outputTest,
                       FileOps& ops = FileOps::host());

    // readScenarioFile's rules and failures, for the file.
    FileStatus read(ScenarioTable& table);
    // writeScenarioFile's rules and failures, for the output; after a read
    // that succeeded. An output that names a character device or a FIFO
    // (/dev/stdout, a pipe) is written whatever its name.
    FileStatus write(const ScenarioTable& table);

private:
    std::string m_path;
    std::string m_output;
    ExtensionTest m_pathTest = ExtensionTest::required;
    ExtensionTest m_outputTest = ExtensionTest::required;
    HeldFile m_source;
    HeldFile m_target;
};
