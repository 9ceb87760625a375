// Saves that another thread calls off while they wait: for another
// program's lock, for a FIFO whose reader stopped reading. Each ends at once
// as cancelled and leaves what a failed save leaves; uncalled, the waits keep
// their deadlines.
#include "core/app/loadsavereport.h"
#include "core/io/cancellableops.h"
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "support/lockholder.h"
#include "support/specialfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// What stands at the path while the save runs, and what it must hold after.
struct Target {
    const char* label;
    // Makes the path wait-worthy; the object returned keeps it so.
    std::function<std::shared_ptr<void>(const std::string& path)> hold;
    // What the save, cancelled or not, leaves the other side with.
    std::function<void(const std::string& path, const std::shared_ptr<void>& held)> check;
    FileCause uncancelled; // how it ends without a cancel
};

const std::string kOld = "old bytes\r\n";

std::vector<Target> targets()
{
    return {
        {"stalled FIFO",
         [](const std::string& path) -> std::shared_ptr<void> {
             EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
             auto fifo = std::make_shared<StalledFifo>(path);
             EXPECT_TRUE(fifo->ready());
             return fifo;
         },
         [](const std::string& path, const std::shared_ptr<void>& held) {
             EXPECT_EQ(static_cast<StalledFifo*>(held.get())->drainExtra(), "");
             EXPECT_EQ(kindOf(path), "fifo");
         },
         FileCause::stalled},
        {"file locked by another program",
         [](const std::string& path) -> std::shared_ptr<void> {
             writeBytes(path, kOld);
             return std::make_shared<LockHolder>(path, true, milliseconds(3500));
         },
         [](const std::string& path, const std::shared_ptr<void>&) { EXPECT_EQ(readBytes(path), kOld); },
         FileCause::accessDenied},
    };
}

class CancelledSave : public ::testing::TestWithParam<Target> {
protected:
    TempDir dir;
    std::string path = dir.file("target.csv");
};

TEST_P(CancelledSave, EndsAtOnceWhenCalledOff)
{
    const std::shared_ptr<void> held = GetParam().hold(path);
    CancellableOps ops;
    std::thread caller([&ops] {
        std::this_thread::sleep_for(milliseconds(300));
        ops.cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const FileStatus status = atomicWriteFile(path, std::string(7000, 'n'), ops);
    const long waited = elapsedMs(start);
    caller.join();
    EXPECT_EQ(status.cause, FileCause::cancelled);
    EXPECT_EQ(ReportSaveLoadException(path, status, FileDirection::writing), "Writing to " + path + " was cancelled.");
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 1500) << "the wait went on after the cancel";
    GetParam().check(path, held);
    EXPECT_EQ(dir.listing(), "target.csv") << "a temporary file stayed";
}

TEST_P(CancelledSave, KeepsItsDeadlineWhenNotCalledOff)
{
    const std::shared_ptr<void> held = GetParam().hold(path);
    CancellableOps ops;
    const auto start = std::chrono::steady_clock::now();
    const FileStatus status = atomicWriteFile(path, std::string(7000, 'n'), ops);
    const long waited = elapsedMs(start);
    EXPECT_EQ(status.cause, GetParam().uncancelled);
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 2 * kStalledWriteWait.count());
    GetParam().check(path, held);
}

INSTANTIATE_TEST_SUITE_P(Waits, CancelledSave, ::testing::ValuesIn(targets()), [](const auto& info) {
    std::string name = info.param.label;
    for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A cancel before the save starts stops it at its first lock or wait; a
// save that meets neither is done as always.
TEST(CancelledSaveAtStart, StopsAtTheFirstLockOrWait)
{
    TempDir dir;
    const std::string file = dir.file("q.csv");
    writeBytes(file, kOld);
    CancellableOps ops;
    ops.cancel();
    EXPECT_EQ(atomicWriteFile(file, "new\r\n", ops).cause, FileCause::cancelled);
    EXPECT_EQ(readBytes(file), kOld);
    EXPECT_TRUE(atomicWriteFile(dir.file("new.csv"), "new\r\n", ops));
    EXPECT_EQ(readBytes(dir.file("new.csv")), "new\r\n");

    // A lock let go within the wait is still waited for.
    CancellableOps patient;
    {
        const LockHolder briefly(file, true, milliseconds(400));
        EXPECT_TRUE(atomicWriteFile(file, "new\r\n", patient));
    }
    EXPECT_EQ(readBytes(file), "new\r\n");
}

} // namespace
