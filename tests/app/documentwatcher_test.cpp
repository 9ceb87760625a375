#include "gui/app/documentwatcher.h"

#include "core/io/fileops.h"
#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "gui/document/quorvalddoc.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What another program does: the file replaced by a rename.
void replaceFile(const std::string& path, const std::string& tag)
{
    ASSERT_TRUE(atomicWriteFile(path, scenarioFileImage(taggedTable(tag))));
}

// The watcher alone, without the document manager: it reports and leaves
// the document as it is.
class Watcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeBytes(file, scenarioFileImage(taggedTable("Map")));
        ASSERT_TRUE(doc.OnOpenDocument(path()));
        doc.setPathName(path());
        watcher.watch(doc);
        QObject::connect(&watcher, &DocumentWatcher::changed, &watcher,
                         [this](CQuorvaldDoc* d, const ScenarioTable& onDisk) {
                             reports.push_back({"changed", d});
                             tablesSeen.push_back(onDisk);
                         });
        QObject::connect(&watcher, &DocumentWatcher::missing, &watcher,
                         [this](CQuorvaldDoc* d) { reports.push_back({"missing", d}); });
        QObject::connect(&watcher, &DocumentWatcher::unreadable, &watcher,
                         [this](CQuorvaldDoc* d) { reports.push_back({"unreadable", d}); });
    }

    struct Report {
        std::string kind;
        CQuorvaldDoc* doc;
        friend bool operator==(const Report&, const Report&) = default;
    };

    QString path() const { return QString::fromStdString(file); }

    void expectDocumentUntouched()
    {
        EXPECT_EQ(doc.table(), taggedTable("Map"));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.file().isFileMissing());
        EXPECT_EQ(doc.undoStack().count(), 0);
    }

    TempDir dir;
    std::string file = dir.file("q.bin");
    CQuorvaldDoc doc;
    DocumentWatcher watcher;
    std::vector<Report> reports;
    std::vector<ScenarioTable> tablesSeen;
};

TEST_F(Watcher, ReportsEachKindOfChangeOnceAndLeavesTheDocumentAlone)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        const char* report; // none when null
    };
    const Case cases[] = {
        {"new content", [](const std::string& path) { replaceFile(path, "Theirs"); }, "changed"},
        {"gone", [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); }, "missing"},
        {"refused", [](const std::string& path) { writeBytes(path, "not a scenario file"); }, "unreadable"},
        {"the same bytes again", [](const std::string& path) { replaceFile(path, "Map"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replaceFile(file, "Map");
        watcher.checkNow(doc);
        reports.clear();
        tablesSeen.clear();

        c.change(file);
        watcher.checkNow(doc);
        watcher.checkNow(doc);
        if (c.report)
            EXPECT_EQ(reports, std::vector<Report>({{c.report, &doc}}));
        else
            EXPECT_TRUE(reports.empty());
        if (!tablesSeen.empty()) {
            EXPECT_EQ(tablesSeen.front(), taggedTable("Theirs"));
        }
        expectDocumentUntouched();
    }
}

TEST_F(Watcher, TheDocumentsOwnSaveIsNoChange)
{
    SCENARIO slot = doc.GetScenario(1);
    slot.SetName("Mine");
    doc.applyScenario(1, slot, nullptr);
    ASSERT_TRUE(doc.OnSaveDocument(path()));
    watcher.checkNow(doc);
    EXPECT_TRUE(reports.empty());
}

// A save writes the table as it stood when the save began: a change made
// while the write runs (on another thread, the window answering) is not
// written, leaves the document modified, and the file holds the disk image,
// so the watcher sees no change.
TEST_F(Watcher, ASaveWritesTheTableAsItStoodWhenItBegan)
{
    for (const bool ifUnchanged : {true, false}) {
        SCOPED_TRACE(ifUnchanged ? "saveIfUnchanged" : "save");
        SCENARIO slot = doc.GetScenario(1);
        slot.SetName(ifUnchanged ? "Saved" : "Saved again");
        doc.applyScenario(1, slot, nullptr);
        const ScenarioTable saved = doc.table();
        const FileWriteRunner changingMeanwhile = [&](const std::function<void(FileOps&)>& write) {
            SCENARIO later = doc.GetScenario(2);
            later.SetName(ifUnchanged ? "Later" : "Later again");
            doc.applyScenario(2, later, nullptr);
            write(FileOps::host());
        };
        const bool ok = ifUnchanged ? static_cast<bool>(doc.file().saveIfUnchanged(path(), changingMeanwhile))
                                    : static_cast<bool>(doc.OnSaveDocument(path(), changingMeanwhile));
        ASSERT_TRUE(ok);
        ScenarioTable onDisk;
        ASSERT_TRUE(readScenarioFile(file, onDisk));
        EXPECT_EQ(onDisk, saved);
        EXPECT_NE(doc.table(), saved);
        EXPECT_EQ(doc.file().diskImage(), scenarioFileImage(saved));
        EXPECT_TRUE(doc.IsModified());
        watcher.checkNow(doc);
        EXPECT_TRUE(reports.empty());
    }
}

// While a save holds the checks, a change on disk is not reported; it is
// once the hold has ended.
TEST_F(Watcher, AChangeWhileASaveHoldsTheChecksIsReportedAfterIt)
{
    watcher.holdChecks(doc, true);
    replaceFile(file, "Theirs");
    watcher.checkNow(doc);
    QTest::qWait(300);
    EXPECT_TRUE(reports.empty());
    watcher.holdChecks(doc, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 5000));
    EXPECT_EQ(reports, std::vector<Report>({{"changed", &doc}}));
    expectDocumentUntouched();
}

TEST_F(Watcher, AChangeDuringAReportIsReportedOnceTheReportIsDealtWith)
{
    // The receiver asks the user: meanwhile the file changes again and a
    // check comes due.
    int depth = 0;
    int deepest = 0;
    QObject::connect(&watcher, &DocumentWatcher::changed, &watcher, [&](CQuorvaldDoc* changedDoc, const ScenarioTable&) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (tablesSeen.size() == 1) {
            replaceFile(file, "Later");
            watcher.checkNow(*changedDoc);
        }
        --depth;
    });
    replaceFile(file, "Theirs");
    watcher.checkNow(doc);
    ASSERT_EQ(tablesSeen.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tablesSeen.size() == 2; }, 5000));
    EXPECT_EQ(tablesSeen[1], taggedTable("Later"));
    EXPECT_EQ(deepest, 1);
}

// Two documents in one folder: when one of them goes, the watches that the
// other needs stay, on its folder and on the folders on the way to it.
TEST_F(Watcher, TheDocumentLeftInAFolderIsStillWatchedWhenTheOtherGoes)
{
    std::filesystem::create_directories(dir.file("games/save/slots"));
    const std::string goneFile = dir.file("games/save/slots/b.bin"), leftFile = dir.file("games/save/slots/d.bin");
    std::unique_ptr<CQuorvaldDoc> gone, left;
    for (auto [name, other] : {std::pair{goneFile, &gone}, std::pair{leftFile, &left}}) {
        writeBytes(name, scenarioFileImage(taggedTable("Map")));
        *other = std::make_unique<CQuorvaldDoc>();
        ASSERT_TRUE((*other)->OnOpenDocument(QString::fromStdString(name)));
        (*other)->setPathName(QString::fromStdString(name));
        watcher.watch(**other);
    }
    const auto expectReport = [&](const char* kind) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 5000));
        QTest::qWait(300);
        EXPECT_EQ(reports, std::vector<Report>({{kind, left.get()}}));
        reports.clear();
    };
    // Its file gone, only its folder's watch sees it come back.
    ASSERT_EQ(std::remove(leftFile.c_str()), 0);
    expectReport("missing");
    gone.reset();
    writeBytes(leftFile, scenarioFileImage(taggedTable("Theirs")));
    expectReport("changed");
    // A folder further up moved, which no other watch sees.
    std::filesystem::rename(dir.file("games/save"), dir.file("games/old"));
    expectReport("missing");
}

} // namespace
