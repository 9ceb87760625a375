#include "apptestfixture.h"

#include "gui/editor/editshortcutfilter.h"
#include "gui/editor/scenarioclipboard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

#include <algorithm>
#include <string>

namespace {

class EditCommands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Keys go to the focused field of the active window.
        QApplication::setActiveWindow(&frame);
        QGuiApplication::clipboard()->clear();
    }

    // The bytes under the format, after checking that nothing else is there.
    static std::string clipboardImage()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return {};
        EXPECT_EQ(data->formats(), QStringList{scenarioclipboard::format()});
        return data->data(scenarioclipboard::format()).toStdString();
    }

    static std::string imageOf(const SCENARIO& s)
    {
        const SCENARIO::Image image = s.toImage();
        return {reinterpret_cast<const char*>(image.data()), image.size()};
    }

    const CommandActions& a = frame.commands();
};

TEST_F(EditCommands, StatesFollowTheActiveViewAndTheClipboard)
{
    EXPECT_FALSE(a.action("ID_EDIT_CUT")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_COPY")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());

    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(a.action("ID_EDIT_CUT")->isEnabled());
    EXPECT_TRUE(a.action("ID_EDIT_COPY")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());

    QGuiApplication::clipboard()->setText("Map 1");
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());
    a.action("ID_EDIT_COPY")->trigger();
    EXPECT_TRUE(a.action("ID_EDIT_PASTE")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_CUT")->isEnabled());
    EXPECT_EQ(clipboardImage(), imageOf(doc->GetScenario(0)));

    // Another program's data under another format takes Paste away again.
    auto* foreign = new QMimeData;
    foreign->setData("application/x-other", QByteArray(176, '\1'));
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());
    a.action("ID_EDIT_COPY")->trigger();
    EXPECT_TRUE(a.action("ID_EDIT_PASTE")->isEnabled());

    // A record of any other length is no record.
    for (const int length : {0, 175, 177, 352}) {
        auto* wrong = new QMimeData;
        wrong->setData(scenarioclipboard::format(), QByteArray(length, 'A'));
        QGuiApplication::clipboard()->setMimeData(wrong);
        EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled()) << length;
        a.action("ID_EDIT_PASTE")->trigger();
        EXPECT_EQ(nameField(*activeView())->text(), "Map 0") << length;
    }
    a.action("ID_EDIT_COPY")->trigger();
    EXPECT_TRUE(a.action("ID_EDIT_PASTE")->isEnabled());

    // Without a document window there is nothing to copy.
    ASSERT_TRUE(docs().onFileClose(*doc));
    flushDeletes();
    EXPECT_FALSE(a.action("ID_EDIT_COPY")->isEnabled());
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());
}

// Clipboard content that counts how often it is asked for a format.
struct CountedData : QMimeData {
    mutable int asked = 0;
    bool hasFormat(const QString& type) const override
    {
        ++asked;
        return QMimeData::hasFormat(type);
    }
};

// Asking the clipboard may wait on the program that holds it: Paste asks
// once for each change of its content, however often the states are settled.
TEST_F(EditCommands, PasteAsksTheClipboardOnceForEachChangeOfItsContent)
{
    open(write("one.bin"));
    open(write("two.bin"));
    auto* data = new CountedData;
    data->setText("Map 1");
    QGuiApplication::clipboard()->setMimeData(data);
    const int asked = data->asked;
    EXPECT_GE(asked, 1);
    for (int i = 0; i < 3; ++i) {
        frame.mdiArea()->activateNextSubWindow();
        emit frame.fileMenu()->aboutToShow();
    }
    EXPECT_EQ(data->asked, asked);
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());

    a.action("ID_EDIT_COPY")->trigger();
    EXPECT_TRUE(a.action("ID_EDIT_PASTE")->isEnabled());
}

// At start-up the window shows first: the clipboard holding a record is
// asked about at the next turn of the event loop, not while the window and
// its document are being made.
TEST(EditCommandsAtStartUp, TheClipboardIsAskedOnceTheWindowIsUp)
{
    SCENARIO record;
    record.SetName("Copied");
    const SCENARIO::Image image = record.toImage();
    auto* data = new CountedData;
    data->setData(scenarioclipboard::format(), QByteArray(reinterpret_cast<const char*>(image.data()), 176));
    QGuiApplication::clipboard()->setMimeData(data);

    TempDir dir;
    writeBytes(dir.file("q.bin"), scenarioFileImage(taggedTable("Map")));
    ScriptedPrompts prompts;
    EditorOptions options{true, scenarioclipboard::format()};
    RecentFileList recentFiles;
    CMainFrame frame{prompts, options, recentFiles};
    frame.docManager().openDocumentFiles({QString::fromStdString(dir.file("q.bin"))});
    frame.show();
    EXPECT_EQ(data->asked, 0);
    EXPECT_FALSE(frame.commands().action("ID_EDIT_PASTE")->isEnabled());

    QCoreApplication::processEvents();
    EXPECT_GE(data->asked, 1);
    EXPECT_TRUE(frame.commands().action("ID_EDIT_PASTE")->isEnabled());
    QGuiApplication::clipboard()->clear();
}

TEST_F(EditCommands, EditKeysInAFieldReachTheCommands)
{
    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    CQuorvaldView* view = activeView();
    scenarioList(*view)->setCurrentRow(2);
    nameField(*view)->setText("Edited");
    QGuiApplication::clipboard()->setText("pasted");
    SCENARIO shown = doc->GetScenario(2);
    shown.SetName("Edited");

    struct Case {
        QWidget* field;
        QKeyCombination key;
    };
    const Case copies[] = {
        {nameField(*view), Qt::CTRL | Qt::Key_C},
        {nameField(*view), Qt::CTRL | Qt::Key_Insert},
        {descriptionField(*view), Qt::CTRL | Qt::Key_C},
        {findField(*view), Qt::CTRL | Qt::Key_Insert},
        {scenarioList(*view), Qt::CTRL | Qt::Key_C},
        {activeBox(*view), Qt::CTRL | Qt::Key_Insert},
    };
    for (const Case& c : copies) {
        QGuiApplication::clipboard()->setText("pasted");
        c.field->setFocus();
        ASSERT_TRUE(c.field->hasFocus());
        QTest::keyClick(c.field, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(clipboardImage(), imageOf(shown));
    }

    EXPECT_EQ(view->workingCopy(), doc->GetScenario(2));
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    EXPECT_FALSE(doc->IsModified());
}

// A key whose command is grey reaches the field and edits its text; the key
// of an enabled command runs the command.
TEST_F(EditCommands, EditKeysInAFieldEditItWhileTheirCommandIsGrey)
{
    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    CQuorvaldView* view = activeView();
    QLineEdit* name = nameField(*view);
    name->setFocus();

    // Cut is always grey: the field cuts its own selection.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Map 0");
    // Paste is grey while the clipboard holds text: the field pastes it.
    EXPECT_FALSE(a.action("ID_EDIT_PASTE")->isEnabled());
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(name->text(), "Map 0Map 0");
    // Undo is grey with nothing to undo: the field takes its last edit back.
    EXPECT_FALSE(a.action("ID_EDIT_UNDO")->isEnabled());
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Map 0");

    // With something to undo, Ctrl+Z in a field undoes the document's step.
    name->setText("Applied");
    view->OnApplyChanges();
    ASSERT_TRUE(a.action("ID_EDIT_UNDO")->isEnabled());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc->GetScenario(0).GetName(), "Map 0");
    EXPECT_EQ(name->text(), "Map 0");
    EXPECT_TRUE(a.action("ID_EDIT_REDO")->isEnabled());
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(doc->GetScenario(0).GetName(), "Applied");

    // With a record on the clipboard, Ctrl+V in a field pastes the record.
    scenarioList(*view)->setCurrentRow(4);
    a.action("ID_EDIT_COPY")->trigger();
    scenarioList(*view)->setCurrentRow(1);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Map 4");
    EXPECT_EQ(view->descriptionText(), "About 4");
    EXPECT_TRUE(applyButton(*view)->isEnabled());
}

// Fresh typing is the field's to take back, whatever the document's history
// holds: the history's turn comes when the field has nothing left to undo.
TEST_F(EditCommands, UndoAndRedoKeysInAFieldWithTypingActOnTheTyping)
{
    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    edit(1, "Other"); // a step of the history, in another slot
    CQuorvaldView* view = activeView();
    scenarioList(*view)->setCurrentRow(3);
    ASSERT_TRUE(a.action("ID_EDIT_UNDO")->isEnabled());

    struct Keys {
        QKeyCombination undo, redo;
    };
    const Keys pairs[] = {
        {Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
        {Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
    };
    const auto text = [&](QWidget* field) {
        return field == nameField(*view) ? nameField(*view)->text() : view->descriptionText();
    };
    for (QWidget* field : {static_cast<QWidget*>(nameField(*view)), static_cast<QWidget*>(descriptionField(*view))}) {
        for (const Keys& keys : pairs) {
            SCOPED_TRACE(field->objectName().toStdString() + " " +
                         QKeySequence(keys.undo).toString().toStdString());
            field->setFocus();
            const QString before = text(field);
            QTest::keyClicks(field, "Fresh");
            ASSERT_NE(text(field), before);
            const QString typed = text(field);
            QTest::keyClick(field, keys.undo.key(), keys.undo.keyboardModifiers());
            EXPECT_EQ(text(field), before);
            EXPECT_EQ(doc->GetScenario(1).GetName(), "Other");
            QTest::keyClick(field, keys.redo.key(), keys.redo.keyboardModifiers());
            EXPECT_EQ(text(field), typed);
            EXPECT_EQ(doc->GetScenario(1).GetName(), "Other");
            EXPECT_TRUE(applyButton(*view)->isEnabled());
            // Back to what was loaded, and once more: the field has nothing
            // left to undo, so the key undoes the history's step.
            QTest::keyClick(field, keys.undo.key(), keys.undo.keyboardModifiers());
            QTest::keyClick(field, keys.undo.key(), keys.undo.keyboardModifiers());
            EXPECT_EQ(doc->GetScenario(1).GetName(), "Map 1");
            EXPECT_EQ(text(field), before);
            a.action("ID_EDIT_REDO")->trigger();
            ASSERT_EQ(doc->GetScenario(1).GetName(), "Other");
            scenarioList(*view)->setCurrentRow(3);
        }
    }

    // Edit > Undo from the menu or the toolbar acts on the history as before,
    // typing or not.
    nameField(*view)->setFocus();
    QTest::keyClicks(nameField(*view), "Fresh");
    a.action("ID_EDIT_UNDO")->trigger();
    EXPECT_EQ(doc->GetScenario(1).GetName(), "Map 1");
    a.action("ID_EDIT_REDO")->trigger();
    EXPECT_EQ(doc->GetScenario(1).GetName(), "Other");
}

// Applied, the typing is the document's step: the field has nothing of its
// own left to take back, and the Undo key undoes the step.
TEST_F(EditCommands, AfterApplyingWhatWasTypedTheUndoKeyInTheFieldUndoesTheApply)
{
    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    CQuorvaldView* view = activeView();
    scenarioList(*view)->setCurrentRow(2);
    const SCENARIO loaded = doc->GetScenario(2);
    for (QWidget* field : {static_cast<QWidget*>(nameField(*view)), static_cast<QWidget*>(descriptionField(*view))}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClicks(field, "X");
        QTest::mouseClick(applyButton(*view), Qt::LeftButton);
        ASSERT_NE(doc->GetScenario(2), loaded);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(doc->GetScenario(2), loaded);
        EXPECT_EQ(nameField(*view)->text(), QString::fromStdString(loaded.GetName()));
        EXPECT_EQ(view->descriptionText(), QString::fromStdString(loaded.GetDescription()));
        EXPECT_FALSE(applyButton(*view)->isEnabled());
    }
}

TEST_F(EditCommands, TheFieldsLetThroughExactlyTheEditCommandsKeys)
{
    // The keys of the Edit menu's commands, as the command table made them.
    QList<QKeySequence> keys;
    for (const MenuCommand& row : menuCommands()) {
        if (row.menu == MenuId::edit)
            keys += a.action(row.id)->shortcuts();
    }
    EXPECT_EQ(keys.size(), 10);
    QList<QKeySequence> filtered = EditShortcutFilter::keys();
    const auto order = [](const QKeySequence& x, const QKeySequence& y) { return x.toString() < y.toString(); };
    std::sort(keys.begin(), keys.end(), order);
    std::sort(filtered.begin(), filtered.end(), order);
    EXPECT_EQ(keys, filtered);
}

TEST_F(EditCommands, EveryViewReadsTheApplicationsIgnoreCaseOption)
{
    open(write("one.bin"));
    open(write("two.bin", "Road"));
    ASSERT_EQ(docs().documents().size(), 2);

    for (CQuorvaldDoc* doc : docs().documents()) {
        CQuorvaldView* view = docs().framesOf(*doc).front()->view();
        const QString name = QString::fromStdString(doc->GetScenario(5).GetName()).toUpper();
        findField(*view)->setText(name);
        options.m_bIgnoreCase = false;
        prompts.clear();
        view->OnFindFirst();
        ASSERT_EQ(prompts.asked.size(), 1u) << name.toStdString();
        EXPECT_EQ(prompts.asked[0].text, "String not found in this list");
        options.m_bIgnoreCase = true;
        view->OnFindFirst();
        EXPECT_EQ(view->currentSlot(), 5);
    }
}

} // namespace
