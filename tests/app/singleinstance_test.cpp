/*
 * Exercises the hand-over of file paths from a later launch to an editor that already listens on a
 * Unix domain socket. The listening side lives on the test's own thread and makes progress while
 * that thread's event loop runs, so a blocking client needs a second thread and a hand-made client
 * must poll. Arrivals are recorded by a QSignalSpy on openRequested, which has to exist before the
 * request is sent. The fixture gives the tests a fresh folder for the socket; the last two tests
 * check path handling without a connection.
 */
#include "gui/app/singleinstance.h"

#include "core/app/openrequest.h"

#include "support/tempdir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <future>
#include <memory>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// Runs the blocking client of a second launch beside this thread's event
// loop, which serves the first launch, and waits until it is done.
SingleInstance::SendResult sendWhileServing(const QString& socketPath, const QStringList& paths)
{
    // The launch policy forces a real thread. A deferred task would report deferred and not ready,
    // and the loop below would spin forever.
    auto result = std::async(std::launch::async,
                             [=] { return SingleInstance::sendOpenRequest(socketPath, paths, 10000); });
    // Polling with a zero timeout hands the time to qWait, which processes events. Calling get()
    // at once would block the very thread that has to answer the client.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    return result.get();
}

// A client that sends only what the test gives it, beside this thread's
// event loop, which serves the editor's side.
class RawClient {
public:
    // The connection completes in the listener's queue before the editor accepts it, so no event
    // loop is needed here. The socket turns non-blocking after connect, so that send and recv
    // report EAGAIN from then on and leave time for the editor.
    explicit RawClient(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The address is zero-initialised and its last byte is left out of the copy, so the path
        // stays NUL-terminated; a longer path would be cut.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        m_bConnected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() { ::close(m_fd); }

    bool connected() const { return m_bConnected; }

    // Sends the bytes until the editor has them all or closes the connection.
    void send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error, where SIGPIPE
            // would end the test program. A short write is normal; the rest goes out in the next
            // round.
            const ssize_t count = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count > 0)
                bytes.remove_prefix(static_cast<std::size_t>(count));
            else if (errno == EAGAIN)
                QTest::qWait(5);
            else
                return;
        }
    }

    // True once the editor has closed the connection; keeps what it sent.
    bool closedByEditor()
    {
        // Reads until nothing is left: 0 is an orderly close, EAGAIN means still open, and another
        // error, such as a reset after the editor closed with input unread, counts as closed.
        // Repeated calls add to the same received text.
        for (;;) {
            char buffer[256];
            const ssize_t count = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (count > 0)
                m_received.append(buffer, static_cast<std::size_t>(count));
            else
                return count == 0 || errno != EAGAIN;
        }
    }
    const std::string& received() const { return m_received; }

private:
    int m_fd;
    bool m_bConnected = false;
    std::string m_received;
};

// Takes the first argument of each recorded signal in the order of emission, so a comparison with
// the sent list checks order, losses and duplicates together.
QStringList receivedPaths(const QSignalSpy& spy)
{
    QStringList paths;
    for (const QList<QVariant>& call : spy)
        paths << call.at(0).toString();
    return paths;
}

class SingleInstanceTest : public testing::Test {
protected:
    TempDir m_dir;
    // Must stay below m_dir, since members are initialised in order of declaration and this one
    // asks the folder for its path.
    QString m_socket = QString::fromStdString(m_dir.file("halquorv"));
};

TEST_F(SingleInstanceTest, SecondLaunchHandsItsFilesToTheFirst)
{
    SingleInstance first(m_socket);
    // With nobody listening, a launch without files takes the server role as well.
    EXPECT_EQ(first.start({}), SingleInstance::Role::server);
    QSignalSpy opened(&first, &SingleInstance::openRequested);

    const QStringList files = {"/tmp/one.bin", "/tmp/Caf\u00e9/two.bin"};
    EXPECT_EQ(sendWhileServing(m_socket, files), SingleInstance::SendResult::delivered);
    EXPECT_EQ(receivedPaths(opened), files);

    // The socket file is this user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(m_dir.file("halquorv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask keeps the group and other bits: a mode of 0700 gives 0, while 0755 would leave 055
    // and fail.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(SingleInstanceTest, ManyFilesTravelInSeveralRequests)
{
    SingleInstance first(m_socket);
    ASSERT_TRUE(first.listen());
    QSignalSpy opened(&first, &SingleInstance::openRequested);
    QStringList files;
    for (int i = 0; i < 150; ++i)
        files << QStringLiteral("/tmp/file%1.bin").arg(i);
    EXPECT_EQ(sendWhileServing(m_socket, files), SingleInstance::SendResult::delivered);
    EXPECT_EQ(receivedPaths(opened), files);
}

TEST_F(SingleInstanceTest, WithoutARunningEditorTheLaunchBecomesTheServer)
{
    SingleInstance launch(m_socket);
    // Constructing launch does not open the socket, so the client finds no server. That is also
    // why it may run on this thread: nothing here has to be served.
    EXPECT_EQ(SingleInstance::sendOpenRequest(m_socket, {"/tmp/a.bin"}, 1000),
              SingleInstance::SendResult::noServer);
    EXPECT_EQ(launch.start({"/tmp/a.bin"}), SingleInstance::Role::server);
    EXPECT_TRUE(launch.isListening());

    // A further editor without files runs on its own; the server keeps its socket.
    SingleInstance another(m_socket);
    EXPECT_EQ(another.start({}), SingleInstance::Role::standalone);
    EXPECT_TRUE(launch.isListening());
}

TEST_F(SingleInstanceTest, SocketLeftByAKilledEditorIsReplaced)
{
    // A bound socket nobody listens on: what a killed editor leaves behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = m_dir.file("halquorv");
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind creates the file, but without listen a connect is refused, and closing the descriptor
    // leaves the file in place.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    EXPECT_EQ(SingleInstance::sendOpenRequest(m_socket, {"/tmp/a.bin"}, 1000),
              SingleInstance::SendResult::noServer);
    SingleInstance editor(m_socket);
    EXPECT_EQ(editor.start({"/tmp/a.bin"}), SingleInstance::Role::server);
    QSignalSpy opened(&editor, &SingleInstance::openRequested);
    // Being the server is not enough: a delivery through the same path shows that the stale file
    // gave way to a reachable socket.
    EXPECT_EQ(sendWhileServing(m_socket, {"/tmp/b.bin"}), SingleInstance::SendResult::delivered);
    EXPECT_EQ(receivedPaths(opened), QStringList {"/tmp/b.bin"});
}

TEST_F(SingleInstanceTest, BadMessagesAreDroppedAndTheServerGoesOn)
{
    SingleInstance editor(m_socket);
    ASSERT_TRUE(editor.listen());
    // Short, so that the two silent cases end well within the wait of 10000 ms below.
    editor.setConnectionTimeout(200);
    QSignalSpy opened(&editor, &SingleInstance::openRequested);

    // The s suffix keeps the embedded NULs; a plain literal would end at the first one. The cases
    // are a wrong header, a relative path, bytes after the closing empty string, a body beyond
    // kMaxOpenRequestSize, an unfinished request and an empty one.
    const std::string messages[] = {
        "hello\n",
        "HALQUORV-OPEN/1\0relative.bin\0\0"s,
        "HALQUORV-OPEN/1\0/a.bin\0\0trailing"s,
        "HALQUORV-OPEN/1\0/"s + std::string(kMaxOpenRequestSize, 'x'),
        "HALQUORV-OPEN/1\0/a.bin"s, // and then silence
        ""s,                          // silence from the start
    };
    for (const std::string& message : messages) {
        RawClient client(m_dir.file("halquorv"));
        ASSERT_TRUE(client.connected());
        // The oversized message may fill the socket's buffer; send then runs the event loop until
        // the editor reads on or closes.
        client.send(message);
        // Dropped: the editor closes the connection without an answer.
        QTRY_VERIFY_WITH_TIMEOUT(client.closedByEditor(), 10000);
        EXPECT_EQ(client.received(), "");
    }
    // Several of the messages contain a well-formed /a.bin, yet a request that is bad elsewhere
    // opens nothing at all.
    EXPECT_EQ(opened.count(), 0);

    EXPECT_EQ(sendWhileServing(m_socket, {"/tmp/good.bin"}), SingleInstance::SendResult::delivered);
    EXPECT_EQ(receivedPaths(opened), QStringList {"/tmp/good.bin"});
}

TEST_F(SingleInstanceTest, SilentConnectionsDoNotKeepALaunchOut)
{
    // More silent connections than the editor waits on at once, still open
    // when a launch hands over: taken in by the editor first, or still queued.
    for (const bool acceptedFirst : {true, false}) {
        SCOPED_TRACE(acceptedFirst ? "accepted first" : "queued");
        SingleInstance editor(m_socket);
        ASSERT_TRUE(editor.listen());
        // Long enough that only the editor's limit on waiting connections lets the launch in.
        editor.setConnectionTimeout(60000);
        QSignalSpy opened(&editor, &SingleInstance::openRequested);
        // Declared after the editor, so the clients stay connected through both launches and are
        // destroyed before it.
        std::vector<std::unique_ptr<RawClient>> silent;
        for (int i = 0; i < 2 * SingleInstance::kMaxConnections; ++i) {
            silent.push_back(std::make_unique<RawClient>(m_dir.file("halquorv")));
            ASSERT_TRUE(silent.back()->connected());
        }
        // The event loop has not run since the clients connected, so without this wait they are
        // still in the socket's queue when the launch arrives.
        if (acceptedFirst)
            QTest::qWait(100);

        EXPECT_EQ(sendWhileServing(m_socket, {"/tmp/first.bin"}), SingleInstance::SendResult::delivered);
        EXPECT_EQ(sendWhileServing(m_socket, {"/tmp/second.bin"}), SingleInstance::SendResult::delivered);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(receivedPaths(opened), (QStringList {"/tmp/first.bin", "/tmp/second.bin"}));
    }
}

TEST_F(SingleInstanceTest, TheSocketGoesWithTheEditor)
{
    {
        SingleInstance editor(m_socket);
        ASSERT_TRUE(editor.listen());
    }
    struct stat st {};
    // lstat does not follow links, so even a dangling link left at this path would fail the test.
    EXPECT_NE(::lstat(m_dir.file("halquorv").c_str(), &st), 0);
    SingleInstance next(m_socket);
    EXPECT_EQ(next.start({"/tmp/a.bin"}), SingleInstance::Role::server);
}

TEST_F(SingleInstanceTest, AnotherUserCannotReachTheSocket)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    SingleInstance editor(m_socket);
    ASSERT_TRUE(editor.listen());
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    const std::string path = m_dir.file("halquorv");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is given up before the user, since the right to change it goes with root. The exit
    // code tells 0 for connected, 1 for refused and 2 for a failed change of identity; expecting
    // exactly 1 keeps a failed setup from passing as a refusal.
    if (child == 0) {
        // Only async-signal-safe calls here: the parent has threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ::_exit(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the connection of another user was not refused";
}

TEST_F(SingleInstanceTest, UnsendablePathsStayWithTheLaunch)
{
    // No editor listens here either, yet the answer is unsendable and not noServer: the paths
    // decide first. A line break in a path and an empty list both count.
    EXPECT_EQ(SingleInstance::sendOpenRequest(m_socket, {"/tmp/a\nb.bin"}, 1000),
              SingleInstance::SendResult::unsendable);
    EXPECT_EQ(SingleInstance::sendOpenRequest(m_socket, {}, 1000), SingleInstance::SendResult::unsendable);
}

TEST(SingleInstancePaths, ArgumentsAreMadeAbsolute)
{
    // Five arguments give four paths: the empty one is dropped, dots are resolved and the trailing
    // slash of sub/ goes.
    EXPECT_EQ(SingleInstance::absolutePaths({"a.bin", "../b/c.bin", "/x/./y.bin", "", "sub/"}, "/home/ann"),
              (QStringList {"/home/ann/a.bin", "/home/b/c.bin", "/x/y.bin", "/home/ann/sub"}));
}

TEST(SingleInstancePaths, SocketLivesInAPrivateFolder)
{
    TempDir runtime; // made 0700 by mkdtemp
    // The environment belongs to the whole process, so the old value is put back at the end for
    // later tests.
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    EXPECT_EQ(SingleInstance::defaultSocketPath(), QString::fromStdString(runtime.file("halquorv")));

    // A folder others may enter is not used; a private one in the temporary folder is.
    ::chmod(runtime.path().c_str(), 0755);
    const QString fallback = SingleInstance::defaultSocketPath();
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/halquorv-%1/halquorv").arg(::getuid()))) << fallback.toStdString();
    struct stat st {};
    // The section drops the last component, leaving the folder, which the call above must have
    // created. lstat makes a link in its place show its own mode and not its target's.
    ASSERT_EQ(::lstat(QFile::encodeName(fallback.section(QLatin1Char('/'), 0, -2)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());

    // A null array means the variable was unset, which differs from set but empty.
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

} // namespace
