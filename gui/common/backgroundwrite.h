#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class FileOps;
class QLabel;
class QPushButton;

// Runs `write`, the write of a file through the host calls it is given, on
// a thread of its own and returns once it has ended, so that a write that
// waits (for another program's lock, for a FIFO whose reader stopped
// reading) never holds the window: it keeps painting and its timers run.
// The keyboard and the mouse wait meanwhile; after a moment a modal box
// shows `text` with a Cancel button, which calls off the write's waits (the
// write then ends as FileCause::cancelled). A write that ends at once
// returns without the event loop having run. `write` must touch no Qt
// object and nothing that the window's thread may change; an exception it
// throws is thrown here.
void writeInBackground(QWidget* parent, const QString& text, const std::function<void(FileOps&)>& write);

// True while writeInBackground waits for a write, on whatever it was called.
bool isWritingInBackground();

// The box of a write that takes long: its text, a busy bar and Cancel.
// Cancel, Escape and the close box call the write off and leave the box up;
// it goes when the write has ended.
class FileWriteDialog : public QDialog {
    Q_OBJECT

public:
    FileWriteDialog(const QString& text, QWidget* parent);

    // Called once, on the first Cancel.
    std::function<void()> onCancel;
    bool cancelled() const { return m_cancelled; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_text;
    QPushButton* m_cancel;
    bool m_cancelled = false;
};
