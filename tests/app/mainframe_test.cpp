#include "apptestfixture.h"

#include "app/quorvaldapp.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace {

using MainFrame = MainWindowTest;

QMenu* menuNamed(CMainFrame& frame, const QString& title)
{
    for (QAction* a : frame.menuBar()->actions()) {
        if (a->text() == title)
            return a->menu();
    }
    return nullptr;
}

TEST_F(MainFrame, CommandsCarryTheirMenuTextsAndPrompts)
{
    struct Command {
        QAction* action;
        const char* id;
        int number;
        const char* text;
        const char* prompt;
    };
    const CommandActions& a = frame.Actions();
    const Command commands[] = {
        {a.fileNew, "ID_FILE_NEW", 57600, "&New\tCtrl+N", "Create a new document"},
        {a.fileOpen, "ID_FILE_OPEN", 57601, "&Open...\tCtrl+O", "Open an existing document"},
        {a.fileClose, "ID_FILE_CLOSE", 57602, "&Close", "Close the active document"},
        {a.fileSave, "ID_FILE_SAVE", 57603, "&Save\tCtrl+S", "Save the active document"},
        {a.fileSaveAs, "ID_FILE_SAVE_AS", 57604, "Save &As...", "Save the active document with a new name"},
        {a.appExit, "ID_APP_EXIT", 57665, "E&xit", "Quit the application; prompts to save documents"},
        {a.windowNew, "ID_WINDOW_NEW", 57648, "&New Window", "Open another window for the active document"},
        {a.windowCascade, "ID_WINDOW_CASCADE", 57650, "&Cascade", "Arrange windows so they overlap"},
        {a.windowTile, "ID_WINDOW_TILE_HORZ", 57651, "&Tile", "Arrange windows as non-overlapping tiles"},
        {a.windowArrange, "ID_WINDOW_ARRANGE", 57649, "&Arrange Icons", "Arrange icons at the bottom of the window"},
    };
    EXPECT_EQ(a.all().size(), static_cast<qsizetype>(std::size(commands)));
    for (const Command& c : commands) {
        EXPECT_EQ(c.action->objectName(), c.id);
        EXPECT_EQ(c.action->data().toInt(), c.number) << c.id;
        EXPECT_EQ(c.action->text(), c.text) << c.id;
        EXPECT_EQ(c.action->statusTip(), c.prompt) << c.id;
    }
    EXPECT_EQ(a.fileOpen->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(a.fileSave->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(a.fileNew->shortcut(), QKeySequence("Ctrl+N"));
}

TEST_F(MainFrame, MenusFollowTheActiveWindow)
{
    QMenu* file = menuNamed(frame, "&File");
    QMenu* window = menuNamed(frame, "&Window");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(window, nullptr);
    const CommandActions& a = frame.Actions();
    auto visibleTexts = [](QMenu* menu) {
        QStringList texts;
        for (QAction* item : menu->actions())
            if (item->isVisible())
                texts << (item->isSeparator() ? QString("-") : item->text());
        return texts;
    };
    EXPECT_EQ(visibleTexts(file), QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "E&xit"}));
    EXPECT_FALSE(window->menuAction()->isVisible());
    EXPECT_FALSE(a.fileSave->isEnabled());
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor");

    open(write("one.bin"));
    open(write("two.bin"));
    EXPECT_EQ(visibleTexts(file), QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "&Save\tCtrl+S",
                                               "Save &As...", "-", "E&xit"}));
    EXPECT_TRUE(window->menuAction()->isVisible());
    EXPECT_TRUE(a.fileSave->isEnabled());
    EXPECT_FALSE(a.fileNew->isEnabled());
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - two.bin");

    emit window->aboutToShow();
    const QStringList items = visibleTexts(window);
    EXPECT_EQ(items, QStringList({"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "-", "&1 one.bin",
                                  "&2 two.bin"}));
    window->actions().at(5)->trigger();
    EXPECT_EQ(frame.windowTitle(), "Halvex (DOS) Quorvald Editor - one.bin");
    EXPECT_EQ(window->actions().at(5)->statusTip(), "Activate this window");
}

TEST_F(MainFrame, ArrangeIconsLinesMinimizedWindowsAlongTheBottom)
{
    open(write("a.bin"));
    open(write("b.bin"));
    open(write("c.bin"));
    const auto windows = frame.MdiArea()->subWindowList(QMdiArea::CreationOrder);
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    windows[0]->move(40, 10);
    windows[2]->move(200, 50);
    frame.Actions().windowArrange->trigger();

    const int bottom = frame.MdiArea()->viewport()->height();
    EXPECT_EQ(windows[0]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[2]->geometry().bottom() + 1, bottom);
    EXPECT_EQ(windows[0]->x(), 0);
    EXPECT_EQ(windows[2]->x(), windows[0]->width());
    EXPECT_FALSE(windows[1]->isMinimized());
}

TEST(Application, StartsWithTheCommandLineFilesAndGreyForms)
{
    TempDir dir;
    WriteBytes(dir.file("q.bin"), ScenarioFileImage(ScenarioTable{}));
    WriteBytes(dir.file("bad.bin"), "short");
    ScriptedPrompts prompts;
    CQuorvaldApp app(prompts);
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(dir.file("q.bin")),
                                  QString::fromStdString(dir.file("bad.bin"))}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->DocManager().GetDocuments().size(), 1);
    EXPECT_EQ(prompts.texts(),
              QStringList({"An unexpected error occurred while reading " + QString::fromStdString(dir.file("bad.bin")) +
                           "."}));
    CQuorvaldView* view = frame->DocManager().ActiveFrame()->GetView();
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(view->palette().color(QPalette::WindowText), QColor(Qt::black));
}

} // namespace
