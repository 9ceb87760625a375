#include "apptestfixture.h"

#include <QScreen>
#include <QStatusBar>

namespace {

using FirstSize = MainWindowTest;

// The size the font asks for is cut to the screen's free area, so the
// window with its frame and its status bar are on the screen. The ctest
// entry main_window_fits_a_hidpi_screen runs this once more at a scale
// factor of 2 on a 1600x1000 screen, where that size does not fit.
TEST_F(FirstSize, WindowAndStatusBarAreOnTheScreen)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QRect available = frame.screen()->availableGeometry();
    if (qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2) {
        ASSERT_EQ(available.size(), QSize(800, 500)) << "the 1600x1000 screen of hidpi_screen.json";
    }
    EXPECT_TRUE(available.contains(frame.frameGeometry()))
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height() << " at "
        << frame.frameGeometry().x() << "," << frame.frameGeometry().y();
    const QStatusBar* bar = frame.statusBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(available.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
    // Still the room of the font where the screen has it.
    EXPECT_GE(frame.width(), std::min(800, available.width() * 9 / 10));
}

} // namespace
