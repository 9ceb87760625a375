#include "app/commandactions.h"

#include "app/commandtexts.h"

#include <QAction>
#include <QKeySequence>

CommandActions::CommandActions(QObject* parent)
{
    fileNew = make(parent, "ID_FILE_NEW", ID_FILE_NEW, QStringLiteral("&New\tCtrl+N"),
                   QStringLiteral("Create a new document"));
    fileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    fileNew->setEnabled(false);
    fileOpen = make(parent, "ID_FILE_OPEN", ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O"),
                    QStringLiteral("Open an existing document"));
    fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    fileClose = make(parent, "ID_FILE_CLOSE", ID_FILE_CLOSE, QStringLiteral("&Close"),
                     QStringLiteral("Close the active document"));
    fileSave = make(parent, "ID_FILE_SAVE", ID_FILE_SAVE, QStringLiteral("&Save\tCtrl+S"),
                    QStringLiteral("Save the active document"));
    fileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    fileSaveAs = make(parent, "ID_FILE_SAVE_AS", ID_FILE_SAVE_AS, QStringLiteral("Save &As..."),
                      QStringLiteral("Save the active document with a new name"));
    fileExport = make(parent, "ID_FILE_EXPORT", ID_FILE_EXPORT, QStringLiteral("&Export..."),
                      QStringLiteral("Export the current file as a comma delimited file"));
    fileImport = make(parent, "ID_FILE_IMPORT", ID_FILE_IMPORT, QStringLiteral("&Import..."),
                      QStringLiteral("Import map names from a comma delimited file"));
    fileCompare = make(parent, "ID_FILE_COMPARE", ID_FILE_COMPARE, QStringLiteral("Co&mpare..."),
                       QStringLiteral("Compare two documents, and report the results"));
    filePrint = make(parent, "ID_FILE_PRINT", ID_FILE_PRINT, QStringLiteral("&Print...\tCtrl+P"),
                     QStringLiteral("Print the active document"));
    filePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    filePrintPreview = make(parent, "ID_FILE_PRINT_PREVIEW", ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Pre&view"),
                            QStringLiteral("Display full pages"));
    filePrintSetup = make(parent, "ID_FILE_PRINT_SETUP", ID_FILE_PRINT_SETUP, QStringLiteral("P&rint Setup..."),
                          QStringLiteral("Change the printer and printing options"));
    appExit = make(parent, "ID_APP_EXIT", ID_APP_EXIT, QStringLiteral("E&xit"),
                   QStringLiteral("Quit the application; prompts to save documents"));
    appExit->setMenuRole(QAction::QuitRole);

    editUndo = make(parent, "ID_EDIT_UNDO", ID_EDIT_UNDO, QStringLiteral("&Undo\tCtrl+Z"),
                    QStringLiteral("Undo the last action"));
    editUndo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    editUndo->setEnabled(false); // nothing handles Undo
    editCut = make(parent, "ID_EDIT_CUT", ID_EDIT_CUT, QStringLiteral("Cu&t\tCtrl+X"),
                   QStringLiteral("Cut the selection and put it on the Clipboard"));
    editCut->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    editCut->setEnabled(false);
    editCopy = make(parent, "ID_EDIT_COPY", ID_EDIT_COPY, QStringLiteral("&Copy\tCtrl+C"),
                    QStringLiteral("Copy the selection and put it on the Clipboard"));
    editCopy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    editPaste = make(parent, "ID_EDIT_PASTE", ID_EDIT_PASTE, QStringLiteral("&Paste\tCtrl+V"),
                     QStringLiteral("Insert Clipboard contents"));
    editPaste->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});

    viewToolbar = make(parent, "ID_VIEW_TOOLBAR", ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"),
                       QStringLiteral("Show or hide the toolbar"));
    viewToolbar->setCheckable(true);
    viewStatusBar = make(parent, "ID_VIEW_STATUS_BAR", ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"),
                         QStringLiteral("Show or hide the status bar"));
    viewStatusBar->setCheckable(true);
    optionsIgnoreCase = make(parent, "ID_OPTIONS_IGNORECASE", ID_OPTIONS_IGNORECASE, QStringLiteral("&Ignore case in searches"),
                             QStringLiteral("Ignore the case of strings when searching for a map name"));
    optionsIgnoreCase->setCheckable(true);
    // The main window shows kAboutMenuTextNoDocument while no document window is active.
    appAbout = make(parent, "ID_APP_ABOUT", ID_APP_ABOUT, QLatin1String(kAboutMenuTextDocument),
                    QStringLiteral("Display program information, version number and copyright"));

    windowNew = make(parent, "ID_WINDOW_NEW", ID_WINDOW_NEW, QStringLiteral("&New Window"),
                     QStringLiteral("Open another window for the active document"));
    windowCascade = make(parent, "ID_WINDOW_CASCADE", ID_WINDOW_CASCADE, QStringLiteral("&Cascade"),
                         QStringLiteral("Arrange windows so they overlap"));
    windowTile = make(parent, "ID_WINDOW_TILE_HORZ", ID_WINDOW_TILE_HORZ, QStringLiteral("&Tile"),
                      QStringLiteral("Arrange windows as non-overlapping tiles"));
    windowArrange = make(parent, "ID_WINDOW_ARRANGE", ID_WINDOW_ARRANGE, QStringLiteral("&Arrange Icons"),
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
