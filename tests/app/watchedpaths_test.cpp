// Every way a document's file can go, and another program's lock on it: the
// watcher sees each as soon as it sees a delete, and never waits on a lock.
#include "apptestfixture.h"

#include "core/io/filestore.h"
#include "support/lockholder.h"
#include "support/specialfiles.h"

#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 5000;
const QString kMissing = "q.bin was deleted or moved on disk.";
const QString kRefused = "q.bin was changed on disk, but the new file cannot be read.";
const QString kReloaded = "Reloaded q.bin: it was changed on disk.";

class WatchedPaths : public MainWindowTest {
protected:
    QString status() const { return frame.statusBar()->currentMessage(); }
    std::string name(int slot) const { return doc->GetScenario(slot).GetName(); }

    // Opens `path`, made first with the table tagged `tag` unless it is there.
    void openAt(const std::string& path, const std::string& tag = "Map")
    {
        fs::create_directories(fs::path(path).parent_path());
        if (!fs::exists(path))
            writeBytes(path, scenarioFileImage(taggedTable(tag)));
        doc = open(QString::fromStdString(path));
        ASSERT_NE(doc, nullptr);
        frame.statusBar()->clearMessage();
    }

    // Closes the document without saving it.
    void closeDocument()
    {
        if (doc->IsModified())
            prompts.answers = {UserPrompts::Answer::no};
        ASSERT_TRUE(docs().onFileClose(*doc));
        flushDeletes();
        doc = nullptr;
    }

    CQuorvaldDoc* doc = nullptr;
};

// A moved or renamed folder anywhere on the path is noticed as a delete is,
// and the folder's return takes the mark away again.
TEST_F(WatchedPaths, AFolderMovedAnywhereOnThePathIsNoticedAsADeleteIs)
{
    const std::string file = dir.file("games/save/shared/q.bin");
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"the file itself", file, dir.file("games/save/shared/away.bin")},
        {"its folder renamed", dir.file("games/save/shared"), dir.file("games/save/moved")},
        {"a folder further up renamed", dir.file("games"), dir.file("games-old")},
        {"its folder moved elsewhere", dir.file("games/save/shared"), dir.file("elsewhere")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openAt(file);
        fs::rename(c.from, c.to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return doc->IsModified(); }, kWaitMs));
        EXPECT_EQ(status(), kMissing);
        fs::rename(c.to, c.from);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !doc->IsModified(); }, kWaitMs));
        EXPECT_TRUE(prompts.asked.empty());
        closeDocument();
    }
}

// Opened through a symbolic link: the link and the file it names now are
// both watched, and a retargeted link names the file to follow from then on.
TEST_F(WatchedPaths, ALinkIsWatchedWithTheFileItNamesNow)
{
    writeBytes(dir.file("a.bin"), scenarioFileImage(taggedTable("A")));
    fs::create_directory(dir.file("other"));
    writeBytes(dir.file("other/b.bin"), scenarioFileImage(taggedTable("B")));
    fs::create_symlink("a.bin", dir.file("q.bin"));
    openAt(dir.file("q.bin"));
    ASSERT_EQ(name(1), "A 1");

    // ln -sfn other/b.bin q.bin
    fs::create_symlink("other/b.bin", dir.file("q.new"));
    fs::rename(dir.file("q.new"), dir.file("q.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return name(1) == "B 1"; }, kWaitMs));
    EXPECT_EQ(status(), kReloaded);

    // The new target written in place, then replaced in its own folder.
    QTest::qWait(500);
    writeBytes(dir.file("other/b.bin"), scenarioFileImage(taggedTable("C")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return name(1) == "C 1"; }, kWaitMs));
    QTest::qWait(500);
    ASSERT_TRUE(atomicWriteFile(dir.file("other/b.bin"), scenarioFileImage(taggedTable("D"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return name(1) == "D 1"; }, kWaitMs));

    // The old target is no longer the document's file.
    writeBytes(dir.file("a.bin"), scenarioFileImage(taggedTable("E")));
    QTest::qWait(800);
    EXPECT_EQ(name(1), "D 1");
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(WatchedPaths, AFileReplacedByAnotherKindOfFileIsNoticed)
{
    const std::string file = dir.file("q.bin");
    const struct {
        const char* what;
        std::function<void()> replace;
        QString status;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, kRefused},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, kRefused},
        {"a socket", [&] { ASSERT_TRUE(makeSocket(file)); }, kRefused},
        {"a link to another file", [&] { fs::create_symlink("other.bin", file); }, kReloaded},
    };
    writeBytes(dir.file("other.bin"), scenarioFileImage(taggedTable("Other")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        openAt(file);
        fs::remove(file);
        c.replace();
        EXPECT_TRUE(QTest::qWaitFor([&] { return status() == c.status; }, kWaitMs)) << status().toStdString();
        EXPECT_EQ(doc->IsModified(), c.status == kRefused);
        EXPECT_TRUE(prompts.asked.empty());
        closeDocument();
        prompts.clear();
    }
}

// Another program holds the file's lock while it writes: the window goes on
// (no check waits for the lock), and the change is read once the lock is gone.
TEST_F(WatchedPaths, ALockedFileIsNeverWaitedForAndIsReadWhenTheLockGoes)
{
    const std::string file = dir.file("q.bin");
    openAt(file);
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticks.start(20);
    {
        const LockHolder game(file, true, std::chrono::milliseconds(2500));
        writeBytes(file, scenarioFileImage(taggedTable("Locked")));
        QTest::qWait(2000);
        EXPECT_EQ(name(1), "Map 1") << "read through another program's lock";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return name(1) == "Locked 1"; }, kWaitMs));
    EXPECT_LT(longestGap, 1000) << "the window waited on the lock";
    EXPECT_EQ(status(), kReloaded);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_FALSE(doc->IsModified());
}

} // namespace
