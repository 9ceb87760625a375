#pragma once

#include "gui/app/lockkeystate.h"

#include <QObject>

#include <memory>

class QLabel;
class QStatusBar;

// The panes of the main window's status bar: the message pane (the prompt of
// the highlighted command, "Ready" otherwise) and "CAP", "NUM", "SCRL",
// each shown while its lock is on. The lock panes are read by
// refreshLockKeys(), on every key press and release of a lock key and when
// the application becomes active; when the platform does not tell the lock
// state they stay blank.
class StatusBarPanes : public QObject {
    Q_OBJECT

public:
    StatusBarPanes(QStatusBar* statusBar, std::unique_ptr<LockKeyState> lockKeys);
    ~StatusBarPanes() override;

    // What the message pane shows now.
    QString messageText() const;
    QLabel* messagePane() const { return m_message; }
    QLabel* capsLockPane() const { return m_capsLock; }
    QLabel* numLockPane() const { return m_numLock; }
    QLabel* scrollLockPane() const { return m_scrollLock; }

    // Asks the window system for the lock keys: at start-up once the window
    // is up, as each question waits for the display's answer.
    void refreshLockKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMessage(const QString& message);

    std::unique_ptr<LockKeyState> m_lockKeys;
    QLabel* m_message;
    QLabel* m_capsLock;
    QLabel* m_numLock;
    QLabel* m_scrollLock;
};
