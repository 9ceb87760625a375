#include "gui/app/documentwatcher.h"

#include "core/io/fileops.h"
#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "gui/common/filefailure.h"
#include "gui/document/quorvalddoc.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

// A burst of events is checked once this long after its last event, and at
// the latest this long after its first, so that a steady stream is read too.
constexpr int kSettleMs = 100;
constexpr int kBurstCapMs = 1000;
// While another program holds the file's lock, the check is tried again this often.
constexpr int kLockRetryMs = 500;

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// The host calls of a check: a lock that another program holds is tried
// without waiting, so that the window never freezes on it.
class NoWaitOps : public FileOps {
public:
    void pause(std::chrono::milliseconds) override {}
};

bool refusedForALock(const FileStatus& status)
{
    return status.cause == FileCause::accessDenied && (status.osError == EWOULDBLOCK || status.osError == EAGAIN);
}

// The folders on the way to `folder`, the root left out, and `folder` itself.
QStringList foldersOnTheWay(const QString& folder)
{
    QStringList folders;
    QString path = QDir::cleanPath(folder);
    while (path.size() > 1) {
        folders.append(path);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            break;
        path.truncate(slash);
    }
    return folders;
}

// The nearest folder on the way to `folder` that exists: the creation of the
// next one in its entries tells of a file's return.
QString nearestExisting(QString folder)
{
    while (!QFileInfo(folder).isDir() && folder.size() > 1)
        folder = folderOf(folder);
    return folder;
}

// Which file or folder the path names now, links followed, as a watch sees it.
std::pair<unsigned long long, unsigned long long> idOf(const QString& path)
{
    struct stat info {};
    if (::stat(fileSystemPath(path).c_str(), &info) != 0)
        return {0, 0};
    return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

} // namespace

DocumentWatcher::DocumentWatcher(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentWatcher::pathChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DocumentWatcher::pathChanged);
    connect(&m_ancestors, &AncestorWatch::moved, this, &DocumentWatcher::namesChanged);
}

DocumentWatcher::~DocumentWatcher() = default;

void DocumentWatcher::watch(CQuorvaldDoc& doc)
{
    Entry& entry = m_entries[&doc];
    if (!entry.timer) {
        entry.doc = &doc;
        entry.timer = new QTimer(this);
        entry.timer->setSingleShot(true);
        entry.timer->setTimerType(Qt::PreciseTimer);
        entry.timer->setInterval(kSettleMs);
        connect(entry.timer, &QTimer::timeout, this, [this, key = &doc] {
            if (auto it = m_entries.find(key); it != m_entries.end() && it->doc) {
                it->burstStart.invalidate();
                checkNow(*it->doc);
            }
        });
        connect(&doc, &QObject::destroyed, this, [this, key = &doc] {
            if (auto it = m_entries.find(key); it != m_entries.end()) {
                release(*it);
                delete it->timer;
                m_entries.erase(it);
            }
        });
    }
    entry.lastSeen.reset();
    entry.stamp = stampOf(doc.pathName());
    sync(entry);
}

void DocumentWatcher::unwatch(CQuorvaldDoc& doc)
{
    if (auto it = m_entries.find(&doc); it != m_entries.end()) {
        disconnect(&doc, &QObject::destroyed, this, nullptr);
        release(*it);
        delete it->timer;
        m_entries.erase(it);
    }
}

void DocumentWatcher::holdWatches(bool hold)
{
    m_watchesHeld = hold;
    if (hold)
        return;
    for (Entry& entry : m_entries) {
        if (entry.syncPending)
            sync(entry);
    }
}

void DocumentWatcher::sync(Entry& entry)
{
    if (m_watchesHeld) {
        entry.syncPending = true;
        return;
    }
    entry.syncPending = false;
    // The document's file and folder, and for a link the file it names now
    // and that file's folder; a folder that is gone is stood in for by the
    // nearest one that is there. The folders on the way are watched for moves.
    QStringList paths;
    QStringList ways;
    const auto want = [](QStringList& list, const QString& path) {
        if (!list.contains(path))
            list.append(path);
    };
    if (entry.doc) {
        const QString path = QFileInfo(entry.doc->pathName()).absoluteFilePath();
        QStringList names = {path};
        if (const QString target = QFileInfo(path).canonicalFilePath(); !target.isEmpty() && target != path)
            names.append(target);
        for (const QString& name : std::as_const(names)) {
            const QString folder = folderOf(name);
            want(paths, nearestExisting(folder));
            if (QFileInfo::exists(name))
                want(paths, name);
            for (const QString& way : foldersOnTheWay(folder))
                want(ways, way);
        }
    }
    // Taken before the old ones are let go, so that a watch both want stays.
    for (const QString& path : std::as_const(paths)) {
        if (!entry.paths.contains(path) && m_pathUsers[path]++ == 0)
            addWatch(path);
        else
            renewWatch(path);
    }
    for (const QString& way : std::as_const(ways)) {
        if (entry.ways.contains(way))
            m_ancestors.check(way);
        else
            m_ancestors.add(way);
    }
    std::swap(entry.paths, paths);
    std::swap(entry.ways, ways);
    for (const QString& path : std::as_const(paths)) {
        if (!entry.paths.contains(path) && --m_pathUsers[path] == 0) {
            m_pathUsers.remove(path);
            dropWatch(path);
        }
    }
    for (const QString& way : std::as_const(ways)) {
        if (!entry.ways.contains(way))
            m_ancestors.remove(way);
    }
}

void DocumentWatcher::syncAll()
{
    for (Entry& entry : m_entries)
        sync(entry);
}

void DocumentWatcher::release(Entry& entry)
{
    for (const QString& path : std::as_const(entry.paths)) {
        if (--m_pathUsers[path] == 0) {
            m_pathUsers.remove(path);
            dropWatch(path);
        }
    }
    for (const QString& way : std::as_const(entry.ways))
        m_ancestors.remove(way);
    entry.paths.clear();
    entry.ways.clear();
}

void DocumentWatcher::addWatch(const QString& path)
{
    // A watch that could not be set is tried again at the next sync.
    if (m_watcher.addPath(path))
        m_watchedIds.insert(path, idOf(path));
}

void DocumentWatcher::dropWatch(const QString& path)
{
    if (m_watchedIds.remove(path))
        m_watcher.removePath(path);
}

void DocumentWatcher::renewWatch(const QString& path)
{
    const auto it = m_watchedIds.constFind(path);
    if (it != m_watchedIds.constEnd() && *it == idOf(path))
        return;
    dropWatch(path);
    addWatch(path);
}

DocumentWatcher::Stamp DocumentWatcher::stampOf(const QString& path)
{
    struct stat info {};
    if (::stat(fileSystemPath(path).c_str(), &info) != 0)
        return {};
    return {true,
            static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino),
            static_cast<long long>(info.st_size),
            static_cast<long long>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

void DocumentWatcher::pathChanged(const QString& path)
{
    // The watch of a file or folder that went ends with it: the next sync
    // of a document that wants the path sets it again.
    if (!path.isEmpty() && !m_watcher.files().contains(path) && !m_watcher.directories().contains(path))
        m_watchedIds.remove(path);
    for (Entry& entry : m_entries) {
        if (!entry.doc)
            continue;
        const QString file = entry.doc->pathName();
        // The file's own events always count; a folder's only when the file
        // is new, gone or replaced (not when another file of it changed).
        if (path != file && path != QFileInfo(file).canonicalFilePath()) {
            const Stamp stamp = stampOf(file);
            if (stamp == entry.stamp)
                continue;
            entry.stamp = stamp;
        }
        // Each event of a burst starts the wait afresh, up to the cap.
        if (!entry.burstStart.isValid())
            entry.burstStart.start();
        const qint64 left = std::max<qint64>(0, kBurstCapMs - entry.burstStart.elapsed());
        entry.timer->start(static_cast<int>(std::min<qint64>(kSettleMs, left)));
    }
}

void DocumentWatcher::namesChanged()
{
    pathChanged(QString());
    m_ancestors.checkAll();
    syncAll();
}

void DocumentWatcher::checkNow(CQuorvaldDoc& doc)
{
    const auto it = m_entries.find(&doc);
    if (it == m_entries.end())
        return;
    Entry& entry = *it;
    if (entry.reporting || entry.held) {
        // A change while its report is being answered, or while the document
        // is being saved, is looked at afterwards.
        entry.timer->start(kSettleMs);
        return;
    }
    sync(entry);

    const QString path = doc.pathName();
    entry.stamp = stampOf(path);
    NoWaitOps ops;
    ScenarioTable onDisk;
    const FileStatus status = readScenarioFile(fileSystemPath(path), onDisk, ops);
    if (refusedForALock(status)) {
        // Not seen yet: tried again once the other program may be done.
        entry.timer->start(kLockRetryMs);
        return;
    }
    Observed seen{Observed::State::readable, {}};
    if (status) {
        seen.bytes = scenarioFileImage(onDisk);
    } else if (status.cause == FileCause::fileNotFound) {
        seen.state = Observed::State::missing;
    } else {
        // A file that the reader refuses: its bytes tell one change from another.
        seen.state = Observed::State::refused;
        readWholeFile(fileSystemPath(path), seen.bytes, 1 << 20, ops);
    }
    if (entry.lastSeen == seen)
        return;
    entry.lastSeen = seen;

    // The receivers may ask the user; meanwhile this file's checks wait.
    setReporting(&doc, true);
    switch (seen.state) {
    case Observed::State::missing:
        emit missing(&doc);
        break;
    case Observed::State::refused:
        emit unreadable(&doc);
        break;
    case Observed::State::readable:
        if (seen.bytes != doc.file().diskImage())
            emit changed(&doc, onDisk);
        else if (doc.file().state() != DocumentFile::State::onDisk)
            emit restored(&doc);
        break;
    }
    setReporting(&doc, false);
}

void DocumentWatcher::holdChecks(CQuorvaldDoc& doc, bool hold)
{
    if (auto it = m_entries.find(&doc); it != m_entries.end())
        it->held = hold;
}

void DocumentWatcher::setReporting(CQuorvaldDoc* doc, bool reporting)
{
    // The document may have closed, and its entry with it, during a report.
    if (auto it = m_entries.find(doc); it != m_entries.end())
        it->reporting = reporting;
}
