#include "apptestfixture.h"

#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using FirstSize = MainWindowTest;

// The size the font asks for is cut to the screen's free area, so the
// window with its frame and its status bar are on the screen. The ctest
// entries main_window_fits_a_hidpi_screen and first_size_* run these tests
// once more at scale factors of 1.5 and 2 on a 1600x1000 and a 1920x1080
// screen, where that size does not fit.
TEST_F(FirstSize, WindowAndStatusBarAreOnTheScreen)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QRect available = frame.screen()->availableGeometry();
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    if (scale != 1) {
        // The screens of hidpi_screen.json and fullhd_screen.json, in device-independent pixels.
        const QString name = frame.screen()->name();
        const QSize physical = name == QLatin1String("HiDPI")    ? QSize(1600, 1000)
                               : name == QLatin1String("FullHD") ? QSize(1920, 1080)
                                                                 : QSize();
        ASSERT_FALSE(physical.isEmpty()) << "not a screen of the test's own: " << name.toStdString();
        EXPECT_NEAR(available.width(), physical.width() / scale, 1);
        EXPECT_NEAR(available.height(), physical.height() / scale, 1);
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

// The active document window, and its Find field at the bottom, lie within
// the area it opened in.
void expectTheDocumentWindowFits(CMainFrame& frame)
{
    ChildFrame* child = frame.docManager().activeFrame();
    ASSERT_NE(child, nullptr);
    QCoreApplication::processEvents();
    const QWidget* area = frame.mdiArea()->viewport();
    const QRect inArea(child->mapTo(area, QPoint(0, 0)), child->size());
    EXPECT_TRUE(area->rect().contains(inArea))
        << child->width() << "x" << child->height() << " at " << inArea.x() << "," << inArea.y() << " in "
        << area->width() << "x" << area->height();
    const QLineEdit* find = findField(*child->view());
    ASSERT_TRUE(find->isVisible());
    const QRect field(find->mapTo(area, QPoint(0, 0)), find->size());
    EXPECT_TRUE(area->rect().contains(field)) << "the Find field at " << field.y() << ", height " << field.height()
                                              << ", in an area " << area->height() << " high";
}

// The first document window fits its area, so that the Find field is on the
// screen without maximising.
TEST_F(FirstSize, TheFirstDocumentWindowFitsItsArea)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_NE(open(write("q.bin")), nullptr);
    expectTheDocumentWindowFits(frame);
}

// As at start-up: the file named on the command line opens before the main
// window shows.
class FirstSizeAtStartUp : public MainWindowTest {
protected:
    void SetUp() override {}
};

TEST_F(FirstSizeAtStartUp, AFileOpenedBeforeTheWindowShowsFitsToo)
{
    ASSERT_NE(open(write("q.bin")), nullptr);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    expectTheDocumentWindowFits(frame);
}

using HiDpi = MainWindowTest;

// Each toolbar button draws its image from the strip drawn at the screen's
// scale (toolbar@2x.png at 2), not the 16 x 15 image scaled up; run by the
// ctest entries at scale factors 1.5 and 2, and at 1 with the other tests.
TEST_F(HiDpi, ToolbarImagesAreDrawnAtTheScreensScale)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Compared premultiplied, as pixmaps hold them.
    const auto premultiplied = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage normal = premultiplied(QImage(QStringLiteral(HALQUORV_SOURCE_DIR "/gui/res/icons/toolbar.png")));
    const QImage doubled = premultiplied(QImage(QStringLiteral(HALQUORV_SOURCE_DIR "/gui/res/icons/toolbar@2x.png")));
    ASSERT_EQ(normal.size(), QSize(16 * 9, 15));
    ASSERT_EQ(doubled.size(), QSize(32 * 9, 30));

    const QToolBar* bar = frame.toolBar();
    int image = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        const auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr) << image;
        const qreal scale = button->devicePixelRatio();
        // As the style draws the button's label.
        const QPixmap drawn = button->icon().pixmap(button->iconSize(), scale);
        if (scale == 1) {
            EXPECT_EQ(premultiplied(drawn.toImage()), normal.copy(16 * image, 0, 16, 15)) << image;
        } else if (scale == 2) {
            EXPECT_EQ(premultiplied(drawn.toImage()), doubled.copy(32 * image, 0, 32, 30)) << image;
        } else {
            // In between, Qt takes the nearer of the two images, which the painter scales.
            const QImage own = premultiplied(drawn.toImage());
            EXPECT_TRUE(own == normal.copy(16 * image, 0, 16, 15) || own == doubled.copy(32 * image, 0, 32, 30))
                << image << ": " << drawn.width() << "x" << drawn.height();
        }
        ++image;
    }
    EXPECT_EQ(image, 8);
}

} // namespace
