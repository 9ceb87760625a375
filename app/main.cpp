#include "app/messageboxprompts.h"
#include "app/quorvaldapp.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[])
{
    // Past a file-size limit a save's write fails with EFBIG and is reported
    // as a full disk, instead of the signal ending the editor in mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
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
