#include "gui/app/documentwatcher.h"

#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "gui/common/filefailure.h"
#include "gui/document/quorvalddoc.h"

#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <sys/stat.h>

namespace {

constexpr int kSettleMs = 300;

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

DocumentWatcher::DocumentWatcher(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &DocumentWatcher::pathChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DocumentWatcher::pathChanged);
}

DocumentWatcher::~DocumentWatcher() = default;

void DocumentWatcher::watch(CQuorvaldDoc& doc)
{
    Entry& entry = m_entries[&doc];
    if (!entry.timer) {
        entry.doc = &doc;
        entry.timer = new QTimer(this);
        entry.timer->setSingleShot(true);
        entry.timer->setInterval(kSettleMs);
        connect(entry.timer, &QTimer::timeout, this, [this, key = &doc] {
            if (auto it = m_entries.find(key); it != m_entries.end() && it->doc)
                checkNow(*it->doc);
        });
        connect(&doc, &QObject::destroyed, this, [this, key = &doc] {
            if (auto it = m_entries.find(key); it != m_entries.end()) {
                delete it->timer;
                m_entries.erase(it);
                resync();
            }
        });
    }
    entry.lastSeen.reset();
    entry.stamp = stampOf(doc.getPathName());
    resync();
}

void DocumentWatcher::unwatch(CQuorvaldDoc& doc)
{
    if (auto it = m_entries.find(&doc); it != m_entries.end()) {
        disconnect(&doc, &QObject::destroyed, this, nullptr);
        delete it->timer;
        m_entries.erase(it);
        resync();
    }
}

void DocumentWatcher::resync()
{
    // Each document's file and folder; a file replaced by a rename is a new
    // file, which the watcher must be told of again.
    QSet<QString> wanted;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!entry.doc)
            continue;
        const QString path = entry.doc->getPathName();
        wanted.insert(folderOf(path));
        if (QFileInfo::exists(path))
            wanted.insert(path);
    }
    QStringList gone;
    for (const QString& path : m_watcher.files() + m_watcher.directories()) {
        if (!wanted.remove(path))
            gone.append(path);
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    if (!wanted.isEmpty())
        m_watcher.addPaths(QStringList(wanted.begin(), wanted.end()));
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
    for (Entry& entry : m_entries) {
        if (!entry.doc)
            continue;
        const QString file = entry.doc->getPathName();
        if (path != file) {
            // Another file of the folder changed, unless this one is new,
            // gone or replaced.
            if (path != folderOf(file))
                continue;
            const Stamp stamp = stampOf(file);
            if (stamp == entry.stamp)
                continue;
            entry.stamp = stamp;
        }
        // The first event of a burst starts the wait; the rest fall within it.
        if (!entry.timer->isActive())
            entry.timer->start();
    }
}

void DocumentWatcher::checkNow(CQuorvaldDoc& doc)
{
    const auto it = m_entries.find(&doc);
    if (it == m_entries.end())
        return;
    Entry& entry = *it;
    if (entry.reporting) {
        // A change while its report is being answered is looked at afterwards.
        entry.timer->start();
        return;
    }
    resync();

    const QString path = doc.getPathName();
    entry.stamp = stampOf(path);
    ScenarioTable onDisk;
    const FileStatus status = readScenarioFile(fileSystemPath(path), onDisk);
    Observed seen{Observed::State::readable, {}};
    if (status) {
        seen.bytes = scenarioFileImage(onDisk);
    } else if (status.cause == FileCause::fileNotFound) {
        seen.state = Observed::State::missing;
    } else {
        // A file that the reader refuses: its bytes tell one change from another.
        seen.state = Observed::State::refused;
        readWholeFile(fileSystemPath(path), seen.bytes, 1 << 20);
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
        break;
    }
    setReporting(&doc, false);
}

void DocumentWatcher::setReporting(CQuorvaldDoc* doc, bool reporting)
{
    // The document may have closed, and its entry with it, during a report.
    if (auto it = m_entries.find(doc); it != m_entries.end())
        it->reporting = reporting;
}
