/*
 * Starts the whole editor inside the test process, with its settings file in a temporary folder,
 * and checks what a user sees from start to exit. start() builds a CQuorvaldApp on the fixture's
 * prompts and settings path, the tests act through the main window's actions and events, and small
 * helpers read back the open documents, the recent files and the settings text. The settings file
 * outlives the application object, so exit() followed by start() plays the next run of the editor.
 * Two tests hand a file over from a second launch, which needs this thread's event loop to keep
 * running meanwhile.
 */
#include "apptestfixture.h"

#include "gui/app/aboutdialog.h"
#include "gui/app/commandactions.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "gui/app/quorvaldapp.h"
#include "gui/app/recentfilemenu.h"
#include "gui/app/singleinstance.h"
#include "gui/editor/quorvaldview.h"
#include "gui/document/quorvalddoc.h"
#include "core/scenario/scenariofile.h"
#include "support/process.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <sys/stat.h>

namespace {

// Runs `work` on another thread while this one's event loop serves the editor.
template <typename Work>
auto WhileServing(Work work)
{
    // The async policy forces a real thread. A deferred task would never report ready, and the
    // loop below would not end.
    auto result = std::async(std::launch::async, work);
    // The zero wait just polls, and qWait() handles events in between. Blocking here instead would
    // leave the request that `work` sends unanswered, as the editor lives on this thread.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QTest::qWait(5);
    // Also rethrows here an exception that `work` threw on its thread.
    return result.get();
}

// The fixture of a complete editor run. A test may call start() several times; folder, settings
// file and prompts carry over from one run to the next.
class Application : public ::testing::Test {
protected:
    CMainFrame& start(const QStringList& files = {})
    {
        // The old editor goes first, so that two never share the settings file. Its deferred
        // deletions are then delivered by hand, because no event loop runs between two calls. The
        // returned reference is good until the next start().
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app = std::make_unique<CQuorvaldApp>(prompts, ini);
        app->InitInstance(files);
        return *app->mainFrame();
    }

    // Writes a valid scenario file whose first scenario bears the file's own name, and returns its
    // full path.
    QString write(const std::string& name)
    {
        ScenarioTable table;
        table[0].SetName(name);
        writeBytes(dir.file(name), scenarioFileImage(table));
        return QString::fromStdString(dir.file(name));
    }

    bool settingsExist() const { return std::filesystem::exists(ini); }
    std::string settings() const { return readBytes(ini); }

    // Returns the texts of the visible recent entries from top to bottom. aboutToShow is emitted
    // because the menu brings its entries up to date when it opens; without it the texts could be
    // stale. Hidden entries are skipped, so a shorter list gives fewer than four texts.
    QStringList recentEntries()
    {
        CMainFrame& frame = *app->mainFrame();
        emit frame.fileMenu()->aboutToShow();
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            if (QAction* entry = frame.recentMenu()->entryAction(i); entry->isVisible())
                texts << entry->text();
        return texts;
    }

    QStringList documentPaths()
    {
        QStringList paths;
        for (const CQuorvaldDoc* doc : app->mainFrame()->docManager().documents())
            paths << doc->pathName();
        return paths;
    }

    // Leaves by the menu command, so questions about unsaved changes are asked and may stop the
    // exit. `app` itself stays alive, which lets a test ask for the document list afterwards.
    void exit()
    {
        app->mainFrame()->commands().action("ID_APP_EXIT")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempDir dir;
    // Initialised from `dir`, so it has to be declared after it.
    std::string ini = dir.file("halquorv.ini");
    ScriptedPrompts prompts;
    // Declared last and therefore destroyed first, while the prompts it uses and the folder of its
    // settings still exist.
    std::unique_ptr<CQuorvaldApp> app;
};

TEST_F(Application, IgnoreCaseIsReadAtStartAndWrittenAtEachToggle)
{
    // Each row gives the file before the start, the state read from it, and the exact text after
    // one and two toggles. A missing file means checked. The value 5 also reads as checked, but
    // two toggles leave 1, not 5. The text "abc" reads as unchecked, and the lower-case section
    // and key keep their spelling when the value is replaced.
    const struct {
        const char* before; // nullptr: no settings file
        bool checked;
        const char* afterFirst;
        const char* afterSecond;
    } cases[] = {
        {nullptr, true, "[Options]\nIgnoreCase=0\n", "[Options]\nIgnoreCase=1\n"},
        {"[Options]\nIgnoreCase=5\n", true, "[Options]\nIgnoreCase=0\n", "[Options]\nIgnoreCase=1\n"},
        {"[Options]\nIgnoreCase=0\n", false, "[Options]\nIgnoreCase=1\n", "[Options]\nIgnoreCase=0\n"},
        {"[options]\nignorecase=abc\n", false, "[options]\nignorecase=1\n", "[options]\nignorecase=0\n"},
    };
    for (const auto& c : cases) {
        // Clears what the previous row's toggles wrote; the first row needs the file to be absent.
        std::filesystem::remove(ini);
        if (c.before)
            writeBytes(ini, c.before);
        // A document is opened because the checks below need an active view.
        CMainFrame& frame = start({write("q.bin")});
        QAction* ignoreCase = frame.commands().action("ID_OPTIONS_IGNORECASE");
        // Start-up writes nothing.
        EXPECT_EQ(settingsExist(), c.before != nullptr);
        if (c.before) {
            EXPECT_EQ(settings(), c.before);
        }
        EXPECT_EQ(ignoreCase->isChecked(), c.checked) << c.afterFirst;
        // The view reads the application's option, as it stands.
        const CQuorvaldView* view = frame.docManager().activeFrame()->view();
        // Compares addresses, not values: the view has to refer to the application's own options,
        // so that a toggle reaches windows already open.
        EXPECT_EQ(&view->editorOptions(), &app->options());

        ignoreCase->trigger();
        // Checked straight after the trigger, without an exit: the option is written at the toggle
        // itself.
        EXPECT_EQ(settings(), c.afterFirst);
        EXPECT_EQ(ignoreCase->isChecked(), !c.checked);
        EXPECT_EQ(view->editorOptions().m_bIgnoreCase, !c.checked);
        ignoreCase->trigger();
        EXPECT_EQ(settings(), c.afterSecond);
        EXPECT_EQ(ignoreCase->isChecked(), c.checked);
        EXPECT_EQ(view->editorOptions().m_bIgnoreCase, c.checked);
    }
}

// A start without files opens no document, and reading a settings file that is absent must not
// create one.
TEST_F(Application, StartsEmptyWithTheClipboardFormatAndTheIcon)
{
    CMainFrame& frame = start();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.docManager().documents().isEmpty());
    EXPECT_FALSE(frame.commands().action("ID_FILE_NEW")->isEnabled());
    EXPECT_EQ(app->options().scenarioFormat, "application/x-halvexquorvald");
    EXPECT_FALSE(frame.windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_TRUE(frame.acceptDrops());
    EXPECT_FALSE(settingsExist());
}

TEST_F(Application, RecentFilesAcrossRuns)
{
    const QStringList files = {write("a.bin"), write("b.bin"), write("c.bin"), write("d.bin"), write("e.bin")};
    // Two files come in through the start and three through the document manager, so both ways
    // have to feed the list.
    start(files.mid(0, 2));
    for (const QString& file : files.mid(2))
        app->mainFrame()->docManager().OpenDocumentFile(file);
    // Five files were opened from a to e. Four are kept with the newest first, so a.bin has
    // dropped out. The "&" makes the number the entry's shortcut key.
    const QStringList lastFour = {"&1 " + files[4], "&2 " + files[3], "&3 " + files[2], "&4 " + files[1]};
    EXPECT_EQ(recentEntries(), lastFour);
    exit();
    EXPECT_TRUE(documentPaths().isEmpty());
    const std::string written = "[Recent File List]\nFile1=" + files[4].toStdString() + "\nFile2=" +
                                files[3].toStdString() + "\nFile3=" + files[2].toStdString() + "\nFile4=" +
                                files[1].toStdString() + "\n";
    EXPECT_EQ(settings(), written);

    // The next run shows them in the first menu and opens them from there.
    CMainFrame& frame = start();
    EXPECT_EQ(settings(), written);
    EXPECT_EQ(recentEntries(), lastFour);
    // Index 2 is the third entry, c.bin. Opening it moves it to the top, and the order e, d, b, c,
    // e, d, b never arises: the list becomes c, e, d, b.
    frame.recentMenu()->entryAction(2)->trigger();
    EXPECT_EQ(documentPaths(), QStringList({files[2]}));
    EXPECT_EQ(recentEntries(), QStringList({"&1 " + files[2], "&2 " + files[4], "&3 " + files[3], "&4 " + files[1]}));

    // An entry that no longer opens is reported once and leaves the list.
    std::filesystem::remove(files[3].toStdString());
    // The third entry is now d.bin, whose file was just removed. The failed opening leaves the
    // open documents as they were.
    frame.recentMenu()->entryAction(2)->trigger();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(documentPaths(), QStringList({files[2]}));
    EXPECT_EQ(recentEntries(), QStringList({"&1 " + files[2], "&2 " + files[4], "&3 " + files[1]}));
    exit();
    // With three entries left, the File4 line of the earlier run has to be gone from the file too.
    EXPECT_EQ(settings(), "[Recent File List]\nFile1=" + files[2].toStdString() + "\nFile2=" + files[4].toStdString() +
                              "\nFile3=" + files[1].toStdString() + "\n");
}

TEST_F(Application, ExitWritesThePreviewPagesWhenSet)
{
    start();
    exit();
    // The number of preview pages was not set and no file was opened, so exit has no reason to
    // create the file.
    EXPECT_FALSE(settingsExist()) << "nothing to write";

    start();
    app->mainFrame()->printing().setNumPreviewPages(2);
    exit();
    EXPECT_EQ(settings(), "[Settings]\nPreviewPages=2\n");

    CMainFrame& again = start();
    EXPECT_EQ(again.printing().numPreviewPages(), 2);
}

TEST_F(Application, CancelledExitWritesNothing)
{
    const QString file = write("q.bin");
    CMainFrame& frame = start({file});
    // Marks the document as modified without an edit, which makes the exit ask its question.
    frame.docManager().activeDocument()->SetModifiedFlag();
    frame.printing().setNumPreviewPages(1);
    prompts.answers = {UserPrompts::Answer::cancel};
    exit();
    EXPECT_EQ(prompts.texts(), QStringList({"Save Changes to " + file + "?"}));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(documentPaths().size(), 1);
    // The open file alone would give a completed exit a recent list to write. That no settings
    // file exists shows that the cancelled exit stopped before writing.
    EXPECT_FALSE(settingsExist());
}

TEST_F(Application, DroppedFilesOpenOneAfterAnother)
{
    const QString a = write("a.bin");
    const QString b = write("b.bin");
    const QString c = write("c.bin");
    writeBytes(dir.file("bad.bin"), "short");
    CMainFrame& frame = start({a});

    // Plays a drag onto the middle of the window and tells whether the drop was accepted. As with
    // a real drag, no drop follows an enter event that was refused. Both events just point to
    // `data`, so it has to live until they are handled.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint centre = frame.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &dropped);
        // Lets work that the drop left in the event queue finish before the caller checks the
        // result.
        QCoreApplication::processEvents();
        return dropped.isAccepted();
    };

    EXPECT_TRUE(drop({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a), QUrl::fromLocalFile(c)}));
    // Since a.bin was already open, it keeps its first place and gets no second window. The last
    // file dropped, c.bin, ends up active.
    EXPECT_EQ(documentPaths(), QStringList({a, b, c}));
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 3) << "the open one was only activated";
    EXPECT_EQ(frame.docManager().activeDocument()->pathName(), c);
    EXPECT_TRUE(prompts.asked.empty());

    // A file that cannot be read is reported once; the others still open.
    const QString d = write("d.bin");
    // The unreadable file comes first, so its failure must not stop the one after it.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(dir.file("bad.bin"))), QUrl::fromLocalFile(d)}));
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(documentPaths(), QStringList({a, b, c, d}));

    // A web address is no local file, so the drag is already refused on entering.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/q.bin"))}));
    EXPECT_EQ(documentPaths().size(), 4);
}

TEST_F(Application, SecondLaunchOpensItsFileInTheRunningWindow)
{
    const QString file = write("handed.bin");
    CMainFrame& frame = start({write("first.bin")});
    const QString socket = QString::fromStdString(dir.file("halquorv.sock"));
    SingleInstance first(socket);
    ASSERT_EQ(first.start({}), SingleInstance::Role::server);
    // From here on, requests that reach the socket open files in this editor; the test has to
    // connect the two itself.
    app->serveOpenRequests(first);

    // The sender waits for an answer from the server on this thread, so it has to run on another
    // one.
    EXPECT_EQ(WhileServing([&] { return SingleInstance::sendOpenRequest(socket, {file}, 10000); }),
              SingleInstance::SendResult::delivered);
    // Delivery does not mean that the file is open yet, so the comparison is repeated while events
    // are handled.
    QTRY_COMPARE(documentPaths().size(), 2);
    EXPECT_EQ(frame.docManager().activeDocument()->pathName(), file);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(Application, SecondProcessHandsOverARelativePathAndExits)
{
    // The launch finds the editor by the socket in $XDG_RUNTIME_DIR, a folder of this user's alone.
    const std::string runtime = dir.file("runtime");
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because the pointer from getenv() may not survive the setenv() below. `oldRuntime`
    // is then used just to tell an unset variable from a set one.
    const std::string keptRuntime = oldRuntime ? oldRuntime : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("HALQUORV_SETTINGS", ini.c_str(), 1);

    const QString file = write("relative.bin");
    start();
    // Has to come after the environment is changed, since the default path is taken from it.
    SingleInstance first(SingleInstance::defaultSocketPath());
    ASSERT_EQ(first.start({}), SingleInstance::Role::server);
    app->serveOpenRequests(first);

    const auto cwd = std::filesystem::current_path();
    // The child process inherits this folder, so "relative.bin" names the file written above. The
    // document path checked at the end is the absolute one.
    std::filesystem::current_path(dir.path());
    const ProcessResult second = WhileServing([] { return runProcess({HALQUORV_EDITOR_PATH, "relative.bin"}); });
    // The folder and the environment belong to the whole test process, so both are put back before
    // the checks that follow.
    std::filesystem::current_path(cwd);
    if (oldRuntime)
        ::setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("HALQUORV_SETTINGS");

    EXPECT_EQ(second.exitCode, 0) << second.err;
    QTRY_COMPARE(documentPaths(), QStringList({file}));
}

TEST_F(Application, AboutBoxIsModalOnTheMainWindow)
{
    CMainFrame& frame = start();
    bool shown = false;
    // Installed before the trigger, as the box is modal. If the cast fails, the lambda returns
    // early and `shown` stays false.
    answerNextModalDialog([&](QDialog* modal) {
        auto* about = qobject_cast<AboutDialog*>(modal);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), "About Halvex (DOS) QUORVALD Editor");
        EXPECT_EQ(about->parentWidget(), &frame);
        shown = true;
    });
    frame.commands().action("ID_APP_ABOUT")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
