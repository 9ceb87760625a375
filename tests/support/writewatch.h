#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

// Looks at the event loop while the code under test waits for a write: a
// timer that counts its ticks (each one a pass of the loop), and the write's
// box (FileWriteDialog) when it shows, which it cancels `cancelAfterMs`
// after it first saw it (never without). `whileShown` runs once, when the box
// is first seen.
class WriteWatch {
public:
    static constexpr int kTickMs = 20;

    explicit WriteWatch(std::optional<int> cancelAfterMs = std::nullopt);

    int ticks() const { return m_ticks; }
    bool boxShown() const { return m_shownAt >= 0; }
    // The box's text when it was first seen.
    const QString& boxText() const { return m_text; }
    bool cancelled() const { return m_cancelled; }
    // Milliseconds since the watch started.
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    std::function<void()> whileShown;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    std::optional<int> m_cancelAfterMs;
    int m_ticks = 0;
    qint64 m_shownAt = -1;
    QString m_text;
    bool m_cancelled = false;
};

// How many of this process's open descriptors name the file at `path`.
int openDescriptors(const std::string& path);
