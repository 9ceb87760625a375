#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One editor per user: a second launch with files hands them to the running
// editor over a local socket that only this user can reach, and the running
// editor emits openRequested for each. Requests are checked by
// parseOpenRequest; anything else, an oversized message or a connection that
// stays silent is dropped without blocking the editor.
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
    Role Start(const QStringList& absolutePaths);

    // The client side alone: sends the paths (in as many requests as the
    // limits need) and waits for the answer to each, at most `timeoutMs` each.
    // Blocking; meant for a process that has not shown a window yet.
    static SendResult sendOpenRequest(const QString& socketPath, const QStringList& absolutePaths,
                                      int timeoutMs = kDefaultSendTimeoutMs);

    // Listens on the socket; a socket file left by a killed editor is removed
    // first. False when a live editor listens there or the socket cannot be made.
    bool listen();
    bool isListening() const;
    const QString& socketPath() const { return m_strSocketPath; }

    // A connection that has not sent a whole request after this long is dropped.
    void setConnectionTimeout(int milliseconds) { m_nConnectionTimeoutMs = milliseconds; }

    static constexpr int kDefaultSendTimeoutMs = 3000;
    static constexpr int kDefaultConnectionTimeoutMs = 5000;
    static constexpr int kMaxConnections = 8;

signals:
    void openRequested(const QString& path);

private:
    bool listenUnlocked();
    void onNewConnection();
    void serve(QLocalSocket* socket);

    QString m_strSocketPath;
    QLocalServer* m_pServer;
    int m_nConnectionTimeoutMs = kDefaultConnectionTimeoutMs;
    int m_nConnections = 0;
};
