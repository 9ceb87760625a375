#pragma once

#include "core/app/commandkeys.h"

#include <QAction>
#include <QKeySequence>
#include <QList>

#include <span>
#include <string_view>
#include <variant>

class CMainFrame;
class CQuorvaldApp;

// The menus of the main window. Each has two forms: the one shown while no
// document window is active and the one shown while one is.
enum class MenuId { file, edit, view, options, window, help };
enum class MenuState { noDocument, document };

// A set of menu states, for the rows of the command table.
enum class MenuStates : unsigned { none = 0, noDocument = 1, document = 2, both = 3 };

// When a command is enabled, before what its row's `update` adds.
enum class Enabled { always, withDocument, never };

// What a command does: a member of the main window, or of the application
// for what the application owns (its options, the About box). A main window
// made without an application leaves the latter undone.
using CommandHandler = std::variant<void (CMainFrame::*)(), void (CQuorvaldApp::*)()>;

// Everything of one menu command: one row of the command table
// (commandactions.cpp), written with its fields' names.
struct MenuCommand {
    // The action's object name, by which code and tests find it (ID_FILE_OPEN).
    const char* id;
    // The action's data: the command's number in the original (57601).
    int number;
    // Both texts are marked QT_TRANSLATE_NOOP("Commands", ...) and shown translated.
    const char* text;   // the menu text without the key column: "&Open..."
    const char* prompt; // the status bar's prompt while the item is highlighted
    // The keys; the menu text's key column shows the first ("&Open...\tCtrl+O").
    CommandKeys keys{};
    // The platform's standard keys of the command (Ctrl+Q for Exit), besides
    // `keys`; a menu item without a key column shows the first of them.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
    MenuId menu;
    // The submenu the command stands in, null for the menu itself; the
    // checkable commands of a submenu are one choice.
    const char* submenu = nullptr;
    MenuStates shownIn = MenuStates::both;         // the menu states that list it
    MenuStates separatorBefore = MenuStates::none; // those with a separator before it
    bool recentFilesBefore = false;                // the recent files, between separators, come before it
    Enabled enabled = Enabled::withDocument;
    bool checkable = false;
    int button = -1;        // its toolbar position, 0 to 7; -1: no button
    bool gapBefore = false; // a gap on the toolbar before its button
    QAction::MenuRole role = QAction::TextHeuristicRole;
    // Null for a command that does nothing (one that is always grey).
    CommandHandler run{};
    // The state that depends on more than the document window (checked,
    // text, enabled by the view or the history), set after `enabled`.
    void (CMainFrame::*update)(QAction& action) const = nullptr;
};

// The command table, in menu order.
std::span<const MenuCommand> menuCommands();

// One entry of a menu: a command's action, a separator (null action), or
// the place of the recent-file list.
struct MenuEntry {
    enum class Kind { command, separator, recentFiles };
    Kind kind;
    QAction* action = nullptr;
    // The submenu the command stands in; null for the menu itself.
    const char* submenu = nullptr;
};

// The editor's commands, one QAction per row of the command table, with the
// row's menu text (its first key in the key column, as Qt names it in the
// user's language), prompt, shortcuts (its keys, then its standard keys) and
// handler. The object name is the row's id (ID_FILE_OPEN) and the data its
// number (57601).
class CommandActions {
public:
    // The actions are children of `frame`, and run their handlers on it or
    // on its application.
    explicit CommandActions(CMainFrame& frame);

    // The action of the row with the id; an id that no row has stops the program.
    QAction* action(std::string_view id) const;
    // Every action, in menu order.
    const QList<QAction*>& all() const { return m_all; }

    // The entries of one menu in one state, in order.
    QList<MenuEntry> menuEntries(MenuId menu, MenuState state) const;
    // The toolbar's buttons in order; null marks a gap between groups.
    QList<QAction*> toolBarButtons() const;
    // Enables every command as its row says for the state (one that needs a
    // document only with one, New never), then applies the rows' updates.
    void updateStates(const CMainFrame& frame, MenuState state) const;
    // The rows' updates alone, as when the history or the clipboard changes.
    void updateOwnStates(const CMainFrame& frame) const;

private:
    void enableFor(MenuState state) const;

    QList<QAction*> m_all; // one per row, in table order
};
