/*
 * Lets one editor serve the later launches of its user over a Unix domain socket. start() first
 * tries to hand its files to a live editor through sendOne(), which writes a request and waits for
 * the answer; with no editor there it calls listen(), which takes the socket. From then on the
 * event loop drives the serving side: onNewConnection() accepts, serve() sets up a Connection,
 * readFrom() collects bytes until a request parses, answers it and emits openRequested, and end()
 * takes the connection down.
 */
#include "gui/app/singleinstance.h"

#include "core/app/openrequest.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr auto kSocketName = "halquorv";

// A descriptor that is closed when it goes out of scope.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// A directory of ours that nobody else may enter.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR. The mask 077
    // covers the bits of the group and of others: 0700 passes, 0750 leaves 050 and fails.
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// False when the path is empty or too long for a socket address.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    // At least one byte of the zeroed array must remain as the terminator: where sun_path has 108
    // bytes, a path of 107 fits and one of 108 is refused.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

int connectTo(int fd, const sockaddr_un& address)
{
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

bool peerIsThisUser(int fd)
{
#ifdef SO_PEERCRED
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(fd);
    return true;
#endif
}

// Waits until `fd` is ready for `events`; false when the deadline passes first.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    // The remaining time is taken anew on each round, so a signal does not lengthen the wait. An
    // error or hang-up on the descriptor also counts as ready; the caller's next send or recv then
    // reports it.
    for (;;) {
        pollfd ready {fd, events, 0};
        const int count = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        if (count > 0)
            return true;
        if (count == 0 || errno != EINTR)
            return false;
    }
}

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// The paths split into requests that each keep within the limits.
std::optional<std::vector<std::string>> encodeRequests(const QStringList& paths)
{
    std::vector<std::string> requests;
    std::vector<std::string> batch;
    std::size_t batchSize = kOpenRequestTag.size() + 2;
    for (const QString& path : paths) {
        std::string bytes = path.toStdString();
        // Each path is tried alone first: one that cannot be encoded makes the whole list
        // unsendable, and the batch encodings below are dereferenced on the strength of this
        // check.
        if (!encodeOpenRequest({bytes}))
            return std::nullopt;
        // The batch is closed before a path that would push it past either limit is added. A path
        // counts its bytes plus one, so paths of 10 and 20 bytes add 11 and 21 to the starting
        // size.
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
    using SendResult = SingleInstance::SendResult;
    sockaddr_un address;
    if (!socketAddress(socketPath, address))
        return SendResult::noServer;
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return SendResult::noAnswer;
    // The connect waits while the editor's queue is full, at most this long.
    const int limitMs = std::max(timeoutMs, 1);
    // 1500 ms become 1 s and 500000 microseconds. The minimum of 1 ms above matters because a zero
    // timeval means no limit at all, and the connect could then block without end.
    const timeval limit {limitMs / 1000, (limitMs % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // A missing socket file or a refused connect means that nobody listens, so the caller may try
    // to take the socket. Other errors, a timeout included, count as an editor that is there but
    // silent.
    if (connectTo(socket.get(), address) != 0)
        return errno == ENOENT || errno == ECONNREFUSED ? SendResult::noServer : SendResult::noAnswer;

    ::fcntl(socket.get(), F_SETFL, ::fcntl(socket.get(), F_GETFL) | O_NONBLOCK);
    const QDeadlineTimer deadline(limitMs);
    // A send may accept part of the request, so the offset moves by what was taken. MSG_NOSIGNAL
    // turns a vanished editor into an error instead of a SIGPIPE.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t count = ::send(socket.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count > 0)
            sent += static_cast<std::size_t>(count);
        else if (count < 0 && errno != EINTR && !(wouldBlock() && waitFor(socket.get(), POLLOUT, deadline)))
            return SendResult::noAnswer;
    }
    std::string answer;
    while (answer.size() < kOpenRequestAnswer.size()) {
        char buffer[16];
        const ssize_t count = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (count > 0)
            answer.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || (errno != EINTR && !(wouldBlock() && waitFor(socket.get(), POLLIN, deadline))))
            break;
    }
    return answer == kOpenRequestAnswer ? SendResult::delivered : SendResult::noAnswer;
}

} // namespace

// One accepted connection and what it has sent so far.
class SingleInstance::Connection : public QObject {
public:
    Connection(int fd, QObject* parent) : QObject(parent), notifier(fd, QSocketNotifier::Read, this), m_fd(fd)
    {
        deadline.setSingleShot(true);
    }
    ~Connection() override { close(); }

    int fd() const { return m_fd; }
    // Can run twice, from end() and again from the destructor: the exchange leaves -1 behind. The
    // notifier is switched off before its descriptor closes, since the number may soon belong to
    // another file.
    void close()
    {
        notifier.setEnabled(false);
        deadline.stop();
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

    QSocketNotifier notifier;
    QTimer deadline {this};
    std::string received;

private:
    int m_fd;
};

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() { close(); }

QString SingleInstance::defaultSocketPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return QString::fromLocal8Bit(runtime) + QLatin1Char('/') + QLatin1String(kSocketName);
    // With a temporary path of /tmp and user 1000 the folder is /tmp/halquorv-1000. It may exist
    // already, so the result of mkdir is ignored and the check after it decides.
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
    // The serving editor has its own working directory, so relative names are resolved here:
    // x/../a.txt launched in /work becomes /work/a.txt.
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

SingleInstance::Role SingleInstance::start(const QStringList& absolutePaths)
{
    // Without files there is nothing to hand over, and the launch goes straight to listen(); when
    // another editor holds the socket, that fails and this one runs standalone. The results
    // noServer and unsendable lead to listen() as well.
    if (!absolutePaths.isEmpty()) {
        const SendResult result = sendOpenRequest(m_socketPath, absolutePaths);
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
    if (m_socketPath.isEmpty())
        return false;
    if (isListening())
        return true;
    // Two editors starting at once must not both take the socket: the check
    // and the listen happen under a lock beside it.
    const QByteArray lockPath = QFile::encodeName(m_socketPath + QStringLiteral(".lock"));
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
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address))
        return false;
    const char* path = address.sun_path;
    // A live editor answers, or its queue is full; a socket file left by a
    // killed one refuses, and is replaced.
    struct stat st {};
    if (::lstat(path, &st) == 0) {
        const UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (probe.get() < 0 || connectTo(probe.get(), address) == 0 || wouldBlock())
            return false;
        ::unlink(path);
    }

    UniqueFd server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (server.get() < 0)
        return false;
    // Linux gives the socket file the unbound socket's mode, so it is never
    // reachable by others, not even for a moment; the chmod is for the rest.
    ::fchmod(server.get(), 0600);
    if (::bind(server.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // Until listen succeeds a connect is refused, which a starting launch takes as noServer before
    // it goes on to listen() itself. The lstat notes which file was bound, for the comparison in
    // close().
    if (::chmod(path, 0600) != 0 || ::lstat(path, &st) != 0 || ::listen(server.get(), 64) != 0) {
        ::unlink(path);
        return false;
    }
    m_socketDevice = st.st_dev;
    m_socketInode = st.st_ino;
    m_listenFd = server.release();
    m_listener = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::close()
{
    while (!m_connections.empty())
        end(m_connections.front());
    if (!isListening())
        return;
    delete std::exchange(m_listener, nullptr);
    // Another editor may have replaced a socket file that was removed under us.
    struct stat st {};
    const QByteArray path = QFile::encodeName(m_socketPath);
    if (::lstat(path.constData(), &st) == 0 && st.st_dev == m_socketDevice && st.st_ino == m_socketInode)
        ::unlink(path.constData());
    ::close(std::exchange(m_listenFd, -1));
}

bool SingleInstance::isListening() const
{
    return m_listenFd >= 0;
}

void SingleInstance::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (peerIsThisUser(fd))
            serve(fd);
        else
            ::close(fd);
    }
}

void SingleInstance::serve(int fd)
{
    auto* connection = new Connection(fd, this);
    m_connections.push_back(connection);
    connect(&connection->notifier, &QSocketNotifier::activated, this, [this, connection] { readFrom(connection); });
    // A request that came in while the editor was busy still counts.
    connect(&connection->deadline, &QTimer::timeout, this, [this, connection] {
        if (readFrom(connection))
            end(connection);
    });
    // Started before the first read, because that read may already end the connection, which stops
    // the timer again. Beyond the limit it is the oldest connection that goes, as new ones join at
    // the back.
    connection->deadline.start(m_connectionTimeoutMs);
    // A launch writes its request at once, so it is usually served here.
    if (readFrom(connection) && m_connections.size() > static_cast<std::size_t>(kMaxConnections))
        end(m_connections.front());
}

// Returns true while the connection is open and waits for more bytes. After false it has been
// ended, and the caller must not use the pointer again.
bool SingleInstance::readFrom(Connection* connection)
{
    std::string& received = connection->received;
    bool closed = false;
    for (;;) {
        // One byte past the limit tells that a request is too long.
        char buffer[4096];
        // At most the limit has been received here, so room is at least 1 and a recv of 0 means
        // that the peer has closed.
        const std::size_t room = std::min(sizeof buffer, kMaxOpenRequestSize + 1 - received.size());
        const ssize_t count = ::recv(connection->fd(), buffer, room, 0);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
            if (received.size() > kMaxOpenRequestSize) {
                end(connection);
                return false;
            }
        } else if (count == 0 || (errno != EINTR && !wouldBlock())) {
            closed = true;
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    const ParsedOpenRequest request = parseOpenRequest(received);
    if (request.state == OpenRequestState::incomplete && !closed)
        return true;
    if (request.state == OpenRequestState::complete)
        ::send(connection->fd(), kOpenRequestAnswer.data(), kOpenRequestAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // The connection ends before the signal goes out: a slot may run an event loop of its own, in
    // which the notifier or the timer would otherwise read it again. A request that is not
    // complete gets no answer, so its sender reports noAnswer.
    end(connection);
    if (request.state == OpenRequestState::complete)
        for (const std::string& path : request.paths)
            emit openRequested(QString::fromStdString(path));
    return false;
}

void SingleInstance::end(Connection* connection)
{
    // The connection must still be in the list, since erase needs a valid element. Deletion is
    // deferred because this can run inside a signal of the connection's own notifier or timer.
    m_connections.erase(std::find(m_connections.begin(), m_connections.end(), connection));
    connection->close();
    connection->deleteLater();
}
