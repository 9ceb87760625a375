#pragma once

#include "core/scenario/scenario.h"

#include <QString>

#include <optional>

class QClipboard;

// The editor's private clipboard format: one 176-byte SCENARIO image under
// the format name "HalvexQuorvald", and no other format beside it.
namespace scenarioclipboard {

// The MIME type under which Qt offers the format. On Windows it registers
// the clipboard format "HalvexQuorvald" itself; on X11 and Wayland the MIME
// type is the target name that other programs see.
inline QString format()
{
#ifdef Q_OS_WIN
    return QStringLiteral("application/x-qt-windows-mime;value=\"HalvexQuorvald\"");
#else
    return QStringLiteral("application/x-halvexquorvald");
#endif
}

// Replaces the clipboard's content with the image, under the format only.
void put(QClipboard& clipboard, const SCENARIO::Image& image);

// The record on the clipboard: data of the format, whoever put it there,
// exactly one 176-byte image long; nothing otherwise.
std::optional<SCENARIO> get(const QClipboard& clipboard);

// Whether the clipboard holds such a record.
bool holds(const QClipboard& clipboard);

} // namespace ScenarioClipboard
