#include "gui/app/documentwatcher.h"

#include "gui/common/filefailure.h"
#include "gui/common/userprompts.h"
#include "core/io/filestore.h"
#include "gui/document/quorvalddoc.h"
#include "core/scenario/scenariofile.h"

#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <sys/stat.h>

namespace {

constexpr int kSettleMs = 300;

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

DocumentWatcher::DocumentWatcher(UserPrompts& prompts, QObject* parent) : QObject(parent), m_prompts(prompts)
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
    if (entry.asking) {
        // A change while its question is open is looked at once it is answered.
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

    const QString name = doc.getTitle();
    switch (seen.state) {
    case Observed::State::missing:
        if (!doc.isFileMissing()) {
            doc.setFileMissing();
            emit statusMessage(tr("%1 was deleted or moved on disk.").arg(name));
        }
        return;
    case Observed::State::refused:
        emit statusMessage(tr("%1 was changed on disk, but the new file cannot be read.").arg(name));
        return;
    case Observed::State::readable:
        break;
    }
    if (seen.bytes == doc.diskImage())
        return;
    if (!doc.IsModified()) {
        doc.reload(onDisk);
        emit statusMessage(tr("Reloaded %1: it was changed on disk.").arg(name));
        return;
    }
    Ask(entry, onDisk);
}

void DocumentWatcher::Ask(Entry& entry, const ScenarioTable& onDisk)
{
    const QPointer<CQuorvaldDoc> doc = entry.doc;
    const QStringList choices = {tr("Reload"), tr("Keep"), tr("Compare")};
    entry.asking = true;
    const int answer = m_prompts.choose(m_pDialogParent,
                                        tr("%1 has been changed on disk by another program.\n"
                                           "Reload it and lose your changes, or keep your version?")
                                            .arg(doc->getTitle()),
                                        appTitle(), UserPrompts::Icon::question, choices);
    // The document may have closed, and the entry with it, while the box was open.
    if (!doc)
        return;
    if (auto it = m_entries.find(doc.data()); it != m_entries.end())
        it->asking = false;
    if (answer == 0)
        doc->reload(onDisk);
    else if (answer == 2)
        emit compareWithDisk(doc, onDisk);
    // Keep, or the box closed: the document stays as it is, and its next
    // save asks before it overwrites the file.
}
