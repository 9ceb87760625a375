#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The light grey background and black text of the editor's dialogs.
inline void SetDialogColours(QWidget& dialog)
{
    QPalette colours = dialog.palette();
    colours.setColor(QPalette::Window, QColor(192, 192, 192));
    colours.setColor(QPalette::WindowText, Qt::black);
    dialog.setPalette(colours);
    dialog.setAutoFillBackground(true);
}
