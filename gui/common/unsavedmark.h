#pragma once

#include <QString>
#include <QWidget>

// Titles a window, with the platform's unsaved mark ("quorvald.bin*") while
// `modified`; the title is exactly `title` otherwise.
inline void showUnsavedMark(QWidget& window, const QString& title, bool modified)
{
    window.setWindowTitle(modified ? title + QStringLiteral("[*]") : title);
    window.setWindowModified(modified);
}
