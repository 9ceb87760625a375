#pragma once

#include "core/scenario/scenario.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

class CQuorvaldDoc;
class QTimer;
class QWidget;
class UserPrompts;

// Notices when another program (the game, a script) changes the file of an
// open document, and brings the document up to date: an unmodified document
// reloads as one undoable step; a modified one asks once per change whether
// to reload, keep its version, or compare the two; a file that vanishes
// leaves its document open and modified. What counts is the file's content:
// a touch that leaves the bytes alone is no change, and the editor's own
// saves are none either. Each file and its folder are watched, so that a
// replacement by rename is seen; a burst of events is one check, about
// 300 ms after the first, and a folder event that leaves the file as it was
// (another file of the folder changed) is none. Nothing runs while nothing
// changes.
class DocumentWatcher : public QObject {
    Q_OBJECT

public:
    DocumentWatcher(UserPrompts& prompts, QObject* parent = nullptr);
    ~DocumentWatcher() override;

    // Parent of the questions.
    void setDialogParent(QWidget* parent) { m_pDialogParent = parent; }

    // Starts or stops watching a document's file; Watch again after its
    // path changed.
    void watch(CQuorvaldDoc& doc);
    void unwatch(CQuorvaldDoc& doc);

    // What a change of the document's file leads to, at once.
    void checkNow(CQuorvaldDoc& doc);

signals:
    // A few words for the status bar.
    void statusMessage(const QString& text);
    // The user asked to see how the document differs from its file on disk.
    void compareWithDisk(CQuorvaldDoc* doc, const ScenarioTable& onDisk);

private:
    // What a check found on disk.
    struct Observed {
        enum class State { missing, refused, readable } state;
        std::string bytes;
        friend bool operator==(const Observed&, const Observed&) = default;
    };

    // Which file the path names and when it last changed, as stat() tells.
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, changed = 0, modified = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static Stamp stampOf(const QString& path);

    struct Entry {
        QPointer<CQuorvaldDoc> doc;
        QTimer* timer = nullptr;
        Stamp stamp;
        // The last check's finding, so that one change is reported once.
        std::optional<Observed> lastSeen;
        bool asking = false;
    };

    void pathChanged(const QString& path);
    void resync();
    void Ask(Entry& entry, const ScenarioTable& onDisk);

    UserPrompts& m_prompts;
    QWidget* m_pDialogParent = nullptr;
    QFileSystemWatcher m_watcher;
    QHash<CQuorvaldDoc*, Entry> m_entries;
};
