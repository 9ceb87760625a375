/*
 * Checks the main window as the user meets it: command texts and keys, menus, toolbar, status bar,
 * arrangement of document windows and start-up. Most tests take a shown frame from the fixture,
 * open files written by write() and compare what the menus and bars then show with fixed English
 * texts. Menus are read through visibleItems(), which first sends the signal of an opening menu,
 * because some entries are made only then. After closing documents, deferred deletions are flushed
 * before the state without documents is read. The start-up test builds an application of its own.
 */
#include "apptestfixture.h"

#include "gui/app/maintoolbar.h"
#include "gui/app/quorvaldapp.h"
#include "gui/app/recentfilemenu.h"
#include "gui/app/statusbarpanes.h"
#include "gui/common/commandshortcuts.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

using mainFrame = MainWindowTest;

// Compares the whole text with its ampersand, so "&File" matches and "File" does not. Hidden
// titles are searched as well, which lets a test fetch the Edit and Window menus before a document
// is open. Null when no title matches.
QMenu* menuNamed(CMainFrame& frame, const QString& title)
{
    for (QAction* a : frame.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

// What the user sees of each command, pinned here rather than read from the
// command table, so that a change to a row's text shows.
TEST_F(mainFrame, CommandsCarryTheirMenuTextsAndPrompts)
{
    // One expected row: the id is the action's object name, the number is stored as its data, and
    // the prompt is its status tip.
    struct Command {
        const char* id;
        int number;
        const char* text;
        const char* prompt;
    };
    const CommandActions& a = frame.commands();
    const Command commands[] = {
        {"ID_FILE_NEW", 57600, "&New\tCtrl+N", "Create a new document"},
        {"ID_FILE_OPEN", 57601, "&Open...\tCtrl+O", "Open an existing document"},
        {"ID_FILE_CLOSE", 57602, "&Close", "Close the active document"},
        {"ID_FILE_SAVE", 57603, "&Save\tCtrl+S", "Save the active document"},
        {"ID_FILE_SAVE_AS", 57604, "Save &As...", "Save the active document with a new name"},
        {"ID_FILE_EXPORT", 32773, "&Export...", "Export the current file as a comma delimited file"},
        {"ID_FILE_IMPORT", 32774, "&Import...", "Import map names from a comma delimited file"},
        {"ID_FILE_COMPARE", 32771, "Co&mpare...", "Compare two documents, and report the results"},
        {"ID_FILE_PRINT", 57607, "&Print...\tCtrl+P", "Print the active document"},
        {"ID_FILE_PRINT_PREVIEW", 57608, "Print Pre&view", "Display full pages"},
        {"ID_FILE_PRINT_SETUP", 57606, "P&rint Setup...", "Change the printer and printing options"},
        {"ID_APP_EXIT", 57665, "E&xit", "Quit the application; prompts to save documents"},
        {"ID_EDIT_UNDO", 57643, "&Undo\tCtrl+Z", "Undo the last action"},
        {"ID_EDIT_REDO", 57644, "&Redo\tCtrl+Y", "Redo the previously undone action"},
        {"ID_EDIT_CUT", 57635, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard"},
        {"ID_EDIT_COPY", 57634, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard"},
        {"ID_EDIT_PASTE", 57637, "&Paste\tCtrl+V", "Insert Clipboard contents"},
        {"ID_VIEW_TOOLBAR", 59392, "&Toolbar", "Show or hide the toolbar"},
        {"ID_VIEW_STATUS_BAR", 59393, "&Status Bar", "Show or hide the status bar"},
        {"ID_OPTIONS_IGNORECASE", 32772, "&Ignore case in searches",
         "Ignore the case of strings when searching for a map name"},
        {"ID_OPTIONS_CODEPAGE_1252", 32775, "Windows (1252)",
         "Show and type names and descriptions in the Windows code page 1252"},
        {"ID_OPTIONS_CODEPAGE_437", 32776, "DOS (437)",
         "Show and type names and descriptions in the DOS code page 437, as the game shows them"},
        {"ID_APP_ABOUT", 57664, "&About Halvex (DOS) QUORVALD.BIN Editor...",
         "Display program information, version number and copyright"},
        {"ID_WINDOW_NEW", 57648, "&New Window", "Open another window for the active document"},
        {"ID_WINDOW_CASCADE", 57650, "&Cascade", "Arrange windows so they overlap"},
        {"ID_WINDOW_TILE_HORZ", 57651, "&Tile", "Arrange windows as non-overlapping tiles"},
        {"ID_WINDOW_ARRANGE", 57649, "&Arrange Icons", "Arrange icons at the bottom of the window"},
    };
    // The loop below walks only this list, so a command added to the program without a row here
    // would go unnoticed but for this count.
    EXPECT_EQ(a.all().size(), static_cast<qsizetype>(std::size(commands)));
    for (const Command& c : commands) {
        QAction* action = a.action(c.id);
        EXPECT_EQ(action->objectName(), c.id);
        EXPECT_EQ(action->data().toInt(), c.number) << c.id;
        EXPECT_EQ(action->text(), c.text) << c.id;
        EXPECT_EQ(action->statusTip(), c.prompt) << c.id;
    }
    // shortcut() gives only the first key of an action. The edit commands further down have a
    // second one and are compared through shortcuts().
    EXPECT_EQ(a.action("ID_FILE_OPEN")->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(a.action("ID_FILE_SAVE")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(a.action("ID_FILE_NEW")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(a.action("ID_FILE_PRINT")->shortcut(), QKeySequence("Ctrl+P"));
    const auto keys = [](const char* first, const char* second) {
        return QList<QKeySequence>({QKeySequence(first), QKeySequence(second)});
    };
    // The lists are compared in order. The first key is the one the menu text names, the second is
    // an alternative that the menu does not show.
    EXPECT_EQ(a.action("ID_EDIT_COPY")->shortcuts(), keys("Ctrl+C", "Ctrl+Ins"));
    EXPECT_EQ(a.action("ID_EDIT_PASTE")->shortcuts(), keys("Ctrl+V", "Shift+Ins"));
    EXPECT_EQ(a.action("ID_EDIT_CUT")->shortcuts(), keys("Ctrl+X", "Shift+Del"));
    EXPECT_EQ(a.action("ID_EDIT_UNDO")->shortcuts(), keys("Ctrl+Z", "Alt+Backspace"));
    EXPECT_EQ(a.action("ID_EDIT_REDO")->shortcuts(), keys("Ctrl+Y", "Ctrl+Shift+Z"));
}


// Each action is made from its row: the menu text's key column is the first
// of the row's keys, which are the action's shortcuts, followed by the
// platform's keys of the row's standard key; a toolbar button's
// tooltip and accessible name are the command's name alone.
TEST_F(mainFrame, EachCommandIsItsRow)
{
    const CommandActions& a = frame.commands();
    // Actions and rows are paired by index below, so both lists must be equally long before the
    // loop indexes them.
    ASSERT_EQ(a.all().size(), static_cast<qsizetype>(menuCommands().size()));
    open(write("one.bin"));
    for (qsizetype i = 0; i < a.all().size(); ++i) {
        const MenuCommand& row = menuCommands()[i];
        QAction* action = a.all()[i];
        // The lookup by id has to lead to the same action as the position, which would fail if two
        // rows shared an id.
        EXPECT_EQ(a.action(row.id), action) << row.id;
        EXPECT_EQ(action->objectName(), row.id);
        EXPECT_EQ(action->data().toInt(), row.number) << row.id;
        EXPECT_EQ(action->statusTip(), row.prompt) << row.id;
        // The expected list is put together in the order the action must have: the row's own keys
        // first, then the platform's.
        QList<QKeySequence> keys;
        for (const char* key : row.keys)
            if (key)
                keys << QKeySequence(key);
        // A platform key that the row already names is not expected twice. If a row has Ctrl+C and
        // the platform also gives Ctrl+C, the list keeps one, at the row's position.
        for (const QKeySequence& key : standardShortcuts(row.standardKey))
            if (!keys.contains(key))
                keys << key;
        EXPECT_EQ(action->shortcuts(), keys) << row.id;
        // Only the first key appears in the menu text: Copy ends in "\tCtrl+C" although Ctrl+Ins
        // works too. A row without keys gets no tab at all.
        const QString column = row.keys[0] ? QStringLiteral("\t") + row.keys[0] : QString();
        EXPECT_EQ(action->text(), row.text + column) << row.id;
        EXPECT_EQ(action->isCheckable(), row.checkable) << row.id;
    }

    QToolBar* bar = frame.toolBar();
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        // Asks for the name a screen reader would get, which can differ from the text that is
        // drawn.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        // "&Print...\tCtrl+P" has to be read as "Print", without the ampersand, the dots and the
        // key.
        EXPECT_EQ(name.toStdString(), plainCommandText(action->text()).toStdString());
        EXPECT_FALSE(name.contains('\t')) << name.toStdString();
        EXPECT_FALSE(action->toolTip().contains('\t')) << action->toolTip().toStdString();
    }
    // Ten positions less two separators. The count also proves that the loop had buttons to check.
    EXPECT_EQ(buttons, 8);
    // Fixed texts as well, because the loop takes its expected names from plainCommandText() and
    // would not notice an error there.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->widgetForAction(a.action("ID_FILE_NEW")))
                  ->text(QAccessible::Name),
              "New");
    EXPECT_EQ(a.action("ID_FILE_PRINT")->toolTip(), "Print");
}

// The visible items of a menu, "-" for a separator, "(grey)" after a disabled item.
QStringList visibleItems(QMenu* menu)
{
    // Sent by hand since the menu is not really opened. The actions are read only afterwards, as
    // the slots may add, remove or hide some.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* item : menu->actions()) {
        if (!item->isVisible())
            continue;
        if (item->isSeparator())
            texts << "-";
        else
            texts << item->text() + (item->isEnabled() ? "" : " (grey)");
    }
    return texts;
}

// The bar keeps its titles and hides those that need a document, so visibility decides what is
// listed.
QStringList visibleMenus(CMainFrame& frame)
{
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    return titles;
}

// Goes through three states in one run: no document, two documents, none again. The last step
// shows that the window returns to its first menus and keeps only the recent files.
TEST_F(mainFrame, MenusOfBothStates)
{
    // Fetched once and used in all three states, so the test depends on the menus being shown and
    // hidden, not made anew.
    QMenu* file = menuNamed(frame, "&File");
    QMenu* edit = menuNamed(frame, "&Edit");
    QMenu* view = menuNamed(frame, "&View");
    QMenu* options = menuNamed(frame, "&Options");
    QMenu* window = menuNamed(frame, "&Window");
    QMenu* help = menuNamed(frame, "&Help");
    for (QMenu* menu : {file, edit, view, options, window, help})
        ASSERT_NE(menu, nullptr);

    // With no recent files yet, a grey "Recent File" holds their place between the separators.
    const QStringList noDocumentFile = {"&New\tCtrl+N (grey)", "&Open...\tCtrl+O", "-", "P&rint Setup...", "-",
                                        "Recent File (grey)", "-", "E&xit"};
    EXPECT_EQ(visibleMenus(frame), QStringList({"&File", "&View", "&Options", "&Help"}));
    EXPECT_EQ(visibleItems(file), noDocumentFile);
    EXPECT_EQ(visibleItems(view), QStringList({"&Toolbar", "&Status Bar"}));
    EXPECT_EQ(visibleItems(options), QStringList({"&Ignore case in searches", "Character Set"}));
    // The second item of Options is the title of a submenu, whose own entries are read in the same
    // way as a menu of the bar.
    QMenu* characterSet = options->actions().at(1)->menu();
    ASSERT_NE(characterSet, nullptr);
    EXPECT_EQ(options->actions().at(1)->statusTip(), "Choose how names and descriptions are shown and typed");
    EXPECT_EQ(visibleItems(characterSet), QStringList({"Windows (1252)", "DOS (437)"}));
    // Code page 1252 is the choice when the settings hold none.
    EXPECT_TRUE(frame.commands().action("ID_OPTIONS_CODEPAGE_1252")->isChecked());
    EXPECT_FALSE(frame.commands().action("ID_OPTIONS_CODEPAGE_437")->isChecked());
    EXPECT_EQ(visibleItems(help), QStringList({"&About Halvex (DOS) QUORVALD.BIN Editor..."}));
    const CommandActions& a = frame.commands();
    for (const char* grey :
         {"ID_FILE_SAVE", "ID_EDIT_CUT", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_FILE_PRINT", "ID_FILE_PRINT_PREVIEW"})
        EXPECT_FALSE(a.action(grey)->isEnabled()) << grey;
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor");

    // The order of opening matters below: the recent files put the latest first, so two.bin is 1,
    // while the Window menu counts in order of creation and has one.bin as 1.
    const QString one = write("one.bin");
    const QString two = write("two.bin");
    open(one);
    open(two);
    EXPECT_EQ(visibleMenus(frame), QStringList({"&File", "&Edit", "&View", "&Options", "&Window", "&Help"}));
    EXPECT_EQ(visibleItems(file), QStringList({"&New\tCtrl+N (grey)", "&Open...\tCtrl+O", "&Close", "&Save\tCtrl+S",
                                               "Save &As...", "-", "&Export...", "&Import...", "-", "Co&mpare...",
                                               "-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                                               "&1 " + two, "&2 " + one, "-", "E&xit"}));
    // Nothing has been edited yet, so Undo and Redo are grey even though a document is open.
    EXPECT_EQ(visibleItems(edit)[0], "&Undo\tCtrl+Z (grey)");
    EXPECT_EQ(visibleItems(edit)[1], "&Redo\tCtrl+Y (grey)");
    EXPECT_EQ(visibleItems(edit)[2], "-");
    EXPECT_EQ(visibleItems(edit)[3], "Cu&t\tCtrl+X (grey)");
    // Compared as actions and not as texts, so whether Copy and Paste are enabled at this point
    // plays no part.
    EXPECT_EQ(edit->actions().mid(4), QList<QAction*>({a.action("ID_EDIT_COPY"), a.action("ID_EDIT_PASTE")}));
    EXPECT_EQ(visibleItems(help), QStringList({"&About Halquorv..."}));
    EXPECT_TRUE(a.action("ID_FILE_SAVE")->isEnabled());
    EXPECT_TRUE(a.action("ID_FILE_PRINT")->isEnabled());
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - two.bin");

    const QStringList items = visibleItems(window);
    EXPECT_EQ(items, QStringList({"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "-", "&1 one.bin",
                                  "&2 two.bin"}));
    // Four commands and a separator fill indexes 0 to 4, so index 5 is the first document window.
    // Triggering it has to bring one.bin to the front, which the title then shows.
    window->actions().at(5)->trigger();
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - one.bin");
    EXPECT_EQ(window->actions().at(5)->statusTip(), "Activate this window");

    // Back to no document: the first menu again, with the recent files.
    docs().closeAllForExit();
    // Windows that wait for deferred deletion are removed here, before the menus are read as those
    // of an empty editor.
    flushDeletes();
    EXPECT_EQ(visibleMenus(frame), QStringList({"&File", "&View", "&Options", "&Help"}));
    EXPECT_EQ(visibleItems(file), QStringList({"&New\tCtrl+N (grey)", "&Open...\tCtrl+O", "-", "P&rint Setup...",
                                               "-", "&1 " + two, "&2 " + one, "-", "E&xit"}));
}

// The Window menu lists each document window as its title bar shows it, the
// unsaved mark included; filling the menu at each opening leaves nothing behind.
TEST_F(mainFrame, WindowMenuListsTheTitlesAsShownAndKeepsNoOldGroups)
{
    CQuorvaldDoc* doc = open(write("a.bin"));
    // A second window on the same document makes both titles carry a number, ":1" and ":2".
    frame.commands().action("ID_WINDOW_NEW")->trigger();
    QMenu* window = menuNamed(frame, "&Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(visibleItems(window).mid(5), QStringList({"&1 a.bin:1", "&2 a.bin:2"}));
    // Both windows show one document, so a single edit has to mark both titles with the star.
    edit(3, "Changed");
    ASSERT_TRUE(doc->IsModified());
    EXPECT_EQ(visibleItems(window).mid(5), QStringList({"&1 a.bin:1*", "&2 a.bin:2*"}));

    // Counted after the menu has been filled, so the current entries and their group are part of
    // both numbers. Five more fillings must replace them one for one. No event loop runs in
    // between, so objects merely waiting for deleteLater() would still be counted and fail the
    // test.
    const qsizetype groups = frame.findChildren<QActionGroup*>().size();
    const qsizetype objects = frame.findChildren<QObject*>().size();
    for (int i = 0; i < 5; ++i)
        visibleItems(window);
    EXPECT_EQ(frame.findChildren<QActionGroup*>().size(), groups);
    EXPECT_EQ(frame.findChildren<QObject*>().size(), objects);
    // The entries are still one choice, the active window's checked.
    const QList<QAction*> entries = window->actions().mid(5);
    // Makes sure of two entries before they are indexed.
    ASSERT_EQ(entries.size(), 2);
    ASSERT_NE(entries[0]->actionGroup(), nullptr);
    EXPECT_EQ(entries[0]->actionGroup(), entries[1]->actionGroup());
    EXPECT_TRUE(entries[0]->actionGroup()->isExclusive());
    EXPECT_FALSE(entries[0]->isChecked());
    // The window opened last is the active one, so the second entry carries the check mark until
    // the first is triggered.
    EXPECT_TRUE(entries[1]->isChecked());
    entries[0]->trigger();
    // Creation order is asked for because it does not change when another window is activated, so
    // first() is still the window that opened first.
    EXPECT_EQ(frame.mdiArea()->currentSubWindow(), frame.mdiArea()->subWindowList(QMdiArea::CreationOrder).first());
}

// A file name with "&" is listed as it is, its number still the entry's key.
TEST_F(mainFrame, WindowMenuShowsAnAmpersandInATitle)
{
    // In a menu text "&&" is drawn as one ampersand. Left single, the name would be shown as
    // "RD.bin" with D as its key, competing with the number.
    open(write("R&D.bin"));
    QMenu* window = menuNamed(frame, "&Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(visibleItems(window).mid(5), QStringList({"&1 R&&D.bin"}));
}

TEST_F(mainFrame, ToolbarOfTenPositionsFollowsTheActions)
{
    QToolBar* bar = frame.toolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
    const CommandActions& a = frame.commands();
    // Separators count as positions. The size is checked before the loop reads the indexes 0 to 9.
    EXPECT_EQ(bar->actions().size(), 10);
    // A null stands for a separator, at positions 3 and 7.
    const QList<QAction*> buttons = {a.action("ID_FILE_NEW"),   a.action("ID_FILE_OPEN"),  a.action("ID_FILE_SAVE"),
                                     nullptr,                    a.action("ID_EDIT_CUT"),   a.action("ID_EDIT_COPY"),
                                     a.action("ID_EDIT_PASTE"),  nullptr,                   a.action("ID_FILE_PRINT"),
                                     a.action("ID_APP_ABOUT")};
    for (int i = 0; i < 10; ++i) {
        QAction* shown = bar->actions().at(i);
        if (!buttons[i]) {
            EXPECT_TRUE(shown->isSeparator()) << i;
            continue;
        }
        // The button holds the very action of the menu item, so enabling or greying the command
        // changes both together.
        EXPECT_EQ(shown, buttons[i]) << i;
        EXPECT_FALSE(shown->icon().isNull()) << i;
    }
    EXPECT_EQ(a.action("ID_FILE_OPEN")->toolTip(), "Open");
    EXPECT_EQ(a.action("ID_EDIT_COPY")->toolTip(), "Copy");

    // Asks the button itself, not the action, whether it is enabled, and names it by its tooltip.
    // The list is built anew at each call, so it can be compared before and after a document
    // opens.
    const auto enabledButtons = [&] {
        QStringList names;
        for (QAction* action : bar->actions())
            if (!action->isSeparator() && bar->widgetForAction(action)->isEnabled())
                names << action->toolTip();
        return names;
    };
    EXPECT_EQ(enabledButtons(), QStringList({"Open", "About Halquorv"}));
    // Without a document the ten positions stay, the document's buttons grey.
    for (QAction* action : bar->actions())
        EXPECT_TRUE(action->isVisible()) << action->toolTip().toStdString();
    open(write("one.bin"));
    // Only these four buttons are checked here: Save and Print come alive with a document, while
    // New and Cut stay grey.
    const QStringList withDocument = enabledButtons();
    EXPECT_TRUE(withDocument.contains("Save"));
    EXPECT_TRUE(withDocument.contains("Print"));
    EXPECT_FALSE(withDocument.contains("New"));
    EXPECT_FALSE(withDocument.contains("Cut"));
    docs().closeAllForExit();
    flushDeletes();
    EXPECT_EQ(enabledButtons(), QStringList({"Open", "About Halquorv"}));
}

// Needs no window. The key column, the trailing dots and the accelerator mark are removed:
// "Cu&t\tCtrl+X" is cut at the tab to "Cu&t" and becomes "Cut".
TEST(MainToolBar, PlainTextOfAMenuItem)
{
    EXPECT_EQ(plainCommandText("&Open...\tCtrl+O"), "Open");
    EXPECT_EQ(plainCommandText("Cu&t\tCtrl+X"), "Cut");
    EXPECT_EQ(plainCommandText("&About Halquorv..."), "About Halquorv");
    // A doubled ampersand is a literal one and has to survive as a single character.
    EXPECT_EQ(plainCommandText("Tom && Jerry"), "Tom & Jerry");
}

TEST_F(mainFrame, ViewTogglesHideAndShowTheBars)
{
    const CommandActions& a = frame.commands();
    // Pairs each command with the bar it controls, so the check mark and the bar's real visibility
    // are compared at each step.
    const struct {
        QAction* action;
        QWidget* bar;
    } toggles[] = {{a.action("ID_VIEW_TOOLBAR"), frame.toolBar()}, {a.action("ID_VIEW_STATUS_BAR"), frame.statusBar()}};
    for (const auto& t : toggles) {
        EXPECT_TRUE(t.bar->isVisible());
        EXPECT_TRUE(t.action->isChecked());
        // The first trigger hides the bar and clears the mark, the second undoes both, so the bars
        // are left as they were found.
        t.action->trigger();
        EXPECT_FALSE(t.bar->isVisible());
        EXPECT_FALSE(t.action->isChecked());
        t.action->trigger();
        EXPECT_TRUE(t.bar->isVisible());
        EXPECT_TRUE(t.action->isChecked());
    }
}

TEST_F(mainFrame, StatusBarShowsThePromptOfTheHighlightedItem)
{
    StatusBarPanes* panes = frame.statusPanes();
    ASSERT_NE(panes, nullptr);
    // The text shown while no item is highlighted, and the one that has to come back at the end.
    EXPECT_EQ(panes->messageText(), "Ready");
    EXPECT_EQ(panes->capsLockPane()->accessibleName(), "CAP");
    EXPECT_EQ(panes->numLockPane()->accessibleName(), "NUM");
    EXPECT_EQ(panes->scrollLockPane()->accessibleName(), "SCRL");

    // Added to the list directly, without opening a document, so that the first recent entry is a
    // real one with a prompt of its own.
    recentFiles.add(write("recent.bin").toStdString());
    QMenu* file = frame.fileMenu();
    // Opened from the menu bar, as the user opens it.
    frame.menuBar()->setActiveAction(file->menuAction());
    // The prompts below depend on an open menu, so a menu that failed to open stops the test here.
    ASSERT_TRUE(file->isVisible());
    const struct {
        QAction* item;
        const char* prompt;
    } items[] = {
        {frame.commands().action("ID_FILE_OPEN"), "Open an existing document"},
        {frame.commands().action("ID_FILE_PRINT_SETUP"), "Change the printer and printing options"},
        {frame.recentMenu()->entryAction(0), "Open this document"},
        {frame.commands().action("ID_APP_EXIT"), "Quit the application; prompts to save documents"},
    };
    for (const auto& i : items) {
        // Highlighting an item sends its status tip at once, so the message is compared without
        // waiting.
        file->setActiveAction(i.item);
        EXPECT_EQ(panes->messageText(), QString(i.prompt)) << i.item->text().toStdString();
    }
    file->hide();
    // The ready text may come back only through the event loop after the menu has closed, so the
    // comparison is repeated until it holds or times out.
    QTRY_COMPARE(panes->messageText(), QStringLiteral("Ready"));
}

TEST_F(mainFrame, DocumentWindowMenuItemsHavePrompts)
{
    open(write("q.bin"));
    // The menu behind the icon in a document window's title bar, not one of the main window's
    // menus.
    QMenu* menu = docs().activeFrame()->systemMenu();
    ASSERT_NE(menu, nullptr);
    QStringList prompts;
    // Separators and items without a prompt are passed over. The rest must come in the menu's own
    // order, from Restore to Close.
    for (QAction* item : menu->actions())
        if (!item->isSeparator() && !item->statusTip().isEmpty())
            prompts << item->statusTip();
    EXPECT_EQ(prompts, QStringList({"Restore the window to normal size", "Change the window position",
                                    "Change the window size", "Reduce the window to an icon",
                                    "Enlarge the window to full size",
                                    "Close the active window and prompts to save the documents"}));
}

TEST_F(mainFrame, ArrangeIconsLinesMinimizedWindowsAlongTheBottom)
{
    open(write("a.bin"));
    open(write("b.bin"));
    open(write("c.bin"));
    // Creation order keeps the indexes fixed: a.bin is 0, b.bin 1 and c.bin 2, whichever window is
    // active.
    const auto windows = frame.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    // Both are moved off the bottom, to different heights, so that their final places can only
    // come from the command.
    windows[0]->move(40, 10);
    windows[2]->move(200, 50);
    frame.commands().action("ID_WINDOW_ARRANGE")->trigger();

    const int bottom = frame.mdiArea()->viewport()->height();
    // QRect::bottom() is the last row inside the rectangle, one less than the edge: a window
    // ending at the foot of an area 600 high has bottom() 599.
    EXPECT_EQ(windows[0]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[2]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[0]->x(), 0);
    // The icons stand side by side without a gap: the second begins where the first one's width
    // ends. The open window between them in order takes no place in the row.
    EXPECT_EQ(windows[2]->x(), windows[0]->width());
    EXPECT_FALSE(windows[1]->isMinimized());
}

// Does without the fixture because it tests the start itself, from the list of files to the shown
// window.
TEST(StartUp, OpensTheCommandLineFilesAndGreysTheForms)
{
    TempDir dir;
    writeBytes(dir.file("q.bin"), scenarioFileImage(ScenarioTable{}));
    writeBytes(dir.file("bad.bin"), "short");
    ScriptedPrompts prompts;
    CQuorvaldApp app(prompts, dir.file("halquorv.ini"));
    // One readable file and one of five bytes: the first must open, and the second must be
    // reported without stopping the start.
    app.InitInstance({QString::fromStdString(dir.file("q.bin")), QString::fromStdString(dir.file("bad.bin"))});
    CMainFrame* frame = app.mainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // The failed file leaves no empty document behind, and it causes exactly one message, with its
    // full path.
    EXPECT_EQ(frame->docManager().documents().size(), 1);
    EXPECT_EQ(prompts.texts(),
              QStringList({"An unexpected error occurred while reading " + QString::fromStdString(dir.file("bad.bin")) +
                           "."}));
    CQuorvaldView* view = frame->docManager().activeFrame()->view();
    // The colours are compared as fixed values, light grey with black text, so a theme of the
    // desktop that changed them would fail the test.
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(view->palette().color(QPalette::WindowText), QColor(Qt::black));
}

} // namespace
