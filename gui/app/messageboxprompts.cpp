/*
 * Puts the program's questions and file choices to the user through modal Qt dialogs. Each method
 * builds its dialog on the stack, runs it until the user closes it, and turns the outcome into the
 * caller's terms: an answer, an index into the offered choices, or a path. Nothing is kept between
 * calls. The two file methods share their setup and their test for success, and differ in the
 * dialog's modes and in what they return.
 */
#include "gui/app/messageboxprompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

QMessageBox::Icon toIcon(UserPrompts::Icon icon)
{
    switch (icon) {
    case UserPrompts::Icon::none:
        return QMessageBox::NoIcon;
    case UserPrompts::Icon::information:
        return QMessageBox::Information;
    case UserPrompts::Icon::exclamation:
        return QMessageBox::Warning;
    case UserPrompts::Icon::question:
        return QMessageBox::Question;
    case UserPrompts::Icon::stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Boxes without a parent of their own belong to the active window.
QWidget* owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

// A file dialog for the request, at the file it starts on.
void setUp(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
}

// Also requires a selected file, so callers may take the first one without checking for an empty
// list.
bool accepted(QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty(); }

} // namespace

UserPrompts::Answer MessageBoxPrompts::ask(QWidget* parent, const QString& text, const QString& caption,
                                           Buttons buttons, Icon icon)
{
    // With no parent given and no active window, the owner is null and the box stands on its own.
    QMessageBox box(owner(parent));
    box.setWindowTitle(caption.isEmpty() ? appTitle() : caption);
    box.setIcon(toIcon(icon));
    box.setTextFormat(Qt::PlainText);
    // Texts written for the old message box break lines with CR LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    switch (buttons) {
    case Buttons::ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::yesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::yesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // OK has no case of its own and is answered in the default branch, together with a box closed
    // without a button.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::yes;
    case QMessageBox::No:
        return Answer::no;
    case QMessageBox::Cancel:
        return Answer::cancel;
    default:
        // Escape on a Yes/No box counts as No, on an OK box as OK.
        return buttons == Buttons::ok ? Answer::ok : buttons == Buttons::yesNo ? Answer::no : Answer::cancel;
    }
}

int MessageBoxPrompts::choose(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                              const QStringList& choices, int defaultChoice)
{
    QMessageBox box(owner(parent));
    box.setWindowTitle(caption.isEmpty() ? appTitle() : caption);
    box.setIcon(toIcon(icon));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QList<QAbstractButton*> buttons;
    // Every button has the same role, so the outcome is told by which button was clicked and not
    // by exec()'s result.
    for (const QString& choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    // An index outside the list, such as -1, gives null here and leaves the default and escape
    // buttons to Qt. Otherwise Enter, at first, and Escape both give the default choice.
    if (QAbstractButton* safe = buttons.value(defaultChoice)) {
        box.setDefaultButton(qobject_cast<QPushButton*>(safe));
        box.setEscapeButton(safe);
    }
    box.exec();
    // The position in `choices`, however the platform arranges the buttons; -1 if no button of the
    // list was clicked.
    return static_cast<int>(buttons.indexOf(box.clickedButton()));
}

std::optional<QString> MessageBoxPrompts::chooseOpenFile(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(owner(parent), request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    setUp(dialog, request);
    if (!accepted(dialog))
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<ChosenFile> MessageBoxPrompts::chooseSaveFile(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(owner(parent), request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller asks before replacing, with its own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    setUp(dialog, request);
    if (!accepted(dialog))
        return std::nullopt;
    // The filter's index goes back with the path: the second of three filters gives 1. A filter
    // not found in the list gives -1, which is raised to 0.
    return ChosenFile{dialog.selectedFiles().constFirst(),
                      std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())))};
}
