#include "gui/editor/editshortcutfilter.h"

#include "core/app/commandkeys.h"
#include "gui/common/commandshortcuts.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

QKeySequence pressedKeys(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(event.key())));
}

// The enabled command of the field's window that has the keys.
bool windowTakes(const QObject* watched, const QKeySequence& keys)
{
    const auto* field = qobject_cast<const QWidget*>(watched);
    if (!field)
        return false;
    for (const QAction* action : field->window()->actions()) {
        if (action->isEnabled() && action->shortcuts().contains(keys))
            return true;
    }
    return false;
}

} // namespace

const QList<QKeySequence>& EditShortcutFilter::keys()
{
    static const QList<QKeySequence> keys = [] {
        QList<QKeySequence> all;
        for (const CommandKeys& command : kEditCommandKeys)
            all += commandShortcuts(command);
        return all;
    }();
    return keys;
}

bool EditShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed = pressedKeys(*static_cast<QKeyEvent*>(event));
        // An override left unaccepted lets the window's shortcut run before
        // the field sees the key.
        if (keys().contains(pressed) && windowTakes(watched, pressed)) {
            event->setAccepted(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
