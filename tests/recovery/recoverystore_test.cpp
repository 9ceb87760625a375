// The folder of journals: where it is, its permissions, the journals'
// names, writing, reading, removing and setting aside, and links planted in
// the way, which are never followed.
#include "core/app/recoverystore.h"
#include "support/failingops.h"
#include "support/playerfiles.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Runs the store on real folders below a temporary directory and checks the outcome with direct
// file system calls as well as through the store. A claim comes first: it is taken for a
// document's path, from which the journal's name follows, and writing, reading, removing and
// setting aside go through it. Removing and setting aside also end the claim, so later work needs
// a new one. Several tests plant links, folders or foreign files where the store expects its own,
// then check both the error and that the planted things are unchanged.
const std::string kDocument = "/home/ann/halvex/QUORVALD.BIN";

// Journals of different variants differ in their time at least, so a test can tell which of its
// writes it reads back.
RecoveryJournal journalFor(const std::string& path, int variant = 0)
{
    const auto& files = playerFiles();
    RecoveryJournal journal;
    journal.path = path;
    // Index 0 is kept for the base, and the variants cycle through the rest: with five files,
    // variants 0 to 3 take files 1 to 4, and variant 4 takes file 1 again. The list must hold at
    // least two files, or the remainder divides by zero.
    journal.table = files[1 + static_cast<std::size_t>(variant) % (files.size() - 1)].bytes; // bytes after NULs first
    journal.base = files[0].bytes;
    journal.codePage = CodePage::dos437;
    journal.time = 1718000000 + variant;
    return journal;
}

// Uses lstat, so a link is measured itself and not its target. The mask drops the file type but
// keeps the set-ID and sticky bits, so a leftover set-group-ID bit shows. A path that cannot be
// examined gives 0, which matches none of the modes expected here.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// symlink_status does not follow the link, so a dangling link is recognised too.
bool isLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// A umask for the test's span: 0 lets everyone read and write new files,
// 0277 leaves new files read-only even for their owner.
class Umask {
public:
    // umask sets the new mask and returns the old one in the same call. The mask belongs to the
    // whole process, so it also affects files that the test itself makes.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    // A copy would put the old mask back at its own end, while the first object is still meant to
    // be in force.
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

class RecoveryStoreTest : public ::testing::Test {
protected:
    // Three levels below the temporary directory, so the store has to make the parent folders as
    // well.
    std::string folder() const { return tmp.file("state/halquorv/recovery"); }
    std::string inFolder(const std::string& name) const { return folder() + "/" + name; }
    std::string journalPath(const std::string& document = kDocument) const
    {
        return inFolder(RecoveryStore::journalName(document));
    }
    // Hands the claim to the caller by moving it, and the lock lasts as long as the caller keeps
    // it. It uses EXPECT because a fatal assertion cannot stand in a function that returns a
    // value.
    RecoveryClaim claim(const std::string& document = kDocument)
    {
        ClaimResult result = store.tryClaimFor(document);
        EXPECT_EQ(result.outcome, ClaimOutcome::claimed) << result.status.osError;
        return std::move(result.claim);
    }
    std::string listing() const { return folderListing(folder()); }

    TempDir tmp;
    // Must stay below tmp: members are initialised in order of declaration, and folder() needs
    // tmp. They are destroyed in reverse, so the store goes before its directory.
    RecoveryStore store {folder()};
};

TEST(RecoveryStoreFolder, DefaultFolderFollowsTheStateHome)
{
    struct Case {
        const char* stateHome;
        const char* home;
        const char* folder;
    };
    // A state home counts only if it is an absolute path; unset, empty and relative values fall
    // back to .local/state under the home. With neither usable, the result is an empty string.
    const Case cases[] = {
        {"/home/ann/.state", "/home/ann", "/home/ann/.state/halquorv/recovery"},
        {nullptr, "/home/ann", "/home/ann/.local/state/halquorv/recovery"},
        {"", "/home/ann", "/home/ann/.local/state/halquorv/recovery"},
        {"relative/state", "/home/ann", "/home/ann/.local/state/halquorv/recovery"},
        {"/srv/state", nullptr, "/srv/state/halquorv/recovery"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    // The values are passed in as arguments, so the test leaves the environment alone. Null is
    // replaced before printing, since streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(RecoveryStore::defaultFolder(c.stateHome, c.home), c.folder)
            << (c.stateHome ? c.stateHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(RecoveryStoreFolder, JournalNamesComeFromThePathAndStayInTheFolder)
{
    const std::string name = RecoveryStore::journalName(kDocument);
    EXPECT_EQ(name, RecoveryStore::journalName(kDocument));
    EXPECT_TRUE(RecoveryStore::isJournalName(name));
    // Sixteen hex digits and the eight characters of ".journal".
    EXPECT_EQ(name.size(), 24u);
    // Paths are told apart byte by byte: other letter case or a trailing slash gives another name.
    // Separators, dots and line breaks in a path must not reach the name.
    for (const std::string& path : {"/home/ann/halvex/quorvald.bin"s, "../../etc/passwd"s, "a/b/../c"s, "/"s,
                                   "x\n.journal"s, "/home/ann/halvex/QUORVALD.BIN/"s}) {
        const std::string other = RecoveryStore::journalName(path);
        EXPECT_NE(other, name) << path;
        EXPECT_TRUE(RecoveryStore::isJournalName(other)) << path;
    }
    // Near misses: no ending, capital digits, 15 digits instead of 16, the names of lock files and
    // set-aside journals, a path that climbs out, and a prefix in front.
    for (const char* notOne : {"", "0123456789abcdef", "0123456789ABCDEF.journal", "0123456789abcde.journal",
                               "0123456789abcdef.journal.lock", "0123456789abcdef.journal.corrupt-1",
                               "../23456789abcdef.journal", ".halquorv-0123456789abcdef.journal"})
        EXPECT_FALSE(RecoveryStore::isJournalName(notOne)) << notOne;
}

TEST_F(RecoveryStoreTest, TheFolderIsMadeForTheUserAlone)
{
    // With nothing masked out, the modes below must come from the store itself and not from a
    // helpful umask.
    const Umask umask(0);
    // Gives the outermost folder a known mode that differs from 0700, so a change to it would be
    // seen.
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    ASSERT_TRUE(store.prepare());
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(tmp.file("state/halquorv")), 0700u);
    EXPECT_EQ(modeOf(tmp.file("state")), 0700u);
    EXPECT_EQ(modeOf(tmp.path()), 0755u) << "a folder that was there is left as it was";
}

TEST_F(RecoveryStoreTest, AStrictUmaskChangesNothing)
{
    // Under this mask a folder asked for with 0700 comes out as 0500 and a file asked for with
    // 0600 as 0400. The exact modes expected below therefore need more than the mode given at
    // creation.
    const Umask umask(0277);
    RecoveryClaim held = claim();
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(tmp.file("state/halquorv")), 0700u);
    // The second claim meets a lock file made under the strict mask. It must still find out that
    // the lock is held, and not end as a plain failure.
    const ClaimResult second = store.tryClaimFor(kDocument);
    EXPECT_EQ(second.outcome, ClaimOutcome::heldByAnother) << second.status.osError;

    const RecoveryJournal journal = journalFor(kDocument);
    ASSERT_TRUE(store.write(held, journal));
    EXPECT_EQ(modeOf(journalPath()), 0600u);
    // The second write has to replace a journal that was itself made under this mask.
    ASSERT_TRUE(store.write(held, journalFor(kDocument, 1))) << "and written again";
    const JournalReadResult back = store.read(held);
    ASSERT_EQ(back.state, JournalState::read);
    EXPECT_EQ(back.journal, journalFor(kDocument, 1));
}

TEST_F(RecoveryStoreTest, AFolderOpenToOthersIsClosedAgain)
{
    fs::create_directories(folder());
    // Not all of these are too wide: 0500 lacks the owner's write permission, and 02700 carries a
    // set-group-ID bit. The store must bring each to exactly 0700, not merely take away the rights
    // of others.
    for (const mode_t wide : {0777u, 0755u, 0750u, 0500u, 02700u}) {
        ASSERT_EQ(::chmod(folder().c_str(), wide), 0);
        ASSERT_TRUE(store.prepare()) << std::oct << wide;
        EXPECT_EQ(modeOf(folder()), 0700u) << std::oct << wide;
    }
    // Opened up once more and followed by a claim without prepare(), to show that claiming does
    // the same work.
    ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);
    RecoveryClaim held = claim();
    EXPECT_EQ(modeOf(folder()), 0700u) << "a claim checks the folder too";
}

TEST_F(RecoveryStoreTest, ALinkInPlaceOfTheFolderIsNeverFollowed)
{
    const std::string elsewhere = tmp.file("elsewhere");
    fs::create_directories(elsewhere);
    ASSERT_EQ(::chmod(elsewhere.c_str(), 0755), 0);
    fs::create_directories(tmp.file("state/halquorv"));
    // The two links would do different harm if followed: one leads to a folder whose mode and
    // contents could change, the other to a place where a folder could be made.
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a folder");
        // Removes the link of the round before, not what it points to; in the first round there is
        // nothing to remove.
        fs::remove(folder());
        fs::create_directory_symlink(dangling ? tmp.file("nowhere") : elsewhere, folder());

        EXPECT_EQ(store.prepare().osError, ELOOP);
        const ClaimResult result = store.tryClaimFor(kDocument);
        EXPECT_EQ(result.outcome, ClaimOutcome::failed);
        EXPECT_EQ(result.status.osError, ELOOP);
        // Filled beforehand, to show that list() empties the vector even when it fails.
        std::vector<std::string> names {"stale"};
        EXPECT_EQ(store.list(names).osError, ELOOP);
        EXPECT_TRUE(names.empty());

        EXPECT_TRUE(isLink(folder())) << "the link is the user's: it stays";
        EXPECT_TRUE(fs::is_empty(elsewhere));
        // Setting the folder's mode through the link would have turned this into 0700.
        EXPECT_EQ(modeOf(elsewhere), 0755u);
        EXPECT_FALSE(fs::exists(tmp.file("nowhere")));
    }
}

TEST_F(RecoveryStoreTest, AFileInPlaceOfTheFolderIsRefused)
{
    fs::create_directories(tmp.file("state/halquorv"));
    writeBytes(folder(), "mine");
    EXPECT_EQ(store.prepare().osError, ENOTDIR);
    // A claim reports the same error as prepare(), since it needs the folder as well.
    EXPECT_EQ(store.tryClaimFor(kDocument).status.osError, ENOTDIR);
    EXPECT_EQ(readBytes(folder()), "mine");
}

TEST_F(RecoveryStoreTest, AJournalIsWrittenForTheUserAloneAndReadBack)
{
    // Lets every permission through, so 0600 and 0700 below are the store's own doing.
    const Umask umask(0);
    RecoveryClaim held = claim();
    ASSERT_TRUE(held.held());
    EXPECT_EQ(held.name(), RecoveryStore::journalName(kDocument));

    const RecoveryJournal first = journalFor(kDocument, 0);
    ASSERT_TRUE(store.write(held, first));
    EXPECT_EQ(modeOf(journalPath()), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    JournalReadResult back = store.read(held);
    ASSERT_EQ(back.state, JournalState::read);
    EXPECT_EQ(back.journal, first);

    // Differs from the first journal in time and code page and has no base, so anything left over
    // from the first write would make the comparison fail.
    RecoveryJournal second = journalFor(kDocument, 3);
    second.base.reset();
    second.codePage = CodePage::windows1252;
    ASSERT_TRUE(store.write(held, second));
    EXPECT_EQ(modeOf(journalPath()), 0600u);
    back = store.read(held);
    ASSERT_EQ(back.state, JournalState::read);
    EXPECT_EQ(back.journal, second);
    // The claim is still held, so its lock file belongs in the listing beside the journal.
    EXPECT_EQ(listing(), held.name() + " " + held.name() + ".lock") << "no temporary file is left";

    // A journal that was opened up meanwhile is closed again at the next write.
    ASSERT_EQ(::chmod(journalPath().c_str(), 0644), 0);
    ASSERT_TRUE(store.write(held, first));
    EXPECT_EQ(modeOf(journalPath()), 0600u);
}

TEST_F(RecoveryStoreTest, AWriteOnlyGoesThroughItsOwnClaim)
{
    RecoveryClaim held = claim();
    // The claim stands for one journal name, and this path leads to another. Writing it anyway
    // would put a journal where nobody would look for it by its path.
    EXPECT_EQ(store.write(held, journalFor("/home/ann/other.bin")).osError, EINVAL)
        << "another document's journal under this name";
    RecoveryJournal refused = journalFor(kDocument);
    // A table one byte short cannot be encoded; the store passes that refusal on as EINVAL.
    refused.table.pop_back();
    EXPECT_EQ(store.write(held, refused).osError, EINVAL);

    // What matters is the folder, not the store object: the next test writes with this kind of
    // claim through a second store, which is accepted because it has the same folder.
    RecoveryStore elsewhere(tmp.file("other"));
    EXPECT_EQ(elsewhere.write(held, journalFor(kDocument)).osError, EINVAL) << "another store's claim";
    EXPECT_EQ(elsewhere.read(held).state, JournalState::failed);
    EXPECT_EQ(elsewhere.remove(held).osError, EINVAL);

    // A default-made claim holds nothing and is refused like a foreign one.
    RecoveryClaim none;
    EXPECT_EQ(store.write(none, journalFor(kDocument)).osError, EINVAL);
    // The refusals must come before any file is made: there is no journal here and not even a
    // folder for the other store.
    EXPECT_FALSE(fs::exists(journalPath()));
    EXPECT_FALSE(fs::exists(tmp.file("other")));
}

TEST_F(RecoveryStoreTest, AFailedWriteKeepsTheJournalBefore)
{
    RecoveryClaim held = claim();
    const RecoveryJournal first = journalFor(kDocument, 0);
    ASSERT_TRUE(store.write(held, first));
    // Fails each step of the save in turn, up to the rename that would put the new journal in
    // place. Until that has happened, the old journal must remain whole.
    for (const SaveStep step : {SaveStep::createTemp, SaveStep::write, SaveStep::flush, SaveStep::rename}) {
        SCOPED_TRACE(saveStepName(step));
        FailingOps ops(step, ENOSPC);
        // A second store on the same folder, so the claim taken through the first one is valid
        // here too. Reading back goes through the first store, which has no failing steps.
        RecoveryStore failing(folder(), ops);
        EXPECT_EQ(failing.write(held, journalFor(kDocument, 2)).osError, ENOSPC);
        const JournalReadResult back = store.read(held);
        ASSERT_EQ(back.state, JournalState::read);
        EXPECT_EQ(back.journal, first);
        // The temporary file must be gone after a failure at any of these steps.
        EXPECT_EQ(listing(), held.name() + " " + held.name() + ".lock");
    }
}

TEST_F(RecoveryStoreTest, ListsOnlyTheJournals)
{
    std::vector<std::string> names {"stale"};
    // A folder that does not exist yet is an empty list and not an error.
    ASSERT_TRUE(store.list(names)) << "no folder yet: no journals";
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(fs::exists(folder())) << "listing makes nothing";

    std::vector<std::string> expected;
    // Keeps the claims alive past the loop, so that lock files stand in the folder while it is
    // listed.
    std::vector<RecoveryClaim> claims;
    for (const char* document : {"/a.bin", "/b.bin", "/c.bin"}) {
        claims.push_back(claim(document));
        ASSERT_TRUE(store.write(claims.back(), journalFor(document)));
        expected.push_back(claims.back().name());
    }
    // The names do not follow the order of the documents, so they are sorted here to match the
    // order in which list() returns them.
    std::sort(expected.begin(), expected.end());
    // Things that must not be listed: a journal set aside, a foreign file, a temporary file and a
    // folder whose name merely begins like a journal's.
    writeBytes(inFolder(expected[0] + ".corrupt-1"), "old");
    writeBytes(inFolder("notes.txt"), "mine");
    writeBytes(inFolder(".halquorv-AbCdEfGh"), "a temporary file");
    fs::create_directory(inFolder("0123456789abcdef.journal.d"));

    // The other two stay claimed, so the listing covers both kinds.
    claims[1].release(); // claimed or not, a journal is listed
    ASSERT_TRUE(store.list(names));
    EXPECT_EQ(names, expected);
}

TEST_F(RecoveryStoreTest, RemovingTakesTheJournalAndItsLock)
{
    RecoveryClaim held = claim();
    ASSERT_TRUE(store.write(held, journalFor(kDocument)));
    // Takes the claim by reference and ends it, so the same object cannot be used for a second
    // removal.
    ASSERT_TRUE(store.remove(held));
    EXPECT_FALSE(held.held());
    EXPECT_EQ(listing(), "");
    std::vector<std::string> names;
    ASSERT_TRUE(store.list(names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(store.remove(held).osError, EINVAL) << "the claim went with the journal";

    // The name is free again at once. Reading now gives missing, which is kept apart from
    // unreadable and failed.
    RecoveryClaim again = claim();
    EXPECT_EQ(store.read(again).state, JournalState::missing);
    EXPECT_TRUE(store.remove(again)) << "a journal that is not there is no failure";
}

TEST_F(RecoveryStoreTest, LetTheClaimGoAndTheJournalStays)
{
    const RecoveryJournal journal = journalFor(kDocument);
    {
        RecoveryClaim held = claim();
        ASSERT_TRUE(store.write(held, journal));
    }
    // The claim ended with the block above, and its lock file went with it, leaving the journal
    // alone in the folder.
    EXPECT_EQ(listing(), RecoveryStore::journalName(kDocument)) << "no lock file once nobody holds it";
    RecoveryClaim later = claim();
    const JournalReadResult back = store.read(later);
    ASSERT_EQ(back.state, JournalState::read);
    EXPECT_EQ(back.journal, journal);
}

TEST_F(RecoveryStoreTest, AnUnreadableJournalIsSetAsideAndNeverOfferedAgain)
{
    const std::string good = *encodeRecoveryJournal(journalFor(kDocument));
    std::string otherVersion = good;
    // The first 19 characters are the magic word, a space and the version digit.
    otherVersion.replace(0, 19, "HALQUORV-RECOVERY 2");
    // The fourth case is a whole journal that decodes well, but its path does not belong to the
    // file's name, so the store has to compare the two after decoding.
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"another version", otherVersion},
        {"garbage", std::string(9000, '\xa5')},
        {"another document's journal", *encodeRecoveryJournal(journalFor("/home/ann/other.bin"))},
        {"too large for a journal", good + std::string(kMaxRecoveryJournalSize, '\n')},
    };
    // The cases share one folder and the files set aside stay in it, so the number in the name
    // rises by one each time: .corrupt-1, .corrupt-2 and so on.
    int n = 0;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        fs::create_directories(folder());
        writeBytes(journalPath(), bytes);
        RecoveryClaim held = claim();
        const JournalReadResult read = store.read(held);
        EXPECT_EQ(read.state, JournalState::unreadable);
        EXPECT_TRUE(read.journal.table.empty()) << "nothing of it is handed out";

        std::string aside;
        ASSERT_TRUE(store.setAside(held, &aside));
        // Setting aside ends the claim, which lets the next round claim the same name again.
        EXPECT_FALSE(held.held());
        EXPECT_EQ(aside, RecoveryStore::journalName(kDocument) + ".corrupt-" + std::to_string(++n));
        EXPECT_EQ(readBytes(inFolder(aside)), bytes) << "kept as it was, for a look";
        // The new name no longer has the form of a journal's name, so list() passes over it.
        std::vector<std::string> names;
        ASSERT_TRUE(store.list(names));
        EXPECT_TRUE(names.empty());
    }
}

TEST_F(RecoveryStoreTest, AnEmptyJournalHoldsNothingToRecover)
{
    // What a first write leaves when the machine goes down before the journal's bytes are in.
    fs::create_directories(folder());
    writeBytes(journalPath(), "");
    RecoveryClaim held = claim();
    // An empty file counts as missing, not as unreadable, so there is nothing to set aside.
    EXPECT_EQ(store.read(held).state, JournalState::missing);
    // Although read() calls it missing, the empty file is there and must be removed along with the
    // lock.
    ASSERT_TRUE(store.remove(held));
    EXPECT_EQ(listing(), "");
}

TEST_F(RecoveryStoreTest, ALinkInPlaceOfAJournalIsNeverFollowed)
{
    const std::string target = tmp.file("QUORVALD.BIN");
    const std::string dangling = tmp.file("made-through-the-link.bin");
    const std::string original = playerFiles()[0].bytes;
    // Following the first link would overwrite the player's file; following the second would
    // create a file that was not there.
    for (const std::string& linkTo : {target, dangling}) {
        SCOPED_TRACE(linkTo);
        writeBytes(target, original);
        ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
        // Claimed anew in each round, because setAside() ends the claim. The link is planted only
        // afterwards, so the write itself has to notice it.
        RecoveryClaim held = claim();
        fs::create_symlink(linkTo, journalPath());

        EXPECT_EQ(store.write(held, journalFor(kDocument)).osError, ELOOP);
        EXPECT_EQ(store.read(held).state, JournalState::unreadable);
        EXPECT_EQ(readBytes(target), original);
        // The mode counts as well: tightening the journal to 0600 through the link would have
        // changed the player's file.
        EXPECT_EQ(modeOf(target), 0644u);
        EXPECT_FALSE(fs::exists(dangling));

        std::string aside;
        // Renaming acts on the link itself, so the way is cleared without touching the target.
        ASSERT_TRUE(store.setAside(held, &aside));
        EXPECT_TRUE(isLink(inFolder(aside))) << "the link itself is moved, not what it names";
        EXPECT_EQ(readBytes(target), original);
        EXPECT_FALSE(fs::exists(journalPath()));
        fs::remove(inFolder(aside));
    }
}

TEST_F(RecoveryStoreTest, AHardLinkOrAFolderInPlaceOfAJournalIsLeftAlone)
{
    const std::string target = tmp.file("QUORVALD.BIN");
    const std::string original = playerFiles()[0].bytes;
    writeBytes(target, original);
    RecoveryClaim held = claim();
    // A hard link cannot be told from a regular file by its type; both names lead to the same
    // file, whose link count is now 2. Writing into it would change the player's file.
    fs::create_hard_link(target, journalPath());
    EXPECT_EQ(store.write(held, journalFor(kDocument)).osError, EPERM);
    EXPECT_EQ(readBytes(target), original);
    EXPECT_EQ(store.read(held).state, JournalState::unreadable);
    // Removes only this name; the file lives on under its first one.
    fs::remove(journalPath());

    // A folder gives its own error for writing, but reading calls it unreadable just like the
    // links.
    fs::create_directory(journalPath());
    EXPECT_EQ(store.write(held, journalFor(kDocument)).osError, EISDIR);
    EXPECT_EQ(store.read(held).state, JournalState::unreadable);
    EXPECT_TRUE(fs::is_directory(journalPath()));
}

TEST_F(RecoveryStoreTest, ALinkInPlaceOfALockIsNeverFollowed)
{
    fs::create_directories(folder());
    const std::string lock = journalPath() + ".lock";
    const std::string target = tmp.file("victim");
    // The link's target does not exist. Creating the lock file through the link would make it,
    // which is what the check on the target below would catch.
    fs::create_symlink(target, lock);
    const ClaimResult result = store.tryClaimFor(kDocument);
    EXPECT_EQ(result.outcome, ClaimOutcome::failed);
    EXPECT_EQ(result.status.osError, ELOOP);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(isLink(lock));
}

TEST_F(RecoveryStoreTest, OnlyJournalNamesAreClaimed)
{
    // tryClaim() is given a name directly, not a path to derive one from, so it must check the
    // form itself. The last entry is a valid name with the lock's ending added.
    for (const std::string& name : {"../escape.journal"s, "notes.txt"s, RecoveryStore::journalName(kDocument) + ".lock"}) {
        const ClaimResult result = store.tryClaim(name);
        EXPECT_EQ(result.outcome, ClaimOutcome::failed) << name;
        EXPECT_EQ(result.status.osError, EINVAL) << name;
    }
    // The name is refused before the folder is made. The path below is where a lock for the
    // climbing name would have ended up, one level above the folder.
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_FALSE(fs::exists(tmp.file("state/halquorv/escape.journal.lock")));
}

} // namespace
