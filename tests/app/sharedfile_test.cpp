#include "apptestfixture.h"

#include "gui/compare/compareresultsdlg.h"
#include "core/io/filestore.h"
#include "core/settings/settingsfile.h"
#include "support/specialfiles.h"

#include <QListWidget>
#include <QStatusBar>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <optional>

namespace {

// Another program's changes reach the editor through the event loop: give
// the watcher's settle time and more.
constexpr int kWaitMs = 5000;

class SharedFile : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        frame.setSettings(settings);
        path = write("q.bin");
        doc = open(path);
        ASSERT_NE(doc, nullptr);
    }

    // What another program does: the file replaced by a rename, as this
    // program and many others save.
    void changeOnDisk(const std::string& tag, int slot = 1)
    {
        ScenarioTable t = taggedTable("Map");
        t[slot].SetName(tag);
        ASSERT_TRUE(atomicWriteFile(path.toStdString(), scenarioFileImage(t)));
    }

    std::string name(int slot) const { return doc->GetScenario(slot).GetName(); }
    QString status() const { return frame.statusBar()->currentMessage(); }

    // Lets the events of a change, if any, arrive and settle.
    static void settle() { QTest::qWait(800); }

    static QString overwriteQuestion()
    {
        return "q.bin has been changed on disk since you opened it.\nOverwrite it with your version?";
    }

    QString question() const
    {
        return "q.bin has been changed on disk by another program.\n"
               "Reload it and lose your changes, or keep your version?";
    }

    SettingsFile settings{dir.file("halquorv.ini")};
    QString path;
    CQuorvaldDoc* doc = nullptr;
};

TEST_F(SharedFile, AnUnmodifiedDocumentReloadsKeepingEachWindowsSelection)
{
    scenarioList(*activeView())->setCurrentRow(5);
    changeOnDisk("From the game");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name(1) == "From the game"; }, kWaitMs));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(scenarioList(*activeView())->currentRow(), 5);
    EXPECT_EQ(scenarioList(*activeView())->item(1)->text(), "01. - From the game");
    EXPECT_EQ(status(), "Reloaded q.bin: it was changed on disk.");
    EXPECT_TRUE(prompts.asked.empty());

    // The reload is one step of the history.
    frame.commands().action("ID_EDIT_UNDO")->trigger();
    EXPECT_EQ(name(1), "Map 1");
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(SharedFile, ATouchThatLeavesTheBytesIsNoChange)
{
    ASSERT_EQ(::utime(path.toStdString().c_str(), nullptr), 0);
    // The same bytes written again by another program are no change either.
    changeOnDisk("Map 1");
    settle();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(status(), "");
    EXPECT_FALSE(frame.commands().action("ID_EDIT_UNDO")->isEnabled());
}

TEST_F(SharedFile, TheEditorsOwnSaveIsNotReported)
{
    edit(2, "Mine");
    frame.commands().action("ID_FILE_SAVE")->trigger();
    ASSERT_FALSE(doc->IsModified());
    settle();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(status(), "Saved q.bin.");
    EXPECT_EQ(name(2), "Mine");
}

struct AnswerCase {
    const char* answer;
    std::string nameAfter; // slot 1
    bool modifiedAfter;
    int resultsWindows;
};

class SharedFileAnswer : public SharedFile, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SharedFileAnswer, AModifiedDocumentAsksOncePerChange)
{
    const AnswerCase& c = GetParam();
    edit(3, "Edited");
    ASSERT_TRUE(doc->IsModified());

    prompts.choices = {c.answer};
    changeOnDisk("Theirs");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, kWaitMs));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, question());
    EXPECT_EQ(prompts.asked[0].caption, "Halquorv Windows Application");
    EXPECT_EQ(prompts.asked[0].choices, QStringList({"Reload", "Keep", "Compare"}));
    EXPECT_EQ(name(1), c.nameAfter);
    EXPECT_EQ(doc->IsModified(), c.modifiedAfter);
    const auto results = frame.findChildren<CCompareResultsDlg*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(results.size(), c.resultsWindows);
    if (!results.isEmpty()) {
        EXPECT_EQ(results[0]->windowTitle(), "Comparison of q.bin (on disk) to q.bin");
        auto* lines = results[0]->findChild<QListWidget*>("listResults");
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->item(1)->text(), "01. (Theirs) Modified: Name changed");
        EXPECT_EQ(lines->item(3)->text(), "03. (Map 3) Modified: Name changed");
    }

    // The same change is not asked about again.
    settle();
    EXPECT_EQ(prompts.asked.size(), 1u);

    // After Keep or Compare the disk has moved on: the next save asks first.
    if (c.modifiedAfter) {
        prompts.answers = {UserPrompts::Answer::no};
        EXPECT_FALSE(docs().onFileSave(*doc));
        EXPECT_EQ(prompts.asked.back().text, overwriteQuestion());
        EXPECT_EQ(name(1), c.nameAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SharedFileAnswer,
                         ::testing::Values(AnswerCase{"Reload", "Theirs", false, 0},
                                           AnswerCase{"Keep", "Map 1", true, 0},
                                           AnswerCase{"Compare", "Map 1", true, 1}),
                         [](const auto& info) { return std::string(info.param.answer); });

TEST_F(SharedFile, AVanishedFileLeavesTheDocumentModifiedAndItsReturnAsks)
{
    ASSERT_EQ(std::remove(path.toStdString().c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->IsModified(); }, kWaitMs));
    EXPECT_EQ(status(), "q.bin was deleted or moved on disk.");
    EXPECT_TRUE(docs().framesOf(*doc).front()->isWindowModified());
    EXPECT_EQ(docs().getDocuments().size(), 1);
    EXPECT_TRUE(prompts.asked.empty());

    prompts.choices = {"Keep"};
    changeOnDisk("Back again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, kWaitMs));
    EXPECT_EQ(prompts.asked[0].text, question());
    EXPECT_EQ(name(1), "Map 1");
}

TEST_F(SharedFile, AFileTheReaderRefusesIsNotReloaded)
{
    writeBytes(path.toStdString(), "not a scenario file");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status().isEmpty(); }, kWaitMs));
    EXPECT_EQ(status(), "q.bin was changed on disk, but the new file cannot be read.");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc->table(), taggedTable("Map"));
    EXPECT_FALSE(doc->IsModified());

    // The next save asks before it overwrites what is there.
    prompts.answers = {UserPrompts::Answer::yes};
    EXPECT_TRUE(docs().onFileSave(*doc));
    EXPECT_EQ(prompts.texts(), QStringList({overwriteQuestion()}));
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(taggedTable("Map")));
}

// The file replaced by a FIFO: the save asks before it overwrites, as for
// any change, and then never waits without end: with no program reading the
// FIFO it is refused at once, with a reader that stopped reading it fails
// after the wait. Either way the document stays modified, the FIFO stays a
// FIFO, and nothing says the document was saved.
TEST_F(SharedFile, AFileReplacedByAFifoNeverHoldsTheSave)
{
    edit(2, "Mine");
    const std::string fifo = path.toStdString();
    ASSERT_EQ(std::remove(fifo.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    settle();
    for (const bool reader : {false, true}) {
        std::optional<StalledFifo> stalled;
        if (reader) {
            stalled.emplace(fifo);
            ASSERT_TRUE(stalled->ready());
        }
        prompts.clear();
        prompts.answers = {UserPrompts::Answer::yes};
        EXPECT_FALSE(docs().onFileSave(*doc));
        const QString failure = reader ? "Unable to write to " + path + ", it has taken no data for 3 seconds."
                                       : "Unable to write to " + path + ", no program is reading it.";
        EXPECT_EQ(prompts.texts(), QStringList({overwriteQuestion(), failure}));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_NE(status(), "Saved q.bin.");
        EXPECT_EQ(kindOf(fifo), "fifo");
        if (reader) {
            EXPECT_EQ(stalled->drainExtra(), "");
        }
    }
}

} // namespace
