#pragma once

class QIcon;

// Makes the editor's compiled-in resources (icons) available; safe to call often.
void InitApplicationResources();

// The editor's own icon, for the main window, the About box and the desktop.
QIcon ApplicationIcon();

// The icon of document windows: a page.
QIcon DocumentIcon();
