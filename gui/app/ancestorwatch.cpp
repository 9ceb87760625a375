/*
 * Emits moved() when the entry at a wanted path is moved or deleted, using Linux inotify; on other
 * systems start() does nothing. Interest is counted per path and outlives the kernel watch, which
 * can fail to start or end by itself. After a move or deletion, check() or checkAll() must be
 * called to watch whatever the path leads to by then.
 */
#include "gui/app/ancestorwatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/inotify.h>
#endif

AncestorWatch::AncestorWatch(QObject* parent) : QObject(parent)
{
#ifdef __linux__
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &AncestorWatch::readEvents);
    }
#endif
}

AncestorWatch::~AncestorWatch()
{
    // The notifier goes first, as it must not outlive the descriptor it listens on.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

// Expects a path held in m_watched. The kernel gives one descriptor per inode, so two names of one
// folder bring m_names[wd] to 2; forgetting the first leaves 1 and keeps the watch, forgetting the
// second ends it.
void AncestorWatch::forget(const QString& path)
{
    const int wd = m_watched.take(path).wd;
    // Another name of the same entry may still want it.
    if (--m_names[wd] > 0)
        return;
    m_names.remove(wd);
#ifdef __linux__
    ::inotify_rm_watch(m_fd, wd);
#endif
}

void AncestorWatch::add(const QString& path)
{
    if (m_wants[path]++ == 0)
        start(path);
}

void AncestorWatch::remove(const QString& path)
{
    const auto it = m_wants.find(path);
    if (it == m_wants.end() || --*it > 0)
        return;
    m_wants.erase(it);
    if (m_watched.contains(path))
        forget(path);
}

void AncestorWatch::check(const QString& path)
{
    if (m_fd < 0 || !m_wants.contains(path))
        return;
    // A moved entry takes its watch along, so device and inode tell whether the path still leads
    // to the entry being watched.
    if (const auto it = m_watched.constFind(path); it != m_watched.constEnd()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == it->device
            && st.st_ino == it->inode)
            return;
        forget(path);
    }
    start(path);
}

void AncestorWatch::checkAll()
{
    for (const QString& path : m_wants.keys())
        check(path);
}

void AncestorWatch::start(const QString& path)
{
#ifdef __linux__
    if (m_fd < 0)
        return;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // The path stays wanted, so a later check() tries again.
    if (::lstat(name.constData(), &st) != 0)
        return;
    const int wd = ::inotify_add_watch(m_fd, name.constData(), IN_MOVE_SELF | IN_DELETE_SELF | IN_DONT_FOLLOW);
    if (wd >= 0) {
        m_watched.insert(path, {wd, static_cast<unsigned long long>(st.st_dev),
                                static_cast<unsigned long long>(st.st_ino)});
        ++m_names[wd];
    }
#else
    Q_UNUSED(path);
#endif
}

void AncestorWatch::readEvents()
{
#ifdef __linux__
    bool any = false;
    alignas(inotify_event) std::array<char, 4096> buffer {};
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            inotify_event event {};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            // A watch that ends alone was let go here; with a move, a delete
            // or an unmount it ends along with its entry.
            any = any || (event.mask & ~IN_IGNORED) != 0;
            if (event.mask & IN_IGNORED) {
                const int wd = event.wd;
                m_names.remove(wd);
                m_watched.removeIf([wd](const auto& watched) { return watched.value().wd == wd; });
            }
        }
    }
    // Emitted once, after the queue is drained and the maps are settled, so a slot may call
    // check() or remove() from here.
    if (any)
        emit moved();
#endif
}
