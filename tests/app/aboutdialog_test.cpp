#include "gui/app/aboutdialog.h"

#include "gui/app/appicon.h"
#include "support/findcontrol.h"
#include "support/process.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The box's controls, found by their names.
QLabel* iconLabel(const AboutDialog& about) { return findControl<QLabel>(about, "iconLabel"); }
QLabel* versionLabel(const AboutDialog& about) { return findControl<QLabel>(about, "versionLabel"); }
QPushButton* okButton(const AboutDialog& about) { return findControl<QPushButton>(about, "okButton"); }

TEST(AboutBox, CaptionTextIconAndDefaultButton)
{
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), "About Halvex (DOS) QUORVALD Editor");
    EXPECT_EQ(versionLabel(about)->text(), "Halvex (DOS) Quorvald.bin Editor 0.9.3");
    EXPECT_EQ(okButton(about)->text(), "OK");
    EXPECT_TRUE(okButton(about)->isDefault());
    EXPECT_FALSE(iconLabel(about)->pixmap().isNull());
    EXPECT_FALSE(about.windowIcon().isNull());
}

TEST(Version, TheEditorPrintsItsVersion)
{
    const ProcessResult r = runProcess({HALQUORV_EDITOR_PATH, "--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "halquorv 0.9.3\n");
    EXPECT_EQ(r.err, "");
}

TEST(AboutBox, OkAndEnterClose)
{
    for (const bool byKey : {false, true}) {
        AboutDialog about;
        about.show();
        QSignalSpy accepted(&about, &QDialog::accepted);
        if (byKey)
            QTest::keyClick(&about, Qt::Key_Return);
        else
            QTest::mouseClick(okButton(about), Qt::LeftButton);
        EXPECT_EQ(accepted.count(), 1) << byKey;
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(applicationIcon, ComesFromTheCompiledInImages)
{
    const QIcon icon = applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(48, 48).toImage();
    ASSERT_EQ(image.size(), QSize(48, 48));
    // Drawn, not blank: the flag's red is somewhere in it.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor c = image.pixelColor(x, y);
            red = c.alpha() > 200 && c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red);
}

} // namespace
