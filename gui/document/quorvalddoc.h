#pragma once

#include "core/io/fileerror.h"
#include "core/scenario/scenario.h"
#include "gui/document/documentfile.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

// One open scenario-status file: its table of 40 slots, path, title,
// modified flag and the history of its changes; its views follow it through
// viewsUpdated. Its file (reading, writing, what the disk holds) is kept by
// its DocumentFile. It shows and asks nothing.
//
// The table changes only through the history, one undoable step each; the
// one exception is the read of the file, which starts the history. The
// document is modified while the history stands away from the state last
// loaded or saved, or after SetModifiedFlag(true), until the next save.
class CQuorvaldDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuorvaldDoc(QObject* parent = nullptr);

    const ScenarioTable& table() const { return m_aScenarios; }
    const SCENARIO& GetScenario(int n) const { return m_aScenarios[static_cast<std::size_t>(n)]; }

    const QString& pathName() const { return m_pathName; }
    // Takes the path and, as title, its last component.
    void setPathName(const QString& path);
    const QString& title() const { return m_title; }

    bool IsModified() const { return m_modified; }
    // True marks the document modified whatever the history does; false
    // (after a save) makes the present state of the history the clean one.
    void SetModifiedFlag(bool modified = true);

    // Stores `scenario` in slot `n` as one step of the history, then updates
    // the views: every view but `sender` when the step is made, all of them
    // when it is undone or redone.
    void applyScenario(int n, const SCENARIO& scenario, QObject* sender);
    // Replaces the whole table as one step named `text` (an import, a reload)
    // and updates every view.
    void replaceTable(const ScenarioTable& table, const QString& text);
    // The same, and `alongside` runs after each redo and undo of the step,
    // for what changes with the table (a merge's remembered disk content).
    void replaceTable(const ScenarioTable& table, const QString& text, std::function<void()> alongside);
    QUndoStack& undoStack() { return m_undoStack; }

    DocumentFile& file() { return m_file; }
    const DocumentFile& file() const { return m_file; }
    // Reads the file at `path` into the table (see DocumentFile::open).
    FileStatus OnOpenDocument(const QString& path) { return m_file.open(path); }
    // Writes the table to `path` (see DocumentFile::save).
    FileStatus OnSaveDocument(const QString& path, const FileWriteRunner& run = DocumentFile::writeHere)
    {
        return m_file.save(path, run);
    }

    // The hint of an update after which any slot may differ; any other hint
    // names the one slot that changed.
    static constexpr qint32 kWholeTable = -1;
    // Every view of the document but `sender` is told to update.
    void UpdateAllViews(QObject* sender, qint32 hint = kWholeTable);

signals:
    // Views answer this unless they are the sender; `hint` is a slot or kWholeTable.
    void viewsUpdated(QObject* sender, qint32 hint);
    void titleChanged();
    void modifiedChanged(bool modified);

private:
    // The steps of the history, the only code that changes the table.
    class ApplyScenarioCommand;
    class ReplaceTableCommand;
    // The file's reader hands over the table read.
    friend class DocumentFile;

    // Takes `table` as read from the file, with no history before it.
    void startHistory(const ScenarioTable& table);
    // Undoes SetModifiedFlag(true): modified again only by the history.
    void dropModifiedMark();
    void updateModified();
    // While held, the modified state is settled once at the end, so that a
    // step taken and then marked clean at once is never seen modified.
    void holdModified(bool hold);

    ScenarioTable m_aScenarios;
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
    bool m_markedModified = false;
    bool m_modifiedHeld = false;
    QUndoStack m_undoStack;
    DocumentFile m_file{*this};
};
