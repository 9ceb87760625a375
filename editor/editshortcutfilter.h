#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

// Makes the keys of the Edit commands (Undo, Cut, Copy, Paste) reach the
// window's commands while a text field has the focus, as the accelerator
// table does: the field does not claim them before the shortcuts are tried,
// and never acts on them itself, also when their command is disabled.
// So Ctrl+C in a field copies the whole scenario, not the field's selection.
class EditShortcutFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Ctrl+Z, Alt+Backspace, Ctrl+X, Shift+Delete, Ctrl+C, Ctrl+Insert,
    // Ctrl+V, Shift+Insert.
    static const QList<QKeySequence>& Keys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
