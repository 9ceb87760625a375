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
        {a.fileExport, "ID_FILE_EXPORT", 32773, "&Export...", "Export the current file as a comma delimited file"},
        {a.fileImport, "ID_FILE_IMPORT", 32774, "&Import...", "Import map names from a comma delimited file"},
        {a.fileCompare, "ID_FILE_COMPARE", 32771, "Co&mpare...", "Compare two documents, and report the results"},
        {a.filePrint, "ID_FILE_PRINT", 57607, "&Print...\tCtrl+P", "Print the active document"},
        {a.filePrintPreview, "ID_FILE_PRINT_PREVIEW", 57608, "Print Pre&view", "Display full pages"},
        {a.filePrintSetup, "ID_FILE_PRINT_SETUP", 57606, "P&rint Setup...", "Change the printer and printing options"},
        {a.appExit, "ID_APP_EXIT", 57665, "E&xit", "Quit the application; prompts to save documents"},
        {a.editUndo, "ID_EDIT_UNDO", 57643, "&Undo\tCtrl+Z", "Undo the last action"},
        {a.editCut, "ID_EDIT_CUT", 57635, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard"},
        {a.editCopy, "ID_EDIT_COPY", 57634, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard"},
        {a.editPaste, "ID_EDIT_PASTE", 57637, "&Paste\tCtrl+V", "Insert Clipboard contents"},
        {a.viewToolbar, "ID_VIEW_TOOLBAR", 59392, "&Toolbar", "Show or hide the toolbar"},
        {a.viewStatusBar, "ID_VIEW_STATUS_BAR", 59393, "&Status Bar", "Show or hide the status bar"},
        {a.optionsIgnoreCase, "ID_OPTIONS_IGNORECASE", 32772, "&Ignore case in searches",
         "Ignore the case of strings when searching for a map name"},
        {a.appAbout, "ID_APP_ABOUT", 57664, "&About Halquorv...",
         "Display program information, version number and copyright"},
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
    EXPECT_EQ(a.filePrint->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(a.editCopy->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
    EXPECT_EQ(a.editPaste->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}));
    EXPECT_EQ(a.editCut->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}));
    EXPECT_EQ(a.editUndo->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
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
