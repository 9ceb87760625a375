/*
 * Samples the GUI from a timer while other code waits, and counts a file's open descriptors
 * through /proc. Ticks arrive only while this thread runs an event loop, so a blocked loop leaves
 * the count unchanged.
 */
#include "support/writewatch.h"

#include "gui/common/backgroundwrite.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <system_error>

WriteWatch::WriteWatch(std::optional<int> cancelAfterMs) : m_cancelAfterMs(cancelAfterMs)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start(kTickMs);
    m_clock.start();
}

void WriteWatch::tick()
{
    ++m_ticks;
    auto* box = qobject_cast<FileWriteDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // Set before whileShown runs, so a tick nested inside that callback cannot call it again.
    if (m_shownAt < 0) {
        m_shownAt = m_clock.elapsed();
        if (const auto* label = box->findChild<QLabel*>())
            m_text = label->text();
        if (whileShown)
            whileShown();
    }
    // With a delay of 100 and the box first seen at 40, the first tick at 140 or later clicks.
    if (m_cancelAfterMs && !m_cancelled && m_clock.elapsed() - m_shownAt >= *m_cancelAfterMs) {
        m_cancelled = true;
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    }
}

int openDescriptors(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted = fs::canonical(path, error);
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        // A failed read also gives an empty path, which would equal an unresolved `wanted`, hence
        // the linkError test.
        if (fs::read_symlink(entry.path(), linkError) == wanted && !linkError)
            ++count;
    }
    return count;
}
