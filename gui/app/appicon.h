#pragma once

class QIcon;

// Makes the editor's compiled-in resources (icons) available; safe to call often.
void initApplicationResources();

// The editor's own icon, for the main window, the About box and the desktop.
QIcon applicationIcon();

// Image `index` of the toolbar's buttons, in button order (0 is New's page).
QIcon toolBarImage(int index);

// The icon of document windows: a page.
QIcon documentIcon();
