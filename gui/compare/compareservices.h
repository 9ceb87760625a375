#pragma once

#include "core/text/codepage.h"

#include <QList>
#include <QString>

#include <functional>

class CQuorvaldDoc;
class QWidget;
class SettingsFile;
class UserPrompts;

// What the compare dialogs work with, lent by the application: the open
// documents, where a file read for a comparison is recorded (the recent-file
// list), the prompts, the settings that keep the results window's display
// options, and the main
// window that owns the results windows.
struct CompareServices {
    std::function<QList<CQuorvaldDoc*>()> openDocuments;
    std::function<void(const QString& path)> fileRead;
    UserPrompts& prompts;
    SettingsFile& settings;
    QWidget* resultsOwner;
    // How the results window shows the lines.
    CodePage codePage;
};
