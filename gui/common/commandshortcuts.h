#pragma once

#include "core/app/commandkeys.h"

#include <QKeySequence>
#include <QLatin1String>
#include <QList>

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
