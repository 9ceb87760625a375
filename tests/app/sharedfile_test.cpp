#include "apptestfixture.h"

#include "gui/compare/compareresultsdlg.h"
#include "core/io/filestore.h"
#include "core/io/heldfile.h"
#include "core/settings/settingsfile.h"
#include "support/playerfiles.h"
#include "support/process.h"
#include "support/specialfiles.h"
#include "support/writewatch.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextCursor>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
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

    static QString question()
    {
        return "q.bin has been changed on disk by another program.\n"
               "Merge its changes into your version, reload it and lose your changes, or keep your version?";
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

// Every title a reload could touch, and the modified state, with what each was set to.
struct TitleSpies {
    explicit TitleSpies(QWidget& mainWindow, QWidget& window, CQuorvaldDoc& doc)
        : caption(&mainWindow, &QWidget::windowTitleChanged), title(&window, &QWidget::windowTitleChanged),
          modified(&doc, &CQuorvaldDoc::modifiedChanged)
    {
    }
    QSignalSpy caption;
    QSignalSpy title;
    QSignalSpy modified;
};

TEST_F(SharedFile, AReloadOfAnUnmodifiedDocumentTouchesNoTitle)
{
    TitleSpies spies(frame, *docs().activeFrame(), *doc);
    changeOnDisk("From the game");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name(1) == "From the game"; }, kWaitMs));
    EXPECT_EQ(spies.modified.count(), 0);
    EXPECT_EQ(spies.caption.count(), 0);
    EXPECT_EQ(spies.title.count(), 0);
    EXPECT_FALSE(frame.isWindowModified());
}

TEST_F(SharedFile, AReloadOverChangesMarksTheDocumentCleanOnceAndEachTitleOnce)
{
    edit(3, "Edited");
    ASSERT_TRUE(doc->IsModified());
    const QString titleBefore = docs().activeFrame()->windowTitle();
    TitleSpies spies(frame, *docs().activeFrame(), *doc);
    prompts.choices = {"Reload"};
    changeOnDisk("Theirs");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name(1) == "Theirs"; }, kWaitMs));
    ASSERT_EQ(spies.modified.count(), 1);
    EXPECT_FALSE(spies.modified[0][0].toBool());
    EXPECT_LE(spies.caption.count(), 1);
    ASSERT_EQ(spies.title.count(), 1);
    EXPECT_NE(spies.title[0][0].toString(), titleBefore);
    EXPECT_FALSE(spies.title[0][0].toString().contains(QLatin1Char('*')));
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
    EXPECT_EQ(prompts.asked[0].choices, QStringList({"Merge", "Reload", "Keep", "Compare"}));
    // Keep is the default and the answer to Escape.
    EXPECT_EQ(prompts.asked[0].defaultChoice, 2);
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
    EXPECT_EQ(docs().documents().size(), 1);
    EXPECT_TRUE(prompts.asked.empty());

    prompts.choices = {"Keep"};
    changeOnDisk("Back again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, kWaitMs));
    // What was read before the file went is what a merge starts from.
    EXPECT_EQ(prompts.asked[0].text, question());
    EXPECT_EQ(prompts.asked[0].choices, QStringList({"Merge", "Reload", "Keep", "Compare"}));
    EXPECT_EQ(prompts.asked[0].defaultChoice, 2);
    EXPECT_EQ(name(1), "Map 1");
}

TEST_F(SharedFile, AFileTheReaderRefusesIsNotReloadedAndLeavesTheDocumentModified)
{
    writeBytes(path.toStdString(), "not a scenario file");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status().isEmpty(); }, kWaitMs));
    EXPECT_EQ(status(), "q.bin was changed on disk, but the new file cannot be read.");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc->table(), taggedTable("Map"));
    // The good version is only on screen now.
    EXPECT_TRUE(doc->IsModified());

    // The next save asks before it overwrites what is there.
    prompts.answers = {UserPrompts::Answer::yes};
    EXPECT_TRUE(docs().onFileSave(*doc));
    EXPECT_EQ(prompts.texts(), QStringList({overwriteQuestion()}));
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(taggedTable("Map")));
}

// Typing that has not been applied is the user's work: a clean document
// with typing in any of its windows asks rather than reloading over it.
struct TypingCase {
    const char* answer;
    bool otherWindow; // the typing is in a window other than the active one
};

class SharedFileTyping : public SharedFile, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(SharedFileTyping, UnappliedTypingAsksAndKeepLeavesIt)
{
    const TypingCase& c = GetParam();
    CQuorvaldView* typing = activeView();
    if (c.otherWindow)
        docs().onWindowNew(*doc);
    scenarioList(*typing)->setCurrentRow(4);
    descriptionField(*typing)->setFocus();
    descriptionField(*typing)->moveCursor(QTextCursor::End);
    QTest::keyClicks(descriptionField(*typing), " Typed, not applied");
    ASSERT_FALSE(doc->IsModified());

    // Another program changes a slot the user does not even look at.
    prompts.choices = {c.answer};
    const ProcessResult set = runProcess({HALQUORV_CLI_PATH, "set", path.toStdString(), "21", "--name", "X"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, kWaitMs));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, question());
    settle();
    EXPECT_EQ(prompts.asked.size(), 1u);

    const bool reloaded = std::string(c.answer) == "Reload";
    EXPECT_EQ(name(21), reloaded ? "X" : "Map 21");
    EXPECT_EQ(typing->descriptionText(), reloaded ? "About 4" : "About 4 Typed, not applied");
    EXPECT_EQ(applyButton(*typing)->isEnabled(), !reloaded);
    EXPECT_EQ(scenarioList(*typing)->currentRow(), 4);
}

INSTANTIATE_TEST_SUITE_P(Answers, SharedFileTyping,
                         ::testing::Values(TypingCase{"Keep", false}, TypingCase{"Keep", true},
                                           TypingCase{"Reload", false}, TypingCase{"Reload", true}),
                         [](const auto& info) {
                             return std::string(info.param.answer) + (info.param.otherWindow ? "_OtherWindow" : "");
                         });

// The box comes up unasked, maybe while the user types: Enter and Escape
// keep the user's version. One change makes many events and asks once.
TEST_F(SharedFile, OneChangeOfManyEventsAsksOnceWithKeepTheDefault)
{
    edit(3, "Edited");
    prompts.choices = {"Keep"};
    ScenarioTable theirs = taggedTable("Map");
    theirs[1].SetName("Theirs");
    const std::string bytes = scenarioFileImage(theirs);
    // Written in place in three parts, touched, its mode set again.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        for (int part = 0; part < 3; ++part) {
            file.seek(part * 2500);
            file.write(bytes.data() + part * 2500, std::min<qsizetype>(2500, qsizetype(bytes.size()) - part * 2500));
            file.flush();
            QTest::qWait(100);
        }
    }
    ASSERT_EQ(::utime(path.toStdString().c_str(), nullptr), 0);
    ASSERT_EQ(::chmod(path.toStdString().c_str(), 0644), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, kWaitMs));
    settle();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].choices, QStringList({"Merge", "Reload", "Keep", "Compare"}));
    EXPECT_EQ(prompts.asked[0].defaultChoice, 2);
    EXPECT_EQ(name(3), "Edited");
}

// A byte appended: the reader refuses the file, the good version is on
// screen only, so the document is marked and Close asks; Yes writes the
// good version back after the question about what is there.
TEST_F(SharedFile, ABrokenReplacementLeavesTheDocumentModifiedSoCloseAsks)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("x", 1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->IsModified(); }, kWaitMs));
    EXPECT_EQ(status(), "q.bin was changed on disk, but the new file cannot be read.");
    EXPECT_TRUE(docs().framesOf(*doc).front()->isWindowModified());
    EXPECT_TRUE(prompts.asked.empty());

    prompts.answers = {UserPrompts::Answer::yes, UserPrompts::Answer::yes};
    frame.commands().action("ID_FILE_CLOSE")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + path + "?", overwriteQuestion()}));
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(taggedTable("Map")));
    flushDeletes();
    EXPECT_TRUE(docs().documents().isEmpty());
}

// Moved away and back with the same content: no question, and no mark once
// it is back; a save then writes at once.
TEST_F(SharedFile, AFileMovedAwayAndBackUnchangedIsNoChange)
{
    const std::string file = path.toStdString();
    const std::string away = dir.file("away.bin");
    ASSERT_EQ(std::rename(file.c_str(), away.c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->IsModified(); }, kWaitMs));
    EXPECT_EQ(status(), "q.bin was deleted or moved on disk.");
    ASSERT_EQ(std::rename(away.c_str(), file.c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doc->IsModified(); }, kWaitMs));
    settle();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_FALSE(docs().framesOf(*doc).front()->isWindowModified());

    edit(2, "Mine");
    frame.commands().action("ID_FILE_SAVE")->trigger();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(status(), "Saved q.bin.");
    EXPECT_EQ(readBytes(file), scenarioFileImage(doc->table()));
}

// A rename over the file, then a write in place of the new file: both are
// seen, although the old file lives on (the game still has it open).
TEST_F(SharedFile, AfterARenameOverTheNewFileIsWatched)
{
    const int old = ::open(path.toStdString().c_str(), O_RDONLY);
    ASSERT_GE(old, 0);
    changeOnDisk("Renamed over");
    ASSERT_TRUE(QTest::qWaitFor([&] { return name(1) == "Renamed over"; }, kWaitMs));
    settle();
    ScenarioTable inPlace = taggedTable("Map");
    inPlace[1].SetName("In place");
    writeBytes(path.toStdString(), scenarioFileImage(inPlace));
    EXPECT_TRUE(QTest::qWaitFor([&] { return name(1) == "In place"; }, kWaitMs));
    EXPECT_TRUE(prompts.asked.empty());
    ::close(old);
}

// Files as players have them: opened, changed by another program, reloaded,
// saved, with only what the reader makes of them counting.
class SharedPlayerFile : public MainWindowTest, public ::testing::WithParamInterface<PlayerFile> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeBytes(file, GetParam().bytes);
        doc = open(QString::fromStdString(file));
        ASSERT_NE(doc, nullptr);
    }
    QString status() const { return frame.statusBar()->currentMessage(); }

    std::string file = dir.file("q.bin");
    CQuorvaldDoc* doc = nullptr;
};

TEST_P(SharedPlayerFile, OnlyWhatTheReaderMakesOfTheFileIsAChange)
{
    // Other bytes after the NULs, and the file moved away and back: nothing.
    std::string trailing = GetParam().bytes;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        const auto end = trailing.find('\0', nameOffset(slot));
        if (end < static_cast<std::size_t>(nameOffset(slot) + SCENARIO_NAME_LEN - 1))
            trailing[end + 1] = '\x7f';
    }
    ASSERT_TRUE(atomicWriteFile(file, trailing));
    ASSERT_EQ(std::rename(file.c_str(), (file + ".away").c_str()), 0);
    QTest::qWait(100);
    ASSERT_EQ(std::rename((file + ".away").c_str(), file.c_str()), 0);
    QTest::qWait(800);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc->undoStack().count(), 0);

    // A change of one slot reloads the table the reader makes of the file.
    const ProcessResult set = runProcess({HALQUORV_CLI_PATH, "set", file, "21", "--name", "X"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->GetScenario(21).GetName() == "X"; }, kWaitMs));
    ScenarioTable onDisk;
    ASSERT_TRUE(readScenarioFile(file, onDisk));
    EXPECT_EQ(doc->table(), onDisk);
    EXPECT_EQ(status(), "Reloaded q.bin: it was changed on disk.");

    // Apply and Save: at once, without a question, and the file holds the table.
    edit(7, "Bog Road");
    frame.commands().action("ID_FILE_SAVE")->trigger();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(status(), "Saved q.bin.");
    EXPECT_EQ(readBytes(file), scenarioFileImage(doc->table()));
}

INSTANTIATE_TEST_SUITE_P(Corpus, SharedPlayerFile, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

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

// While a save waits on a FIFO whose reader stopped reading, the window
// keeps answering: its timers run, and after a moment a box offers Cancel.
// The save ends at its deadline, or at once on Cancel, and says so; nothing
// says the document was saved, which stays modified, and no descriptor of
// the FIFO stays open. Meanwhile the document neither saves again nor
// closes, and the window does not close either; once the FIFO is gone, Save
// writes the file again.
TEST_F(SharedFile, ASaveWaitingOnAStalledFifoKeepsTheWindowAnswering)
{
    edit(2, "Mine");
    const std::string pipe = dir.file("pipe.bin");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string own = path.toStdString();
    ASSERT_EQ(std::remove(own.c_str()), 0);
    ASSERT_EQ(::mkfifo(own.c_str(), 0644), 0);
    settle();
    // Typing not applied yet rides out every wait, box and failure below.
    CQuorvaldView* typing = activeView();
    scenarioList(*typing)->setCurrentRow(4);
    descriptionField(*typing)->moveCursor(QTextCursor::End);
    QTest::keyClicks(descriptionField(*typing), " Typed, not applied");
    struct Case {
        const char* label;
        bool saveAs;
        std::optional<int> cancelAfterMs;
    } const cases[] = {
        {"Save, to the deadline", false, std::nullopt},
        {"Save, cancelled", false, 300},
        {"Save As, cancelled", true, 300},
    };
    int saved = 0;
    QObject::connect(&docs(), &DocumentManager::documentSaved, [&saved] { ++saved; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string fifo = c.saveAs ? pipe : own;
        const QString target = QString::fromStdString(fifo);
        StalledFifo stalled(fifo);
        ASSERT_TRUE(stalled.ready());
        prompts.clear();
        prompts.answers = {UserPrompts::Answer::yes};
        if (c.saveAs)
            prompts.files = {target};
        WriteWatch watch(c.cancelAfterMs);
        bool savedAgain = true;
        bool closed = true;
        watch.whileShown = [&] {
            savedAgain = docs().onFileSave(*doc);
            closed = docs().onFileClose(*doc);
            frame.close();
        };
        const bool ok = c.saveAs ? docs().onFileSaveAs(*doc) : docs().onFileSave(*doc);
        const qint64 took = watch.elapsedMs();

        EXPECT_FALSE(ok);
        EXPECT_TRUE(watch.boxShown());
        EXPECT_EQ(watch.boxText(), "Saving " + QFileInfo(target).fileName() + "...");
        EXPECT_GE(watch.ticks(), 10) << "the event loop stood still";
        const QString question = c.saveAs ? target + " already exists.\nDo you want to replace it?" : overwriteQuestion();
        const QString failure = c.cancelAfterMs ? "Writing to " + target + " was cancelled."
                                                : "Unable to write to " + target + ", it has taken no data for 3 seconds.";
        EXPECT_EQ(prompts.texts(), QStringList({question, failure}));
        if (c.cancelAfterMs)
            EXPECT_LT(took, kStalledWriteWait.count());
        else
            EXPECT_LT(took, 3 * kStalledWriteWait.count()) << "the save waited past its deadline";
        EXPECT_FALSE(savedAgain);
        EXPECT_FALSE(closed);
        EXPECT_TRUE(frame.isVisible());
        EXPECT_EQ(docs().documents(), QList<CQuorvaldDoc*>({doc}));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->pathName(), path);
        EXPECT_EQ(name(2), "Mine");
        EXPECT_EQ(typing->descriptionText(), "About 4 Typed, not applied");
        EXPECT_TRUE(applyButton(*typing)->isEnabled());
        EXPECT_NE(status(), "Saved q.bin.");
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(openDescriptors(fifo), 2) << "the save left the FIFO open";
        EXPECT_EQ(stalled.drainExtra(), "");
        EXPECT_EQ(kindOf(fifo), "fifo");
    }

    ASSERT_EQ(std::remove(own.c_str()), 0);
    settle();
    prompts.clear();
    EXPECT_TRUE(docs().onFileSave(*doc));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(status(), "Saved q.bin.");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(readBytes(own), scenarioFileImage(doc->table()));
    EXPECT_EQ(typing->descriptionText(), "About 4 Typed, not applied");
}

// Another program's change of the file while a save waits is looked at
// once the save is over, never in the middle of it.
TEST_F(SharedFile, AChangeOnDiskDuringASaveIsLookedAtAfterIt)
{
    edit(2, "Mine");
    const std::string pipe = dir.file("pipe.bin");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    StalledFifo stalled(pipe);
    ASSERT_TRUE(stalled.ready());
    const QString target = QString::fromStdString(pipe);
    prompts.files = {target};
    prompts.answers = {UserPrompts::Answer::yes};
    prompts.choices = {"Keep"};
    WriteWatch watch(600);
    watch.whileShown = [&] { changeOnDisk("Theirs"); };
    EXPECT_FALSE(docs().onFileSaveAs(*doc));
    EXPECT_TRUE(watch.cancelled());
    EXPECT_EQ(prompts.texts(), QStringList({target + " already exists.\nDo you want to replace it?",
                                            "Writing to " + target + " was cancelled."}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.asked.size() == 3; }, kWaitMs));
    EXPECT_EQ(prompts.asked[2].text, question());
    EXPECT_EQ(name(2), "Mine");
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
