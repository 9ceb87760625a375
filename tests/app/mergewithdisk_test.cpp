/*
 * Drives the main window through the case where an open file changes on disk while its document
 * has changes of its own. A typical test opens q.bin, edits a slot, replaces the file from
 * outside, answers the question and perhaps the merge dialog, then checks the table, modified
 * flag, status bar, undo stack or bytes on disk. The fixtures share the document, the path and the
 * scripted prompts: a file must be opened before the document is used, and answers must be set
 * before the file changes, since the question comes up while the test waits. A later save shows
 * which content the document takes to be on disk: if the file holds something else, the save asks
 * first.
 */
#include "apptestfixture.h"

#include "core/io/filestore.h"
#include "core/settings/settingsfile.h"
#include "gui/app/mergedialog.h"
#include "gui/compare/compareresultsdlg.h"
#include "support/playerfiles.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Another program's changes reach the editor through the event loop: give
// the watcher's settle time and more.
constexpr int kWaitMs = 5000;

// Compared in full after each change on disk, so a new wording in the program must be made here as
// well.
const QString kQuestion = "q.bin has been changed on disk by another program.\n"
                          "Merge its changes into your version, reload it and lose your changes, or keep your version?";
// Asked by Save, not by the change itself: the file differs from the content the document
// remembers.
const QString kOverwriteQuestion =
    "q.bin has been changed on disk since you opened it.\nOverwrite it with your version?";

// For a merge that must not ask: a dialog that opens anyway fails the test
// and is closed, so that nothing waits on it.
void failOnModalDialog()
{
    // The zero timer fires at the next turn of an event loop. If a modal dialog has opened by
    // then, its own loop runs this; if none has, activeModalWidget() is null, the cast gives null
    // and nothing happens.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
}

class MergeWithDisk : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        frame.setSettings(settings);
    }

    // Returns void because gtest's ASSERT_NE leaves a failing function by a plain return.
    void openFile(const std::string& bytes)
    {
        writeBytes(path, bytes);
        doc = open(QString::fromStdString(path));
        ASSERT_NE(doc, nullptr);
    }

    // The file changes on disk, replaced by a rename as most programs save,
    // and the box that this brings is answered `answer`; the merge dialog,
    // if the answer opens one, is answered by `dialog`, else it must not open.
    void changeOnDiskAndAnswer(const std::string& bytes, const QString& answer,
                               std::function<void(MergeDialog&)> dialog = {})
    {
        // The list of questions grows through the whole test, so a new one is recognised by the
        // count and not by the list being non-empty.
        const std::size_t before = prompts.asked.size();
        prompts.choices = {answer};
        // A modal dialog blocks in its own event loop, so whatever answers it has to be queued
        // before it opens. The hook does this while the question is up, and it holds its own copy
        // of the callback.
        prompts.whileAsking = [dialog] {
            if (!dialog) {
                failOnModalDialog();
                return;
            }
            answerNextModalDialog([dialog](QDialog* modal) {
                auto* merge = qobject_cast<MergeDialog*>(modal);
                ASSERT_NE(merge, nullptr);
                dialog(*merge);
            });
        };
        // Comes after the choice and the hook are in place: from here on the watcher may bring up
        // the question in any round of event handling.
        ASSERT_TRUE(atomicWriteFile(path, bytes));
        // The condition is tested between rounds of event handling. What runs inside the handler
        // that asked, a modal merge dialog included, is therefore over when the wait ends.
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.asked.size() > before; }, kWaitMs));
        // Later questions, such as the one Save asks, must not arm a dialog handler again.
        prompts.whileAsking = nullptr;
        // The wait ends on one or more new questions; this demands exactly one, so a change
        // reported twice fails.
        ASSERT_EQ(prompts.asked.size(), before + 1);
        EXPECT_EQ(prompts.asked.back().text, kQuestion);
    }

    // Saves as Ctrl+S does; true when the file was written.
    bool save()
    {
        // A refused overwrite leaves the document modified, which gives false. A document that was
        // unmodified before gives true whether or not anything was written, so tests that need
        // proof read the bytes too.
        frame.commands().action("ID_FILE_SAVE")->trigger();
        return !doc->IsModified();
    }

    // Goes through the form as a user would: select the slot, set the box, press Apply.
    void setActive(int slot, bool active)
    {
        CQuorvaldView* v = activeView();
        scenarioList(*v)->setCurrentRow(slot);
        // A click toggles the box, so it is clicked just when it shows the other state.
        if (activeBox(*v)->isChecked() != active)
            activeBox(*v)->click();
        QTest::mouseClick(applyButton(*v), Qt::LeftButton);
    }

    QString status() const { return frame.statusBar()->currentMessage(); }
    std::string name(int slot) const { return doc->GetScenario(slot).GetName(); }

    SettingsFile settings{dir.file("halquorv.ini")};
    std::string path = dir.file("q.bin");
    // Null until openFile() has run.
    CQuorvaldDoc* doc = nullptr;
};

// The files as players have them, each changed by another program in
// another slot than the user's.
class MergeCorpus : public MergeWithDisk, public ::testing::WithParamInterface<PlayerFile> {
protected:
    // The user's change of slot 3's name, the rest of the record as read
    // (the form would refuse some of these records: an empty description,
    // one that its line breaks make too long).
    ScenarioTable applyMine()
    {
        // A copy, so that every field but the name goes back as it was read.
        SCENARIO record = doc->GetScenario(3);
        record.SetName("Mine");
        doc->applyScenario(3, record, nullptr);
        EXPECT_TRUE(doc->IsModified());
        return doc->table();
    }
};

// The user changes slot 3 and the script slot 1, so there is no conflict and the merge must finish
// without a dialog.
TEST_P(MergeCorpus, AScriptsChangeOfAnotherSlotIsMergedAndSaveThenAsksNothing)
{
    openFile(GetParam().bytes);
    ScenarioTable expected = applyMine();
    // As halquorv-cli set writes it: the file's table, one name changed.
    ScenarioTable theirs;
    // The disk content is rebuilt from a parsed table here, whereas the next test patches the
    // original bytes.
    loadScenarioImage(GetParam().bytes, theirs);
    theirs[1].SetName("From a script");
    expected[1].SetName("From a script");

    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge");
    EXPECT_EQ(doc->table(), expected);
    // Still modified: slot 3's "Mine" is not in the file yet.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(status(), "Merged the changes on disk into q.bin.");
    EXPECT_EQ(doc->undoStack().undoText(), "Merge");

    // The file's new content is the one remembered: Save writes at once.
    EXPECT_TRUE(save());
    // The one question is that of the merge; an overwrite question from Save would make it two.
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(status(), "Saved q.bin.");
    EXPECT_EQ(readBytes(path), scenarioFileImage(expected));
}

TEST_P(MergeCorpus, TheGamesChangeKeepingBytesAfterTheNulMergesWithoutAConflict)
{
    openFile(GetParam().bytes);
    ScenarioTable expected = applyMine();
    // As the game writes: the new name over the old one, whose tail stays
    // after the NUL, and every other byte as it was.
    std::string theirs = GetParam().bytes;
    // The s suffix keeps the NUL in the literal, so five bytes replace five and the file keeps its
    // length. A name "Fortress" becomes "Game", NUL, "ess". A plain literal would end at the NUL
    // and put four bytes in place of five, shifting all that follows.
    theirs.replace(nameOffset(1), 5, "Game\0"s);
    expected[1].SetName("Game");

    changeOnDiskAndAnswer(theirs, "Merge");
    EXPECT_EQ(doc->table(), expected);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(status(), "Merged the changes on disk into q.bin.");
}

// The labels become part of the test names, so gtest needs them unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(PlayerFiles, MergeCorpus, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

// Both sides change slot 1's name and slot 2's flag, each its own way; the
// file also renames slot 5 and describes slot 2 anew, which merge cleanly.
class MergeConflicts : public MergeWithDisk {
protected:
    void SetUp() override
    {
        MergeWithDisk::SetUp();
        // Both sides start from this same table: theirs is built from it again below, so each
        // difference between the two is a change made by one side.
        openFile(scenarioFileImage(taggedTable("Map")));
        edit(1, "Mine 1");
        setActive(2, false);
        // Taken after both edits, as the state that a cancelled merge must leave untouched.
        mine = doc->table();
        ASSERT_EQ(mine[2].bActive, 0);
        theirs = taggedTable("Map");
        theirs[1].SetName("Disk 1");
        // Conflicts with the user's 0 and must come through as 2, not as a plain yes: the dialog
        // shows "Active (flag 2)", and the choice of the disk's side puts 2 in the table.
        theirs[2].bActive = 2;
        // The same slot has one field in conflict and one that merges cleanly, so the merge has to
        // work field by field and not by whole slots.
        theirs[2].SetDescription("Disk about 2");
        theirs[5].SetName("Disk 5");
    }

    ScenarioTable mine;
    ScenarioTable theirs;
};

// What the user does in the dialog: buttons clicked in order, by object
// name, a choice as "conflictN/yours" or "conflictN/onDisk".
struct ConflictCase {
    const char* label;
    // Empty means that OK is pressed on the dialog as it opens.
    std::vector<const char*> clicks;
    // The values expected in slots 1 and 2 after OK, not input to the dialog.
    std::string name1;
    std::int16_t flag2;
};

class MergeConflictChoice : public MergeConflicts, public ::testing::WithParamInterface<ConflictCase> {};

// Each conflict's group has its own "yours" and "onDisk", so those names are looked up inside the
// group. "conflict1/onDisk" splits into the group and the radio button; a name without a slash,
// such as "btnOK", is sought in the whole dialog.
QAbstractButton* button(MergeDialog& dialog, const QString& path)
{
    const QStringList parts = path.split('/');
    if (parts.size() == 1)
        return findControl<QAbstractButton>(dialog, parts[0]);
    return findControl<QAbstractButton>(*findControl<QGroupBox>(dialog, parts[0]), parts[1]);
}

TEST_P(MergeConflictChoice, OkAppliesTheWholeMergeAsOneStep)
{
    const ConflictCase& c = GetParam();
    const int steps = doc->undoStack().count();
    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge", [&](MergeDialog& dialog) {
        for (const char* click : c.clicks)
            button(dialog, click)->click();
        QTest::mouseClick(button(dialog, "btnOK"), Qt::LeftButton);
    });

    // Starts from the disk's table because the user's two changes are both in conflict. Everything
    // else, slot 5's name and slot 2's description included, comes from the file whatever is
    // chosen.
    ScenarioTable expected = theirs;
    expected[1].SetName(c.name1);
    expected[2].bActive = c.flag2;
    EXPECT_EQ(doc->table(), expected);
    // The clean changes and the choices go in together, so one undo takes all of it back.
    EXPECT_EQ(doc->undoStack().count(), steps + 1);
    // Modified, unless the result is what the file holds.
    EXPECT_EQ(doc->IsModified(), expected != theirs);
    // Counts the conflicts shown, whichever side was chosen for each.
    EXPECT_EQ(status(), "Merged the changes on disk into q.bin: 2 conflicts resolved.");
    EXPECT_TRUE(save());
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(readBytes(path), scenarioFileImage(expected));
}

// The buttons for all override earlier choices and can be overridden in turn. In the last case
// btnUseOnDisk sets both conflicts to the disk's side, then conflict1/yours turns the flag back,
// which leaves "Disk 1" and 0.
INSTANTIATE_TEST_SUITE_P(
    Choices, MergeConflictChoice,
    ::testing::Values(ConflictCase{"YoursAsPreselected", {}, "Mine 1", 0},
                      ConflictCase{"OnDiskForTheName", {"conflict0/onDisk"}, "Disk 1", 0},
                      ConflictCase{"OnDiskForTheFlag", {"conflict1/onDisk"}, "Mine 1", 2},
                      ConflictCase{"UseOnDiskForAll", {"btnUseOnDisk"}, "Disk 1", 2},
                      ConflictCase{"UseYoursForAllAfterOtherChoices",
                                   {"conflict0/onDisk", "conflict1/onDisk", "btnUseYours"},
                                   "Mine 1",
                                   0},
                      ConflictCase{"OneBackToYours", {"btnUseOnDisk", "conflict1/yours"}, "Disk 1", 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MergeConflicts, TheDialogListsEachConflictYoursBesideOnDisk)
{
    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge", [](MergeDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Merge q.bin");
        EXPECT_TRUE(dialog.isModal());
        // In the order of the groups: row 0 is checked against conflict0, row 1 against conflict1.
        const std::pair<const char*, std::pair<const char*, const char*>> rows[] = {
            {"Slot 01: Name", {"Mine 1", "Disk 1"}}, {"Slot 02: Active", {"Inactive", "Active (flag 2)"}}};
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            auto* group = findControl<QGroupBox>(dialog, QStringLiteral("conflict%1").arg(i));
            EXPECT_EQ(group->title(), rows[i].first);
            EXPECT_EQ(findControl<QRadioButton>(*group, "yours")->text(), "Yours");
            EXPECT_EQ(findControl<QRadioButton>(*group, "onDisk")->text(), "On disk");
            EXPECT_TRUE(findControl<QRadioButton>(*group, "yours")->isChecked());
            EXPECT_FALSE(findControl<QRadioButton>(*group, "onDisk")->isChecked());
            EXPECT_EQ(findControl<QLabel>(*group, "yoursValue")->text(), rows[i].second.first);
            EXPECT_EQ(findControl<QLabel>(*group, "onDiskValue")->text(), rows[i].second.second);
        }
        // Two groups and no more: the changes that merge cleanly are not offered for a choice.
        EXPECT_EQ(dialog.findChildren<QGroupBox*>().size(), 2);
        for (const char* name : {"btnUseYours", "btnUseOnDisk", "btnOK", "btnCancel"})
            EXPECT_TRUE(button(dialog, name)->isVisible()) << name;
        EXPECT_EQ(button(dialog, "btnUseYours")->text(), "Use Yours for All");
        EXPECT_EQ(button(dialog, "btnUseOnDisk")->text(), "Use On Disk for All");
        EXPECT_EQ(button(dialog, "btnOK")->text(), "OK");
        EXPECT_EQ(button(dialog, "btnCancel")->text(), "Cancel");
        // The dialog must be closed by the callback, or its modal loop would hold up the test.
        QTest::mouseClick(button(dialog, "btnCancel"), Qt::LeftButton);
    });
}

TEST_F(MergeConflicts, CancelChangesNothingAndTheNextSaveAsksAsAfterKeep)
{
    const int steps = doc->undoStack().count();
    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge",
                          [](MergeDialog& dialog) { QTest::mouseClick(button(dialog, "btnCancel"), Qt::LeftButton); });
    EXPECT_EQ(doc->table(), mine);
    EXPECT_EQ(doc->undoStack().count(), steps);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(status(), "");

    // Cancel leaves the remembered content as it was before the change, so Save finds a different
    // file and asks. The answer no must leave the other program's bytes in place.
    prompts.answers = {UserPrompts::Answer::no};
    EXPECT_FALSE(save());
    EXPECT_EQ(prompts.asked.back().text, kOverwriteQuestion);
    EXPECT_EQ(readBytes(path), scenarioFileImage(theirs));
}

TEST_F(MergeConflicts, TextsShowThroughTheChosenCodePage)
{
    // Set before the edit, because the typed text is turned into bytes under this code page.
    options.codePage = CodePage::dos437;
    // Typed under 437: é is byte 82; the description keeps its line break.
    edit(1, QString::fromUtf8("Th\u00e9"));
    descriptionField(*activeView())->setPlainText("Mine\nmore");
    QTest::mouseClick(applyButton(*activeView()), Qt::LeftButton);
    ASSERT_EQ(name(1), "Th\x82");
    theirs[1].SetName("Caf\x82");
    // The record holds CR LF, while the dialog's label is expected to show a plain line feed.
    theirs[1].SetDescription("Disk\r\nlines");

    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge", [](MergeDialog& dialog) {
        // Slot 1's name and description are conflicts 0 and 1; slot 2's flag follows them and
        // makes the third one counted in the status text.
        const std::pair<QString, QString> values[] = {{QString::fromUtf8("Th\u00e9"), QString::fromUtf8("Caf\u00e9")},
                                                      {"Mine\nmore", "Disk\nlines"}};
        for (std::size_t i = 0; i < std::size(values); ++i) {
            auto* group = findControl<QGroupBox>(dialog, QStringLiteral("conflict%1").arg(i));
            EXPECT_EQ(findControl<QLabel>(*group, "yoursValue")->text(), values[i].first);
            EXPECT_EQ(findControl<QLabel>(*group, "onDiskValue")->text(), values[i].second);
        }
        QTest::mouseClick(button(dialog, "btnUseOnDisk"), Qt::LeftButton);
        QTest::mouseClick(button(dialog, "btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(name(1), "Caf\x82");
    EXPECT_EQ(status(), "Merged the changes on disk into q.bin: 3 conflicts resolved.");
}

// Slots 3 and 1 change on different sides, so the set-up merges without a dialog and each test
// starts just after the merge, with nothing saved.
class MergeUndo : public MergeWithDisk {
protected:
    void SetUp() override
    {
        MergeWithDisk::SetUp();
        openFile(scenarioFileImage(taggedTable("Map")));
        edit(3, "Mine");
        mine = doc->table();
        theirs = taggedTable("Map");
        theirs[1].SetName("Disk 1");
        merged = mine;
        merged[1].SetName("Disk 1");
        changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge");
        ASSERT_EQ(doc->table(), merged);
    }

    const CommandActions& a = frame.commands();
    ScenarioTable mine;
    ScenarioTable theirs;
    ScenarioTable merged;
};

TEST_F(MergeUndo, UndoGivesBackTheDocumentModifiedAndTheNextSaveAsksAgain)
{
    a.action("ID_EDIT_UNDO")->trigger();
    EXPECT_EQ(doc->table(), mine);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(docs().framesOf(*doc).front()->isWindowModified());
    // Undo takes back the remembered content along with the table. The document is again one that
    // does not know the file's new bytes, so Save must ask.
    prompts.answers = {UserPrompts::Answer::no};
    EXPECT_FALSE(save());
    EXPECT_EQ(prompts.asked.back().text, kOverwriteQuestion);
    EXPECT_EQ(readBytes(path), scenarioFileImage(theirs));

    // Redo is the merge again, the file's content remembered with it.
    a.action("ID_EDIT_REDO")->trigger();
    EXPECT_EQ(doc->table(), merged);
    // Counted afresh, since the merge question and the refused overwrite are both in the list
    // already.
    const std::size_t asked = prompts.asked.size();
    EXPECT_TRUE(save());
    EXPECT_EQ(prompts.asked.size(), asked);
    EXPECT_EQ(readBytes(path), scenarioFileImage(merged));
}

// Here a save comes between merge and undo. The file then holds the document's own bytes, and undo
// must not bring back the older remembered content.
TEST_F(MergeUndo, AfterASaveTheFileIsKnownAndUndoDoesNotMakeTheNextSaveAsk)
{
    EXPECT_TRUE(save());
    a.action("ID_EDIT_UNDO")->trigger();
    EXPECT_EQ(doc->table(), mine);
    EXPECT_TRUE(doc->IsModified());
    // The file holds what this document wrote: nothing to ask about.
    EXPECT_TRUE(save());
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(readBytes(path), scenarioFileImage(mine));
    a.action("ID_EDIT_REDO")->trigger();
    EXPECT_TRUE(save());
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(readBytes(path), scenarioFileImage(merged));
}

// Both sides give slot 1 the same name, which is no conflict, and slot 4 changes on disk alone.
// The result equals the file, so nothing is left to save.
TEST_F(MergeWithDisk, AMergeThatGivesTheFilesContentLeavesTheDocumentUnmodified)
{
    openFile(scenarioFileImage(taggedTable("Map")));
    edit(1, "Same");
    ScenarioTable theirs = taggedTable("Map");
    theirs[1].SetName("Same");
    theirs[4].SetName("Disk 4");
    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Merge");
    EXPECT_EQ(doc->table(), theirs);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(status(), "Merged the changes on disk into q.bin.");

    frame.commands().action("ID_EDIT_UNDO")->trigger();
    EXPECT_EQ(name(4), "Map 4");
    // The file still holds "Disk 4" and the document no longer does.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(MergeWithDisk, CompareThenCopyToTargetTakesTheSlotFromDisk)
{
    openFile(scenarioFileImage(taggedTable("Map")));
    edit(3, "Mine");
    ScenarioTable theirs = taggedTable("Map");
    theirs[1].SetName("Disk 1");
    // No callback is passed, so the results window must not open as a modal dialog.
    changeOnDiskAndAnswer(scenarioFileImage(theirs), "Compare");
    const auto windows = frame.findChildren<CCompareResultsDlg*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(windows.size(), 1);
    CCompareResultsDlg* results = windows.front();
    // The file on disk is the reference: only the target is a document.
    EXPECT_TRUE(findControl<QPushButton>(*results, "btnCopyToTarget")->isVisible());
    EXPECT_FALSE(findControl<QPushButton>(*results, "btnCopyToReference")->isVisible());

    auto* lines = findControl<QListWidget>(*results, "listResults");
    // Rows count from 0 as slots do, so row 1 is slot 01.
    lines->item(1)->setSelected(true);
    QTest::mouseClick(findControl<QPushButton>(*results, "btnCopyToTarget"), Qt::LeftButton);
    EXPECT_EQ(name(1), "Disk 1");
    // Just the selected slot is copied; the user's own change stays.
    EXPECT_EQ(name(3), "Mine");
    EXPECT_EQ(lines->item(1)->text(), "01. (Disk 1) Matches");
    frame.commands().action("ID_EDIT_UNDO")->trigger();
    EXPECT_EQ(name(1), "Map 1");
}

} // namespace
