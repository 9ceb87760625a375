#include "app/commandactions.h"

#include "app/commandtexts.h"

#include <QAction>
#include <QKeySequence>

#include <array>

namespace {

struct Command {
    QAction* CommandActions::*member;
    const char* id;
    int number;
    const char* text;
    const char* prompt;
    std::array<QKeyCombination, 2> keys; // Qt::Key_unknown: none
    bool checkable = false;
};

// The commands in menu order. The About item's text is the one shown while
// a document window is active; the main window switches it otherwise.
const Command kCommands[] = {
    {&CommandActions::fileNew, "ID_FILE_NEW", ID_FILE_NEW, "&New\tCtrl+N",
     "Create a new document", {Qt::CTRL | Qt::Key_N}},
    {&CommandActions::fileOpen, "ID_FILE_OPEN", ID_FILE_OPEN, "&Open...\tCtrl+O",
     "Open an existing document", {Qt::CTRL | Qt::Key_O}},
    {&CommandActions::fileClose, "ID_FILE_CLOSE", ID_FILE_CLOSE, "&Close",
     "Close the active document", {}},
    {&CommandActions::fileSave, "ID_FILE_SAVE", ID_FILE_SAVE, "&Save\tCtrl+S",
     "Save the active document", {Qt::CTRL | Qt::Key_S}},
    {&CommandActions::fileSaveAs, "ID_FILE_SAVE_AS", ID_FILE_SAVE_AS, "Save &As...",
     "Save the active document with a new name", {}},
    {&CommandActions::fileExport, "ID_FILE_EXPORT", ID_FILE_EXPORT, "&Export...",
     "Export the current file as a comma delimited file", {}},
    {&CommandActions::fileImport, "ID_FILE_IMPORT", ID_FILE_IMPORT, "&Import...",
     "Import map names from a comma delimited file", {}},
    {&CommandActions::fileCompare, "ID_FILE_COMPARE", ID_FILE_COMPARE, "Co&mpare...",
     "Compare two documents, and report the results", {}},
    {&CommandActions::filePrint, "ID_FILE_PRINT", ID_FILE_PRINT, "&Print...\tCtrl+P",
     "Print the active document", {Qt::CTRL | Qt::Key_P}},
    {&CommandActions::filePrintPreview, "ID_FILE_PRINT_PREVIEW", ID_FILE_PRINT_PREVIEW, "Print Pre&view",
     "Display full pages", {}},
    {&CommandActions::filePrintSetup, "ID_FILE_PRINT_SETUP", ID_FILE_PRINT_SETUP, "P&rint Setup...",
     "Change the printer and printing options", {}},
    {&CommandActions::appExit, "ID_APP_EXIT", ID_APP_EXIT, "E&xit",
     "Quit the application; prompts to save documents", {}},
    {&CommandActions::editUndo, "ID_EDIT_UNDO", ID_EDIT_UNDO, "&Undo\tCtrl+Z",
     "Undo the last action", {Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace}},
    {&CommandActions::editCut, "ID_EDIT_CUT", ID_EDIT_CUT, "Cu&t\tCtrl+X",
     "Cut the selection and put it on the Clipboard", {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}},
    {&CommandActions::editCopy, "ID_EDIT_COPY", ID_EDIT_COPY, "&Copy\tCtrl+C",
     "Copy the selection and put it on the Clipboard", {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}},
    {&CommandActions::editPaste, "ID_EDIT_PASTE", ID_EDIT_PASTE, "&Paste\tCtrl+V",
     "Insert Clipboard contents", {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}},
    {&CommandActions::viewToolbar, "ID_VIEW_TOOLBAR", ID_VIEW_TOOLBAR, "&Toolbar",
     "Show or hide the toolbar", {}, true},
    {&CommandActions::viewStatusBar, "ID_VIEW_STATUS_BAR", ID_VIEW_STATUS_BAR, "&Status Bar",
     "Show or hide the status bar", {}, true},
    {&CommandActions::optionsIgnoreCase, "ID_OPTIONS_IGNORECASE", ID_OPTIONS_IGNORECASE, "&Ignore case in searches",
     "Ignore the case of strings when searching for a map name", {}, true},
    {&CommandActions::appAbout, "ID_APP_ABOUT", ID_APP_ABOUT, kAboutMenuTextDocument,
     "Display program information, version number and copyright", {}},
    {&CommandActions::windowNew, "ID_WINDOW_NEW", ID_WINDOW_NEW, "&New Window",
     "Open another window for the active document", {}},
    {&CommandActions::windowCascade, "ID_WINDOW_CASCADE", ID_WINDOW_CASCADE, "&Cascade",
     "Arrange windows so they overlap", {}},
    {&CommandActions::windowTile, "ID_WINDOW_TILE_HORZ", ID_WINDOW_TILE_HORZ, "&Tile",
     "Arrange windows as non-overlapping tiles", {}},
    {&CommandActions::windowArrange, "ID_WINDOW_ARRANGE", ID_WINDOW_ARRANGE, "&Arrange Icons",
     "Arrange icons at the bottom of the window", {}},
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
    // New documents are never made, nothing handles Undo, and Cut is never offered.
    fileNew->setEnabled(false);
    editUndo->setEnabled(false);
    editCut->setEnabled(false);
}
