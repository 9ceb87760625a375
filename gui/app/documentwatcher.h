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

// Notices when another program (the game, a script) changes the file of an
// open document, and reports what it found, once per change: new content
// (changed), no file (missing), or a file that the reader refuses
// (unreadable). It shows nothing and leaves the document alone; whoever
// receives the reports decides. What counts is the file's content against
// the document's DocumentFile::diskImage: a touch that leaves the bytes
// alone is no change, and the editor's own saves are none either. Each file
// and its folder are watched, so that a replacement by rename is seen; a
// burst of events is one check, about 300 ms after the first, and a folder
// event that leaves the file as it was (another file of the folder changed)
// is none. Nothing runs while nothing changes.
class DocumentWatcher : public QObject {
    Q_OBJECT

public:
    explicit DocumentWatcher(QObject* parent = nullptr);
    ~DocumentWatcher() override;

    // Starts or stops watching a document's file; Watch again after its
    // path changed.
    void watch(CQuorvaldDoc& doc);
    void unwatch(CQuorvaldDoc& doc);

    // Checks the document's file at once and reports what is new.
    void checkNow(CQuorvaldDoc& doc);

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
        bool reporting = false;
    };

    void pathChanged(const QString& path);
    void resync();
    void setReporting(CQuorvaldDoc* doc, bool reporting);

    QFileSystemWatcher m_watcher;
    QHash<CQuorvaldDoc*, Entry> m_entries;
};
