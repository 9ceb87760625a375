#include "app/messageboxprompts.h"
#include "app/quorvaldapp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halquorv"));
    QApplication::setApplicationVersion(QStringLiteral(HALQUORV_VERSION));

    MessageBoxPrompts prompts;
    CQuorvaldApp app(prompts);
    QStringList files = QApplication::arguments();
    files.removeFirst();
    if (!app.InitInstance(files))
        return 1;
    return QApplication::exec();
}
