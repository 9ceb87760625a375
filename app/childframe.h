#pragma once

#include <QMdiSubWindow>

#include <functional>

class CQuorvaldView;

// The document window around one form view. Closing it asks `canClose`
// first (the save question for a document's last window) and tells
// `closed` once the close went through.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    CChildFrame(std::function<bool(CChildFrame*)> canClose, std::function<void(CChildFrame*)> closed,
                QWidget* parent = nullptr);

    CQuorvaldView* GetView() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool(CChildFrame*)> m_canClose;
    std::function<void(CChildFrame*)> m_closed;
};
