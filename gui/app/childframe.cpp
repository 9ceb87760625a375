#include "gui/app/childframe.h"

#include "gui/editor/quorvaldview.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>

#include <utility>

namespace {

// The status-bar prompts of the window menu's items, by the item's text as
// Qt gives it (in Qt's context QMdiSubWindow, translated as Qt shows it).
// Qt's own texts, looked up by variables so that lupdate leaves them to Qt.
const char* const kQtContext = "QMdiSubWindow";
const char* const kCloseItem = "&Close";
const std::pair<const char*, const char*> kSystemMenuPrompts[] = {
    {"&Restore", QT_TRANSLATE_NOOP("ChildFrame", "Restore the window to normal size")},
    {"&Move", QT_TRANSLATE_NOOP("ChildFrame", "Change the window position")},
    {"&Size", QT_TRANSLATE_NOOP("ChildFrame", "Change the window size")},
    {"Mi&nimize", QT_TRANSLATE_NOOP("ChildFrame", "Reduce the window to an icon")},
    {"Ma&ximize", QT_TRANSLATE_NOOP("ChildFrame", "Enlarge the window to full size")},
    {kCloseItem, QT_TRANSLATE_NOOP("ChildFrame", "Close the active window and prompts to save the documents")},
};

} // namespace

ChildFrame::ChildFrame(std::function<bool(ChildFrame*)> canClose, std::function<void(ChildFrame*)> closed,
                         QWidget* parent)
    : QMdiSubWindow(parent), m_canClose(std::move(canClose)), m_closed(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (QMenu* menu = systemMenu()) {
        for (QAction* item : menu->actions()) {
            for (const auto& [name, prompt] : kSystemMenuPrompts)
                if (item->text() == QCoreApplication::translate(kQtContext, name))
                    item->setStatusTip(tr(prompt));
            // File > Close takes the standard Close keys (Ctrl+W); the same
            // keys here as well would make them ambiguous, and do nothing.
            if (item->text() == QCoreApplication::translate(kQtContext, kCloseItem))
                item->setShortcuts({});
        }
    }
}

CQuorvaldView* ChildFrame::view() const { return qobject_cast<CQuorvaldView*>(widget()); }

void ChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_canClose && !m_canClose(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_closed)
        m_closed(this);
}

void ChildFrame::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // Shown with a hidden main window, the frame gets its first show event
    // when the main window appears, and the area has its size by then.
    if (!m_fitted) {
        m_fitted = true;
        fitArea();
    }
}

void ChildFrame::fitArea()
{
    const QMdiArea* area = mdiArea();
    if (!area || isMaximized() || isMinimized())
        return;
    const QSize room = area->viewport()->size();
    const QSize fitted = size().boundedTo(room).expandedTo(minimumSizeHint());
    if (fitted != size())
        resize(fitted);
}
