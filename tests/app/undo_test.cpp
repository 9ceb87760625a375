/*
 * Drives undo, redo, import, paste, save and export through the main window's commands, then
 * compares the stored slots with what the windows, titles and status bar show. The tests open a
 * freshly written table whose slots are named Map and their number, which makes a restored slot
 * easy to recognise. Answers and file names a dialog would supply are placed in prompts before the
 * command that asks. The modified flag is tied to a position in the undo history, not to whether
 * an edit ever happened.
 */
#include "apptestfixture.h"

#include "core/csv/scenariocsv.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

namespace {

using Answer = UserPrompts::Answer;

class Undo : public MainWindowTest {
protected:
    const CommandActions& a = frame.commands();

    // Reads the stored slot, not the form, so text that was typed but not applied does not show.
    // The test must have set doc first.
    QString name(int slot) { return QString::fromStdString(doc->GetScenario(slot).GetName()); }

    CQuorvaldDoc* doc = nullptr;
};

TEST_F(Undo, UndoAndRedoWalkTheHistoryAndTheModifiedFlagFollowsTheCleanPoint)
{
    doc = open(write("q.bin"));
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(a.action("ID_EDIT_UNDO")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_REDO")->isEnabled());

    edit(1, "One");
    edit(2, "Two");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(a.action("ID_EDIT_UNDO")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_REDO")->isEnabled());

    a.action("ID_EDIT_UNDO")->trigger();
    // The newest edit goes first: slot 2 is back while slot 1 still holds its change.
    EXPECT_EQ(name(2), "Map 2");
    EXPECT_EQ(name(1), "One");
    EXPECT_TRUE(a.action("ID_EDIT_REDO")->isEnabled());
    a.action("ID_EDIT_UNDO")->trigger();
    // Back at the state as loaded: unmodified, so closing asks nothing.
    EXPECT_EQ(name(1), "Map 1");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(a.action("ID_EDIT_UNDO")->isEnabled());
    // Redo replays in the order of the edits, One and then Two, which leaves the history at its
    // end for the save below.
    a.action("ID_EDIT_REDO")->trigger();
    a.action("ID_EDIT_REDO")->trigger();
    EXPECT_EQ(name(2), "Two");
    EXPECT_TRUE(doc->IsModified());

    // Saving makes this the clean point; undo leaves it, redo returns to it.
    a.action("ID_FILE_SAVE")->trigger();
    EXPECT_FALSE(doc->IsModified());
    a.action("ID_EDIT_UNDO")->trigger();
    EXPECT_TRUE(doc->IsModified());
    a.action("ID_EDIT_REDO")->trigger();
    EXPECT_FALSE(doc->IsModified());

    // A new edit after an undo past the save point: modified until the next save.
    a.action("ID_EDIT_UNDO")->trigger();
    a.action("ID_EDIT_UNDO")->trigger();
    // Both edits are undone at this point, so the new one replaces them in the history, and the
    // saved state, which lay after them, can no longer be reached.
    edit(3, "Three");
    EXPECT_TRUE(doc->IsModified());
    while (a.action("ID_EDIT_UNDO")->isEnabled())
        a.action("ID_EDIT_UNDO")->trigger();
    // The table is as loaded again, but the file on disk holds One and Two since the save, so the
    // document still differs from it.
    EXPECT_TRUE(doc->IsModified());
    // Copied while the document is open, because the expected question is built after the close.
    const QString path = doc->pathName();
    prompts.answers = {Answer::no};
    EXPECT_TRUE(docs().onFileClose(*doc));
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + path + "?"}));
}

TEST_F(Undo, ClosingAfterUndoingEverythingAsksNothing)
{
    doc = open(write("q.bin"));
    edit(4, "Four");
    a.action("ID_EDIT_UNDO")->trigger();
    EXPECT_TRUE(docs().onFileClose(*doc));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Undo, EveryWindowOfTheDocumentFollowsAnUndoKeepingItsSelection)
{
    doc = open(write("q.bin"));
    ChildFrame* second = docs().onWindowNew(*doc);
    CQuorvaldView* other = second->view();
    scenarioList(*other)->setCurrentRow(6);
    // Text left in the second window's form without Apply; the check below expects the stored name
    // in its place.
    nameField(*other)->setText("unapplied");

    // The first window is made active again, so that the edit is made there and the second one has
    // to follow it.
    docs().framesOf(*doc).front()->view()->setFocus();
    frame.mdiArea()->setActiveSubWindow(docs().framesOf(*doc).front());
    edit(6, "Six");
    // The edit already shows in the other window's list, so the undo has something to take back
    // there.
    EXPECT_EQ(scenarioList(*other)->item(6)->text(), "06. + Six");
    a.action("ID_EDIT_UNDO")->trigger();
    for (ChildFrame* window : docs().framesOf(*doc)) {
        CQuorvaldView* view = window->view();
        EXPECT_EQ(scenarioList(*view)->item(6)->text(), "06. + Map 6");
        EXPECT_EQ(scenarioList(*view)->currentRow(), 6);
        EXPECT_EQ(nameField(*view)->text(), "Map 6");
        // With the form equal to the stored slot again there is nothing left to apply.
        EXPECT_FALSE(applyButton(*view)->isEnabled());
    }
}

TEST_F(Undo, AnImportIsOneStep)
{
    doc = open(write("q.bin"));
    const std::string csv = dir.file("in.csv");
    writeBytes(csv, "Number,Active,Name,Description\r\n0,1,\"A\",\"\"\r\n1,0,\"B\",\"\"\r\n2,1,\"C\",\"\"\r\n");
    prompts.files = {QString::fromStdString(csv)};
    a.action("ID_FILE_IMPORT")->trigger();
    EXPECT_EQ(name(0), "A");
    EXPECT_EQ(name(2), "C");
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Imported 3 lines from in.csv.");

    a.action("ID_EDIT_UNDO")->trigger();
    // Comparing the whole table shows that a single undo took back the three imported rows, and
    // the disabled command below that no step is left.
    EXPECT_EQ(doc->table(), taggedTable("Map"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(a.action("ID_EDIT_UNDO")->isEnabled());
}

// Whatever the import asked, the lines it took are confirmed; when its box
// closes, the pointer may cross a toolbar button, whose prompt covers the
// confirmation only while it is pointed at.
TEST_F(Undo, AnImportThatAskedIsConfirmedToo)
{
    doc = open(write("q.bin"));
    const std::string csv = dir.file("in.csv");
    // Slot 99 does not exist in a table of 40, and the last name is too long for its field, so the
    // import has two things to ask about and still takes two lines.
    writeBytes(csv, "Number,Active,Name,Description\r\n0,1,\"A\",\"\"\r\n99,1,\"No slot\",\"\"\r\n"
                    "1,0,\"A name longer than fourteen\",\"\"\r\n");
    QWidget* button = frame.toolBar()->widgetForAction(a.action("ID_FILE_PRINT"));
    ASSERT_NE(button, nullptr);
    prompts.files = {QString::fromStdString(csv)};
    prompts.answers = {UserPrompts::Answer::yes, UserPrompts::Answer::yes};
    // Sends the button an Enter event while a question is open, as if the pointer crossed it, so
    // its prompt is in play when the confirmation arrives.
    prompts.whileAsking = [&] {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button, &enter);
    };
    a.action("ID_FILE_IMPORT")->trigger();
    ASSERT_EQ(prompts.asked.size(), 2u);
    // The name is cut to 14 characters, the last of which is the space after longer.
    EXPECT_EQ(name(1), "A name longer ");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Imported 2 lines from in.csv.");

    // Pointed at, the button's prompt shows; then the confirmation again.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(frame.statusBar()->currentMessage(), a.action("ID_FILE_PRINT")->statusTip());
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Imported 2 lines from in.csv.");
}

TEST_F(Undo, PasteFillsTheFormAsIfTypedAndApplyAsksForAnUnusedSlot)
{
    doc = open(write("q.bin"));
    CQuorvaldView* view = activeView();
    // A record with bytes after the NUL of each text and a flag of 0x0100.
    SCENARIO record;
    // The flag 0x0100 is nonzero but has a zero low byte, so code that looked at one byte would
    // take the slot for inactive.
    record.SetName("Pasted");
    record.SetDescription("From the clipboard");
    record.bActive = 0x0100;
    SCENARIO::Image image = record.toImage();
    // Pasted ends with its NUL at index 6, so index 8 lies behind it; the description starts at 14
    // and ends at 32, so 44 lies behind that. Neither stray byte may appear in the form.
    image[8] = 'X';
    image[14 + 30] = 'Y';
    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(scenarioclipboard::format(), QByteArray(reinterpret_cast<const char*>(image.data()), 176));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(a.action("ID_EDIT_PASTE")->isEnabled());

    scenarioList(*view)->setCurrentRow(38);
    a.action("ID_EDIT_PASTE")->trigger();
    EXPECT_EQ(nameField(*view)->text(), "Pasted");
    EXPECT_EQ(view->descriptionText(), "From the clipboard");
    EXPECT_TRUE(activeBox(*view)->isChecked());
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    // Nothing is stored before Apply, whose question decides.
    EXPECT_EQ(doc->GetScenario(38), taggedTable("Map")[38]);
    EXPECT_FALSE(doc->IsModified());

    // No leaves the slot alone but keeps the pasted form, so the second click can ask again and
    // store it.
    prompts.answers = {Answer::no};
    QTest::mouseClick(applyButton(*view), Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].caption, "Warning");
    EXPECT_EQ(doc->GetScenario(38), taggedTable("Map")[38]);
    prompts.answers = {Answer::yes};
    QTest::mouseClick(applyButton(*view), Qt::LeftButton);
    EXPECT_EQ(doc->GetScenario(38).GetName(), "Pasted");
    // Applying stores 1 for a checked box; the pasted 0x0100 is not carried over.
    EXPECT_EQ(doc->GetScenario(38).bActive, 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Undo, TheUnsavedMarkShowsInTheTitlesWhileModified)
{
    doc = open(write("q.bin"));
    QMdiSubWindow* window = docs().framesOf(*doc).front();
    EXPECT_EQ(window->windowTitle(), "q.bin");
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - q.bin");
    EXPECT_FALSE(frame.isWindowModified());

    edit(1, "One");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(frame.isWindowModified());
    // The native window's title is the text handed to the window system, and there the modified
    // state appears as a star.
    EXPECT_EQ(frame.windowHandle()->title(), "Halvex (DOS) Quorvald Editor - q.bin*");

    // A maximized window names the document once.
    window->showMaximized();
    EXPECT_EQ(frame.windowHandle()->title(), "Halvex (DOS) Quorvald Editor - [q.bin*]");
    window->showNormal();
    EXPECT_EQ(frame.windowHandle()->title(), "Halvex (DOS) Quorvald Editor - q.bin*");

    // The undo returns to the state as loaded, so the mark goes without a save.
    a.action("ID_EDIT_UNDO")->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->windowTitle(), "q.bin");
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - q.bin");
}

TEST_F(Undo, SaveAndExportAreConfirmedInTheStatusBar)
{
    doc = open(write("q.bin"));
    edit(1, "One");
    a.action("ID_FILE_SAVE")->trigger();
    // The message gives the file's name without its folder, although the document was opened by
    // its full path.
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Saved q.bin.");
    prompts.files = {QString::fromStdString(dir.file("out.csv"))};
    a.action("ID_FILE_EXPORT")->trigger();
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Exported the 40 slots of q.bin to out.csv.");
}

} // namespace
