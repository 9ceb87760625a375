#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Tells when a folder or a symbolic link on the way to a watched file is
// moved, renamed or deleted, which neither the file's own watch nor its
// folder's sees. Only what happens to the named entries themselves is
// watched, not what happens inside them, so that a busy folder on the way
// (the home folder, /tmp) wakes nobody. Uses inotify; elsewhere it tells
// nothing.
class AncestorWatch : public QObject {
    Q_OBJECT

public:
    explicit AncestorWatch(QObject* parent = nullptr);
    ~AncestorWatch() override;
    AncestorWatch(const AncestorWatch&) = delete;
    AncestorWatch& operator=(const AncestorWatch&) = delete;

    // Each path (absolute) is watched while someone wants it: add() and
    // remove() count the wants. A path is watched as the folder or link it
    // names when it is added or checked; one that does not exist is not
    // watched until a check finds it.
    void add(const QString& path);
    void remove(const QString& path);
    // Watches the path afresh when it names another entry now than when its
    // watch was set (the old one was moved away), or exists now.
    void check(const QString& path);
    void checkAll();

signals:
    // One of the entries was moved, renamed or deleted.
    void moved();

private:
    struct Watched {
        int wd = -1;
        unsigned long long device = 0, inode = 0;
    };

    void readEvents();
    void forget(const QString& path);
    void start(const QString& path);

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<QString, int> m_wants;
    QHash<QString, Watched> m_watched;
    // How many watched paths share each watch (names of one entry).
    QHash<int, int> m_names;
};
