// Claims on journals: one holder per journal across claims of one process
// and across processes, and a claim that goes when its process ends, killed
// or not.
#include "core/app/recoverystore.h"
#include "support/playerfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

const std::string kDocument = "/home/ann/halvex/QUORVALD.BIN";

RecoveryJournal journalFor(const std::string& path)
{
    RecoveryJournal journal;
    journal.path = path;
    journal.table = playerFiles()[1].bytes;
    journal.time = 1718000000;
    return journal;
}

// Another editor: a process that claims a document's journal and writes
// it, then holds the claim until it is told to end or is killed.
class ClaimingProcess {
public:
    ClaimingProcess(const std::string& folder, const std::string& document)
    {
        int report[2];
        int hold[2];
        if (::pipe(report) != 0 || ::pipe(hold) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid < 0)
            throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            ::close(report[0]);
            ::close(hold[1]);
            RecoveryStore store(folder);
            ClaimResult result = store.tryClaimFor(document);
            char answer = 'f';
            if (result.outcome == ClaimOutcome::claimed)
                answer = store.write(result.claim, journalFor(document)) ? 'c' : 'w';
            else if (result.outcome == ClaimOutcome::heldByAnother)
                answer = 'h';
            [[maybe_unused]] ssize_t n = ::write(report[1], &answer, 1);
            char end;
            n = ::read(hold[0], &end, 1); // until the test says so
            result.claim.release();
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        if (::read(report[0], &m_answer, 1) != 1)
            m_answer = '?';
        ::close(report[0]);
    }
    ~ClaimingProcess() { kill(); }
    ClaimingProcess(const ClaimingProcess&) = delete;
    ClaimingProcess& operator=(const ClaimingProcess&) = delete;

    // 'c' claimed and written, 'h' held by another, 'w' the write failed, 'f' the claim failed.
    char answer() const { return m_answer; }

    // Lets the claim go as an editor does when it quits, and waits for the end.
    void finish()
    {
        // A byte rather than the pipe's end: later children hold copies of this end.
        [[maybe_unused]] const ssize_t n = ::write(m_hold, "x", 1);
        closeHold();
        reap();
    }

    // SIGKILL: no destructor, no clean-up.
    void kill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        closeHold();
        reap();
    }

private:
    void closeHold()
    {
        if (m_hold >= 0)
            ::close(std::exchange(m_hold, -1));
    }
    void reap()
    {
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(std::exchange(m_pid, -1), &status, 0);
        }
    }

    pid_t m_pid = -1;
    int m_hold = -1;
    char m_answer = '?';
};

class RecoveryClaimTest : public ::testing::Test {
protected:
    std::string folder() const { return tmp.file("recovery"); }

    TempDir tmp;
    RecoveryStore store {folder()};
};

TEST_F(RecoveryClaimTest, OneClaimPerJournalInOneProcess)
{
    ClaimResult first = store.tryClaimFor(kDocument);
    ASSERT_EQ(first.outcome, ClaimOutcome::claimed);

    // Another store object, as another part of the editor would have: its own open file description.
    RecoveryStore other(folder());
    ClaimResult second = other.tryClaimFor(kDocument);
    EXPECT_EQ(second.outcome, ClaimOutcome::heldByAnother);
    EXPECT_TRUE(second.status);
    EXPECT_FALSE(second.claim.held());
    EXPECT_EQ(store.tryClaimFor(kDocument).outcome, ClaimOutcome::heldByAnother);

    EXPECT_EQ(other.tryClaimFor("/home/ann/other.bin").outcome, ClaimOutcome::claimed) << "another document";

    RecoveryClaim moved = std::move(first.claim);
    EXPECT_FALSE(first.claim.held());
    EXPECT_TRUE(moved.held());
    EXPECT_EQ(other.tryClaimFor(kDocument).outcome, ClaimOutcome::heldByAnother) << "the lock moved along";

    moved.release();
    EXPECT_FALSE(moved.held());
    EXPECT_EQ(other.tryClaimFor(kDocument).outcome, ClaimOutcome::claimed);
}

TEST_F(RecoveryClaimTest, AnotherEditorsJournalIsListedButNotClaimed)
{
    ClaimingProcess editor(folder(), kDocument);
    ASSERT_EQ(editor.answer(), 'c');

    std::vector<std::string> names;
    ASSERT_TRUE(store.list(names));
    EXPECT_EQ(names, std::vector<std::string> {RecoveryStore::journalName(kDocument)});
    EXPECT_EQ(store.tryClaim(names[0]).outcome, ClaimOutcome::heldByAnother);

    // And the other way round: this process's claim keeps the other editor out.
    ClaimResult mine = store.tryClaimFor("/home/ann/mine.bin");
    ASSERT_EQ(mine.outcome, ClaimOutcome::claimed);
    ClaimingProcess second(folder(), "/home/ann/mine.bin");
    EXPECT_EQ(second.answer(), 'h');

    editor.finish();
    ClaimResult after = store.tryClaim(names[0]);
    ASSERT_EQ(after.outcome, ClaimOutcome::claimed);
    const JournalReadResult read = store.read(after.claim);
    ASSERT_EQ(read.state, JournalState::read);
    EXPECT_EQ(read.journal, journalFor(kDocument)) << "an editor that ends keeps its journal";
}

TEST_F(RecoveryClaimTest, AKilledEditorsClaimGoesWithIt)
{
    ClaimingProcess editor(folder(), kDocument);
    ASSERT_EQ(editor.answer(), 'c');
    EXPECT_EQ(store.tryClaimFor(kDocument).outcome, ClaimOutcome::heldByAnother);
    editor.kill();
    EXPECT_TRUE(fs::exists(folder() + "/" + RecoveryStore::journalName(kDocument) + ".lock"))
        << "a killed editor leaves its lock file";

    ClaimResult after = store.tryClaimFor(kDocument);
    ASSERT_EQ(after.outcome, ClaimOutcome::claimed);
    const JournalReadResult read = store.read(after.claim);
    ASSERT_EQ(read.state, JournalState::read);
    EXPECT_EQ(read.journal, journalFor(kDocument));
    ASSERT_TRUE(store.remove(after.claim));
    EXPECT_TRUE(fs::is_empty(folder()));
}

TEST_F(RecoveryClaimTest, ALockOnARemovedLockFileHoldsNothing)
{
    ClaimResult first = store.tryClaimFor(kDocument);
    ASSERT_EQ(first.outcome, ClaimOutcome::claimed);
    // A claim that opened the lock file just before the holder let go and removed it.
    const std::string lock = folder() + "/" + first.claim.name() + ".lock";
    const int late = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(late, 0);
    first.claim.release();
    EXPECT_FALSE(fs::exists(lock));
    ASSERT_EQ(::flock(late, LOCK_EX | LOCK_NB), 0) << "the removed file's lock is free";

    ClaimResult next = store.tryClaimFor(kDocument);
    EXPECT_EQ(next.outcome, ClaimOutcome::claimed) << "a lock on a file with no name keeps nobody out";
    ClaimingProcess editor(folder(), kDocument);
    EXPECT_EQ(editor.answer(), 'h') << "and the new claim does";
    ::close(late);
}

} // namespace
