#pragma once

#include "app/userprompts.h"

// The prompts of a running editor: message boxes and file dialogs.
class MessageBoxPrompts : public UserPrompts {
public:
    Answer ask(QWidget* parent, const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
    std::optional<QString> chooseOpenFile(QWidget* parent, const QString& caption, const QStringList& filters,
                                          const QString& initialPath = {},
                                          const QString& defaultSuffix = {}) override;
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& caption, const QString& initialPath,
                                          const QStringList& filters, const QString& defaultSuffix) override;
};
