#include "editor/editshortcutfilter.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

bool isEditKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(event.key())));
    return EditShortcutFilter::Keys().contains(pressed);
}

} // namespace

const QList<QKeySequence>& EditShortcutFilter::Keys()
{
    static const QList<QKeySequence> keys{
        QKeySequence(Qt::CTRL | Qt::Key_Z),  QKeySequence(Qt::ALT | Qt::Key_Backspace),
        QKeySequence(Qt::CTRL | Qt::Key_X),  QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        QKeySequence(Qt::CTRL | Qt::Key_C),  QKeySequence(Qt::CTRL | Qt::Key_Insert),
        QKeySequence(Qt::CTRL | Qt::Key_V),  QKeySequence(Qt::SHIFT | Qt::Key_Insert),
    };
    return keys;
}

bool EditShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && isEditKey(*static_cast<QKeyEvent*>(event))) {
        // An override left unaccepted lets the window's shortcut run; a key
        // press that still arrives belongs to a disabled command: it is taken
        // here so that neither the field nor its parents act on it.
        event->setAccepted(type == QEvent::KeyPress);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
