#pragma once

#include "gui/common/userprompts.h"
#include "support/qtprinters.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Prompts answered from a script, each one recorded, so that tests check
// every text and never wait on a dialog. A question or file dialog with no
// scripted answer fails the test and is cancelled.
class ScriptedPrompts : public UserPrompts {
public:
    struct Asked {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
        // The buttons of a choice; empty for the other boxes.
        QStringList choices;
        // A choice's default button, which Escape also presses; -1 for the other boxes.
        int defaultChoice = -1;
    };
    struct FileDialog {
        QString caption;
        QString initialPath;
        QStringList filters;
        QString defaultSuffix;
        bool save;
    };

    Answer ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
    int choose(QWidget* parent, const QString& text, const QString& caption, Icon icon,
               const QStringList& choices, int defaultChoice) override;
    std::optional<QString> chooseOpenFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<ChosenFile> chooseSaveFile(QWidget* parent, const FileDialogRequest& request) override;

    // The texts of every box shown so far.
    QStringList texts() const;
    void clear();

    std::deque<Answer> answers;
    // The button each choice presses, by its text.
    std::deque<QString> choices;
    // Runs while a box is up, to see what the windows show meanwhile.
    std::function<void()> whileAsking;
    // File dialog answers; an empty name cancels the dialog.
    std::deque<QString> files;
    // The file type each save dialog selects (its index); 0 when none is scripted.
    std::deque<int> saveFilters;
    std::vector<Asked> asked;
    std::vector<FileDialog> fileDialogs;

private:
    // The next scripted file for a dialog captioned `caption`.
    std::optional<QString> nextFile(const QString& caption);
};
