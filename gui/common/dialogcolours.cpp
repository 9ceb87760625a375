/*
 * Derives a grey palette from a light platform palette, passes a dark one through unchanged, and
 * registers the result by widget class name.
 */
#include "gui/common/dialogcolours.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

QPalette dialogPalette(const QPalette& platform)
{
    // Window lightness 240 with text 0 counts as light; equal values do too.
    const bool dark = platform.color(QPalette::Window).lightness() < platform.color(QPalette::WindowText).lightness();
    QPalette palette = platform;
    if (dark)
        return palette;
    const QColor grey(192, 192, 192);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, grey);
        palette.setColor(group, QPalette::Button, grey);
    }
    // Disabled is left out here, so greyed-out labels and buttons keep the platform's text colour
    // and still look different from enabled ones.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    return palette;
}

void setDialogColours()
{
    const QPalette palette = dialogPalette(QApplication::palette());
    // Class names, so that message boxes and file dialogs match too; the
    // scenario form is drawn as a dialog.
    QApplication::setPalette(palette, "QDialog");
    QApplication::setPalette(palette, "CQuorvaldView");
}
