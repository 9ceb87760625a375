#include "app/messageboxprompts.h"
#include "app/quorvaldapp.h"
#include "app/singleinstance.h"

#include <QApplication>
#include <QDir>

#include <csignal>

int main(int argc, char* argv[])
{
    // Past a file-size limit a save's write fails with EFBIG and is reported
    // as a full disk, instead of the signal ending the editor in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halquorv"));
    QApplication::setApplicationVersion(QStringLiteral(HALQUORV_VERSION));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const QStringList files = SingleInstance::AbsolutePaths(arguments, QDir::currentPath());

    // A running editor takes the files, and this launch is done.
    SingleInstance instance(SingleInstance::DefaultSocketPath());
    if (instance.Start(files) == SingleInstance::Role::handedOver)
        return 0;

    MessageBoxPrompts prompts;
    CQuorvaldApp app(prompts);
    app.ServeOpenRequests(instance);
    if (!app.InitInstance(files))
        return 1;
    return QApplication::exec();
}
