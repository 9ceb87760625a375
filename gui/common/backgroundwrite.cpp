#include "gui/common/backgroundwrite.h"

#include "core/io/cancellableops.h"
#include "gui/common/userprompts.h"
#include "gui/common/waitcursor.h"
#include "gui/common/widgets.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A write done within this is waited for as before, the event loop not run.
constexpr std::chrono::milliseconds kQuietWait {50};
// The box shows only for a write that takes longer than this.
constexpr int kDialogDelayMs = 400;
// How often the waiting loop looks whether the write has ended.
constexpr int kPollMs = 10;

// How a pass of the waiting loop ended; anything else is the application's quit.
enum LoopEnd { writeEnded = 1, dialogDue = 2 };

int writesRunning = 0;

class Writing {
public:
    Writing() { ++writesRunning; }
    ~Writing() { --writesRunning; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;
};

} // namespace

bool isWritingInBackground() { return writesRunning > 0; }

void writeInBackground(QWidget* parent, const QString& text, const std::function<void(FileOps&)>& write)
{
    const Writing writing;
    CancellableOps ops;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr thrown;
    std::optional<WaitCursor> waitCursor(std::in_place);

    std::thread worker([&] {
        try {
            write(ops);
        } catch (...) {
            thrown = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
    });
    const auto isDone = [&] {
        const std::lock_guard lock(mutex);
        return done;
    };
    {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, kQuietWait, [&] { return done; });
    }

    if (!isDone()) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (isDone())
                loop.exit(writeEnded);
        });
        poll.start(kPollMs);
        QTimer due;
        due.setSingleShot(true);
        QObject::connect(&due, &QTimer::timeout, &loop, [&loop] { loop.exit(dialogDue); });
        due.start(kDialogDelayMs);

        // The window paints and its timers run; what the user types or
        // clicks meanwhile is held back until the write has ended.
        int end = loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (end == dialogDue && !isDone()) {
            waitCursor.reset();
            FileWriteDialog dialog(text, parent);
            dialog.onCancel = [&ops] { ops.cancel(); };
            dialog.show();
            end = loop.exec();
            dialog.hide();
        }
        // The application is quitting: the write is called off and waited for.
        if (end != writeEnded && end != dialogDue)
            ops.cancel();
    }
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
}

FileWriteDialog::FileWriteDialog(const QString& text, QWidget* parent)
    : QDialog(parent), m_text(new QLabel(text, this)), m_cancel(makeButton(tr("Cancel"), QStringLiteral("btnCancel"), this))
{
    setObjectName(QStringLiteral("fileWriteDialog"));
    setWindowTitle(appTitle());
    setWindowModality(Qt::ApplicationModal);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(bar);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &FileWriteDialog::reject);
}

void FileWriteDialog::reject()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_text->setText(tr("Cancelling..."));
    m_cancel->setEnabled(false);
    if (onCancel)
        onCancel();
}

void FileWriteDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}
