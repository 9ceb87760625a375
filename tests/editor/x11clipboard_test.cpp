// The private format seen from other programs on a real X server: the
// editor copies under Xvfb and xclip, another process, reads the clipboard.
// Skipped where Xvfb or xclip is not installed.

#include "gui/editor/quorvaldview.h"
#include "gui/common/editoroptions.h"

#include "gui/editor/scenarioclipboard.h"
#include "gui/document/quorvalddoc.h"
#include "support/loadeddoc.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// An Xvfb of its own on a free display, ended with the object.
class XServer {
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                   "800x600x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number once it accepts clients; the pipe
        // closes without one when it could not start.
        char c;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            m_display += c;
        close(fds[0]);
    }

    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // ":N", or empty when the server did not start.
    std::string display() const { return m_display.empty() ? std::string() : ":" + m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Runs a program to its end while this process keeps answering the X
// server, which asks the clipboard's owner for the data.
QByteArray runServingClipboard(const QStringList& command, const QByteArray& input = {})
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(command.front(), command.mid(1));
    process.write(input);
    process.closeWriteChannel();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << command.join(' ').toStdString();
    EXPECT_EQ(process.exitCode(), 0) << command.join(' ').toStdString() << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Another program that holds the clipboard, in the foreground, until an
// owner after it takes the clipboard away.
class OtherProgram {
public:
    // Returns once this process has heard that the clipboard changed hands.
    OtherProgram(const QString& format, const QByteArray& data)
    {
        QEventLoop loop;
        bool changed = false;
        const auto connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &loop, [&] {
            changed = true;
            loop.quit();
        });
        QObject::connect(&m_process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        m_process.start("xclip", {"-quiet", "-selection", "clipboard", "-t", format, "-i"});
        m_process.write(data);
        m_process.closeWriteChannel();
        if (!changed && m_process.state() != QProcess::NotRunning)
            loop.exec();
        QObject::disconnect(connection);
        EXPECT_TRUE(changed) << m_process.readAllStandardError().toStdString();
    }

    // xclip ends on its own when the clipboard has gone to someone else.
    ~OtherProgram() { m_process.waitForFinished(-1); }

private:
    QProcess m_process;
};

TEST(X11Clipboard, OtherProgramsSeeTheRecordUnderTheOneTarget)
{
    if (!onPath("Xvfb") || !onPath("xclip"))
        GTEST_SKIP() << "needs Xvfb and xclip";
    const XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: the test keeps to its own server (and libdbus would
    // leave a block that the leak check reports).
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    int argc = 1;
    char name[] = "x11clipboard_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    ScriptedPrompts prompts;
    CQuorvaldDoc doc;
    ScenarioTable table;
    table[0].SetName("Fourteen chars");
    table[0].SetDescription("Line one\r\nLine two");
    table[0].bActive = 1;
    loadTable(doc, table);
    const EditorOptions options{true, scenarioclipboard::format()};
    CQuorvaldView view(doc, prompts, options);
    view.OnInitialUpdate();
    view.show();
    view.OnEditCopy();
    ASSERT_TRUE(prompts.asked.empty());

    // Besides the selection protocol's own targets, only the format.
    QStringList targets = QString::fromLatin1(
        runServingClipboard({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"})).split('\n', Qt::SkipEmptyParts);
    targets.removeIf([](const QString& t) {
        return t == "TARGETS" || t == "MULTIPLE" || t == "TIMESTAMP" || t == "SAVE_TARGETS";
    });
    EXPECT_EQ(targets, QStringList{"application/x-halvexquorvald"});

    const QByteArray expected = QByteArray("Fourteen chars") + "Line one\r\nLine two" + QByteArray(160 - 18, '\0')
                                + QByteArray("\x01\x00", 2);
    ASSERT_EQ(expected.size(), 176);
    EXPECT_EQ(runServingClipboard({"xclip", "-selection", "clipboard", "-t", scenarioclipboard::format(), "-o"}),
              expected);
    EXPECT_TRUE(scenarioclipboard::holds(*QGuiApplication::clipboard()));

    // What other programs hold counts only under the format.
    struct Held {
        QString format;
        QByteArray data;
        bool holds;
    };
    const Held held[] = {
        {"UTF8_STRING", "Fourteen chars", false},
        {"application/x-other", expected, false},
        {scenarioclipboard::format(), expected, true},
    };
    for (const Held& h : held) {
        const OtherProgram other(h.format, h.data);
        EXPECT_EQ(scenarioclipboard::holds(*QGuiApplication::clipboard()), h.holds) << h.format.toStdString();
        // Taking the clipboard back ends the other program.
        view.OnEditCopy();
    }
    EXPECT_EQ(runServingClipboard({"xclip", "-selection", "clipboard", "-t", scenarioclipboard::format(), "-o"}),
              expected);
}

} // namespace

// No QApplication here: the test makes its own on the X server it starts.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
