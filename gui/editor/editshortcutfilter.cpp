#include "gui/editor/editshortcutfilter.h"

#include "core/app/commandkeys.h"
#include "gui/common/commandshortcuts.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

#include <functional>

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

// The field's own undo or redo for an Undo or Redo key, while the field has
// typing to take back or bring back; null otherwise. A Redo key is the
// field's as long as it holds typing of its own, so that the document's
// history never replaces that typing.
std::function<void()> fieldsOwnStep(QObject* watched, const QKeySequence& keys)
{
    const bool undo =
        keys == QKeySequence(Qt::CTRL | Qt::Key_Z) || keys == QKeySequence(Qt::ALT | Qt::Key_Backspace);
    const bool redo =
        keys == QKeySequence(Qt::CTRL | Qt::Key_Y) || keys == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    if (!undo && !redo)
        return {};
    if (auto* line = qobject_cast<QLineEdit*>(watched)) {
        if (line->isUndoAvailable() || (redo && line->isRedoAvailable()))
            return undo ? std::function<void()>([line] { line->undo(); }) : [line] { line->redo(); };
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) {
        const QTextDocument* document = text->document();
        if (document->isUndoAvailable() || (redo && document->isRedoAvailable()))
            return undo ? std::function<void()>([text] { text->undo(); }) : [text] { text->redo(); };
    }
    return {};
}

} // namespace

const QList<QKeySequence>& EditShortcutFilter::keys()
{
    static const QList<QKeySequence> kKeys = [] {
        QList<QKeySequence> all;
        for (const CommandKeys& command : kEditCommandKeys)
            all += commandShortcuts(command);
        return all;
    }();
    return kKeys;
}

bool EditShortcutFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const QKeySequence pressed = pressedKeys(*static_cast<QKeyEvent*>(event));
        // The field keeps the key and takes its own step, whatever keys its
        // platform binds to undo and redo.
        if (const auto step = fieldsOwnStep(watched, pressed)) {
            if (event->type() == QEvent::KeyPress)
                step();
            event->accept();
            return true;
        }
    }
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
