/*
 * Turns the argument list into one action with its text or its files, and tells whether Qt has
 * been given a window system to use. Parsing neither prints nor exits: the caller acts on the
 * result. A parse error is looked at first, then help, then version, so the first of these that
 * applies decides.
 */
#include "gui/app/editorcommandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

EditorCommandLine EditorCommandLine::parse(const QStringList& arguments)
{
    const QString program = arguments.isEmpty() ? QStringLiteral("halquorv") : QFileInfo(arguments[0]).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits QUORVALD.BIN, the scenario-status file of the DOS wargame Halvex.\n"
                       "Each FILE opens in a window of its own; while this user's editor runs,\n"
                       "the files open there instead."));
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version and exit."));
    QCommandLineOption platform(QStringLiteral("platform"), QStringLiteral("Qt's window-system plugin."),
                                QStringLiteral("NAME"));
    QCommandLineOption display(QStringLiteral("display"), QStringLiteral("The X display to open."),
                               QStringLiteral("DISPLAY"));
    QCommandLineOption style(QStringLiteral("style"), QStringLiteral("Qt's widget style."), QStringLiteral("NAME"));
    // These stay declared although hidden, because parse() refuses an option it does not know; the
    // value of style is accepted here but not kept.
    for (QCommandLineOption* qtOption : {&platform, &display, &style})
        qtOption->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, platform, display, style});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("a scenario-status file (.bin); a relative path is taken from "
                                                "the current folder"),
                                 QStringLiteral("[FILE...]"));

    EditorCommandLine result;
    if (!parser.parse(arguments)) {
        result.action = Action::usageError;
        // Both texts go in with one arg() call, so that a "%1" typed by the user and quoted in the
        // error is not replaced in turn.
        result.text =
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, parser.errorText());
        return result;
    }
    if (parser.isSet(help)) {
        result.action = Action::help;
        // The usage line names the program as people type it.
        QString text = parser.helpText();
        // Only the first line is replaced: mid(end) begins at its line feed, so the description
        // and the option list follow unchanged.
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        result.text = QStringLiteral("Usage: %1 [options] [FILE...]").arg(program) + text.mid(end);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::version;
        result.text = QStringLiteral("halquorv " HALQUORV_VERSION "\n");
        return result;
    }
    result.files = parser.positionalArguments();
    // An option that was not given yields an empty string, which hasWindowSystem() takes as
    // absent.
    result.platform = parser.value(platform);
    result.display = parser.value(display);
    return result;
}

bool EditorCommandLine::hasWindowSystem() const
{
    // A variable that is set but empty counts as absent. Whether the named display answers shows
    // only when Qt starts.
    return !platform.isEmpty() || !display.isEmpty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
           || !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
