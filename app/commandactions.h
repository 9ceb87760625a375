#pragma once

#include <QList>

class QAction;
class QObject;

// The editor's commands, each one QAction with the menu text, status-bar
// prompt and shortcut of its command, made in one place. The object name is
// the command's identifier (ID_FILE_OPEN) and the data its number (57601).
// Menus, toolbar and handlers take the actions from here.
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
    QAction* editCut;
    QAction* editCopy;
    QAction* editPaste;

    QAction* viewToolbar;
    QAction* viewStatusBar;
    QAction* optionsIgnoreCase;
    QAction* appAbout;

    QAction* windowNew;
    QAction* windowCascade;
    QAction* windowTile;
    QAction* windowArrange;

    // Every action above.
    const QList<QAction*>& all() const { return m_all; }

private:
    QList<QAction*> m_all;
};
