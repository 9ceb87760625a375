/*
 * Drives the main window's document commands from end to end: opening, saving, Save As, closing,
 * exit and further windows on one document. The tests write scenario files into the fixture's
 * directory, queue the user's file choices and answers in prompts, and trigger menu actions or
 * call the document manager. They then check the recorded questions, the document, the window
 * titles and the bytes on disk. Choices and answers must be queued before the action, because the
 * asking happens while it runs. After a close, flushDeletes() comes before the checks on what is
 * left.
 */
#include "apptestfixture.h"

#include "support/playerfiles.h"
#include "support/specialfiles.h"

#include <QFileInfo>
#include <QStatusBar>
#include <QMdiArea>
#include <QPointer>
#include <QSignalSpy>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace {

using Answer = UserPrompts::Answer;

// The caption of error messages and of the save question. The main window's own title is a
// different text, and the question about replacing a file uses "File Save As" instead.
const QString kAppTitle = "Halquorv Windows Application";

// The save question names the full path, unlike the question about a file changed on disk, which
// gives the file name alone.
QString saveQuestion(const QString& path) { return "Save Changes to " + path + "?"; }

using Documents = MainWindowTest;

TEST_F(Documents, FileOpenShowsTheFortyLines)
{
    const QString path = write("quorvald.bin", "Ford");
    // Each file dialog takes the next entry of this queue, so a test lists its choices in the
    // order in which the dialogs will open.
    prompts.files = {path};
    frame.commands().action("ID_FILE_OPEN")->trigger();

    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].caption, "File Open");
    EXPECT_EQ(prompts.fileDialogs[0].filters, QStringList({"Quorvald Files (*.bin)", "All Files (*.*)"}));
    ASSERT_EQ(docs().documents().size(), 1);
    CQuorvaldDoc* doc = docs().documents()[0];
    EXPECT_EQ(doc->pathName(), path);
    EXPECT_EQ(doc->title(), "quorvald.bin");
    EXPECT_FALSE(doc->IsModified());

    CQuorvaldView* view = activeView();
    ASSERT_NE(view, nullptr);
    // A line is the slot number in two digits, a sign, and the name. The tagged table gives slots
    // 0 to 37 the tag and their number, with a plus on even slots and a minus on odd ones; the
    // last two read Unused.
    const QStringList expected = {
        "00. + Ford 0",  "01. - Ford 1",  "02. + Ford 2",  "03. - Ford 3",  "04. + Ford 4",  "05. - Ford 5",
        "06. + Ford 6",  "07. - Ford 7",  "08. + Ford 8",  "09. - Ford 9",  "10. + Ford 10", "11. - Ford 11",
        "12. + Ford 12", "13. - Ford 13", "14. + Ford 14", "15. - Ford 15", "16. + Ford 16", "17. - Ford 17",
        "18. + Ford 18", "19. - Ford 19", "20. + Ford 20", "21. - Ford 21", "22. + Ford 22", "23. - Ford 23",
        "24. + Ford 24", "25. - Ford 25", "26. + Ford 26", "27. - Ford 27", "28. + Ford 28", "29. - Ford 29",
        "30. + Ford 30", "31. - Ford 31", "32. + Ford 32", "33. - Ford 33", "34. + Ford 34", "35. - Ford 35",
        "36. + Ford 36", "37. - Ford 37", "38. - Unused",  "39. - Unused",
    };
    // This has to be an assertion that stops the test, because item(i) returns null past the end
    // of the list and the loop dereferences it.
    ASSERT_EQ(scenarioList(*view)->count(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(scenarioList(*view)->item(i)->text(), expected[i]) << i;
    EXPECT_EQ(scenarioList(*view)->item(0)->text(), "00. + Ford 0");
    EXPECT_EQ(scenarioList(*view)->item(39)->text(), "39. - Unused");
    EXPECT_EQ(docs().activeFrame()->windowTitle(), "quorvald.bin");
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - quorvald.bin");
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Documents, CancelledFileOpenOpensNothing)
{
    // An empty string in the queue stands for a cancelled dialog.
    prompts.files = {QString()};
    frame.commands().action("ID_FILE_OPEN")->trigger();
    EXPECT_TRUE(docs().documents().isEmpty());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

TEST_F(Documents, ASecondOpenOfTheSamePathOnlyActivates)
{
    const QString a = write("a.bin", "First");
    const QString b = write("b.bin", "Second");
    CQuorvaldDoc* docA = open(a);
    open(b);
    // b.bin must be in front before the loop, or the checks for a.bin could not show that the
    // second open activated anything.
    ASSERT_EQ(frame.mdiArea()->currentSubWindow()->windowTitle(), "b.bin");
    // Changed on disk: a second open must not read it again.
    writeBytes(a.toStdString(), scenarioFileImage(taggedTable("Changed")));
    std::filesystem::create_symlink(a.toStdString(), dir.file("link.bin"));
    // The same file under three spellings: its own path, one with a "." step, and a symbolic link.
    // Comparing the strings alone would miss the last two and open further documents.
    for (const QString& same : {a, QString::fromStdString(dir.path() + "/./a.bin"),
                                QString::fromStdString(dir.file("link.bin"))}) {
        EXPECT_EQ(open(same), docA);
        EXPECT_EQ(docs().documents().size(), 2);
        EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 2);
        EXPECT_EQ(frame.mdiArea()->currentSubWindow()->windowTitle(), "a.bin");
        // The file now says "Changed 0", so the old name in the list proves that the open did not
        // read it again.
        EXPECT_EQ(scenarioList(*activeView())->item(0)->text(), "00. + First 0");
        // Puts b.bin back in front for the next round. It is open already, so the count of two
        // documents holds.
        open(b);
    }
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Documents, ABatchOfFilesSettlesTheWindowsOnceAndTheLastIsActive)
{
    const QString a = write("a.bin", "First");
    const QString b = write("b.bin", "Second");
    const QString c = write("c.bin", "Third");
    open(a);
    // Connected after the first open, so that it counts the signals of the batch alone.
    QSignalSpy changes(&docs(), &DocumentManager::documentsChanged);
    // One already open, one twice, and a file that is not there.
    docs().openDocumentFiles({b, a, c, b, QString::fromStdString(dir.file("none.bin"))});
    // One signal for five names: windows and menus are brought up to date after the whole batch
    // and not once per file.
    EXPECT_EQ(changes.count(), 1);
    // The one message is for none.bin, the name that cannot be opened.
    EXPECT_EQ(prompts.asked.size(), 1u);
    // a.bin was open before, b.bin counts once though named twice, and c.bin is new, which makes
    // three.
    EXPECT_EQ(docs().documents().size(), 3);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 3);
    // The missing file comes last in the list but cannot be activated, so the last name that did
    // open wins. That is the second mention of b.bin, which only activates the window made for the
    // first.
    EXPECT_EQ(frame.mdiArea()->currentSubWindow()->windowTitle(), "b.bin");
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - b.bin");
    EXPECT_TRUE(frame.commands().action("ID_FILE_SAVE")->isEnabled());
    for (const QMdiSubWindow* window : frame.mdiArea()->subWindowList())
        EXPECT_TRUE(window->isEnabled()) << window->windowTitle().toStdString();

    // Each window of the batch is watched: another program's change reaches it.
    writeBytes(c.toStdString(), scenarioFileImage(taggedTable("Changed")));
    CQuorvaldDoc* third = docs().findDocument(c);
    ASSERT_NE(third, nullptr);
    // The change is noticed through the event loop, which qWaitFor keeps running until the
    // condition holds or 5000 ms have passed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return third->GetScenario(0).GetName() == "Changed 0"; }, 5000));
    // Taking in a change from disk is not an edit, so the document must not ask to be saved.
    EXPECT_FALSE(third->IsModified());
}

// As at start-up: the files open before the main window shows.
class BatchBeforeTheWindowShows : public MainWindowTest {
protected:
    // Leaves out the set-up of MainWindowTest, so that the test itself decides when the frame is
    // shown, which has to be after the batch.
    void SetUp() override {}
};

TEST_F(BatchBeforeTheWindowShows, OnceTheWindowShowsTheLastNamedIsActiveAndEveryWindowTakesInput)
{
    const QString a = write("a.bin", "First");
    // a.bin is named first and last. It must get one window only and still end up active, although
    // the window of c.bin was the last to be made.
    docs().openDocumentFiles({a, write("b.bin", "Second"), write("c.bin", "Third"), a});
    frame.show();
    const auto windows = frame.mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    for (const QMdiSubWindow* window : windows)
        EXPECT_TRUE(window->isEnabled()) << window->windowTitle().toStdString();
    // activeSubWindow() is null when no window is active, even where currentSubWindow() still
    // names one, so this is the stricter check. It also guards the dereference that follows.
    ASSERT_NE(frame.mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(frame.mdiArea()->activeSubWindow()->windowTitle(), "a.bin");
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - a.bin");
    EXPECT_EQ(scenarioList(*activeView())->item(0)->text(), "00. + First 0");
}

TEST_F(Documents, AnOpenFindsADocumentByTheNameItTookLast)
{
    CQuorvaldDoc* doc = open(write("a.bin"));
    prompts.files = {QString::fromStdString(dir.file("moved.bin"))};
    // The target does not exist yet, so no question about replacing it comes and no answer is
    // queued.
    ASSERT_TRUE(docs().onFileSaveAs(*doc));
    EXPECT_EQ(open(QString::fromStdString(dir.file("moved.bin"))), doc);
    // After the Save As the document belongs to moved.bin. Its old name is free again, so opening
    // a.bin must read the file into a second document.
    CQuorvaldDoc* again = open(QString::fromStdString(dir.file("a.bin")));
    EXPECT_NE(again, doc);
    EXPECT_EQ(docs().documents().size(), 2);
}

TEST_F(Documents, RefusedFilesShowOneMessageAndLeaveNoWindow)
{
    const QString kept = write("kept.bin");
    open(kept);
    const std::string image = scenarioFileImage(taggedTable("x"));
    // One byte less, one byte more and no bytes at all: a scenario file has one exact size, and
    // anything else counts as a read error.
    writeBytes(dir.file("short.bin"), image.substr(1));
    writeBytes(dir.file("long.bin"), image + '\0');
    writeBytes(dir.file("empty.bin"), "");
    // The contents are valid here, so it is the extension alone that gets this file refused.
    writeBytes(dir.file("right.txt"), image);
    std::filesystem::create_directory(dir.file("folder.bin"));
    struct Case {
        const char* name;
        const char* message;
    };
    // %1 stands for the full path of the file. The message about the extension does not name the
    // file, so the replacement leaves it as it is.
    const Case cases[] = {
        {"short.bin", "An unexpected error occurred while reading %1."},
        {"long.bin", "An unexpected error occurred while reading %1."},
        {"empty.bin", "An unexpected error occurred while reading %1."},
        {"folder.bin", "An unexpected error occurred while reading %1."},
        {"right.txt", "Invalid filename."},
        {"missing.bin", "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    };
    for (const Case& c : cases) {
        // Drops the messages of the case before, since the checks below expect exactly one.
        prompts.clear();
        const QString path = QString::fromStdString(dir.file(c.name));
        EXPECT_EQ(open(path), nullptr) << c.name;
        ASSERT_EQ(prompts.asked.size(), 1u) << c.name;
        EXPECT_EQ(prompts.asked[0].text, QString::fromLatin1(c.message).replace("%1", path));
        EXPECT_EQ(prompts.asked[0].caption, kAppTitle);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::exclamation);
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::ok);
        // The one document left is kept.bin: a refused file neither adds a window nor disturbs
        // those already open.
        EXPECT_EQ(docs().documents().size(), 1) << c.name;
        EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1) << c.name;
    }
    EXPECT_EQ(readBytes(dir.file("short.bin")), image.substr(1));
}

TEST_F(Documents, SaveWritesTheFileByteExactAndReopens)
{
    // Flag bytes beyond 0/1 and high-bit names survive an unedited save.
    ScenarioTable t = taggedTable("Keep");
    t[1].bActive = -128;
    t[2].bActive = -1;
    // High-bit bytes, given as hex escapes. The letter t is no hex digit, so it ends the first
    // escape and stands for itself.
    t[3].SetName("\xE9t\xE9\x81\xFF");
    const std::string path = dir.file("q.bin");
    writeBytes(path, scenarioFileImage(t));
    const std::string original = readBytes(path);
    CQuorvaldDoc* doc = open(QString::fromStdString(path));
    ASSERT_NE(doc, nullptr);
    // Set by hand, because the point is to save a table that nobody edited. The flag going false
    // again shows that the save took place.
    doc->SetModifiedFlag(true);
    frame.commands().action("ID_FILE_SAVE")->trigger();
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(doc->IsModified());

    edit(5, "Renamed");
    EXPECT_TRUE(doc->IsModified());
    frame.commands().action("ID_FILE_SAVE")->trigger();
    EXPECT_FALSE(doc->IsModified());
    // The same edit is made in the test's own table, which still holds the odd flag bytes.
    // Comparing the whole file thus also shows that editing slot 5 left the other slots alone.
    t[5].SetName("Renamed");
    EXPECT_EQ(readBytes(path), scenarioFileImage(t));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(prompts.fileDialogs.empty());

    frame.commands().action("ID_FILE_CLOSE")->trigger();
    // The document has to be gone before the next open, which would otherwise activate it instead
    // of reading the file.
    flushDeletes();
    EXPECT_TRUE(docs().documents().isEmpty());
    open(QString::fromStdString(path));
    EXPECT_EQ(scenarioList(*activeView())->item(5)->text(), "05. - Renamed");
    // Each byte of the name shows as the character with the same number, so 0x81 becomes U+0081
    // and 0xFF becomes U+00FF.
    EXPECT_EQ(scenarioList(*activeView())->item(3)->text(), QString::fromUtf8("03. - \u00e9t\u00e9\u0081\u00ff"));
}

TEST_F(Documents, SaveAsAddsTheDefaultExtension)
{
    const QString path = write("q.bin");
    CQuorvaldDoc* doc = open(path);
    edit(0, "Copy");
    // The signal must come once and carry the final path, with the extension already added.
    QSignalSpy taken(&docs(), &DocumentManager::documentPathTaken);
    const QString copy = QString::fromStdString(dir.file("copy"));
    // The chosen name has no extension. The default suffix ".bin" turns "copy" into "copy.bin" for
    // the path, the title and the file itself.
    prompts.files = {copy};
    frame.commands().action("ID_FILE_SAVE_AS")->trigger();

    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].caption, "File Save As");
    EXPECT_EQ(prompts.fileDialogs[0].initialPath, path);
    EXPECT_EQ(prompts.fileDialogs[0].filters, QStringList({"Quorvald Files (*.bin)"}));
    EXPECT_EQ(prompts.fileDialogs[0].defaultSuffix, ".bin");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc->pathName(), copy + ".bin");
    EXPECT_EQ(doc->title(), "copy.bin");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(docs().activeFrame()->windowTitle(), "copy.bin");
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - copy.bin");
    ASSERT_EQ(taken.count(), 1);
    EXPECT_EQ(taken[0][0].toString(), copy + ".bin");
    ScenarioTable expected = taggedTable("Map");
    expected[0].SetName("Copy");
    EXPECT_EQ(readBytes(dir.file("copy.bin")), scenarioFileImage(expected));
    // Save As leaves the file that the document came from as it was.
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(taggedTable("Map")));
}

TEST_F(Documents, SaveAsToAnotherExtensionIsRefused)
{
    const QString path = write("q.bin");
    CQuorvaldDoc* doc = open(path);
    edit(0, "Changed");
    const std::string other = dir.file("notes.txt");
    writeBytes(other, "keep me");
    prompts.files = {QString::fromStdString(other)};
    // The question about replacing comes before the check of the extension, so even a Yes ends in
    // a refusal. Two prompts are recorded, in that order.
    prompts.answers = {Answer::yes};
    frame.commands().action("ID_FILE_SAVE_AS")->trigger();

    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, QString::fromStdString(other) + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(prompts.asked[0].caption, "File Save As");
    EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNo);
    EXPECT_EQ(prompts.asked[1].text, "Invalid filename.");
    EXPECT_EQ(prompts.asked[1].caption, kAppTitle);
    EXPECT_EQ(prompts.asked[1].icon, UserPrompts::Icon::exclamation);
    // The refusal comes before anything is written, so a file the user agreed to replace is still
    // whole.
    EXPECT_EQ(readBytes(other), "keep me");
    EXPECT_EQ(doc->pathName(), path);
    EXPECT_EQ(doc->title(), "q.bin");
    EXPECT_TRUE(doc->IsModified());
    // The listing would also show a temporary file left behind by the attempt.
    EXPECT_EQ(dir.listing(), "notes.txt q.bin");
}

TEST_F(Documents, SaveAsAsksBeforeReplacing)
{
    CQuorvaldDoc* doc = open(write("q.bin"));
    const QString existing = write("existing.bin", "Old");
    const QString fresh = QString::fromStdString(dir.file("fresh.bin"));
    // Answering No to the question opens the dialog again, so the second entry is used in the same
    // command: two dialogs, and the document ends up at fresh.bin.
    prompts.files = {existing, fresh};
    prompts.answers = {Answer::no};
    frame.commands().action("ID_FILE_SAVE_AS")->trigger();
    EXPECT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_EQ(readBytes(existing.toStdString()), scenarioFileImage(taggedTable("Old")));
    EXPECT_EQ(doc->pathName(), fresh);

    prompts.files = {existing};
    prompts.answers = {Answer::yes};
    frame.commands().action("ID_FILE_SAVE_AS")->trigger();
    // The document was never edited, so Yes puts the plain "Map" names where the "Old" ones were.
    EXPECT_EQ(readBytes(existing.toStdString()), scenarioFileImage(taggedTable("Map")));
    EXPECT_EQ(doc->pathName(), existing);
}

TEST_F(Documents, AFailedSaveAsKeepsPathAndTitle)
{
    const QString path = write("q.bin");
    CQuorvaldDoc* doc = open(path);
    edit(0, "Changed");
    // The folder "gone" is never created, so the path cannot be written whatever its name.
    const QString nowhere = QString::fromStdString(dir.file("gone/x.bin"));
    const QString readOnly = write("locked.bin", "Locked");
    ::chmod(readOnly.toStdString().c_str(), 0444);
    struct Case {
        QString target;
        QStringList texts;
    };
    // A missing folder gives one message straight away. The read-only file exists, so it first
    // gets the question about replacing and, after the Yes, the refusal.
    const Case cases[] = {
        {nowhere,
         {nowhere + "\nCannot find this file.\nPlease verify that the correct path and file name are given."}},
        {readOnly,
         {readOnly + " already exists.\nDo you want to replace it?",
          "Unable to write to " + readOnly + ", it is read-only or opened by someone else."}},
    };
    for (const Case& c : cases) {
        prompts.clear();
        prompts.files = {c.target};
        prompts.answers = {Answer::yes};
        frame.commands().action("ID_FILE_SAVE_AS")->trigger();
        EXPECT_EQ(prompts.texts(), c.texts);
        // The refusal is the last prompt in both cases, whether or not a question came before it.
        EXPECT_EQ(prompts.asked.back().icon, UserPrompts::Icon::exclamation);
        EXPECT_EQ(doc->pathName(), path);
        EXPECT_EQ(doc->title(), "q.bin");
        // windowTitle() returns the raw text, in which [*] is Qt's placeholder for the modified
        // mark. Whether the mark is shown depends on isWindowModified(), so both are checked.
        EXPECT_EQ(docs().activeFrame()->windowTitle(), "q.bin[*]");
        EXPECT_TRUE(docs().activeFrame()->isWindowModified());
        EXPECT_TRUE(doc->IsModified());
        // The case with the missing folder asks no question, so its Yes is still in the queue at
        // this point.
        prompts.answers.clear();
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(readBytes(readOnly.toStdString()), scenarioFileImage(taggedTable("Locked")));
}

TEST_F(Documents, SaveOfAReadOnlyFileOrOneWhoseFolderWentGoesToSaveAs)
{
    // The first round makes the file read-only, the second removes its folder. In both, a plain
    // Save cannot write where the file was and has to offer Save As.
    for (const bool folderGone : {false, true}) {
        prompts.clear();
        const std::string folder = dir.file(folderGone ? "gone" : "here");
        std::filesystem::create_directories(folder);
        const QString path = write((folderGone ? "gone" : "here") + std::string("/q.bin"));
        // The document of the first round stays open. Save works on the active one, which is the
        // document just opened.
        CQuorvaldDoc* doc = open(path);
        if (folderGone)
            std::filesystem::remove_all(folder);
        else
            ::chmod(path.toStdString().c_str(), 0444);
        const QString target = QString::fromStdString(dir.file(folderGone ? "v2" : "ro2"));
        prompts.files = {target};
        frame.commands().action("ID_FILE_SAVE")->trigger();
        ASSERT_EQ(prompts.fileDialogs.size(), 1u);
        EXPECT_EQ(prompts.fileDialogs[0].caption, "File Save As");
        // A folder that is gone is not offered: the nearest one that is there.
        EXPECT_EQ(prompts.fileDialogs[0].initialPath,
                  folderGone ? QString::fromStdString(dir.file("q.bin")) : path);
        EXPECT_EQ(doc->pathName(), target + ".bin");
        EXPECT_TRUE(QFileInfo::exists(target + ".bin"));
        // Only the read-only file still exists to be compared; it must hold its old contents after
        // the save elsewhere.
        if (!folderGone) {
            EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(taggedTable("Map")));
        }
    }
}

// Several folders of the path gone: Save As starts in the nearest folder
// that is there, with the document's name, and saving there works.
TEST_F(Documents, SaveAsStartsInTheNearestFolderThatIsThere)
{
    std::filesystem::create_directories(dir.file("games/save/shared"));
    CQuorvaldDoc* doc = open(write("games/save/shared/quorvald.bin"));
    // Removes two levels, save and shared, so that games is the nearest folder left. Looking just
    // one folder up would not be enough.
    std::filesystem::remove_all(dir.file("games/save"));
    // Serves both as the path the dialog is expected to start with and as the user's choice, as if
    // the offer were simply accepted.
    const QString offered = QString::fromStdString(dir.file("games/quorvald.bin"));
    prompts.files = {offered};
    frame.commands().action("ID_FILE_SAVE_AS")->trigger();
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].initialPath, offered);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc->pathName(), offered);
    EXPECT_EQ(readBytes(offered.toStdString()), scenarioFileImage(taggedTable("Map")));
}

TEST_F(Documents, SaveOfAVanishedFileWritesItAgainWhereItWas)
{
    const QString path = write("q.bin");
    CQuorvaldDoc* doc = open(path);
    edit(2, "Kept");
    // Only the file goes and its folder stays. Save can therefore write to the same path, with no
    // dialog and no question about a change on disk.
    std::filesystem::remove(path.toStdString());
    frame.commands().action("ID_FILE_SAVE")->trigger();
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc->pathName(), path);
    EXPECT_FALSE(doc->IsModified());
    ScenarioTable saved = taggedTable("Map");
    saved[2].SetName("Kept");
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(saved));
}

TEST_F(Documents, SaveNeverOverwritesAChangeItHasNotSeen)
{
    const QString path = write("q.bin");
    CQuorvaldDoc* doc = open(path);
    edit(2, "Mine");
    // Another program's change, which the document has not taken in.
    ScenarioTable theirs = taggedTable("Map");
    // The two changes are in different slots, 1 and 2, so the final contents tell an overwrite
    // from a merge.
    theirs[1].SetName("Theirs");
    writeBytes(path.toStdString(), scenarioFileImage(theirs));
    const QString question = "q.bin has been changed on disk since you opened it.\nOverwrite it with your version?";

    prompts.answers = {Answer::no};
    // Answering No makes the save report failure. The other program's file stays, and so does the
    // document's own unsaved edit.
    EXPECT_FALSE(docs().onFileSave(*doc));
    EXPECT_EQ(prompts.texts(), QStringList({question}));
    EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNo);
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(theirs));
    EXPECT_TRUE(doc->IsModified());

    prompts.clear();
    prompts.answers = {Answer::yes};
    EXPECT_TRUE(docs().onFileSave(*doc));
    EXPECT_EQ(prompts.texts(), QStringList({question}));
    // Slot 1 is back to its "Map" name here: Yes writes the whole table of the document and keeps
    // nothing of the other change.
    ScenarioTable mine = taggedTable("Map");
    mine[2].SetName("Mine");
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(mine));
    EXPECT_FALSE(doc->IsModified());

    // What the document wrote is what it knows: the next save asks nothing.
    prompts.clear();
    edit(3, "Again");
    EXPECT_TRUE(docs().onFileSave(*doc));
    EXPECT_TRUE(prompts.asked.empty());
}

// Files as players have them, with bytes after their NULs among them: every
// way of saving writes at once, asking only what it always asks, and the
// file then holds exactly the table.
class PlayerFileSave : public MainWindowTest, public ::testing::WithParamInterface<PlayerFile> {};

TEST_P(PlayerFileSave, EveryWayOfSavingWritesAtOnce)
{
    const std::string file = dir.file("q.bin");
    const QString path = QString::fromStdString(file);
    // The ways to save, each with the questions it may ask. The functions look up the active view
    // when they are called, not when the table is built, because each round opens a new document
    // with its own view.
    const struct {
        const char* how;
        std::function<void()> save;
        QStringList asked;
    } ways[] = {
        {"Save", [&] { frame.commands().action("ID_FILE_SAVE")->trigger(); }, {}},
        {"Ctrl+S",
         [&] {
             // Keys go to the focused field of the active window.
             QApplication::setActiveWindow(&frame);
             nameField(*activeView())->setFocus();
             QTest::keyClick(nameField(*activeView()), Qt::Key_S, Qt::ControlModifier);
         },
         {}},
        {"Close, Yes", [&] { frame.commands().action("ID_FILE_CLOSE")->trigger(); }, {saveQuestion(path)}},
        {"Exit, Yes", [&] { EXPECT_TRUE(docs().closeAllForExit()); }, {saveQuestion(path)}},
    };
    // Each round starts afresh: the player's bytes are written again, opened, edited in slot 7,
    // and saved in one of the ways.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        writeBytes(file, GetParam().bytes);
        CQuorvaldDoc* doc = open(path);
        ASSERT_NE(doc, nullptr);
        // Both texts, so that Apply is there even for a slot with none.
        scenarioList(*activeView())->setCurrentRow(7);
        descriptionField(*activeView())->setPlainText("Over the marsh.");
        edit(7, "Bog Road");
        ASSERT_TRUE(doc->IsModified());
        // A copy taken before saving, because the ways that close the document leave nothing to
        // read the table from afterwards.
        const ScenarioTable table = doc->table();
        prompts.clear();
        // Queued for the two ways that close. The other two must not use it, which the empty list
        // of expected questions checks.
        prompts.answers = {Answer::yes};
        way.save();
        EXPECT_EQ(prompts.texts(), way.asked);
        // Compared inside EXPECT_TRUE, so a failure does not print two whole binary files.
        EXPECT_TRUE(readBytes(file) == scenarioFileImage(table));
        ScenarioTable onDisk;
        ASSERT_TRUE(readScenarioFile(file, onDisk));
        EXPECT_EQ(onDisk, table);
        // The ways that ask nothing leave the document open. The test can then look at the status
        // bar, and must close the document itself; it has just been saved, so that brings no
        // question.
        if (way.asked.isEmpty()) {
            EXPECT_EQ(frame.statusBar()->currentMessage(), "Saved q.bin.");
            ASSERT_TRUE(docs().onFileClose(*doc));
        }
        flushDeletes();
        // A document left over would make the next round's open only activate it, and the bytes
        // written afresh would never be read.
        ASSERT_TRUE(docs().documents().isEmpty());
    }
}

// GoogleTest builds the test names from these labels, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Corpus, PlayerFileSave, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

// The answer and byWindow are what a case puts in; closed and saved are what must come of it.
// Cancel leaves both false, No closes without saving.
struct CloseCase {
    const char* label;
    Answer answer;
    bool closed;
    bool saved;
    bool byWindow; // closing the last window rather than File Close
};

// GoogleTest finds this by the type's namespace. Without it, a failing case would be printed as
// raw bytes and not by its label.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.label; }

class CloseQuestion : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AnswerDecides)
{
    const CloseCase& c = GetParam();
    const QString path = write("q.bin");
    // A QPointer turns null when its object is deleted, so it can be asked afterwards whether the
    // document is gone. A plain pointer would dangle.
    QPointer<CQuorvaldDoc> doc = open(path);
    edit(2, "Edited");
    prompts.answers = {c.answer};
    if (c.byWindow)
        docs().activeFrame()->close();
    else
        frame.commands().action("ID_FILE_CLOSE")->trigger();
    flushDeletes();

    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, saveQuestion(path));
    EXPECT_EQ(prompts.asked[0].caption, kAppTitle);
    EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::question);
    EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNoCancel);
    EXPECT_EQ(doc.isNull(), c.closed);
    EXPECT_EQ(frame.mdiArea()->subWindowList().isEmpty(), c.closed);
    EXPECT_EQ(docs().documents().isEmpty(), c.closed);
    ScenarioTable edited = taggedTable("Map");
    edited[2].SetName("Edited");
    // Only Yes may change the file. After No and after Cancel it still holds the table as first
    // written.
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(c.saved ? edited : taggedTable("Map")));
    // In the other cases the document has been deleted and doc is null.
    if (!c.closed) {
        EXPECT_TRUE(doc->IsModified());
    }
}

// Each of the three answers runs once through File Close and once through the window's own close,
// with the same expected result, so the two routes cannot drift apart.
INSTANTIATE_TEST_SUITE_P(Documents, CloseQuestion,
                         ::testing::Values(CloseCase{"yes", Answer::yes, true, true, false},
                                           CloseCase{"no", Answer::no, true, false, false},
                                           CloseCase{"cancel", Answer::cancel, false, false, false},
                                           CloseCase{"yesByWindow", Answer::yes, true, true, true},
                                           CloseCase{"noByWindow", Answer::no, true, false, true},
                                           CloseCase{"cancelByWindow", Answer::cancel, false, false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Documents, YesOnAReadOnlyFileLeadsToSaveAs)
{
    const QString path = write("q.bin");
    QPointer<CQuorvaldDoc> doc = open(path);
    edit(1, "Edited");
    ::chmod(path.toStdString().c_str(), 0444);

    // Cancelling the Save As keeps the document open.
    prompts.answers = {Answer::yes};
    // The Yes cannot be carried out in place, so Save As opens and this empty entry cancels it.
    // That has to call off the whole close, or the edit would be lost.
    prompts.files = {QString()};
    frame.commands().action("ID_FILE_CLOSE")->trigger();
    flushDeletes();
    ASSERT_FALSE(doc.isNull());
    EXPECT_TRUE(doc->IsModified());

    const QString target = QString::fromStdString(dir.file("elsewhere.bin"));
    prompts.answers = {Answer::yes};
    prompts.files = {target};
    frame.commands().action("ID_FILE_CLOSE")->trigger();
    flushDeletes();
    EXPECT_TRUE(doc.isNull());
    // The prompts are not cleared between the two attempts, so both dialogs are counted and the
    // second is at index 1.
    ASSERT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_EQ(prompts.fileDialogs[1].caption, "File Save As");
    ScenarioTable edited = taggedTable("Map");
    edited[1].SetName("Edited");
    EXPECT_EQ(readBytes(target.toStdString()), scenarioFileImage(edited));
    EXPECT_EQ(readBytes(path.toStdString()), scenarioFileImage(taggedTable("Map")));
}

TEST_F(Documents, WindowsOfOneDocumentAndItsEnd)
{
    QPointer<CQuorvaldDoc> doc = open(write("q.bin"));
    ChildFrame* first = docs().activeFrame();
    frame.commands().action("ID_WINDOW_NEW")->trigger();
    ChildFrame* second = docs().activeFrame();
    ASSERT_NE(first, second);
    // The numbers appear only while a document has more than one window; once the second is
    // closed, the first goes back to the plain name.
    EXPECT_EQ(first->windowTitle(), "q.bin:1");
    EXPECT_EQ(second->windowTitle(), "q.bin:2");
    EXPECT_EQ(docs().framesOf(*doc).size(), 2);

    edit(3, "Shared");
    // The edit is made in the active window, which is the second. The first shows the new name as
    // well, because both views present one document.
    EXPECT_EQ(scenarioList(*first->view())->item(3)->text(), "03. - Shared");
    // The selection belongs to each view: editing slot 3 in one window must not move the other
    // away from row 0.
    EXPECT_EQ(scenarioList(*first->view())->currentRow(), 0);

    // Only the last window asks.
    second->close();
    flushDeletes();
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(first->windowTitle(), "q.bin[*]");
    // Queued only now, for the last window. Closing the second needed no answer, since the
    // document lived on in the first.
    prompts.answers = {Answer::no};
    first->close();
    flushDeletes();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(doc.isNull());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor");
}

TEST_F(Documents, ExitAsksForEveryModifiedDocument)
{
    const QString a = write("a.bin");
    const QString b = write("b.bin");
    const QString c = write("c.bin");
    open(a);
    edit(0, "A");
    open(b);
    open(c);
    edit(0, "C");

    // a.bin and c.bin are edited and b.bin is not, so two answers are enough: No for a.bin, then
    // Cancel for c.bin.
    prompts.answers = {Answer::no, Answer::cancel};
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(prompts.texts(), QStringList({saveQuestion(a), saveQuestion(c)}));
    EXPECT_TRUE(frame.isVisible());
    // The No for a.bin has not closed it. No document may go until all questions are answered, or
    // a Cancel later on could not bring it back.
    EXPECT_EQ(docs().documents().size(), 3);

    prompts.clear();
    prompts.answers = {Answer::no, Answer::yes};
    frame.commands().action("ID_APP_EXIT")->trigger();
    flushDeletes();
    // The earlier No is not remembered, so the second attempt asks about both documents again.
    EXPECT_EQ(prompts.texts(), QStringList({saveQuestion(a), saveQuestion(c)}));
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(docs().documents().isEmpty());
    // No leaves a.bin as it was on disk, while the Yes for c.bin writes its edit.
    EXPECT_EQ(readBytes(a.toStdString()), scenarioFileImage(taggedTable("Map")));
    ScenarioTable edited = taggedTable("Map");
    edited[0].SetName("C");
    EXPECT_EQ(readBytes(c.toStdString()), scenarioFileImage(edited));
}

TEST_F(Documents, NoWindowShowsWhileAFileThatFailsIsReported)
{
    open(write("first.bin"));
    // Starts at -1, a count that no window list can have, so it would show if the callback never
    // ran.
    int windowsMeanwhile = -1;
    // Runs while the message is up, the one moment at which a half-made window for the failing
    // file could be seen.
    prompts.whileAsking = [&] { windowsMeanwhile = static_cast<int>(frame.mdiArea()->subWindowList().size()); };
    EXPECT_EQ(open(QString::fromStdString(dir.file("missing.bin"))), nullptr);
    ASSERT_EQ(prompts.asked.size(), 1u);
    // Only the window of the file that opened, then and afterwards.
    EXPECT_EQ(windowsMeanwhile, 1);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
}

TEST_F(Documents, NewIsRefused)
{
    EXPECT_FALSE(frame.commands().action("ID_FILE_NEW")->isEnabled());
    // Called directly, past the disabled action, to show that the handler itself makes no document
    // either.
    docs().onFileNew();
    open(write("q.bin"));
    EXPECT_FALSE(frame.commands().action("ID_FILE_NEW")->isEnabled());
    // The key goes to the native window and so passes through Qt's shortcut handling, where Ctrl+N
    // must find nothing to trigger.
    QTest::keyClick(frame.windowHandle(), Qt::Key_N, Qt::ControlModifier);
    docs().onFileNew();
    // The single window is that of q.bin.
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(prompts.asked.empty());
}

// The editor's Save follows the same rules as every writer: Save As onto a
// FIFO writes to the program at its other end and leaves the FIFO, onto a
// socket it is refused; Save of a file opened through a link replaces the
// file the link names and keeps the link.
TEST_F(Documents, SaveWritesAFifoRefusesASocketAndKeepsALink)
{
    const QString real = write("real.bin");
    // The target is relative, so it is looked up from the folder that holds the link.
    std::filesystem::create_symlink("real.bin", dir.file("link.bin"));
    CQuorvaldDoc* doc = open(QString::fromStdString(dir.file("link.bin")));
    ASSERT_NE(doc, nullptr);
    edit(0, "Changed");
    frame.commands().action("ID_FILE_SAVE")->trigger();
    ScenarioTable expected = taggedTable("Map");
    expected[0].SetName("Changed");
    // Renaming a new file over the opened path would have replaced the link itself, so both the
    // link and the contents of its target are checked.
    EXPECT_EQ(kindOf(dir.file("link.bin")), "link");
    EXPECT_EQ(readBytes(real.toStdString()), scenarioFileImage(expected));

    const std::string fifo = dir.file("pipe.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    {
        // A FIFO needs a reader at its other end before a writer can get through, so the reader is
        // set up before the save.
        FifoReader reader(fifo);
        prompts.files = {QString::fromStdString(fifo)};
        // The FIFO exists already, so Save As asks about replacing it as it would for a regular
        // file.
        prompts.answers = {Answer::yes};
        frame.commands().action("ID_FILE_SAVE_AS")->trigger();
        EXPECT_EQ(reader.bytes(), scenarioFileImage(expected));
    }
    EXPECT_EQ(kindOf(fifo), "fifo");
    // The save succeeded, so the document takes the FIFO's path like that of any other target.
    EXPECT_EQ(doc->pathName().toStdString(), fifo);

    const std::string socket = dir.file("socket.bin");
    ASSERT_TRUE(makeSocket(socket));
    prompts.clear();
    prompts.files = {QString::fromStdString(socket)};
    prompts.answers = {Answer::yes};
    // The save to the FIFO left the document unmodified. A new edit is needed so that the flag
    // checked below can show that the socket was refused.
    edit(1, "Again");
    frame.commands().action("ID_FILE_SAVE_AS")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList({QString::fromStdString(socket) + " already exists.\nDo you want to replace it?",
                                            "Unable to write to " + QString::fromStdString(socket) +
                                                ", it is read-only or opened by someone else."}));
    EXPECT_EQ(kindOf(socket), "socket");
    EXPECT_TRUE(doc->IsModified());
    // The same four names and nothing more: neither the saves nor the refusal left a temporary
    // file.
    EXPECT_EQ(dir.listing(), "link.bin pipe.bin real.bin socket.bin");
}

} // namespace
