#pragma once

#include "core/io/fileerror.h"
#include "core/io/filestore.h"
#include "core/scenario/scenario.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class CQuorvaldDoc;
class FileOps;

// Runs a write of a document's file, handed the host calls to make it with,
// and returns once it has ended. The write touches only the file and what it
// holds of its own (the table as it stood), so it may run on another thread.
using FileWriteRunner = std::function<void(const std::function<void(FileOps&)>& write)>;

// A document's file: reads it into the document, writes the document's
// table to it, and remembers what the reader made of the file as last read
// or written (the table's image), so that another program's change shows as
// a difference and a save does not overwrite a change that the document has
// not seen. Bytes that the reader drops never count. One per document,
// which owns it; the document manager and the file watcher share it. It
// shows and asks nothing: reads and writes return the core's status.
class DocumentFile {
public:
    // What the document knows of its file since it last read or wrote it.
    enum class State {
        onDisk,  // the file holds the disk image
        missing, // no file is there
        refused, // the file there is one that the reader refuses
    };

    explicit DocumentFile(CQuorvaldDoc& doc) : m_doc(doc) {}
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // Reads the file into the document as the start of its history, which
    // is then unmodified; on failure the document is left as it was.
    FileStatus open(const QString& path);
    // Writes the table as it stands now to the file, through `run` (by
    // default here and now). On success that table is the disk image, and
    // the document is unmodified unless its table changed meanwhile.
    FileStatus save(const QString& path, const FileWriteRunner& run = writeHere);
    // The same, but only while the file still holds what the document last
    // read or wrote (diskImage, as the reader sees both), or while no file
    // is there (it is written again where it was): the check and the write
    // are one step under the writer's lock, so that no program that honours
    // it slips between them. A file that another program changed is left alone.
    CompareWriteResult saveIfUnchanged(const QString& path, const FileWriteRunner& run = writeHere);
    // Runs the write at once, with the host's own calls.
    static void writeHere(const std::function<void(FileOps&)>& write);

    // The image of the table that the file held when the document last read
    // or wrote it; kept while the file is missing or refused, so that its
    // return unchanged is no change.
    const std::string& diskImage() const { return m_diskImage; }
    State state() const { return m_state; }
    bool isFileMissing() const { return m_state == State::missing; }
    // The file was found gone from disk, or holding what the reader refuses:
    // the document keeps its table (the good version) and is modified until
    // it is saved again or the file is back.
    void setFileMissing();
    void setFileRefused();
    // The file holds the disk image again: the document is modified only by
    // its own changes.
    void setFileBack();
    // Takes `table`, the file's new content on disk, as one step of the
    // document's history ("Reload"); the document is then unmodified.
    void reload(const ScenarioTable& table);
    // Takes `merged`, the document's table merged with `onDisk` (what the
    // file holds now), as one step of the history ("Merge"), and remembers
    // `onDisk` as the file's content, so that the next save asks nothing.
    // The document is unmodified when `merged` is what the file holds. Undo
    // brings back the content remembered before the step, and redo the
    // merge's, as long as the file has not been read or written meanwhile.
    void merge(const ScenarioTable& merged, const ScenarioTable& onDisk);
    // Takes `table`, changes kept from an earlier session, as one step of
    // the history ("Recover"), and remembers `base`, the file's content they
    // were made on (nothing: there was no file), as the file's content, so
    // that a file changed since shows as a change on disk. Undo and redo
    // trade the remembered content as a merge's do.
    void recover(const ScenarioTable& table, const std::optional<std::string>& base);
    // Takes `table` as the start of the history of a document whose file is
    // gone: the document is modified, and its next save writes the file again.
    void openWithoutFile(const ScenarioTable& table);

private:
    // The file now holds `table`, as read or written: the clean state, while
    // the document's table is that one.
    void tableIsOnDisk(const ScenarioTable& table);
    void setFileLost(State state);
    // Replaces the table as one step named `text` that remembers `remembered`
    // as the file's content, and gives the content before back on its undo.
    void replaceRemembering(const ScenarioTable& table, const QString& text, std::string remembered);

    CQuorvaldDoc& m_doc;
    std::string m_diskImage;
    State m_state = State::onDisk;
    // Counts the reads and writes of the file (and its going missing), so
    // that a merge's undo knows whether the file has been seen since.
    unsigned long long m_diskGeneration = 0;
};
