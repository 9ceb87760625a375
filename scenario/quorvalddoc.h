#pragma once

#include "scenario/scenario.h"

#include <QList>
#include <QObject>
#include <QString>

class UserPrompts;

// One open scenario-status file: its table of 40 slots, path, title,
// modified flag and the views that show it. A document is only ever made
// from a file; it reports failed reads and writes through the prompts.
class CQuorvaldDoc : public QObject {
    Q_OBJECT

public:
    explicit CQuorvaldDoc(UserPrompts& prompts, QObject* parent = nullptr);

    SCENARIO& GetScenario(int n) { return m_aScenarios[static_cast<std::size_t>(n)]; }
    const SCENARIO& GetScenario(int n) const { return m_aScenarios[static_cast<std::size_t>(n)]; }

    const QString& GetPathName() const { return m_strPathName; }
    // Takes the path and, as title, its last component.
    void SetPathName(const QString& path);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    // Resets the table; the modified flag and the views are left alone.
    void DeleteContents();
    // A document can only be made from a file.
    bool OnNewDocument() { return false; }
    // Read and write the file; on failure the user has been told why.
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);

    // File Export: writes the table as a comma-delimited file. File Import:
    // reads one into the table; a stopped import leaves the table and the
    // modified flag as they were. Both tell the user of any failure.
    void OnFileExport();
    void OnFileImport();

    // Every view of the document but `sender` is told to update.
    void UpdateAllViews(QObject* sender, qint32 hint = 0);

    void AddView(QObject* view);
    void RemoveView(QObject* view);
    const QList<QObject*>& GetViews() const { return m_viewList; }

    ScenarioTable m_aScenarios;

signals:
    // Views answer this unless they are the sender.
    void viewsUpdated(QObject* sender, qint32 hint);
    void titleChanged();
    void modifiedChanged(bool modified);

private:
    UserPrompts& m_prompts;
    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    QList<QObject*> m_viewList;
};
