/*
 * These overrides answer questions raised through the UserPrompts interface. Code such as the
 * recovery keeper holds just a reference to that interface, so it does not depend on how the
 * questions are shown.
 */
#pragma once

#include "gui/common/userprompts.h"

// The prompts of a running editor: message boxes and file dialogs.
class MessageBoxPrompts : public UserPrompts {
public:
    Answer ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
    int choose(QWidget* parent, const QString& text, const QString& caption, Icon icon,
               const QStringList& choices, int defaultChoice) override;
    std::optional<QString> chooseOpenFile(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<ChosenFile> chooseSaveFile(QWidget* parent, const FileDialogRequest& request) override;
};
