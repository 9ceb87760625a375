#pragma once

class CommandActions;
class QIcon;
class QString;
class QStyle;
class QToolBar;
class QWidget;

// The main window's toolbar: New, Open, Save, gap, Cut, Copy, Paste, gap,
// Print, About, each button the command's own action, so that a button is
// enabled exactly as its menu item. An action without an icon gets
// CommandIcon's.
QToolBar* BuildMainToolBar(const CommandActions& actions, QWidget* parent);

// The command's toolbar image; an empty icon for a command without one.
QIcon CommandIcon(int id, const QStyle* style);

// The text before the tab, without accelerator marks or a trailing "...":
// "&Open...\tCtrl+O" gives "Open".
QString PlainCommandText(const QString& menuText);
