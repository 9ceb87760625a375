#include "core/app/recoverystore.h"
#include "gui/app/editorcommandline.h"
#include "gui/app/editortranslators.h"
#include "gui/app/messageboxprompts.h"
#include "gui/app/quorvaldapp.h"
#include "gui/app/singleinstance.h"

#include <QApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler defaultHandler = nullptr;

// Qt ends the process with abort() when its window system does not start (a
// display that does not answer, a missing plugin); the editor says why and
// exits 1 instead.
void windowSystemFailure(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        defaultHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\nhalquorv: the window system could not be started.\n", qPrintable(message));
    std::_Exit(1);
}

// Help and version on standard output; 1 when it cannot be written.
int printOut(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
        std::perror("halquorv: standard output");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before Qt starts, so that --help, --version and a mistake need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const EditorCommandLine commandLine = EditorCommandLine::parse(arguments);
    switch (commandLine.action) {
    case EditorCommandLine::Action::help:
    case EditorCommandLine::Action::version:
        return printOut(commandLine.text);
    case EditorCommandLine::Action::usageError:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return 2;
    case EditorCommandLine::Action::run:
        break;
    }
    if (!commandLine.hasWindowSystem()) {
        std::fputs("halquorv: no display to open the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set);\n"
                   "start it in a desktop session, or on a virtual display: xvfb-run -a halquorv [FILE...]\n",
                   stderr);
        return 1;
    }

    // Past a file-size limit a save's write fails with EFBIG and is reported
    // as a full disk, instead of the signal ending the editor in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the first window: the X11 class of the windows (WM_CLASS), which
    // the menu entry's StartupWMClass names.
    QCoreApplication::setApplicationName(QStringLiteral("halquorv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HALQUORV_VERSION));
    defaultHandler = qInstallMessageHandler(windowSystemFailure);
    QApplication application(argc, argv);
    qInstallMessageHandler(defaultHandler);
    // Ties the windows to the menu entry (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.halquorv.Halquorv"));
    // The user's language, as LANGUAGE and LC_MESSAGES name it.
    const EditorTranslators translators(QLocale::system());

    const QStringList files = SingleInstance::absolutePaths(commandLine.files, QDir::currentPath());

    // A running editor takes the files, and this launch is done.
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (instance.start(files) == SingleInstance::Role::handedOver)
        return 0;

    MessageBoxPrompts prompts;
    CQuorvaldApp app(prompts);
    app.serveOpenRequests(instance);
    // Only the first editor of the user looks for unsaved work to give back.
    app.setRecoveryFolder(RecoveryStore::defaultFolder());
    app.InitInstance(files);
    return QApplication::exec();
}
