#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The caption of every message box that names none of its own.
inline QString appTitle() { return QCoreApplication::translate("UserPrompts", "Halquorv Windows Application"); }

// What a file dialog shows: its caption, the file types it offers (entries
// such as "Quorvald Files (*.bin)"), the file it starts on and the extension
// it adds to a name typed without one.
struct FileDialogRequest {
    QString caption;
    QStringList filters;
    QString initialPath;
    QString defaultSuffix;
};

// A file chosen to write to, and which of the offered file types was
// selected (its index in the request's filters).
struct ChosenFile {
    QString path;
    int filter = 0;
};

// Every question, message and file choice the editor puts to the user goes
// through this interface, so that tests can answer them from a script.
class UserPrompts {
public:
    enum class Icon { none, information, exclamation, question, stop };
    enum class Buttons { ok, yesNo, yesNoCancel };
    enum class Answer { ok, yes, no, cancel };

    virtual ~UserPrompts() = default;

    // Shows `text` with the given buttons and icon; an empty caption shows
    // the application's title. Returns the button pressed.
    virtual Answer ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons,
                       Icon icon) = 0;

    // Shows `text` with a button for each of `choices`; returns the index of
    // the one pressed. `defaultChoice` is the default button, and the answer
    // when the box is closed without one (Escape, the close button).
    virtual int choose(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                       const QStringList& choices, int defaultChoice) = 0;

    // An existing file chosen by the user, or nothing when the dialog was cancelled.
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const FileDialogRequest& request) = 0;

    // A file name to save to, or nothing when cancelled. The name is returned
    // as chosen: adding the default extension and asking before a replace
    // are the caller's work (chooseFileToWrite does both).
    virtual std::optional<ChosenFile> chooseSaveFile(QWidget* parent, const FileDialogRequest& request) = 0;

    void message(QWidget* parent, const QString& text, const QString& caption = {}, Icon icon = Icon::exclamation)
    {
        ask(parent, text, caption, Buttons::ok, icon);
    }
};
