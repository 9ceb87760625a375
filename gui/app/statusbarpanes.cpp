/*
 * Builds the status bar's stretching message pane and its three lock panes, then keeps them
 * current from two directions. Message text follows the bar's messageChanged signal, while an
 * event filter on the whole application triggers a new lock query. The constructor makes no such
 * query, so the lock panes stay blank until the first refreshLockKeys().
 */
#include "gui/app/statusbarpanes.h"

#include "core/app/commandtexts.h"
#include "gui/common/translated.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

// The pane starts blank but is already wide enough for its text plus 12 pixels, so switching a
// lock does not move its neighbours.
QLabel* makeIndicator(QStatusBar* bar, const char* name, const char* text)
{
    const QString widest = translated(kCommandsContext, text);
    auto* pane = new QLabel(bar);
    pane->setObjectName(QLatin1String(name));
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAccessibleName(widest);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widest) + 12);
    bar->addPermanentWidget(pane);
    return pane;
}

// An unknown state looks the same as off: the pane is blank.
void showIndicator(QLabel* pane, LockState state, const char* text)
{
    pane->setText(state == LockState::on ? translated(kCommandsContext, text) : QString());
}

} // namespace

StatusBarPanes::StatusBarPanes(QStatusBar* statusBar, std::unique_ptr<LockKeyState> lockKeys)
    : QObject(statusBar), m_lockKeys(std::move(lockKeys)), m_message(new QLabel(statusBar))
{
    m_message->setObjectName(QStringLiteral("messagePane"));
    m_message->setAccessibleName(tr("Message"));
    statusBar->addWidget(m_message, 1);
    m_capsLock = makeIndicator(statusBar, "capsLockPane", kIndicatorCaps);
    m_numLock = makeIndicator(statusBar, "numLockPane", kIndicatorNum);
    m_scrollLock = makeIndicator(statusBar, "scrollLockPane", kIndicatorScroll);

    // The signal reports only later changes, so a message already showing is taken over here.
    showMessage(statusBar->currentMessage());
    connect(statusBar, &QStatusBar::messageChanged, this, &StatusBarPanes::showMessage);
    // Installed on the application, the filter sees key events whichever widget has the focus.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

StatusBarPanes::~StatusBarPanes() = default;

QString StatusBarPanes::messageText() const
{
    return m_message->text();
}

// An empty message, which the status bar also sends when one is cleared or times out, brings back
// the ready prompt.
void StatusBarPanes::showMessage(const QString& message)
{
    m_message->setText(message.isEmpty() ? translated(kCommandsContext, kPromptReady) : message);
}

void StatusBarPanes::refreshLockKeys()
{
    // A null m_lockKeys is allowed; a default LockKeys then stands in for the answer.
    const LockKeys keys = m_lockKeys ? m_lockKeys->query() : LockKeys {};
    showIndicator(m_capsLock, keys.capsLock, kIndicatorCaps);
    showIndicator(m_numLock, keys.numLock, kIndicatorNum);
    showIndicator(m_scrollLock, keys.scrollLock, kIndicatorScroll);
}

bool StatusBarPanes::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only the lock keys change the state while we have the keyboard.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            refreshLockKeys();
            break;
        default:
            break;
        }
        break;
    // A lock may have been switched while another application had the keyboard, with no key event
    // arriving here.
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationStateChange:
        refreshLockKeys();
        break;
    default:
        break;
    }
    // The base class returns false, so the watched object still gets its event.
    return QObject::eventFilter(watched, event);
}
