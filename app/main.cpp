#include "app/messageboxprompts.h"
#include "app/quorvaldapp.h"
#include "app/singleinstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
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
