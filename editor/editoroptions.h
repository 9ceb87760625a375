#pragma once

#include <QString>

// The application's options that the document windows read: owned by the
// application, lent to every view, and read afresh each time they are used.
struct EditorOptions {
    // Whether Find ignores letter case ("Options", "IgnoreCase").
    bool m_bIgnoreCase = true;
    // The clipboard format of one scenario, set by start-up from
    // ScenarioClipboard::Format(); while it is empty, Copy stays grey.
    QString m_strScenarioFormat;

    bool IsScenarioFormatRegistered() const { return !m_strScenarioFormat.isEmpty(); }
};
