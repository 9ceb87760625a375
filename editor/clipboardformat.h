#pragma once

#include <QString>

// The one private clipboard format of the editor: a scenario's 176-byte
// image, and nothing else. On Windows this MIME type registers the clipboard
// format "HalvexQuorvald" itself; on X11 and Wayland the MIME type is the
// name other programs see.
inline QString ScenarioClipboardFormat()
{
#ifdef Q_OS_WIN
    return QStringLiteral("application/x-qt-windows-mime;value=\"HalvexQuorvald\"");
#else
    return QStringLiteral("application/x-halvexquorvald");
#endif
}
