/*
 * Turns the command table into one QAction per row and answers questions about menus, toolbar and
 * enabled states from that same table. The constructor appends the actions in table order, so that
 * m_all[i] belongs to kCommands[i]; the other methods rely on that shared index to get from a row
 * to its action. A triggered action goes through run(), which calls the row's handler on the main
 * window or on its application. For a change of state, enableFor() sets the plain enabled flag
 * first and the rows' own updates refine it afterwards.
 */
#include "gui/app/commandactions.h"

#include "core/app/commandtexts.h"
#include "gui/app/mainframe.h"
#include "gui/app/quorvaldapp.h"
#include "gui/common/commandshortcuts.h"
#include "gui/common/translated.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>

#include <algorithm>
#include <vector>

namespace {

using enum MenuStates;

// Tests whether a set of states holds one state. For instance both (3) and noDocument (1) share
// bit 1, so the answer is true, while none (0) shares no bit with either state and gives false.
bool contains(MenuStates states, MenuState state)
{
    // The two enums number their states differently: MenuState::document is 1 but its bit in
    // MenuStates is 2, and MenuState::noDocument is 0, which as a mask would match nothing. The
    // state is therefore mapped to its bit by name, not by a cast.
    const auto bit = state == MenuState::document ? document : noDocument;
    return (static_cast<unsigned>(states) & static_cast<unsigned>(bit)) != 0;
}

// The commands in menu order. The About item's text is the one shown while
// a document window is active; its update switches it otherwise.
const MenuCommand kCommands[] = {
    {.id = "ID_FILE_NEW", .number = 57600, .text = QT_TRANSLATE_NOOP("Commands", "&New"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Create a new document"), .keys = {"Ctrl+N"},
     .menu = MenuId::file, .enabled = Enabled::never, .button = 0, .run = &CMainFrame::onFileNew},
    {.id = "ID_FILE_OPEN", .number = 57601, .text = QT_TRANSLATE_NOOP("Commands", "&Open..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Open an existing document"), .keys = {"Ctrl+O"}, .menu = MenuId::file,
     .enabled = Enabled::always, .button = 1, .run = &CMainFrame::onFileOpen},
    {.id = "ID_FILE_CLOSE", .number = 57602, .text = QT_TRANSLATE_NOOP("Commands", "&Close"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Close the active document"), .standardKey = QKeySequence::Close,
     .menu = MenuId::file, .shownIn = document,
     .run = &CMainFrame::onFileClose},
    {.id = "ID_FILE_SAVE", .number = 57603, .text = QT_TRANSLATE_NOOP("Commands", "&Save"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Save the active document"), .keys = {"Ctrl+S"}, .menu = MenuId::file,
     .shownIn = document, .button = 2, .run = &CMainFrame::onFileSave},
    {.id = "ID_FILE_SAVE_AS", .number = 57604, .text = QT_TRANSLATE_NOOP("Commands", "Save &As..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Save the active document with a new name"),
     .standardKey = QKeySequence::SaveAs, .menu = MenuId::file,
     .shownIn = document, .run = &CMainFrame::onFileSaveAs},
    {.id = "ID_FILE_EXPORT", .number = 32773, .text = QT_TRANSLATE_NOOP("Commands", "&Export..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Export the current file as a comma delimited file"), .menu = MenuId::file,
     .shownIn = document, .separatorBefore = document, .run = &CMainFrame::onFileExport},
    {.id = "ID_FILE_IMPORT", .number = 32774, .text = QT_TRANSLATE_NOOP("Commands", "&Import..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Import map names from a comma delimited file"), .menu = MenuId::file,
     .shownIn = document, .run = &CMainFrame::onFileImport},
    {.id = "ID_FILE_COMPARE", .number = 32771, .text = QT_TRANSLATE_NOOP("Commands", "Co&mpare..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Compare two documents, and report the results"), .menu = MenuId::file,
     .shownIn = document, .separatorBefore = document, .run = &CMainFrame::OnFileCompare},
    {.id = "ID_FILE_PRINT", .number = 57607, .text = QT_TRANSLATE_NOOP("Commands", "&Print..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Print the active document"), .keys = {"Ctrl+P"}, .menu = MenuId::file,
     .shownIn = document, .separatorBefore = document, .button = 6, .gapBefore = true, .run = &CMainFrame::OnFilePrint},
    {.id = "ID_FILE_PRINT_PREVIEW", .number = 57608, .text = QT_TRANSLATE_NOOP("Commands", "Print Pre&view"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Display full pages"), .menu = MenuId::file, .shownIn = document,
     .run = &CMainFrame::OnFilePrintPreview},
    {.id = "ID_FILE_PRINT_SETUP", .number = 57606, .text = QT_TRANSLATE_NOOP("Commands", "P&rint Setup..."),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Change the printer and printing options"), .menu = MenuId::file,
     .separatorBefore = noDocument, .enabled = Enabled::always, .run = &CMainFrame::onFilePrintSetup},
    {.id = "ID_APP_EXIT", .number = 57665, .text = QT_TRANSLATE_NOOP("Commands", "E&xit"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Quit the application; prompts to save documents"),
     .standardKey = QKeySequence::Quit, .menu = MenuId::file,
     .recentFilesBefore = true, .enabled = Enabled::always, .role = QAction::QuitRole, .run = &CMainFrame::onAppExit},

    {.id = "ID_EDIT_UNDO", .number = 57643, .text = QT_TRANSLATE_NOOP("Commands", "&Undo"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Undo the last action"), .keys = kUndoKeys, .menu = MenuId::edit,
     .shownIn = document, .run = &CMainFrame::onEditUndo, .update = &CMainFrame::updateEditUndo},
    {.id = "ID_EDIT_REDO", .number = 57644, .text = QT_TRANSLATE_NOOP("Commands", "&Redo"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Redo the previously undone action"), .keys = kRedoKeys,
     .menu = MenuId::edit, .shownIn = document, .run = &CMainFrame::onEditRedo, .update = &CMainFrame::updateEditRedo},
    // Always grey, as in the original: a record is not cut from the table.
    {.id = "ID_EDIT_CUT", .number = 57635, .text = QT_TRANSLATE_NOOP("Commands", "Cu&t"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Cut the selection and put it on the Clipboard"), .keys = kCutKeys,
     .menu = MenuId::edit, .shownIn = document, .separatorBefore = document, .button = 3, .gapBefore = true,
     .update = &CMainFrame::updateEditCut},
    {.id = "ID_EDIT_COPY", .number = 57634, .text = QT_TRANSLATE_NOOP("Commands", "&Copy"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Copy the selection and put it on the Clipboard"), .keys = kCopyKeys,
     .menu = MenuId::edit, .shownIn = document, .button = 4, .run = &CMainFrame::onEditCopy,
     .update = &CMainFrame::updateEditCopy},
    {.id = "ID_EDIT_PASTE", .number = 57637, .text = QT_TRANSLATE_NOOP("Commands", "&Paste"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Insert Clipboard contents"), .keys = kPasteKeys, .menu = MenuId::edit,
     .shownIn = document, .button = 5, .run = &CMainFrame::onEditPaste, .update = &CMainFrame::updateEditPaste},

    {.id = "ID_VIEW_TOOLBAR", .number = 59392, .text = QT_TRANSLATE_NOOP("Commands", "&Toolbar"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Show or hide the toolbar"), .menu = MenuId::view,
     .enabled = Enabled::always, .checkable = true, .run = &CMainFrame::onViewToolbar,
     .update = &CMainFrame::updateViewToolbar},
    {.id = "ID_VIEW_STATUS_BAR", .number = 59393, .text = QT_TRANSLATE_NOOP("Commands", "&Status Bar"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Show or hide the status bar"), .menu = MenuId::view,
     .enabled = Enabled::always, .checkable = true, .run = &CMainFrame::onViewStatusBar,
     .update = &CMainFrame::updateViewStatusBar},
    {.id = "ID_OPTIONS_IGNORECASE", .number = 32772, .text = QT_TRANSLATE_NOOP("Commands", "&Ignore case in searches"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Ignore the case of strings when searching for a map name"),
     .menu = MenuId::options, .enabled = Enabled::always, .checkable = true, .run = &CQuorvaldApp::OnOptionsIgnoreCase,
     .update = &CMainFrame::updateOptionsIgnoreCase},
    {.id = "ID_OPTIONS_CODEPAGE_1252", .number = 32775, .text = QT_TRANSLATE_NOOP("Commands", "Windows (1252)"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Show and type names and descriptions in the Windows code page 1252"),
     .menu = MenuId::options, .submenu = kCharacterSetMenuText, .enabled = Enabled::always, .checkable = true,
     .run = &CQuorvaldApp::onOptionsCodePage1252, .update = &CMainFrame::updateOptionsCodePage1252},
    {.id = "ID_OPTIONS_CODEPAGE_437", .number = 32776, .text = QT_TRANSLATE_NOOP("Commands", "DOS (437)"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Show and type names and descriptions in the DOS code page 437, "
                                             "as the game shows them"),
     .menu = MenuId::options, .submenu = kCharacterSetMenuText, .enabled = Enabled::always, .checkable = true,
     .run = &CQuorvaldApp::onOptionsCodePage437, .update = &CMainFrame::updateOptionsCodePage437},

    {.id = "ID_WINDOW_NEW", .number = 57648, .text = QT_TRANSLATE_NOOP("Commands", "&New Window"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Open another window for the active document"), .menu = MenuId::window,
     .shownIn = document, .run = &CMainFrame::onWindowNew},
    {.id = "ID_WINDOW_CASCADE", .number = 57650, .text = QT_TRANSLATE_NOOP("Commands", "&Cascade"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Arrange windows so they overlap"), .menu = MenuId::window,
     .shownIn = document, .run = &CMainFrame::onWindowCascade},
    {.id = "ID_WINDOW_TILE_HORZ", .number = 57651, .text = QT_TRANSLATE_NOOP("Commands", "&Tile"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Arrange windows as non-overlapping tiles"),
     .menu = MenuId::window, .shownIn = document, .run = &CMainFrame::onWindowTile},
    {.id = "ID_WINDOW_ARRANGE", .number = 57649, .text = QT_TRANSLATE_NOOP("Commands", "&Arrange Icons"),
     .prompt = QT_TRANSLATE_NOOP("Commands", "Arrange icons at the bottom of the window"), .menu = MenuId::window,
     .shownIn = document, .run = &CMainFrame::arrangeIcons},

    {.id = "ID_APP_ABOUT", .number = 57664, .text = kAboutMenuTextDocument,
     .prompt = QT_TRANSLATE_NOOP("Commands", "Display program information, version number and copyright"),
     .menu = MenuId::help, .enabled = Enabled::always, .button = 7, .run = &CQuorvaldApp::OnAppAbout,
     .update = &CMainFrame::updateAppAbout},
};

// Runs a row's handler on the frame or on its application.
void run(const CommandHandler& handler, CMainFrame& frame)
{
    // A row without a handler, such as Cut, has a default-made variant. That holds its first
    // alternative, a null CMainFrame member pointer, so it comes in here and the null test makes
    // the command do nothing.
    if (const auto* member = std::get_if<void (CMainFrame::*)()>(&handler)) {
        if (*member)
            (frame.**member)();
    } else if (const auto* member = std::get_if<void (CQuorvaldApp::*)()>(&handler)) {
        // A frame made without an application gives null here, and the command is then left
        // undone.
        if (CQuorvaldApp* app = frame.application(); app && *member)
            (app->**member)();
    }
}

} // namespace

// The span refers to the static table, so it stays valid for as long as the program runs.
std::span<const MenuCommand> menuCommands() { return kCommands; }

// The frame is the parent of the actions and groups and deletes them with itself. Only a reference
// to it is kept here, and its menus may not exist yet, so nothing in this constructor may call
// back into it.
CommandActions::CommandActions(CMainFrame& frame)
{
    // The groups made so far, by submenu text, so that the rows of one submenu find the same
    // group.
    QHash<QString, QActionGroup*> choices;
    for (const MenuCommand& command : kCommands) {
        // The row's own keys stand first in the list. A row with a first key must give at least
        // one sequence here, because constFirst() below needs a list that is not empty.
        QList<QKeySequence> shortcuts = commandShortcuts(command.keys);
        // The key column names the first key as Qt does in the user's language ("Strg+O").
        const QString keys = command.keys[0]
                                 ? QStringLiteral("\t") + shortcuts.constFirst().toString(QKeySequence::NativeText)
                                 : QString();
        // Qt shows what follows the tab in a menu item's text as its shortcut column. For New the
        // text becomes "&New", a tab and "Ctrl+N"; a row without keys gets no tab, and Qt then
        // fills the column from the action's shortcut.
        auto* action = new QAction(translated(kCommandsContext, command.text) + keys, &frame);
        action->setObjectName(QLatin1String(command.id));
        action->setData(command.number);
        action->setStatusTip(translated(kCommandsContext, command.prompt));
        action->setCheckable(command.checkable);
        // The platform's standard keys go behind the row's own, so the own key stays the primary
        // shortcut. A sequence that is in the list already is skipped, so that the action does not
        // claim the same key twice.
        for (const QKeySequence& key : standardShortcuts(command.standardKey)) {
            if (!shortcuts.contains(key))
                shortcuts.append(key);
        }
        action->setShortcuts(shortcuts);
        action->setMenuRole(command.role);
        if (command.submenu && command.checkable) {
            // The lookup inserts a null pointer for a submenu seen for the first time, and the
            // reference lets the new group be stored in that place. A QActionGroup is exclusive by
            // default, so checking DOS (437) unchecks Windows (1252). Toolbar and Status Bar are
            // checkable too but have no submenu, so they stay independent of each other.
            QActionGroup*& group = choices[QLatin1String(command.submenu)];
            if (!group)
                group = new QActionGroup(&frame);
            group->addAction(action);
        }
        // The lambda may hold the row by reference because the table is static. The signal
        // triggered comes from the user's choice and not from setChecked(), so an update that sets
        // the check mark does not run the command.
        QObject::connect(action, &QAction::triggered, &frame, [&frame, &command] { run(command.run, frame); });
        // Exactly one action is appended per row, with no row skipped, which keeps the index
        // shared with the table.
        m_all.append(action);
    }
    // The frame is not built yet: the rows' updates come with its first updateActions().
    enableFor(MenuState::noDocument);
}

// Compares the ids by their characters, not by address, and walks the table from the start; the
// ids are expected to differ, as the first match wins.
QAction* CommandActions::action(std::string_view id) const
{
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        if (kCommands[i].id == id)
            return m_all[i];
    }
    // The length is passed along because a string_view need not end in a null character. qFatal()
    // does not return, so no value is needed after it.
    qFatal("No command has the id %.*s", int(id.size()), id.data());
}

// Lists the rows of one menu that the state shows, with their separators. For the File menu
// without a document this gives New, Open, separator, Print Setup, separator, recent files,
// separator, Exit. With a document Print Setup follows Print Preview directly, as its separator
// belongs to the other state.
QList<MenuEntry> CommandActions::menuEntries(MenuId menu, MenuState state) const
{
    QList<MenuEntry> entries;
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const MenuCommand& command = kCommands[i];
        if (command.menu != menu || !contains(command.shownIn, state))
            continue;
        // Reached only for a row that is listed, so a hidden row leaves no stray separator behind.
        if (contains(command.separatorBefore, state))
            entries.append({MenuEntry::Kind::separator});
        if (command.recentFilesBefore) {
            entries.append({MenuEntry::Kind::separator});
            entries.append({MenuEntry::Kind::recentFiles});
            entries.append({MenuEntry::Kind::separator});
        }
        // The list stays flat: the two code page rows come as two entries in a row with the same
        // submenu text, and whoever builds the menu puts them into the submenu.
        entries.append({MenuEntry::Kind::command, m_all[i], command.submenu});
    }
    return entries;
}

// Collects the rows that have a button and puts them in button order, which differs from menu
// order: Print stands before Cut in the table but has button 6 against 3. The present table gives
// New, Open, Save, gap, Cut, Copy, Paste, gap, Print, About.
QList<QAction*> CommandActions::toolBarButtons() const
{
    std::vector<qsizetype> buttons;
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        if (kCommands[i].button >= 0)
            buttons.push_back(i);
    }
    // Row indexes are sorted, not actions, since both the row's gap flag and its action are needed
    // below. Button numbers must be unique, as std::sort promises no order among equal ones.
    std::sort(buttons.begin(), buttons.end(),
              [](qsizetype a, qsizetype b) { return kCommands[a].button < kCommands[b].button; });
    QList<QAction*> bar;
    for (const qsizetype i : buttons) {
        if (kCommands[i].gapBefore)
            bar.append(nullptr);
        bar.append(m_all[i]);
    }
    return bar;
}

// The order matters: enableFor() sets the flag from the row and the state alone, and would
// overwrite what an update such as Undo's has decided if it came second.
void CommandActions::updateStates(const CMainFrame& frame, MenuState state) const
{
    enableFor(state);
    updateOwnStates(frame);
}

// Handles the three cases of the row: always is enabled in both states, withDocument follows the
// state, and never is disabled in both. It is const because it changes the actions the list points
// to, not the list.
void CommandActions::enableFor(MenuState state) const
{
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const Enabled enabled = kCommands[i].enabled;
        m_all[i]->setEnabled(enabled == Enabled::always
                             || (enabled == Enabled::withDocument && state == MenuState::document));
    }
}

// Runs without enableFor() when called on its own, so an update then finds the action as the last
// update left it and has to set its state in both directions.
void CommandActions::updateOwnStates(const CMainFrame& frame) const
{
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        // Most rows have no update and keep what enableFor() gave them.
        if (const auto update = kCommands[i].update)
            (frame.*update)(*m_all[i]);
    }
}
