/*
 * Drives a real git in a temporary repository to check that it starts the command-line tool as
 * merge driver and textconv and accepts what comes back. SetUp registers both in the repository's
 * own configuration, routes the two scenario files to them and commits a first version. A test
 * then edits tables through change(), which leaves its branch checked out, so the merge tests go
 * back to main first. Results are judged by reading the files back as tables and by git's own text
 * and status.
 */
#include "clitestfixture.h"

#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A git repository set up as the README says, with the tool under test as
// its merge driver and textconv, and git's own configuration kept out.
class GitRepository : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests need no check of their
        // own.
        if (::access("/usr/bin/git", X_OK) != 0)
            GTEST_SKIP() << "git is not installed";
        std::filesystem::create_directory(dir.file("saves"));
        git({"init", "-q", "-b", "main"});
        git({"config", "user.name", "Merge Test"});
        git({"config", "user.email", "merge@example.invalid"});
        // Appended, not concatenated: GCC 12 warns falsely at -O3 (bug 105329).
        std::string cli = "'";
        // The single quotes keep a path with spaces one word, because git hands the configured
        // line to a shell.
        cli.append(HALQUORV_CLI_PATH).append("'");
        // Git fills in the ancestor, our version and the other one, the order of merge's BASE MINE
        // THEIRS. It takes the result from the %A file and a non-zero exit as a conflict.
        git({"config", "merge.halquorv.driver", cli + " merge %O %A %B"});
        git({"config", "diff.halquorv.textconv", cli + " show"});
        // A pattern without a slash matches at any depth, so the second line also covers the file
        // under saves/.
        writeBytes(dir.file(".gitattributes"),
                   "QUORVALD.BIN merge=halquorv diff=halquorv\nquorvald.bin merge=halquorv diff=halquorv\n");
        save(upper, taggedTable("Field"));
        save(lower, taggedTable("Camp"));
        commit("The scenarios as the game left them");
    }

    // Runs git in the repository; the result of a command expected to succeed is checked.
    ProcessResult git(std::vector<std::string> args, bool mustSucceed = true)
    {
        // HOME in the temporary directory hides the user's .gitconfig. The settings go through
        // env, so the tool inherits them when git starts it.
        args.insert(args.begin(), {"/usr/bin/env", "HOME=" + dir.path(), "GIT_CONFIG_NOSYSTEM=1", "GIT_PAGER=cat",
                                   "ASAN_OPTIONS=detect_leaks=0", "git", "-C", dir.path()});
        ProcessResult r = runProcess(args);
        if (mustSucceed) {
            // EXPECT and not ASSERT, because ASSERT can only leave a function that returns
            // nothing.
            EXPECT_EQ(r.exitCode, 0) << ::testing::PrintToString(args) << "\n" << r.out << r.err;
        }
        return r;
    }
    void save(const std::string& file, const ScenarioTable& table) { ASSERT_TRUE(writeScenarioFile(file, table)); }
    ScenarioTable load(const std::string& file)
    {
        ScenarioTable table;
        EXPECT_TRUE(readScenarioFile(file, table)) << file;
        return table;
    }
    void commit(const std::string& message)
    {
        git({"add", "-A"});
        git({"commit", "-q", "-m", message});
    }
    // Changes the file's table on a branch and commits it there.
    void change(const std::string& branch, const std::string& file, void (*edit)(ScenarioTable&))
    {
        git({"checkout", "-q", branch});
        ScenarioTable table = load(file);
        edit(table);
        save(file, table);
        commit("Changed on " + branch);
    }

    // Declared first: the two paths below are built from it when the fixture is constructed.
    TempDir dir;
    std::string upper = dir.file("QUORVALD.BIN");
    std::string lower = dir.file("saves/quorvald.bin");
};

// The game marked a scenario played on one branch, the player renamed
// another on the other: git merges both through the driver.
TEST_F(GitRepository, ChangesOfDifferentSlotsMergeCleanly)
{
    // Branched before either change, so the first commit is the merge base and both sides differ
    // from it.
    git({"branch", "game"});
    change("main", upper, [](ScenarioTable& t) { t[3].SetName("Bog Road"); });
    change("main", lower, [](ScenarioTable& t) { t[0].SetDescription("Renamed camp"); });
    change("game", upper, [](ScenarioTable& t) { t[7].bActive = 1; });
    change("game", lower, [](ScenarioTable& t) { t[1].SetName("Played"); });
    git({"checkout", "-q", "main"});

    git({"merge", "-q", "--no-edit", "game"});
    ScenarioTable expected = taggedTable("Field");
    expected[3].SetName("Bog Road");
    expected[7].bActive = 1;
    EXPECT_EQ(load(upper), expected);
    expected = taggedTable("Camp");
    expected[0].SetDescription("Renamed camp");
    expected[1].SetName("Played");
    EXPECT_EQ(load(lower), expected);
    // Empty status means that the merge was committed and that no stray file was left in the work
    // tree.
    EXPECT_EQ(git({"status", "--porcelain"}).out, "");
}

TEST_F(GitRepository, TheSameNameChangedOnBothBranchesStopsWithOurs)
{
    git({"branch", "game"});
    change("main", upper, [](ScenarioTable& t) { t[3].SetName("Ours"); });
    change("game", upper, [](ScenarioTable& t) {
        t[3].SetName("Theirs");
        // Changed on this side only, so it must arrive in the merged file although slot 3
        // conflicts.
        t[9].SetDescription("Taken from the game");
    });
    git({"checkout", "-q", "main"});

    const auto r = git({"merge", "--no-edit", "game"}, false);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE((r.out + r.err).find("slot 03: name changed on both sides"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("CONFLICT (content): Merge conflict in QUORVALD.BIN"), std::string::npos) << r.out;
    // UU marks a path that both sides modified and that is still unmerged.
    EXPECT_EQ(git({"status", "--porcelain"}).out, "UU QUORVALD.BIN\n");
    ScenarioTable expected = taggedTable("Field");
    expected[3].SetName("Ours");
    expected[9].SetDescription("Taken from the game");
    EXPECT_EQ(load(upper), expected);
}

// git diff and git log -p show the slots as text through `show`.
TEST_F(GitRepository, DiffShowsTheChangedSlotsLines)
{
    ScenarioTable table = load(upper);
    table[12].SetName("Renamed");
    table[12].SetDescription("New orders\r\nsecond line");
    save(upper, table);

    auto r = git({"diff"});
    EXPECT_NE(r.out.find("diff --git a/QUORVALD.BIN b/QUORVALD.BIN"), std::string::npos) << r.out;
    // The first sign of a line is the diff's, the one after the slot number is the slot's flag.
    EXPECT_NE(r.out.find("\n-12. + Field 12\n-    About 12\n+12. + Renamed\n+    New orders\n+    second line\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Binary files"), std::string::npos) << r.out;
    // Only that slot's lines changed.
    int changed = 0;
    // Steps to the character after each newline. After the last newline at equals the size, which
    // ends the loop.
    for (std::size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1) {
        if ((r.out[at] == '+' || r.out[at] == '-') && r.out.compare(at, 3, "+++") != 0 &&
            r.out.compare(at, 3, "---") != 0)
            ++changed;
    }
    // Two lines go, the old name and description. Three come, the new name and two description
    // lines, as "\r\n" is one line break.
    EXPECT_EQ(changed, 5) << r.out;

    commit("Renamed slot 12");
    r = git({"log", "-p", "-1"});
    EXPECT_NE(r.out.find("\n+12. + Renamed\n"), std::string::npos) << r.out;
}

} // namespace
