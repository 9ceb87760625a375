#pragma once

#include "core/io/fileerror.h"
#include "core/io/filestore.h"
#include "core/scenario/scenario.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>
#include <string>

// One open scenario-status file: its table of 40 slots, path, title,
// modified flag and the history of its changes; its views follow it through
// viewsUpdated. A document is only ever made from a file. It shows nothing
// and asks nothing: reads and writes return the core's status, which the
// command that started them reports.
//
// Changes of the table go through the history, one undoable step each. The
// document is modified while the history stands away from the state last
// loaded or saved, or after SetModifiedFlag(true), until the next save.
class CQuorvaldDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuorvaldDoc(QObject* parent = nullptr);

    SCENARIO& GetScenario(int n) { return m_aScenarios[static_cast<std::size_t>(n)]; }
    const SCENARIO& GetScenario(int n) const { return m_aScenarios[static_cast<std::size_t>(n)]; }

    const QString& getPathName() const { return m_strPathName; }
    // Takes the path and, as title, its last component.
    void setPathName(const QString& path);
    const QString& getTitle() const { return m_strTitle; }

    bool IsModified() const { return m_bModified; }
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
    QUndoStack& undoStack() { return m_undoStack; }

    // Resets the table; the modified flag and the views are left alone.
    void DeleteContents();
    // A document can only be made from a file.
    bool OnNewDocument() { return false; }
    // Reads the file into the table; on failure the table holds what the
    // reader left and the document stays modified.
    FileStatus OnOpenDocument(const QString& path);
    // Writes the table to the file and, on success, clears the modified flag.
    FileStatus OnSaveDocument(const QString& path);
    // The same, but only while the file still holds what the document last
    // read or wrote (diskImage): the check and the write are one step under
    // the writer's lock, so that no program that honours it slips between
    // them. A file that another program changed is left alone.
    CompareWriteResult saveIfUnchanged(const QString& path);

    // The file as the document last read or wrote it: its 7000 bytes, or
    // nothing while the file is known to be missing. Another program's
    // change shows as a difference from it.
    const std::optional<std::string>& diskImage() const { return m_diskImage; }
    // The file was found gone from disk: the document keeps its table and is
    // modified until it is saved again.
    void setFileMissing();
    bool isFileMissing() const { return !m_diskImage.has_value(); }
    // Takes `table`, the file's new content on disk, as one step of the
    // history ("Reload"); the document is then unmodified.
    void reload(const ScenarioTable& table);

    // Every view of the document but `sender` is told to update.
    void UpdateAllViews(QObject* sender, qint32 hint = 0);


    ScenarioTable m_aScenarios;

signals:
    // Views answer this unless they are the sender.
    void viewsUpdated(QObject* sender, qint32 hint);
    void titleChanged();
    void modifiedChanged(bool modified);

private:
    void updateModified();
    // The file now holds the table, as read or written: the clean state.
    void tableIsOnDisk();

    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    bool m_bMarkedModified = false;
    std::optional<std::string> m_diskImage;
    QUndoStack m_undoStack;
};
