#include "apptestfixture.h"

#include "gui/app/commandactions.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>

namespace {

// A menu that tells what it shows for an item: its text and key column.
class ShownMenu : public QMenu {
public:
    QString shownText(QAction* action)
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.text;
    }
};

// The keys people expect from every program, pressed on the real windows
// (offscreen) where the focus is.
class StandardKeys : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QApplication::setActiveWindow(&frame);
    }

    static void press(QWidget* widget, const char* keys)
    {
        const QKeyCombination key = QKeySequence(QLatin1String(keys))[0];
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
    }

    // A document whose slot 0 was renamed, its form's list holding the focus.
    CQuorvaldDoc* modified(const std::string& name)
    {
        CQuorvaldDoc* doc = open(write(name));
        EXPECT_NE(doc, nullptr);
        edit(0, "Changed");
        EXPECT_TRUE(doc->IsModified());
        scenarioList(*activeView())->setFocus();
        return doc;
    }

    QString path(const std::string& name) { return QString::fromStdString(dir.file(name)); }
};

// Exit, Save As and Close take the platform's standard keys besides their
// own, Ctrl+Q, Ctrl+Shift+S and Ctrl+W at least; their menu texts stay as
// they were, and Qt shows the first key in the key column of an item that
// has none in its text.
TEST_F(StandardKeys, CommandsHaveThemBesideTheirOwnKeys)
{
    const struct {
        const char* id;
        QKeySequence::StandardKey standard;
        const char* key;
        const char* text;
    } commands[] = {
        {"ID_APP_EXIT", QKeySequence::Quit, "Ctrl+Q", "E&xit"},
        {"ID_FILE_SAVE_AS", QKeySequence::SaveAs, "Ctrl+Shift+S", "Save &As..."},
        {"ID_FILE_CLOSE", QKeySequence::Close, "Ctrl+W", "&Close"},
    };
    ShownMenu menu;
    for (const auto& c : commands) {
        QAction* action = frame.commands().action(c.id);
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(c.key))) << c.id;
        for (const QKeySequence& key : QKeySequence::keyBindings(c.standard))
            EXPECT_TRUE(action->shortcuts().contains(key)) << c.id << " " << key.toString().toStdString();
        EXPECT_EQ(action->text(), c.text);
        menu.addAction(action);
        EXPECT_EQ(menu.shownText(action),
                  QString(c.text) + "\t" + action->shortcut().toString(QKeySequence::NativeText));
    }
    // A key column of the text stays the one shown; the others keep their keys alone.
    QAction* save = frame.commands().action("ID_FILE_SAVE");
    menu.addAction(save);
    EXPECT_EQ(menu.shownText(save), "&Save\tCtrl+S");
    EXPECT_EQ(save->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+S")});

    // The document window's own Close item leaves the keys to File > Close.
    open(write("one.bin"));
    for (QAction* item : docs().activeFrame()->systemMenu()->actions()) {
        if (item->text().remove('&') == "Close") {
            EXPECT_TRUE(item->shortcuts().isEmpty());
        }
    }
}

// Ctrl+Q is Exit: it asks about each modified document, Cancel keeps the
// editor, No quits it; from a text field too.
TEST_F(StandardKeys, CtrlQAsksAboutModifiedDocumentsAndQuits)
{
    modified("one.bin");
    QSignalSpy exiting(&frame, &CMainFrame::exiting);
    prompts.answers = {UserPrompts::Answer::cancel};
    press(QApplication::focusWidget(), "Ctrl+Q");
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + path("one.bin") + "?"}));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(exiting.count(), 0);

    prompts.clear();
    prompts.answers = {UserPrompts::Answer::no};
    nameField(*activeView())->setFocus();
    press(nameField(*activeView()), "Ctrl+Q");
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + path("one.bin") + "?"}));
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(exiting.count(), 1);
}

// Ctrl+Shift+S is Save As: the file chooser, then the save under the new name.
TEST_F(StandardKeys, CtrlShiftSOpensSaveAs)
{
    CQuorvaldDoc* doc = modified("one.bin");
    prompts.files = {path("two.bin")};
    press(QApplication::focusWidget(), "Ctrl+Shift+S");
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].caption, "File Save As");
    EXPECT_EQ(doc->pathName(), path("two.bin"));
    EXPECT_FALSE(doc->IsModified());
    ScenarioTable saved;
    ASSERT_TRUE(readScenarioFile(dir.file("two.bin"), saved));
    EXPECT_EQ(saved[0].GetName(), "Changed");
}

// Ctrl+F, wherever the focus is in a form, goes to that form's find field
// and selects its text, so that typing replaces it.
TEST_F(StandardKeys, CtrlFGoesToTheFindFieldWithItsTextSelected)
{
    open(write("one.bin"));
    CQuorvaldView* first = activeView();
    open(write("two.bin"));
    CQuorvaldView* second = activeView();
    ASSERT_NE(first, second);
    findField(*first)->setText("Map");
    findField(*second)->setText("Map 1");

    for (QWidget* from : {static_cast<QWidget*>(scenarioList(*second)), static_cast<QWidget*>(nameField(*second)),
                          static_cast<QWidget*>(descriptionField(*second))}) {
        from->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), from);
        press(from, "Ctrl+F");
        EXPECT_EQ(QApplication::focusWidget(), findField(*second)) << from->objectName().toStdString();
        EXPECT_EQ(findField(*second)->selectedText(), "Map 1");
    }
    EXPECT_FALSE(findField(*first)->hasSelectedText());

    QTest::keyClicks(findField(*second), "Map 3");
    EXPECT_EQ(findField(*second)->text(), "Map 3");
}

// Ctrl+W is File > Close: it closes the active document, all its windows,
// asking first when it is modified; the other documents stay.
TEST_F(StandardKeys, CtrlWClosesTheActiveDocument)
{
    open(write("other.bin"));
    CQuorvaldDoc* doc = modified("one.bin");
    frame.commands().action("ID_WINDOW_NEW")->trigger();
    ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 3);

    prompts.answers = {UserPrompts::Answer::cancel};
    press(nameField(*activeView()), "Ctrl+W");
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + path("one.bin") + "?"}));
    flushDeletes();
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 3);
    EXPECT_TRUE(doc->IsModified());

    prompts.clear();
    prompts.answers = {UserPrompts::Answer::no};
    scenarioList(*activeView())->setFocus();
    press(QApplication::focusWidget(), "Ctrl+W");
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + path("one.bin") + "?"}));
    flushDeletes();
    ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(docs().activeDocument()->pathName(), path("other.bin"));

    // An unmodified document closes without a question.
    prompts.clear();
    scenarioList(*activeView())->setFocus();
    press(QApplication::focusWidget(), "Ctrl+W");
    flushDeletes();
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
