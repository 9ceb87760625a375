#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The caption of every message box that names none of its own.
inline QString AppTitle() { return QStringLiteral("Halquorv Windows Application"); }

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

    // An existing file chosen by the user, or nothing when the dialog was cancelled.
    // `filters` are entries such as "Quorvald Files (*.bin)"; the dialog starts
    // on `initialPath` and adds `defaultSuffix` to a name typed without one.
    virtual std::optional<QString> chooseOpenFile(QWidget* parent, const QString& caption,
                                                  const QStringList& filters, const QString& initialPath = {},
                                                  const QString& defaultSuffix = {}) = 0;

    // A file name to save to, starting from `initialPath`, or nothing when
    // cancelled. The name is returned as chosen: adding the default
    // extension and asking before a replace are the caller's work.
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& caption,
                                                  const QString& initialPath, const QStringList& filters,
                                                  const QString& defaultSuffix) = 0;

    void message(QWidget* parent, const QString& text, const QString& caption = {}, Icon icon = Icon::exclamation)
    {
        ask(parent, text, caption, Buttons::ok, icon);
    }
};
