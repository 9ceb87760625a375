#include "gui/app/singleinstance.h"

#include "core/app/openrequest.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr auto kSocketName = "halquorv";

// A directory of ours that nobody else may enter.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool peerIsThisUser(const QLocalSocket* socket)
{
#ifdef SO_PEERCRED
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// The paths split into requests that each keep within the limits.
std::optional<std::vector<std::string>> encodeRequests(const QStringList& paths)
{
    std::vector<std::string> requests;
    std::vector<std::string> batch;
    std::size_t batchSize = kOpenRequestTag.size() + 2;
    for (const QString& path : paths) {
        std::string bytes = path.toStdString();
        if (!encodeOpenRequest({bytes}))
            return std::nullopt;
        if (!batch.empty() &&
            (batch.size() == kMaxOpenRequestPaths || batchSize + bytes.size() + 1 > kMaxOpenRequestSize)) {
            requests.push_back(*encodeOpenRequest(batch));
            batch.clear();
            batchSize = kOpenRequestTag.size() + 2;
        }
        batchSize += bytes.size() + 1;
        batch.push_back(std::move(bytes));
    }
    if (!batch.empty())
        requests.push_back(*encodeOpenRequest(batch));
    return requests;
}

SingleInstance::SendResult sendOne(const QString& socketPath, const std::string& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? SingleInstance::SendResult::noServer
                   : SingleInstance::SendResult::noAnswer;
    }
    socket.write(request.data(), static_cast<qint64>(request.size()));
    const QDeadlineTimer deadline(timeoutMs);
    if (!socket.waitForBytesWritten(timeoutMs))
        return SingleInstance::SendResult::noAnswer;
    QByteArray answer;
    while (answer.size() < static_cast<qsizetype>(kOpenRequestAnswer.size())) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.readAll();
    }
    socket.abort();
    return answer == QByteArray(kOpenRequestAnswer.data(), static_cast<qsizetype>(kOpenRequestAnswer.size()))
               ? SingleInstance::SendResult::delivered
               : SingleInstance::SendResult::noAnswer;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_strSocketPath(std::move(socketPath)), m_pServer(new QLocalServer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    m_pServer->setMaxPendingConnections(kMaxConnections);
    connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return QString::fromLocal8Bit(runtime) + QLatin1Char('/') + QLatin1String(kSocketName);
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/halquorv-%1").arg(::getuid()));
    ::mkdir(folder.constData(), 0700);
    if (!isPrivateFolder(folder))
        return {};
    return QFile::decodeName(folder) + QLatin1Char('/') + QLatin1String(kSocketName);
}

QStringList SingleInstance::absolutePaths(const QStringList& arguments, const QString& currentDir)
{
    QStringList paths;
    const QDir base(currentDir);
    for (const QString& argument : arguments)
        if (!argument.isEmpty())
            paths << QDir::cleanPath(base.absoluteFilePath(argument));
    return paths;
}

SingleInstance::SendResult SingleInstance::sendOpenRequest(const QString& socketPath,
                                                           const QStringList& absolutePaths, int timeoutMs)
{
    if (socketPath.isEmpty())
        return SendResult::noServer;
    const auto requests = encodeRequests(absolutePaths);
    if (!requests || requests->empty())
        return SendResult::unsendable;
    for (const std::string& request : *requests)
        if (const SendResult result = sendOne(socketPath, request, timeoutMs); result != SendResult::delivered)
            return result;
    return SendResult::delivered;
}

SingleInstance::Role SingleInstance::Start(const QStringList& absolutePaths)
{
    if (!absolutePaths.isEmpty()) {
        const SendResult result = sendOpenRequest(m_strSocketPath, absolutePaths);
        if (result == SendResult::delivered)
            return Role::handedOver;
        // A live editor that does not answer keeps its socket; this one runs alone.
        if (result == SendResult::noAnswer)
            return Role::standalone;
    }
    return listen() ? Role::server : Role::standalone;
}

bool SingleInstance::listen()
{
    if (m_strSocketPath.isEmpty())
        return false;
    if (m_pServer->isListening())
        return true;
    // Two editors starting at once must not both take the socket: the check
    // and the listen happen under a lock beside it.
    const QByteArray lockPath = QFile::encodeName(m_strSocketPath + QStringLiteral(".lock"));
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    const bool listening = listenUnlocked();
    if (lock >= 0)
        ::close(lock);
    return listening;
}

bool SingleInstance::listenUnlocked()
{
    // Qt's listen() would take over a socket in use, so look first: a live
    // editor answers; a socket file left by a killed one refuses.
    struct stat st {};
    if (::lstat(QFile::encodeName(m_strSocketPath).constData(), &st) == 0) {
        QLocalSocket probe;
        probe.connectToServer(m_strSocketPath);
        if (probe.waitForConnected(kDefaultSendTimeoutMs) || probe.error() == QLocalSocket::SocketTimeoutError) {
            probe.abort();
            return false;
        }
        QLocalServer::removeServer(m_strSocketPath);
    }
    return m_pServer->listen(m_strSocketPath);
}

bool SingleInstance::isListening() const
{
    return m_pServer->isListening();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        if (m_nConnections >= kMaxConnections || !peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket)
{
    ++m_nConnections;
    connect(socket, &QObject::destroyed, this, [this] { --m_nConnections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    auto* silence = new QTimer(socket);
    silence->setSingleShot(true);
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    connect(silence, &QTimer::timeout, socket, drop);
    silence->start(m_nConnectionTimeoutMs);

    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, silence, received, drop] {
        if (!silence->isActive())
            return;
        received->append(socket->read(static_cast<qint64>(kMaxOpenRequestSize) + 1 - received->size()));
        if (socket->bytesAvailable() > 0 || static_cast<std::size_t>(received->size()) > kMaxOpenRequestSize)
            return drop();
        const ParsedOpenRequest request =
            parseOpenRequest(std::string_view(received->constData(), static_cast<std::size_t>(received->size())));
        if (request.state == OpenRequestState::invalid)
            return drop();
        if (request.state == OpenRequestState::incomplete)
            return;
        silence->stop();
        socket->write(kOpenRequestAnswer.data(), static_cast<qint64>(kOpenRequestAnswer.size()));
        socket->disconnectFromServer();
        for (const std::string& path : request.paths)
            emit openRequested(QString::fromStdString(path));
    });
}
