#pragma once

#include "gui/common/userprompts.h"

#include <optional>

// Save As and Export: the save dialog; a name typed without an extension
// gets the request's default one, the path is made absolute, and an
// existing file is replaced only after "%1 already exists.\nDo you want to
// replace it?" (captioned as the dialog) said Yes; a No shows the dialog
// again. Nothing when the user cancelled.
std::optional<ChosenFile> chooseFileToWrite(UserPrompts& prompts, QWidget* parent, const FileDialogRequest& request);
