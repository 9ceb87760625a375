#include "gui/app/commandactions.h"

#include "core/app/commandtexts.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

#include <algorithm>
#include <array>

namespace {

// The menu states an entry shows in.
enum States : unsigned { none = 0, noDoc = 1, doc = 2, both = noDoc | doc };

unsigned bit(MenuState state) { return state == MenuState::document ? doc : noDoc; }

enum class Enabled { always, withDocument, never };

struct Command {
    QAction* CommandActions::*member;
    const char* id;
    int number;
    const char* text;
    const char* prompt;
    std::array<QKeyCombination, 2> keys; // Qt::Key_unknown: none
    MenuId menu;
    unsigned shownIn;         // menu states that list the command
    unsigned separatorBefore; // menu states with a separator before it
    Enabled enabled;
    int button = -1;          // toolbar position, 0 to 7; -1: no button
    bool gapBefore = false;   // a gap on the toolbar before its button
    bool recentFilesBefore = false;
    bool checkable = false;
    const char* submenu = nullptr;
};

constexpr QKeyCombination noKey = Qt::Key_unknown;

// The commands in menu order. The About item's text is the one shown while
// a document window is active; the main window switches it otherwise.
const Command kCommands[] = {
    {&CommandActions::fileNew, "ID_FILE_NEW", ID_FILE_NEW, "&New\tCtrl+N", "Create a new document",
     {Qt::CTRL | Qt::Key_N, noKey}, MenuId::file, both, none, Enabled::never, 0},
    {&CommandActions::fileOpen, "ID_FILE_OPEN", ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing document",
     {Qt::CTRL | Qt::Key_O, noKey}, MenuId::file, both, none, Enabled::always, 1},
    {&CommandActions::fileClose, "ID_FILE_CLOSE", ID_FILE_CLOSE, "&Close", "Close the active document",
     {noKey, noKey}, MenuId::file, doc, none, Enabled::withDocument},
    {&CommandActions::fileSave, "ID_FILE_SAVE", ID_FILE_SAVE, "&Save\tCtrl+S", "Save the active document",
     {Qt::CTRL | Qt::Key_S, noKey}, MenuId::file, doc, none, Enabled::withDocument, 2},
    {&CommandActions::fileSaveAs, "ID_FILE_SAVE_AS", ID_FILE_SAVE_AS, "Save &As...",
     "Save the active document with a new name", {noKey, noKey}, MenuId::file, doc, none, Enabled::withDocument},
    {&CommandActions::fileExport, "ID_FILE_EXPORT", ID_FILE_EXPORT, "&Export...",
     "Export the current file as a comma delimited file", {noKey, noKey}, MenuId::file, doc, doc,
     Enabled::withDocument},
    {&CommandActions::fileImport, "ID_FILE_IMPORT", ID_FILE_IMPORT, "&Import...",
     "Import map names from a comma delimited file", {noKey, noKey}, MenuId::file, doc, none, Enabled::withDocument},
    {&CommandActions::fileCompare, "ID_FILE_COMPARE", ID_FILE_COMPARE, "Co&mpare...",
     "Compare two documents, and report the results", {noKey, noKey}, MenuId::file, doc, doc,
     Enabled::withDocument},
    {&CommandActions::filePrint, "ID_FILE_PRINT", ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active document",
     {Qt::CTRL | Qt::Key_P, noKey}, MenuId::file, doc, doc, Enabled::withDocument, 6, true},
    {&CommandActions::filePrintPreview, "ID_FILE_PRINT_PREVIEW", ID_FILE_PRINT_PREVIEW, "Print Pre&view",
     "Display full pages", {noKey, noKey}, MenuId::file, doc, none, Enabled::withDocument},
    {&CommandActions::filePrintSetup, "ID_FILE_PRINT_SETUP", ID_FILE_PRINT_SETUP, "P&rint Setup...",
     "Change the printer and printing options", {noKey, noKey}, MenuId::file, both, noDoc, Enabled::always},
    {&CommandActions::appExit, "ID_APP_EXIT", ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents",
     {noKey, noKey}, MenuId::file, both, none, Enabled::always, -1, false, true},

    {&CommandActions::editUndo, "ID_EDIT_UNDO", ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action",
     {Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}, MenuId::edit, doc, none, Enabled::withDocument},
    {&CommandActions::editRedo, "ID_EDIT_REDO", ID_EDIT_REDO, "&Redo\tCtrl+Y", "Redo the previously undone action",
     {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}, MenuId::edit, doc, none, Enabled::withDocument},
    {&CommandActions::editCut, "ID_EDIT_CUT", ID_EDIT_CUT, "Cu&t\tCtrl+X",
     "Cut the selection and put it on the Clipboard", {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
     MenuId::edit, doc, doc, Enabled::withDocument, 3, true},
    {&CommandActions::editCopy, "ID_EDIT_COPY", ID_EDIT_COPY, "&Copy\tCtrl+C",
     "Copy the selection and put it on the Clipboard", {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
     MenuId::edit, doc, none, Enabled::withDocument, 4},
    {&CommandActions::editPaste, "ID_EDIT_PASTE", ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents",
     {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}, MenuId::edit, doc, none, Enabled::withDocument, 5},

    {&CommandActions::viewToolbar, "ID_VIEW_TOOLBAR", ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar",
     {noKey, noKey}, MenuId::view, both, none, Enabled::always, -1, false, false, true},
    {&CommandActions::viewStatusBar, "ID_VIEW_STATUS_BAR", ID_VIEW_STATUS_BAR, "&Status Bar",
     "Show or hide the status bar", {noKey, noKey}, MenuId::view, both, none, Enabled::always, -1, false, false, true},
    {&CommandActions::optionsIgnoreCase, "ID_OPTIONS_IGNORECASE", ID_OPTIONS_IGNORECASE, "&Ignore case in searches",
     "Ignore the case of strings when searching for a map name", {noKey, noKey}, MenuId::options, both, none,
     Enabled::always, -1, false, false, true},
    {&CommandActions::optionsCodePage1252, "ID_OPTIONS_CODEPAGE_1252", ID_OPTIONS_CODEPAGE_1252, "Windows (1252)",
     "Show and type names and descriptions in the Windows code page 1252", {noKey, noKey}, MenuId::options, both,
     none, Enabled::always, -1, false, false, true, kCharacterSetMenuText},
    {&CommandActions::optionsCodePage437, "ID_OPTIONS_CODEPAGE_437", ID_OPTIONS_CODEPAGE_437, "DOS (437)",
     "Show and type names and descriptions in the DOS code page 437, as the game shows them", {noKey, noKey},
     MenuId::options, both, none, Enabled::always, -1, false, false, true, kCharacterSetMenuText},

    {&CommandActions::windowNew, "ID_WINDOW_NEW", ID_WINDOW_NEW, "&New Window",
     "Open another window for the active document", {noKey, noKey}, MenuId::window, doc, none,
     Enabled::withDocument},
    {&CommandActions::windowCascade, "ID_WINDOW_CASCADE", ID_WINDOW_CASCADE, "&Cascade",
     "Arrange windows so they overlap", {noKey, noKey}, MenuId::window, doc, none, Enabled::withDocument},
    {&CommandActions::windowTile, "ID_WINDOW_TILE_HORZ", ID_WINDOW_TILE_HORZ, "&Tile",
     "Arrange windows as non-overlapping tiles", {noKey, noKey}, MenuId::window, doc, none, Enabled::withDocument},
    {&CommandActions::windowArrange, "ID_WINDOW_ARRANGE", ID_WINDOW_ARRANGE, "&Arrange Icons",
     "Arrange icons at the bottom of the window", {noKey, noKey}, MenuId::window, doc, none, Enabled::withDocument},

    {&CommandActions::appAbout, "ID_APP_ABOUT", ID_APP_ABOUT, kAboutMenuTextDocument,
     "Display program information, version number and copyright", {noKey, noKey}, MenuId::help, both, none,
     Enabled::always, 7},
};

} // namespace

CommandActions::CommandActions(QObject* parent)
{
    for (const Command& command : kCommands) {
        auto* action = new QAction(QString::fromUtf8(command.text), parent);
        action->setObjectName(QString::fromLatin1(command.id));
        action->setData(command.number);
        action->setStatusTip(QString::fromUtf8(command.prompt));
        action->setCheckable(command.checkable);
        QList<QKeySequence> shortcuts;
        for (const QKeyCombination key : command.keys) {
            if (key.key() != Qt::Key_unknown)
                shortcuts.append(QKeySequence(key));
        }
        action->setShortcuts(shortcuts);
        this->*command.member = action;
        m_all.append(action);
    }
    appExit->setMenuRole(QAction::QuitRole);
    // One code page at a time.
    auto* codePages = new QActionGroup(parent);
    codePages->addAction(optionsCodePage1252);
    codePages->addAction(optionsCodePage437);
    updateEnabled(MenuState::noDocument);
}

QList<MenuEntry> CommandActions::menuEntries(MenuId menu, MenuState state) const
{
    QList<MenuEntry> entries;
    for (const Command& command : kCommands) {
        if (command.menu != menu || (command.shownIn & bit(state)) == 0)
            continue;
        if (command.separatorBefore & bit(state))
            entries.append({MenuEntry::Kind::separator});
        if (command.recentFilesBefore) {
            entries.append({MenuEntry::Kind::separator});
            entries.append({MenuEntry::Kind::recentFiles});
            entries.append({MenuEntry::Kind::separator});
        }
        entries.append({MenuEntry::Kind::command, this->*command.member, command.submenu});
    }
    return entries;
}

QList<QAction*> CommandActions::toolBarButtons() const
{
    std::vector<const Command*> buttons;
    for (const Command& command : kCommands) {
        if (command.button >= 0)
            buttons.push_back(&command);
    }
    std::sort(buttons.begin(), buttons.end(), [](const Command* a, const Command* b) { return a->button < b->button; });
    QList<QAction*> bar;
    for (const Command* command : buttons) {
        if (command->gapBefore)
            bar.append(nullptr);
        bar.append(this->*command->member);
    }
    return bar;
}

void CommandActions::updateEnabled(MenuState state) const
{
    for (const Command& command : kCommands) {
        const bool enabled = command.enabled == Enabled::always
                             || (command.enabled == Enabled::withDocument && state == MenuState::document);
        (this->*command.member)->setEnabled(enabled);
    }
}
