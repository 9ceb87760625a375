#pragma once

#include "app/commandtexts.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <map>
#include <span>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

using CommandActionMap = std::map<int, QAction*>;

// The accelerators of command `id`, in the order of the accelerator table.
QList<QKeySequence> CommandShortcuts(int id);

// An action for command `id`: the text, the command's status-bar prompt, its
// accelerators and the command number as data(). It starts grey: enable it
// where a handler takes the command.
QAction* MakeCommandAction(int id, const QString& text, QObject* parent, bool checkable = false);

// Appends the items to `menu`. An item's action is taken from `actions` when
// there is one (as it is, text included), else made and added to `actions`.
void AddMenuItems(QMenu* menu, std::span<const MenuItemText> items, CommandActionMap& actions, QObject* owner);

// A menu with the title and items of `text`, appended to `menuBar`.
QMenu* AddMenu(QMenuBar* menuBar, const MenuText& text, CommandActionMap& actions, QObject* owner);

// The text before the tab, without accelerator marks or a trailing "...":
// "&Open...\tCtrl+O" gives "Open".
QString PlainCommandText(const QString& menuText);
