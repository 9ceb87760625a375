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
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void AncestorWatch::forget(const QString& path)
{
    const int wd = m_watched.take(path).wd;
    for (const Watched& other : std::as_const(m_watched)) {
        if (other.wd == wd)
            return; // another name of the same entry still wants it
    }
#ifdef __linux__
    ::inotify_rm_watch(m_fd, wd);
#endif
}

void AncestorWatch::setPaths(const QSet<QString>& paths)
{
    if (m_fd < 0)
        return;
    for (const QString& path : m_watched.keys()) {
        // Gone from the list, or the path names another entry now (the old
        // one was moved away): watched afresh below.
        struct stat st {};
        const Watched& w = m_watched[path];
        if (!paths.contains(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
            st.st_dev != w.device || st.st_ino != w.inode)
            forget(path);
    }
#ifdef __linux__
    for (const QString& path : paths) {
        if (m_watched.contains(path))
            continue;
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            continue;
        const int wd = ::inotify_add_watch(m_fd, name.constData(), IN_MOVE_SELF | IN_DELETE_SELF | IN_DONT_FOLLOW);
        if (wd >= 0)
            m_watched.insert(path, {wd, static_cast<unsigned long long>(st.st_dev),
                                    static_cast<unsigned long long>(st.st_ino)});
    }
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
                for (const QString& path : m_watched.keys()) {
                    if (m_watched.value(path).wd == event.wd)
                        m_watched.remove(path);
                }
            }
        }
    }
    if (any)
        emit moved();
#endif
}
