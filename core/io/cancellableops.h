#pragma once

#include "core/io/fileops.h"

#include <atomic>
#include <chrono>

// The host calls of a save that another thread may call off: once cancel()
// has been called, every wait of the save (for another program's lock, for
// a FIFO's or a device's reader to take data) ends at once with ECANCELED,
// which the file layer reports as FileCause::cancelled, and so does every
// later lock, taken or not. Steps that change files are never cut short, so
// a cancelled save leaves what a failed one leaves.
class CancellableOps : public FileOps {
public:
    // How soon a wait notices the cancel.
    static constexpr std::chrono::milliseconds kSlice {50};

    // From any thread.
    void cancel() { m_cancelled.store(true); }
    bool cancelled() const { return m_cancelled.load(); }

    int lockShared(int fd) override;
    int lockExclusive(int fd) override;
    int waitWritable(int fd, std::chrono::milliseconds timeout) override;
    void pause(std::chrono::milliseconds time) override;

private:
    std::atomic<bool> m_cancelled {false};
};
