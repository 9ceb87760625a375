#pragma once

#include "core/app/commandkeys.h"

#include <QKeySequence>
#include <QLatin1String>
#include <QList>

#include <utility>

// The shortcuts of a command's keys, in their order.
inline QList<QKeySequence> commandShortcuts(const CommandKeys& keys)
{
    QList<QKeySequence> shortcuts;
    for (const char* key : keys) {
        if (key)
            shortcuts.append(QKeySequence::fromString(QLatin1String(key), QKeySequence::PortableText));
    }
    return shortcuts;
}

// The platform's keys for a standard command; where its key scheme has none
// (Windows has no Quit key, X11 without a desktop no Save As key), the key
// that the Linux desktops give it, so that the key people expect works.
inline QList<QKeySequence> standardShortcuts(QKeySequence::StandardKey key)
{
    static const std::pair<QKeySequence::StandardKey, const char*> kDesktopKeys[] = {
        {QKeySequence::Quit, "Ctrl+Q"},
        {QKeySequence::SaveAs, "Ctrl+Shift+S"},
        {QKeySequence::Close, "Ctrl+W"},
        {QKeySequence::Find, "Ctrl+F"},
    };
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(key);
    for (const auto& [standard, desktopKey] : kDesktopKeys) {
        if (standard == key && shortcuts.isEmpty())
            shortcuts.append(QKeySequence::fromString(QLatin1String(desktopKey), QKeySequence::PortableText));
    }
    return shortcuts;
}
