#pragma once

#include <QString>
#include <QStyle>
#include <QWidget>

// Titles a window, with the platform's unsaved mark ("quorvald.bin*") while
// `modified`; the title is exactly `title` otherwise.
inline void showUnsavedMark(QWidget& window, const QString& title, bool modified)
{
    window.setWindowTitle(modified ? title + QStringLiteral("[*]") : title);
    // Set again, the mark gives the window system the whole title once more.
    if (window.isWindowModified() != modified)
        window.setWindowModified(modified);
}

// A window's title as its title bar shows it, as Qt reads the placeholder:
// the last "[*]" of an odd run is the mark ("*" while the window is
// modified and the style marks it, else nothing), and "[*][*]" is a "[*]".
inline QString shownTitle(const QWidget& window)
{
    const QString placeholder = QStringLiteral("[*]");
    const bool marked = window.isWindowModified()
                        && window.style()->styleHint(QStyle::SH_TitleBar_ModifyNotification, nullptr, &window);
    QString title = window.windowTitle();
    qsizetype index = title.indexOf(placeholder);
    while (index != -1) {
        index += placeholder.size();
        int count = 1;
        while (title.indexOf(placeholder, index) == index) {
            ++count;
            index += placeholder.size();
        }
        if (count % 2) {
            const qsizetype last = title.lastIndexOf(placeholder, index - 1);
            title.replace(last, placeholder.size(), marked ? QStringLiteral("*") : QString());
        }
        index = title.indexOf(placeholder, index);
    }
    title.replace(QStringLiteral("[*][*]"), placeholder);
    return title;
}
