#pragma once

#include "app/commandmenus.h"

class QIcon;
class QStyle;
class QToolBar;
class QWidget;

// The main window's toolbar: New, Open, Save, gap, Cut, Copy, Paste, gap,
// Print, About, each button the command's action from `actions` (one made
// grey when missing, and added), so that a button is enabled exactly as its
// menu item. An action without an icon gets CommandIcon's.
QToolBar* BuildMainToolBar(CommandActionMap& actions, QWidget* parent);

// The desktop theme's icon for the command, else our own or the style's.
QIcon CommandIcon(int id, const QStyle* style);
