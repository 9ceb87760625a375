#pragma once

#include "core/scenario/scenario.h"
#include "gui/app/ancestorwatch.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <string>

class CQuorvaldDoc;
class QTimer;

// Notices when another program (the game, a script) changes the file of an
// open document, and reports what it found, once per change: new content
// (changed), no file (missing), a file that the reader refuses
// (unreadable), or the content last read or written back again (restored).
// It shows nothing and leaves the document alone; whoever receives the
// reports decides. What counts is what the reader makes of the file (the
// table's image) against the document's DocumentFile::diskImage: a touch
// that leaves the table alone is no change, bytes that the reader drops are
// none, and the editor's own saves are none either.
//
// Every way the file can go is seen as soon as a delete is: the file and
// its folder are watched (a replacement by rename, by another kind of file),
// each folder on the way to it for a move or rename, and for a symbolic
// link both the link and the file it names now; each watch follows the
// file or folder that its path names after every change. A burst of events
// is one check, about 100 ms after the last (at most about 1 s after the
// first). A file that another program
// holds locked is never waited for: its check is tried again shortly, until
// the lock has gone. Nothing runs while nothing changes.
class DocumentWatcher : public QObject {
    Q_OBJECT

public:
    explicit DocumentWatcher(QObject* parent = nullptr);
    ~DocumentWatcher() override;

    // Starts or stops watching a document's file; Watch again after its
    // path changed.
    void watch(CQuorvaldDoc& doc);
    void unwatch(CQuorvaldDoc& doc);
    // While held, the watches are set once, when the hold ends (a batch of
    // opens sets them once for all its files, not once per file).
    void holdWatches(bool hold);

    // Checks the document's file at once and reports what is new.
    void checkNow(CQuorvaldDoc& doc);
    // While held (a save of the document runs), its file is not checked; a
    // check due meanwhile runs shortly after the hold ends.
    void holdChecks(CQuorvaldDoc& doc, bool hold);

signals:
    // The receivers deal with a report before it returns, questions
    // included; a change of the same file meanwhile is checked afterwards.
    //
    // The file holds a readable table other than the one last read or written.
    void changed(CQuorvaldDoc* doc, const ScenarioTable& onDisk);
    // The file is gone from disk.
    void missing(CQuorvaldDoc* doc);
    // The file changed into one that the reader refuses.
    void unreadable(CQuorvaldDoc* doc);
    // The file, missing or refused before, holds again what the document
    // last read or wrote.
    void restored(CQuorvaldDoc* doc);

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
        // Since the first event of the burst the timer waits on; invalid between bursts.
        QElapsedTimer burstStart;
        Stamp stamp;
        // The last check's finding, so that one change is reported once.
        std::optional<Observed> lastSeen;
        bool reporting = false;
        bool held = false;
        // The paths watched for it (its file and folders), and the folders
        // on the way to them, as its last sync set them.
        QStringList paths;
        QStringList ways;
        bool syncPending = false;
    };

    void pathChanged(const QString& path);
    // Checks every document whose file the path names another file now.
    void namesChanged();
    // Sets the watches one entry needs and lets go of those it no longer
    // does; a watch that others need too stays.
    void sync(Entry& entry);
    void syncAll();
    void release(Entry& entry);
    void addWatch(const QString& path);
    void dropWatch(const QString& path);
    // Watches the path afresh when it names another file or folder than when
    // its watch was set (replaced by a rename, a link retargeted, a folder
    // moved), or when the watch ended with the file.
    void renewWatch(const QString& path);
    void setReporting(CQuorvaldDoc* doc, bool reporting);

    QFileSystemWatcher m_watcher;
    // How many entries want each path watched.
    QHash<QString, int> m_pathUsers;
    // The file or folder that each watched path named when its watch was
    // set; a path whose watch ended with its file is left out.
    QHash<QString, std::pair<unsigned long long, unsigned long long>> m_watchedIds;
    bool m_watchesHeld = false;
    AncestorWatch m_ancestors;
    QHash<CQuorvaldDoc*, Entry> m_entries;
};
