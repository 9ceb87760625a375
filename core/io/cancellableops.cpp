/*
 * Splits long waits into slices of at most kSlice and tests the cancel flag before each, so a wait
 * ends about 50 ms after cancel() at the latest; the lock calls test it once, before reaching the
 * host.
 */
#include "core/io/cancellableops.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds leftUntil(Clock::time_point deadline)
{
    // Rounds up, so that 0.3 ms left counts as 1 ms; rounded down to zero, it would end a pause
    // before its deadline.
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(Clock::duration::zero(), deadline - Clock::now()));
}

} // namespace

int CancellableOps::lockShared(int fd)
{
    if (cancelled()) {
        errno = ECANCELED;
        return -1;
    }
    return FileOps::lockShared(fd);
}

int CancellableOps::lockExclusive(int fd)
{
    if (cancelled()) {
        errno = ECANCELED;
        return -1;
    }
    return FileOps::lockExclusive(fd);
}

int CancellableOps::waitWritable(int fd, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (cancelled()) {
            errno = ECANCELED;
            return -1;
        }
        const std::chrono::milliseconds left = leftUntil(deadline);
        const int ready = FileOps::waitWritable(fd, std::min(left, kSlice));
        // With 120 ms left the polls last 50, 50 and about 20 ms; a 0 from the earlier ones only
        // means that a slice ran out.
        if (ready != 0 || left <= kSlice)
            return ready;
    }
}

void CancellableOps::pause(std::chrono::milliseconds time)
{
    const Clock::time_point deadline = Clock::now() + time;
    while (!cancelled()) {
        const std::chrono::milliseconds left = leftUntil(deadline);
        if (left <= std::chrono::milliseconds::zero())
            return;
        std::this_thread::sleep_for(std::min(left, kSlice));
    }
}
