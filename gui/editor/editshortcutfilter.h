#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

// Decides, while a text field has the focus, who gets a key of the Edit
// commands (Undo, Redo, Cut, Copy, Paste): the window's command when it is
// enabled, as the accelerator table does (so Ctrl+C in a field copies the
// whole scenario); the field itself when the command is grey, so that
// Ctrl+X, Ctrl+V and Ctrl+Z then edit the field's text as usual. Undo and
// Redo keys are the field's while it holds typing that its own undo can
// take back (or bring back): the document's history only when it has none.
class EditShortcutFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The Edit commands' keys, as the command table gives them to the
    // commands (kEditCommandKeys, core/app/commandkeys.h).
    static const QList<QKeySequence>& keys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
