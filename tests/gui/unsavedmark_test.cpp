/*
 * Holds shownTitle to the title Qt gives the native window, so the two cannot drift apart
 * unnoticed, and then checks it together with showUnsavedMark.
 */
#include "gui/common/unsavedmark.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The title as the window's own title bar has it, and as the Window menu
// lists it: what Qt makes of the placeholder.
TEST(ShownTitle, ReadsThePlaceholderAsQtDoes)
{
    // Two placeholders in a row stand for a literal "[*]", and one left over is the mark: three in
    // a row on a modified window give "[*]" and then "*".
    const struct {
        const char* title;
        bool modified;
        const char* shown;
    } cases[] = {
        {"a.bin:1[*]", true, "a.bin:1*"},
        {"a.bin:1[*]", false, "a.bin:1"},
        {"a.bin", true, "a.bin"},
        {"x[*][*].bin[*]", true, "x[*].bin*"},
        {"x[*][*][*]", true, "x[*]*"},
        {"a[*] b[*]", true, "a* b*"},
        {"", true, ""},
    };
    QWidget window;
    // Asking for the id creates the native window; before that windowHandle() is null.
    window.winId();
    ASSERT_NE(window.windowHandle(), nullptr);
    for (const auto& c : cases) {
        window.setWindowTitle(QString::fromUtf8(c.title));
        window.setWindowModified(c.modified);
        EXPECT_EQ(shownTitle(window).toStdString(), c.shown) << c.title;
        EXPECT_EQ(window.windowHandle()->title().toStdString(), c.shown) << c.title;
    }
}

TEST(ShownTitle, ShowsTheMarkThatShowUnsavedMarkSets)
{
    QWidget window;
    showUnsavedMark(window, QStringLiteral("q.bin"), true);
    EXPECT_EQ(shownTitle(window).toStdString(), "q.bin*");
    // The same window is used again, so the earlier mark has to go.
    showUnsavedMark(window, QStringLiteral("q.bin"), false);
    EXPECT_EQ(shownTitle(window).toStdString(), "q.bin");
}

} // namespace
