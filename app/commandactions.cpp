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
    appExit = make(parent, "ID_APP_EXIT", 57665, QStringLiteral("E&xit"),
                   QStringLiteral("Quit the application; prompts to save documents"));
    appExit->setMenuRole(QAction::QuitRole);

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
