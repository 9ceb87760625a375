#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <sys/types.h>

class QSocketNotifier;

// One editor per user: a second launch with files hands them to the running
// editor over a Unix socket that only this user can reach, and the running
// editor emits openRequested for each. Requests are checked by
// parseOpenRequest; anything else, an oversized message or a connection that
// stays silent is dropped without blocking the editor. The server is driven
// by the event loop; connections of other users are refused by their uid.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        handedOver, // a running editor took the files: this process should exit 0
        server,     // this process is the editor that others hand their files to
        standalone, // an editor holds the socket but took nothing (none given, or no answer)
    };
    enum class SendResult { delivered, noServer, noAnswer, unsendable };

    // `socketPath`: the full path of the socket file (defaultSocketPath()).
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "halquorv" in $XDG_RUNTIME_DIR when that is a folder only this user can
    // enter, else in a 0700 folder "halquorv-UID" in the temporary folder.
    // Empty when neither is to be had.
    static QString defaultSocketPath();

    // Each argument as an absolute, clean path; relative ones are taken from `currentDir`.
    static QStringList absolutePaths(const QStringList& arguments, const QString& currentDir);

    // Hands `absolutePaths` to a running editor when there are any; otherwise,
    // or when none runs, tries to become the server.
    Role start(const QStringList& absolutePaths);

    // The client side alone: sends the paths (in as many requests as the
    // limits need) and waits for the answer to each, at most `timeoutMs` each.
    // Blocking; meant for a process that has not shown a window yet.
    static SendResult sendOpenRequest(const QString& socketPath, const QStringList& absolutePaths,
                                      int timeoutMs = kDefaultSendTimeoutMs);

    // Listens on the socket; a socket file left by a killed editor is removed
    // first. False when a live editor listens there or the socket cannot be made.
    bool listen();
    bool isListening() const;
    const QString& socketPath() const { return m_socketPath; }

    // A connection that has not sent a whole request after this long is
    // dropped. A launch sends its request at once, so this can be short.
    void setConnectionTimeout(int milliseconds) { m_connectionTimeoutMs = milliseconds; }

    static constexpr int kDefaultSendTimeoutMs = 3000;
    static constexpr int kDefaultConnectionTimeoutMs = 1000;
    // Connections waiting for the rest of their request; a further one ends
    // the oldest, so silent connections never keep a launch out.
    static constexpr int kMaxConnections = 8;

signals:
    void openRequested(const QString& path);

private:
    class Connection;

    bool listenUnlocked();
    void close();
    void onNewConnection();
    void serve(int fd);
    // Reads what the connection has sent; answers and ends it when the
    // request is whole, ends it when it is bad or closed early. True while
    // it still waits for the rest.
    bool readFrom(Connection* connection);
    void end(Connection* connection);

    QString m_socketPath;
    int m_listenFd = -1;
    // The socket file this server made: removed at the end only if still the same.
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
    QSocketNotifier* m_listener = nullptr;
    std::deque<Connection*> m_connections;
    int m_connectionTimeoutMs = kDefaultConnectionTimeoutMs;
};
