#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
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

    // Watches exactly these entries (absolute paths), each the folder or
    // link that the path names now; those that do not exist are left out.
    void setPaths(const QSet<QString>& paths);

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

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<QString, Watched> m_watched;
};
