#pragma once

#include <QString>
#include <QStringList>

// The editor's command line, read before the window system is started, so
// that --help, --version and a mistake need no display: the files to open
// and the few window-system options of Qt's own that are passed on to it.
struct EditorCommandLine {
    enum class Action {
        run,        // start the editor on `files`
        help,       // print `text` on standard output, exit 0
        version,    // print `text` on standard output, exit 0
        usageError, // print `text` on standard error, exit 2
    };

    // `arguments` as QCoreApplication::arguments() gives them, the program first.
    static EditorCommandLine parse(const QStringList& arguments);

    // Whether Qt has a window system to start: -platform or QT_QPA_PLATFORM
    // names one, or -display, DISPLAY or WAYLAND_DISPLAY names a display.
    bool hasWindowSystem() const;

    Action action = Action::run;
    // The help, the version line or the error, each line ending in a line feed.
    QString text;
    // The files to open, as given.
    QStringList files;
    // Qt's -platform and -display, when given.
    QString platform;
    QString display;
};
