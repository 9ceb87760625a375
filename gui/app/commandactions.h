#pragma once

#include <QList>

class QAction;
class QObject;

// The menus of the main window. Each has two forms: the one shown while no
// document window is active and the one shown while one is.
enum class MenuId { file, edit, view, options, window, help };
enum class MenuState { noDocument, document };

// One entry of a menu: a command's action, a separator (null action), or
// the place of the recent-file list.
struct MenuEntry {
    enum class Kind { command, separator, recentFiles };
    Kind kind;
    QAction* action = nullptr;
    // The submenu the command stands in; null for the menu itself.
    const char* submenu = nullptr;
};

// The editor's commands, each one QAction with the menu text, status-bar
// prompt and shortcut of its command, all made from one table that also
// says in which menus and at which toolbar button each command appears and
// whether it needs an active document window. The object name is the
// command's identifier (ID_FILE_OPEN) and the data its number (57601).
class CommandActions {
public:
    explicit CommandActions(QObject* parent);

    QAction* fileNew;
    QAction* fileOpen;
    QAction* fileClose;
    QAction* fileSave;
    QAction* fileSaveAs;
    QAction* fileExport;
    QAction* fileImport;
    QAction* fileCompare;
    QAction* filePrint;
    QAction* filePrintPreview;
    QAction* filePrintSetup;
    QAction* appExit;

    QAction* editUndo;
    QAction* editRedo;
    QAction* editCut;
    QAction* editCopy;
    QAction* editPaste;

    QAction* viewToolbar;
    QAction* viewStatusBar;
    QAction* optionsIgnoreCase;
    QAction* optionsCodePage1252;
    QAction* optionsCodePage437;
    QAction* appAbout;

    QAction* windowNew;
    QAction* windowCascade;
    QAction* windowTile;
    QAction* windowArrange;

    // Every action above, in menu order.
    const QList<QAction*>& all() const { return m_all; }

    // The entries of one menu in one state, in order.
    QList<MenuEntry> menuEntries(MenuId menu, MenuState state) const;
    // The toolbar's buttons in order; null marks a gap between groups.
    QList<QAction*> toolBarButtons() const;
    // Enables every command as its table row says for the state: a command
    // that needs a document is enabled only with one, New never. Commands
    // whose state depends on more (the Edit commands) are refined after.
    void updateEnabled(MenuState state) const;

private:
    QList<QAction*> m_all;
};
