/*
 * Checks the editor's menus, prompts, shortcuts and toolbar against the wording, ids and order
 * written out here. AddMenu and BuildMainToolBar work on one CommandActionMap keyed by command id:
 * an action already in the map is taken up again by a later menu or by the toolbar, so its state
 * is the same in both. The toolbar test therefore fills the map before it builds the bar.
 */
#include "app/commandmenus.h"
#include "app/maintoolbar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Holds what a user can see of a menu action as plain values, so that a whole menu compares in one
// check. The expected tables fill it by position, so swapping the two bools here would change
// their meaning without a compile error.
struct ItemView {
    QString text;
    QString prompt;
    QStringList keys;
    bool enabled;
    bool checkable;
    bool operator==(const ItemView&) const = default;
};

std::vector<ItemView> itemsOf(const QMenu* menu)
{
    std::vector<ItemView> items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            // A separator becomes a fixed row instead of being dropped, so its position in the
            // menu is compared too.
            items.push_back({QStringLiteral("--"), {}, {}, false, false});
            continue;
        }
        // An action can have several shortcuts and their order counts. PortableText gives the same
        // spelling on every platform and in every language, which the literal strings below rely
        // on.
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        items.push_back({action->text(), action->statusTip(), keys, action->isEnabled(), action->isCheckable()});
    }
    return items;
}

TEST(CommandMenus, EditViewOptionsAndHelpAsTheTablesSay)
{
    QMainWindow window;
    CommandActionMap actions;
    QMenu* edit = AddMenu(window.menuBar(), kEditMenu, actions, &window);
    QMenu* view = AddMenu(window.menuBar(), kViewMenu, actions, &window);
    QMenu* options = AddMenu(window.menuBar(), kOptionsMenu, actions, &window);
    QMenu* help = AddMenu(window.menuBar(), kHelpMenuNoDocument, actions, &window);

    EXPECT_EQ(edit->title(), "&Edit");
    // Nothing has enabled a command yet, so enabled is false in all rows. The text after the tab
    // names just one shortcut, while the key list also holds the second: Undo shows Ctrl+Z and
    // answers to Alt+Backspace as well.
    const std::vector<ItemView> editItems = {
        {"&Undo\tCtrl+Z", "Undo the last action", {"Ctrl+Z", "Alt+Backspace"}, false, false},
        {"--", {}, {}, false, false},
        {"Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard", {"Ctrl+X", "Shift+Del"}, false, false},
        {"&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard", {"Ctrl+C", "Ctrl+Ins"}, false, false},
        {"&Paste\tCtrl+V", "Insert Clipboard contents", {"Ctrl+V", "Shift+Ins"}, false, false},
    };
    EXPECT_EQ(itemsOf(edit), editItems);
    EXPECT_EQ(view->title(), "&View");
    EXPECT_EQ(itemsOf(view), (std::vector<ItemView> {
                                 {"&Toolbar", "Show or hide the toolbar", {}, false, true},
                                 {"&Status Bar", "Show or hide the status bar", {}, false, true},
                             }));
    EXPECT_EQ(options->title(), "&Options");
    EXPECT_EQ(itemsOf(options),
              (std::vector<ItemView> {{"&Ignore case in searches",
                                       "Ignore the case of strings when searching for a map name", {}, false, true}}));
    EXPECT_EQ(help->title(), "&Help");
    EXPECT_EQ(itemsOf(help), (std::vector<ItemView> {{"&About Halvex (DOS) QUORVALD.BIN Editor...",
                                                      "Display program information, version number and copyright",
                                                      {}, false, false}}));
    // Edit gives four commands, View two, Options one and Help one, which makes 8; the separator
    // gets no entry in the map.
    EXPECT_EQ(actions.size(), 8u);
    // The action's data carries the numeric command id, which the toolbar test reads back to check
    // the order of the buttons.
    EXPECT_EQ(actions.at(ID_EDIT_COPY)->data().toInt(), 57634);

    // The menus with a document window reuse the same actions.
    QMenuBar documentBar;
    QMenu* edit3 = AddMenu(&documentBar, kEditMenu, actions, &window);
    // Index 2 is Cut, because Undo is 0 and the separator is 1. Comparing pointers shows that the
    // second menu holds the same action and not a copy.
    EXPECT_EQ(edit3->actions().at(2), actions.at(ID_EDIT_CUT));
    EXPECT_STREQ(kHelpMenuDocument.items[0].text, "&About Halquorv...");
}

TEST(CommandMenus, EveryCommandHasAPromptAndAcceleratorsAreComplete)
{
    for (const int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT,
                         ID_FILE_IMPORT, ID_FILE_COMPARE, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
                         ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, ID_APP_EXIT, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY,
                         ID_EDIT_PASTE, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_OPTIONS_IGNORECASE, ID_WINDOW_NEW,
                         ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE, ID_APP_ABOUT})
        EXPECT_FALSE(CommandPrompt(id).empty()) << id;
    // An id between the first and the last recent file, which are the two that the loop covers.
    EXPECT_EQ(CommandPrompt(ID_FILE_MRU_FILE3), "Open this document");
    // Switching panes has a shortcut, F6, but no prompt, so an unknown prompt comes back empty.
    EXPECT_TRUE(CommandPrompt(ID_NEXT_PANE).empty());

    const auto keys = [](int id) {
        QStringList list;
        for (const QKeySequence& key : CommandShortcuts(id))
            list << key.toString(QKeySequence::PortableText);
        return list;
    };
    EXPECT_EQ(keys(ID_FILE_NEW), QStringList {"Ctrl+N"});
    EXPECT_EQ(keys(ID_FILE_OPEN), QStringList {"Ctrl+O"});
    EXPECT_EQ(keys(ID_FILE_SAVE), QStringList {"Ctrl+S"});
    EXPECT_EQ(keys(ID_FILE_PRINT), QStringList {"Ctrl+P"});
    EXPECT_EQ(keys(ID_NEXT_PANE), QStringList {"F6"});
    EXPECT_EQ(keys(ID_PREV_PANE), QStringList {"Shift+F6"});
    // A command without an accelerator gives an empty list.
    EXPECT_TRUE(keys(ID_APP_ABOUT).isEmpty());
}

TEST(CommandMenus, PlainTextOfAMenuItem)
{
    // The tab and what follows it, the trailing dots and the mnemonic mark all go. A doubled
    // ampersand stands for a real one, so "Tom && Jerry" keeps a single &.
    EXPECT_EQ(PlainCommandText("&Open...\tCtrl+O"), "Open");
    EXPECT_EQ(PlainCommandText("Cu&t\tCtrl+X"), "Cut");
    EXPECT_EQ(PlainCommandText("&About Halquorv..."), "About Halquorv");
    EXPECT_EQ(PlainCommandText("Tom && Jerry"), "Tom & Jerry");
}

TEST(MainToolBar, TenPositionsInOrderSharingTheMenuActions)
{
    QMainWindow window;
    CommandActionMap actions;
    AddMenu(window.menuBar(), kEditMenu, actions, &window);
    // Made by hand and enabled before the bar is built, so that the checks below can tell whether
    // building reuses it and leaves its state alone.
    QAction* open = MakeCommandAction(ID_FILE_OPEN, "&Open...\tCtrl+O", &window);
    open->setEnabled(true);
    actions[ID_FILE_OPEN] = open;

    QToolBar* toolBar = BuildMainToolBar(actions, &window);
    window.addToolBar(toolBar);
    QList<int> layout;
    // A separator is written as 0, so an index in layout is also an index in actions(): 1 is Open
    // and 4 is Cut, as the pointer checks below use them.
    for (const QAction* action : toolBar->actions())
        layout << (action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(layout, (QList<int> {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}));

    EXPECT_EQ(toolBar->actions().at(1), open);
    EXPECT_EQ(toolBar->actions().at(4), actions.at(ID_EDIT_CUT));
    // The tool tip is the plain form of the menu text: "&Open...\tCtrl+O" turns into "Open".
    EXPECT_EQ(open->toolTip(), "Open");
    EXPECT_EQ(actions.at(ID_EDIT_COPY)->toolTip(), "Copy");
    for (const QAction* action : toolBar->actions()) {
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        }
    }

    // Commands nobody gave an action for are grey buttons, now in the map too.
    ASSERT_TRUE(actions.count(ID_FILE_NEW));
    // at() throws for a key that is not there, so the count is asserted first.
    EXPECT_FALSE(actions.at(ID_FILE_NEW)->isEnabled());
    EXPECT_EQ(actions.at(ID_FILE_NEW)->statusTip(), "Create a new document");
    EXPECT_TRUE(open->isEnabled());
}

} // namespace
