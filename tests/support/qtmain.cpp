// Test main for widget tests: a QApplication on the offscreen platform unless
// the caller chose another one.
#include "gui/common/dialogcolours.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The dialogs look as in the editor.
    setDialogColours();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
