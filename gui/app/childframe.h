#pragma once

#include <QMdiSubWindow>

#include <functional>

class CQuorvaldView;

// The document window around one form view. Closing it asks `canClose`
// first (the save question for a document's last window) and tells
// `closed` once the close went through.
class ChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    ChildFrame(std::function<bool(ChildFrame*)> canClose, std::function<void(ChildFrame*)> closed,
                QWidget* parent = nullptr);

    CQuorvaldView* view() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // At most the size of the area it opens in, so that at a large scale
    // factor the form's bottom (the Find field) is not cut off.
    void fitArea();

    bool m_fitted = false;
    std::function<bool(ChildFrame*)> m_canClose;
    std::function<void(ChildFrame*)> m_closed;
};
