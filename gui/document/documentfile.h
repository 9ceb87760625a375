#pragma once

#include "core/io/fileerror.h"
#include "core/io/filestore.h"
#include "core/scenario/scenario.h"

#include <QString>

#include <optional>
#include <string>

class CQuorvaldDoc;

// A document's file: reads it into the document, writes the document's
// table to it, and remembers the file's bytes as last read or written, so
// that another program's change shows as a difference and a save does not
// overwrite a change that the document has not seen. One per document, which
// owns it; the document manager and the file watcher share it. It shows and
// asks nothing: reads and writes return the core's status.
class DocumentFile {
public:
    explicit DocumentFile(CQuorvaldDoc& doc) : m_doc(doc) {}
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // Reads the file into the document as the start of its history, which
    // is then unmodified; on failure the document is left as it was.
    FileStatus open(const QString& path);
    // Writes the table to the file and, on success, clears the modified flag.
    FileStatus save(const QString& path);
    // The same, but only while the file still holds what the document last
    // read or wrote (diskImage): the check and the write are one step under
    // the writer's lock, so that no program that honours it slips between
    // them. A file that another program changed is left alone.
    CompareWriteResult saveIfUnchanged(const QString& path);

    // The file as the document last read or wrote it: its 7000 bytes, or
    // nothing while the file is known to be missing.
    const std::optional<std::string>& diskImage() const { return m_diskImage; }
    // The file was found gone from disk: the document keeps its table and is
    // modified until it is saved again.
    void setFileMissing();
    bool isFileMissing() const { return !m_diskImage.has_value(); }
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
    // The file now holds the document's table, as read or written: the clean state.
    void tableIsOnDisk();
    // Replaces the table as one step named `text` that remembers `remembered`
    // as the file's content, and gives the content before back on its undo.
    void replaceRemembering(const ScenarioTable& table, const QString& text, std::optional<std::string> remembered);

    CQuorvaldDoc& m_doc;
    std::optional<std::string> m_diskImage;
    // Counts the reads and writes of the file (and its going missing), so
    // that a merge's undo knows whether the file has been seen since.
    unsigned long long m_diskGeneration = 0;
};
