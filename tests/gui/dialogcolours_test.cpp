/*
 * Checks which colours dialogPalette replaces and which it passes through, using made-up light and
 * dark desktops, then checks that a real QDialog ends up with the result.
 */
#include "gui/common/dialogcolours.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Gives the three background roles one colour and the three text roles the other. Each colour
// group is filled, so a lookup without a group gives the same answer whichever group is current.
QPalette desktop(QColor window, QColor text)
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            palette.setColor(group, role, window);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, text);
    }
    return palette;
}

TEST(DialogColours, ALightDesktopGetsTheGreyFaceAndBlackText)
{
    // Neither input colour equals the expected grey or black, so a palette handed back unchanged
    // would fail.
    const QPalette palette = dialogPalette(desktop(QColor(239, 239, 239), QColor(20, 20, 20)));
    EXPECT_EQ(palette.color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(palette.color(QPalette::Button), QColor(192, 192, 192));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(palette.color(QPalette::ButtonText), QColor(Qt::black));
    // Edit fields keep their own background.
    EXPECT_EQ(palette.color(QPalette::Base), QColor(239, 239, 239));
}

TEST(DialogColours, ADarkDesktopKeepsItsOwnColoursEverywhere)
{
    const QPalette dark = desktop(QColor(35, 38, 41), QColor(230, 230, 230));
    const QPalette palette = dialogPalette(dark);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::WindowText, QPalette::ButtonText,
                            QPalette::Base, QPalette::Text})
        EXPECT_EQ(palette.color(role), dark.color(role)) << role;
}

TEST(DialogColours, TheEditorsDialogsTakeThePalette)
{
    // The test's main sets the colours as start-up does, on the light
    // offscreen desktop.
    QDialog dialog;
    // Polishing normally waits until a widget is first shown; this does it now, so the palette can
    // be read without showing the dialog.
    dialog.ensurePolished();
    // The expected colour is worked out from the application's palette, so that one has to remain
    // the desktop's own.
    EXPECT_EQ(dialog.palette().color(QPalette::Window),
              dialogPalette(QApplication::palette()).color(QPalette::Window));
}

} // namespace
