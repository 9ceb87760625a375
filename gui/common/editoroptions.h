#pragma once

#include "core/text/codepage.h"

#include <QString>

// The application's options that the windows read: owned by the
// application, lent to every window, and read afresh each time they are used.
struct EditorOptions {
    // Whether Find ignores letter case ("Options", "IgnoreCase").
    bool m_bIgnoreCase = true;
    // The clipboard format of one scenario, set by start-up from
    // ScenarioClipboard::format(); while it is empty, Copy stays grey.
    QString scenarioFormat;
    // How names and descriptions are shown, typed, searched and printed
    // ("Options", "CodePage"); the stored bytes never depend on it.
    CodePage codePage = CodePage::windows1252;

    bool isScenarioFormatRegistered() const { return !scenarioFormat.isEmpty(); }
};
