#pragma once

class CommandActions;
class QString;
class QToolBar;
class QWidget;

// The main window's toolbar: the commands' buttons in the table's order with
// its gaps, each button the command's own action, so that a button is
// enabled exactly as its menu item; each takes the toolbar image of its
// position.
QToolBar* buildMainToolBar(const CommandActions& actions, QWidget* parent);

// The text before the tab, without accelerator marks or a trailing "...":
// "&Open...\tCtrl+O" gives "Open".
QString plainCommandText(const QString& menuText);
