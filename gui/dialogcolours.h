#pragma once

// Gives every dialog and the scenario form the light grey face and black
// text of the editor's dialogs, application-wide; edit fields keep their
// own background. Call once at start-up, after the QApplication exists.
void SetDialogColours();
