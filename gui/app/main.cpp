#include "gui/app/messageboxprompts.h"
#include "gui/app/quorvaldapp.h"
#include "gui/app/singleinstance.h"

#include <QApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // Answered before Qt starts, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("halquorv " HALQUORV_VERSION);
        return 0;
    }
    // Past a file-size limit a save's write fails with EFBIG and is reported
    // as a full disk, instead of the signal ending the editor in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halquorv"));
    QApplication::setApplicationVersion(QStringLiteral(HALQUORV_VERSION));
    // Ties the windows to the menu entry (the Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.halquorv.Halquorv"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const QStringList files = SingleInstance::absolutePaths(arguments, QDir::currentPath());

    // A running editor takes the files, and this launch is done.
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (instance.Start(files) == SingleInstance::Role::handedOver)
        return 0;

    MessageBoxPrompts prompts;
    CQuorvaldApp app(prompts);
    app.serveOpenRequests(instance);
    app.InitInstance(files);
    return QApplication::exec();
}
