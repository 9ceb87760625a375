#include "app/commandactions.h"

#include <QAction>
#include <QKeySequence>

CommandActions::CommandActions(QObject* parent)
{
    fileNew = make(parent, "ID_FILE_NEW", 57600, QStringLiteral("&New\tCtrl+N"),
                   QStringLiteral("Create a new document"));
    fileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    fileNew->setEnabled(false);
    fileOpen = make(parent, "ID_FILE_OPEN", 57601, QStringLiteral("&Open...\tCtrl+O"),
                    QStringLiteral("Open an existing document"));
    fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fileClose = make(parent, "ID_FILE_CLOSE", 57602, QStringLiteral("&Close"),
                     QStringLiteral("Close the active document"));
    fileSave = make(parent, "ID_FILE_SAVE", 57603, QStringLiteral("&Save\tCtrl+S"),
                    QStringLiteral("Save the active document"));
    fileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    fileSaveAs = make(parent, "ID_FILE_SAVE_AS", 57604, QStringLiteral("Save &As..."),
                      QStringLiteral("Save the active document with a new name"));
    fileExport = make(parent, "ID_FILE_EXPORT", 32773, QStringLiteral("&Export..."),
                      QStringLiteral("Export the current file as a comma delimited file"));
    fileImport = make(parent, "ID_FILE_IMPORT", 32774, QStringLiteral("&Import..."),
                      QStringLiteral("Import map names from a comma delimited file"));
    fileCompare = make(parent, "ID_FILE_COMPARE", 32771, QStringLiteral("Co&mpare..."),
                       QStringLiteral("Compare two documents, and report the results"));
    filePrint = make(parent, "ID_FILE_PRINT", 57607, QStringLiteral("&Print...\tCtrl+P"),
                     QStringLiteral("Print the active document"));
    filePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    filePrintPreview = make(parent, "ID_FILE_PRINT_PREVIEW", 57608, QStringLiteral("Print Pre&view"),
                            QStringLiteral("Display full pages"));
    filePrintSetup = make(parent, "ID_FILE_PRINT_SETUP", 57606, QStringLiteral("P&rint Setup..."),
                          QStringLiteral("Change the printer and printing options"));
    appExit = make(parent, "ID_APP_EXIT", 57665, QStringLiteral("E&xit"),
                   QStringLiteral("Quit the application; prompts to save documents"));
    appExit->setMenuRole(QAction::QuitRole);

    editUndo = make(parent, "ID_EDIT_UNDO", 57643, QStringLiteral("&Undo\tCtrl+Z"),
                    QStringLiteral("Undo the last action"));
    editUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    editUndo->setEnabled(false); // nothing handles Undo
    editCut = make(parent, "ID_EDIT_CUT", 57635, QStringLiteral("Cu&t\tCtrl+X"),
                   QStringLiteral("Cut the selection and put it on the Clipboard"));
    editCut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    editCut->setEnabled(false);
    editCopy = make(parent, "ID_EDIT_COPY", 57634, QStringLiteral("&Copy\tCtrl+C"),
                    QStringLiteral("Copy the selection and put it on the Clipboard"));
    editCopy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    editPaste = make(parent, "ID_EDIT_PASTE", 57637, QStringLiteral("&Paste\tCtrl+V"),
                     QStringLiteral("Insert Clipboard contents"));
    editPaste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});

    viewToolbar = make(parent, "ID_VIEW_TOOLBAR", 59392, QStringLiteral("&Toolbar"),
                       QStringLiteral("Show or hide the toolbar"));
    viewToolbar->setCheckable(true);
    viewStatusBar = make(parent, "ID_VIEW_STATUS_BAR", 59393, QStringLiteral("&Status Bar"),
                         QStringLiteral("Show or hide the status bar"));
    viewStatusBar->setCheckable(true);
    optionsIgnoreCase = make(parent, "ID_OPTIONS_IGNORECASE", 32772, QStringLiteral("&Ignore case in searches"),
                             QStringLiteral("Ignore the case of strings when searching for a map name"));
    optionsIgnoreCase->setCheckable(true);
    // The Help item reads "&About Halvex (DOS) QUORVALD.BIN Editor..." while no document is open.
    appAbout = make(parent, "ID_APP_ABOUT", 57664, QStringLiteral("&About Halquorv..."),
                    QStringLiteral("Display program information, version number and copyright"));

    windowNew = make(parent, "ID_WINDOW_NEW", 57648, QStringLiteral("&New Window"),
                     QStringLiteral("Open another window for the active document"));
    windowCascade = make(parent, "ID_WINDOW_CASCADE", 57650, QStringLiteral("&Cascade"),
                         QStringLiteral("Arrange windows so they overlap"));
    windowTile = make(parent, "ID_WINDOW_TILE_HORZ", 57651, QStringLiteral("&Tile"),
                      QStringLiteral("Arrange windows as non-overlapping tiles"));
    windowArrange = make(parent, "ID_WINDOW_ARRANGE", 57649, QStringLiteral("&Arrange Icons"),
                         QStringLiteral("Arrange icons at the bottom of the window"));
}

QAction* CommandActions::make(QObject* parent, const char* id, int number, const QString& text,
                              const QString& prompt)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(id));
    action->setData(number);
    action->setStatusTip(prompt);
    m_all.append(action);
    return action;
}
