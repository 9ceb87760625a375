/*
 * Checks the message pane, which shows the status tip of a highlighted menu item and Ready
 * otherwise, and the three lock key panes beside it. Key states reach the panes through
 * LockKeyState, so one test puts in a scripted source and changes its values between key presses.
 * The last two tests ask the real source, and the Qt platform in use decides which of them is
 * skipped.
 */
#include "gui/app/statusbarpanes.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Reads through a pointer at each query, so the test can change the keys after handing the object
// over. The pointed-to value must outlive it.
class ScriptedLockKeys : public LockKeyState {
public:
    explicit ScriptedLockKeys(LockKeys* keys) : m_keys(keys) {}
    LockKeys query() const override { return *m_keys; }

private:
    LockKeys* m_keys;
};

TEST(StatusBarPanes, PromptWhileHighlightedAndReadyOtherwise)
{
    QMainWindow window;
    auto* panes = new StatusBarPanes(window.statusBar(), LockKeyState::forApplication());
    QMenu* options = window.menuBar()->addMenu(QStringLiteral("&Options"));
    auto* ignoreCase = new QAction(QStringLiteral("&Ignore case in searches"), &window);
    ignoreCase->setStatusTip(QStringLiteral("Ignore the case of strings when searching for a map name"));
    options->addAction(ignoreCase);
    window.show();
    EXPECT_EQ(panes->messageText(), "Ready");

    options->popup(QPoint(0, 0));
    options->setActiveAction(ignoreCase);
    EXPECT_EQ(panes->messageText(), "Ignore the case of strings when searching for a map name");
    options->hide();
    // Waits with the event loop running, as the return to Ready need not happen inside hide().
    QTRY_COMPARE(panes->messageText(), QStringLiteral("Ready"));
}

TEST(StatusBarPanes, LockPanesFollowTheKeys)
{
    // Declared before the window, so it is destroyed after it and whatever the window owns.
    LockKeys keys {LockState::off, LockState::off, LockState::off};
    QMainWindow window;
    auto* edit = new QLineEdit(&window);
    window.setCentralWidget(edit);
    auto* panes = new StatusBarPanes(window.statusBar(), std::make_unique<ScriptedLockKeys>(&keys));
    window.show();
    const auto shown = [&] {
        return QStringList {panes->capsLockPane()->text(), panes->numLockPane()->text(),
                            panes->scrollLockPane()->text()};
    };
    EXPECT_EQ(shown(), (QStringList {"", "", ""}));

    keys = {LockState::on, LockState::off, LockState::on};
    QTest::keyClick(edit, Qt::Key_A); // not a lock key: nothing asked
    EXPECT_EQ(shown(), (QStringList {"", "", ""}));
    // One lock key refreshes the three panes together: Caps Lock brings up SCRL too.
    QTest::keyClick(edit, Qt::Key_CapsLock);
    EXPECT_EQ(shown(), (QStringList {"CAP", "", "SCRL"}));

    // Unknown shows as blank, just like off, and CAP goes although Num Lock was the key pressed.
    keys = {LockState::off, LockState::on, LockState::unknown};
    QTest::keyClick(edit, Qt::Key_NumLock);
    EXPECT_EQ(shown(), (QStringList {"", "NUM", ""}));

    // Panes keep to the right of the message pane, in order.
    const QList<QWidget*> order = {panes->messagePane(), panes->capsLockPane(), panes->numLockPane(),
                                   panes->scrollLockPane()};
    for (int i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1]->geometry().x(), order[i]->geometry().x());
}

TEST(LockKeyState, UnknownWithoutAnX11Display)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "running on X11";
    const LockKeys keys = LockKeyState::forApplication()->query();
    EXPECT_EQ(keys.capsLock, LockState::unknown);
    EXPECT_EQ(keys.numLock, LockState::unknown);
    EXPECT_EQ(keys.scrollLock, LockState::unknown);
}

TEST(LockKeyState, KnownOnAnX11Display)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X11 display";
    const LockKeys keys = LockKeyState::forApplication()->query();
    EXPECT_NE(keys.capsLock, LockState::unknown);
    EXPECT_NE(keys.numLock, LockState::unknown);
}

} // namespace
