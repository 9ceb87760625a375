#include "app/childframe.h"

#include "editor/quorvaldview.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(std::function<bool(CChildFrame*)> canClose, std::function<void(CChildFrame*)> closed,
                         QWidget* parent)
    : QMdiSubWindow(parent), m_canClose(std::move(canClose)), m_closed(std::move(closed))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CQuorvaldView* CChildFrame::GetView() const { return qobject_cast<CQuorvaldView*>(widget()); }

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_canClose && !m_canClose(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_closed)
        m_closed(this);
}
