#pragma once

class QPalette;

// The palette of the editor's dialogs and scenario form on a desktop whose
// palette is `platform`: the light grey face and black text, edit fields
// keeping their own background; under a dark palette (a window colour
// darker than its text) the platform's own, so that no black text stands on
// a dark field.
QPalette dialogPalette(const QPalette& platform);

// Gives every dialog and the scenario form the dialogPalette of the
// application's palette. Call once at start-up, after the QApplication exists.
void setDialogColours();
