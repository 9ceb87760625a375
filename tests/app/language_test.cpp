// The editor in the user's language. Qt reads the locale once, when it
// starts, so CTest runs these tests in processes of their own, each under a
// locale (tests/app/CMakeLists.txt): the German suite under LANGUAGE=de or
// LANG=de_DE.UTF-8, the English one under the C locale and under a LANGUAGE
// that puts English first.
#include "gui/app/editortranslators.h"
#include "gui/app/childframe.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "gui/app/messageboxprompts.h"
#include "gui/app/quorvaldapp.h"
#include "gui/compare/compareresultsdlg.h"
#include "gui/csv/csvcommands.h"
#include "gui/editor/quorvaldview.h"
#include "gui/editor/scenarioprintjob.h"
#include "core/compare/comparescenarios.h"
#include "core/io/filestore.h"
#include "core/scenario/scenariofile.h"
#include "core/settings/settingsfile.h"
#include "support/loadeddoc.h"
#include "support/modaldialog.h"
#include "support/process.h"
#include "support/scriptedprompts.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"
#include "support/viewcontrols.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the editor shows of each part in one language. "%1" stands for a path.
struct Language {
    // Compared with what the translators report as loaded. An empty code also means that Qt's own
    // texts are expected untranslated.
    QString code; // of the editor's translation; empty for English
    // The titles visible while no document is open. The next list adds Edit and Window, which show
    // only with a document.
    QStringList menus;
    QStringList documentMenus;
    // Only as many leading items as this list holds are compared, because the entries after them
    // carry paths of a temporary folder that differ at each run.
    QStringList fileMenu; // with a document, before the recent files
    QString ready;
    QString caption; // of the main window
    QString aboutCaption;
    QString aboutText;
    QString saveQuestion;
    QString boxCaption;
    QString yes, no, cancel;
    QString readFailure;
    QString importQuestion; // of line 1
    QString nameTooLong;
    // A comparison numbers slots from 0 and the printed heading numbers them from 1, so slot 1 is
    // "01." in one text and "Scenario 2:" in the other.
    QString matchingLine; // of slot 0, named "Map 0"
    QString modifiedLine; // of slot 1, renamed
    QString showMatching;
    QString heading; // of slot 1 on paper
    QString inactive;
    QString changedOnDisk; // the question, "%1" the file's name
    // The order counts: the list is compared as a whole, and changedOnDiskQuestion() takes index 2
    // as the Keep button.
    QStringList changedChoices; // its buttons
};

// Designated initialisers have to follow the order of the members in Language. The literals become
// QStrings as UTF-8, so the umlauts match only while this source is saved in UTF-8. The key column
// after the tab is translated as well, "Strg" for "Ctrl".
const Language kGerman{
    .code = "de",
    .menus = {"&Datei", "&Ansicht", "&Optionen", "&Hilfe"},
    .documentMenus = {"&Datei", "&Bearbeiten", "&Ansicht", "&Optionen", "&Fenster", "&Hilfe"},
    .fileMenu = {"&Neu\tStrg+N", "Ö&ffnen...\tStrg+O", "S&chließen", "&Speichern\tStrg+S", "Speichern &unter...",
                 "-", "&Exportieren...", "&Importieren...", "-", "&Vergleichen...", "-", "&Drucken...\tStrg+P",
                 "Seiten&ansicht", "Druckein&richtung...", "-"},
    .ready = "Bereit",
    .caption = "Halvex (DOS) Quorvald-Editor",
    .aboutCaption = "Über den Halvex (DOS) QUORVALD-Editor",
    .aboutText = "Halvex (DOS) Quorvald.bin-Editor " HALQUORV_VERSION,
    .saveQuestion = "Änderungen in %1 speichern?",
    .boxCaption = "Halquorv-Windows-Anwendung",
    .yes = "&Ja",
    .no = "&Nein",
    .cancel = "Abbrechen",
    .readFailure = "Beim Lesen von %1 ist ein unerwarteter Fehler aufgetreten.",
    .importQuestion = "Zeile 1 enthielt eine ungültige Szenarionummer. Fortfahren (J/N)?",
    .nameTooLong = "Sie haben für den Szenarionamen mehr als 14 Zeichen angegeben.",
    .matchingLine = "00. (Map 0) Stimmt überein",
    .modifiedLine = "01. (Map 1) Geändert: Name geändert",
    .showMatching = "Übereinstimmende anzeigen",
    .heading = "Szenario 2:",
    .inactive = "Inaktiv",
    .changedOnDisk = "%1 wurde von einem anderen Programm auf dem Datenträger geändert.\n"
                     "Möchten Sie die Änderungen in Ihre Version übernehmen, die Datei neu laden und Ihre "
                     "Änderungen verwerfen oder Ihre Version behalten?",
    .changedChoices = {"Zusammenführen", "Neu laden", "Behalten", "Vergleichen"},
};

// Holds the same members as the German table, so one set of check functions serves both. A text
// added to Language needs a value in each table, or it is compared as an empty string.
const Language kEnglish{
    .code = "",
    .menus = {"&File", "&View", "&Options", "&Help"},
    .documentMenus = {"&File", "&Edit", "&View", "&Options", "&Window", "&Help"},
    .fileMenu = {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close", "&Save\tCtrl+S", "Save &As...", "-", "&Export...",
                 "&Import...", "-", "Co&mpare...", "-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-"},
    .ready = "Ready",
    .caption = "Halvex (DOS) Quorvald Editor",
    .aboutCaption = "About Halvex (DOS) QUORVALD Editor",
    .aboutText = "Halvex (DOS) Quorvald.bin Editor " HALQUORV_VERSION,
    .saveQuestion = "Save Changes to %1?",
    .boxCaption = "Halquorv Windows Application",
    .yes = "&Yes",
    .no = "&No",
    .cancel = "Cancel",
    .readFailure = "An unexpected error occurred while reading %1.",
    .importQuestion = "Line 1 contained an invalid scenario number. Continue (Y/N)?",
    .nameTooLong = "You have specified more than 14 characters for the scenario name.",
    .matchingLine = "00. (Map 0) Matches",
    .modifiedLine = "01. (Map 1) Modified: Name changed",
    .showMatching = "Show matching",
    .heading = "Scenario 2:",
    .inactive = "Inactive",
    .changedOnDisk = "%1 has been changed on disk by another program.\n"
                     "Merge its changes into your version, reload it and lose your changes, or keep your version?",
    .changedChoices = {"Merge", "Reload", "Keep", "Compare"},
};

// Hidden actions are left out, so the result follows the state of the window: the same menu bar
// gives four titles without a document and six with one.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList shown;
    for (const QAction* action : actions) {
        if (action->isVisible())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return shown;
}

// Finds a menu by its position among the visible titles, since the titles themselves change with
// the language. With a document, index 0 is File in both. value() gives null for an index out of
// range, so the result is null there and also for a title without a menu.
QMenu* menuAt(const CMainFrame& frame, int index)
{
    QList<QAction*> shown;
    for (QAction* action : frame.menuBar()->actions())
        if (action->isVisible())
            shown << action;
    return shown.value(index) ? shown.value(index)->menu() : nullptr;
}

// No two items of a menu (or menus of the bar) share their accelerator.
void expectDistinctAccelerators(const QList<QAction*>& actions, const QString& where)
{
    // From the lower-case accelerator letter to the text of the item that last claimed it, so a
    // clash can name both items.
    QMap<QChar, QString> taken;
    for (const QAction* action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        // Only the part before the tab is searched: "&Speichern\tStrg+S" is cut to "&Speichern",
        // which claims "s". The key column plays no part.
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // An item without an ampersand, or with one as its last character, claims no letter and
        // cannot clash.
        if (at < 0 || at + 1 >= text.size())
            continue;
        // Case is folded because Qt matches accelerators without regard to it: "&Datei" and
        // another item with "&d" would clash.
        const QChar key = text[at + 1].toLower();
        EXPECT_FALSE(taken.contains(key)) << where.toStdString() << ": " << text.toStdString() << " and "
                                          << taken.value(key).toStdString();
        taken.insert(key, text);
    }
}

// Letters need to be distinct only within one menu, so the bar and each visible menu are checked
// with a map of their own. Submenus are not entered. The result holds for the current state only,
// so callers repeat the check once documents are open.
void expectDistinctAccelerators(const CMainFrame& frame)
{
    expectDistinctAccelerators(frame.menuBar()->actions(), QStringLiteral("menu bar"));
    for (QAction* title : frame.menuBar()->actions()) {
        if (title->isVisible() && title->menu()) {
            // The Window menu fills itself as it opens.
            emit title->menu()->aboutToShow();
            // The actions are read after the signal, so that entries made while the menu opens are
            // checked too.
            expectDistinctAccelerators(title->menu()->actions(), title->text());
        }
    }
}

// The editor as main() starts it: the translators from the locale first,
// then the application, on a settings file and game files of the test's own.
class StartedEditor {
public:
    // The caller's prompts are declared before the editor in each test, so they outlive the
    // application that is given a reference to them.
    explicit StartedEditor(UserPrompts& prompts) : m_app(prompts, m_dir.file("halquorv.ini")) {}

    QString write(const std::string& name, const ScenarioTable& table = taggedTable("Map"))
    {
        // The bytes are a complete image of the table in the game's file format. The default table
        // names its slots "Map 0", "Map 1" and so on, which the comparison lines rely on.
        writeBytes(m_dir.file(name), scenarioFileImage(table));
        return QString::fromStdString(m_dir.file(name));
    }
    // Only builds the name and creates nothing, so it also serves for files still to be written,
    // such as print.pdf.
    QString path(const std::string& name) const { return QString::fromStdString(m_dir.file(name)); }

    // Has to run before view() or frame() is used. An empty list starts the editor without a
    // document.
    void start(const QStringList& files)
    {
        m_app.InitInstance(files);
        frame().activateWindow();
    }
    // Starts on q.bin and applies a new name to its first slot, as typed;
    // false when no document window came up.
    bool startWithAppliedChange()
    {
        // The file is written before the application starts, as start() opens it at once.
        start({write("q.bin")});
        CQuorvaldView* shown = view();
        if (!shown)
            return false;
        // A fatal gtest assertion needs a function returning void, so a missing view is passed
        // back as false and the callers assert on it. mouseClick() delivers its events directly,
        // so the Apply handler has run by the time this returns.
        nameField(*shown)->setText(QStringLiteral("Changed"));
        QTest::mouseClick(applyButton(*shown), Qt::LeftButton);
        return true;
    }
    CMainFrame& frame() const { return *m_app.mainFrame(); }
    // Null while no document window is active. The value is looked up at each call and follows the
    // active window.
    CQuorvaldView* view() const
    {
        const ChildFrame* child = frame().docManager().activeFrame();
        return child ? child->view() : nullptr;
    }

    // Members are built in the order of declaration, so the translators are in place before m_app
    // makes any text. They are also destroyed last, after the windows that use them.
    const EditorTranslators translators{QLocale::system()};

private:
    // Comes before m_app because the settings path handed to the application lies in this folder,
    // which must still exist while the application closes.
    TempDir m_dir;
    CQuorvaldApp m_app;
};

void menusStatusBarAndAboutBox(const Language& language)
{
    ScriptedPrompts prompts;
    StartedEditor editor(prompts);
    EXPECT_EQ(editor.translators.language(), language.code);
    // Qt's translation is expected exactly when the editor has one: true for "de", false for the
    // empty code.
    EXPECT_EQ(editor.translators.translatesQt(), !language.code.isEmpty());
    editor.start({});
    CMainFrame& frame = editor.frame();
    EXPECT_EQ(texts(frame.menuBar()->actions()), language.menus);
    EXPECT_EQ(frame.windowTitle(), language.caption);
    EXPECT_EQ(frame.statusBar()->findChild<QLabel*>(QStringLiteral("messagePane"))->text(), language.ready);
    // Checked in both states, here without a document and again below with two, because items
    // hidden now can bring a clash once they show.
    expectDistinctAccelerators(frame);

    const QString one = editor.write("one.bin");
    frame.docManager().OpenDocumentFile(one);
    frame.docManager().OpenDocumentFile(editor.write("two.bin"));
    EXPECT_EQ(texts(frame.menuBar()->actions()), language.documentMenus);
    QMenu* file = menuAt(frame, 0);
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    // The list is cut to the expected length: with 15 expected items, the first 15 are compared
    // and the recent files and Exit after them are ignored.
    EXPECT_EQ(texts(file->actions()).mid(0, language.fileMenu.size()), language.fileMenu);
    expectDistinctAccelerators(frame);

    // Set up before the trigger, because a modal dialog runs its own event loop and the statement
    // after trigger() is reached only once it has closed.
    answerNextModalDialog([&language](QDialog* about) {
        EXPECT_EQ(about->windowTitle(), language.aboutCaption);
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(), language.aboutText);
        EXPECT_EQ(about->findChild<QPushButton*>(QStringLiteral("okButton"))->text(), "OK");
    });
    frame.commands().action("ID_APP_ABOUT")->trigger();
}

// The save question of a changed document in a real message box: the
// editor's text and caption, Qt's buttons.
void questionBoxWithQtsButtons(const Language& language)
{
    // The one test here that uses the real prompts, since scripted ones would never create a
    // QMessageBox with Qt's button texts.
    MessageBoxPrompts prompts;
    StartedEditor editor(prompts);
    ASSERT_TRUE(editor.startWithAppliedChange());
    const QString path = editor.path("q.bin");

    // Without this flag the test would pass if no box came up, as the checks in the lambda would
    // then never run. A failed ASSERT inside the lambda leaves only the lambda, so the flag
    // catches that case too.
    bool asked = false;
    answerNextModalDialog([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        asked = true;
        EXPECT_EQ(box->text(), language.saveQuestion.arg(path));
        EXPECT_EQ(box->windowTitle(), language.boxCaption);
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), language.yes);
        EXPECT_EQ(box->button(QMessageBox::No)->text(), language.no);
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), language.cancel);
        // Comes last because the click closes the box. Cancel also calls off the closing of the
        // document, which is why one document is still counted below.
        box->button(QMessageBox::Cancel)->click();
    });
    editor.frame().commands().action("ID_FILE_CLOSE")->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(editor.frame().docManager().documents().size(), 1);
}

// The core's texts as the editor shows them: a failure report, an import
// question, a field check, the lines and boxes of a comparison, the printed
// headings.
void coreTextsWhereTheEditorShowsThem(const Language& language)
{
    ScriptedPrompts prompts;
    StartedEditor editor(prompts);
    // Five bytes are far too few for a table, so opening this file has to end in the read failure.
    writeBytes(editor.path("bad.bin").toStdString(), "short");
    ScenarioTable table = taggedTable("Map");
    // One inactive slot is enough to bring the word for "Inactive" onto the printed page.
    table[1].bActive = 0;
    const QString path = editor.write("q.bin", table);
    // The unreadable file comes first, which also shows that its failure does not keep q.bin from
    // opening. q.bin is then the only document, at index 0.
    editor.start({editor.path("bad.bin"), path});
    EXPECT_EQ(prompts.texts(), QStringList({language.readFailure.arg(editor.path("bad.bin"))}));

    prompts.clear();
    CQuorvaldDoc* doc = editor.frame().docManager().documents().value(0);
    ASSERT_NE(doc, nullptr);
    writeBytes(editor.path("in.csv").toStdString(), "\"Number\",\"Active\",\"Name\",\"Description\"\r\n99,1,x,y\r\n");
    prompts.files = {editor.path("in.csv")};
    prompts.answers = {UserPrompts::Answer::no};
    OnFileImport(*doc, CodePage::windows1252, prompts, editor.view());
    // A No stops the import, which is then reported as a failed read.
    EXPECT_EQ(prompts.texts().value(0), language.importQuestion);

    // Reports of the import would otherwise still be in the list, which is compared as a whole
    // after the click.
    prompts.clear();
    CQuorvaldView* view = editor.view();
    ASSERT_NE(view, nullptr);
    // Seven letters, a space and seven letters make 15 characters, one more than the limit of 14
    // in the message.
    nameField(*view)->setText(QStringLiteral("Fifteen letters"));
    QTest::mouseClick(applyButton(*view), Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList({language.nameTooLong}));

    // The two tables differ in the name of slot 1 alone, so slot 0 gives the matching line and
    // slot 1 the modified one. That line shows the old name, "Map 1", not "Renamed".
    ScenarioTable target = table;
    target[1].SetName("Renamed");
    SettingsFile settings(editor.path("halquorv.ini").toStdString());
    // The window has no Qt parent, so the unique_ptr is its owner and deletes it at the end of the
    // test.
    std::unique_ptr<CCompareResultsDlg> window(CCompareResultsDlg::open(
        settings, nullptr, {QStringLiteral("a"), nullptr, table}, {QStringLiteral("b"), nullptr, target},
        CodePage::windows1252));
    const auto* list = window->findChild<QListWidget*>(QStringLiteral("listResults"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0)->text(), language.matchingLine);
    EXPECT_EQ(list->item(1)->text(), language.modifiedLine);
    EXPECT_EQ(window->findChild<QAbstractButton*>(QStringLiteral("showMatch"))->text(), language.showMatching);

    // Printing to a PDF file needs no printer on the machine and leaves text that can be read
    // back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(editor.path("print.pdf"));
    ScenarioPrintJob job(table, CodePage::windows1252);
    ASSERT_GT(job.print(printer), 0);
    // "-l 1" stops after the first page and the final "-" sends the text to standard output. UTF-8
    // is asked for because fromStdString() decodes it as such.
    const ProcessResult text = runProcess({"/usr/bin/pdftotext", "-enc", "UTF-8", "-l", "1", editor.path("print.pdf").toStdString(), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const QString page = QString::fromStdString(text.out);
    EXPECT_TRUE(page.contains(language.heading)) << text.out;
    EXPECT_TRUE(page.contains(language.inactive)) << text.out;
}

// The question of a changed document that another program changes on disk,
// answered Keep.
void changedOnDiskQuestion(const Language& language)
{
    ScriptedPrompts prompts;
    StartedEditor editor(prompts);
    ASSERT_TRUE(editor.startWithAppliedChange());
    const QString path = editor.path("q.bin");

    // The scripted answer is the button's text in the tested language, so it has to be set before
    // the file changes and the question comes up.
    prompts.choices = {language.changedChoices[2]};
    // The new content has to differ from what was opened: its slots are named after "Other"
    // instead of "Map".
    ASSERT_TRUE(atomicWriteFile(path.toStdString(), scenarioFileImage(taggedTable("Other"))));
    // The watcher reports the change through the event loop, after its settle time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.asked.empty(); }, 5000));
    // Asserted before the entry is indexed, and it also shows that one change on disk asks only
    // once.
    ASSERT_EQ(prompts.asked.size(), 1);
    // Only the file's name is put in for "%1" here, while the save question and the read failure
    // show the full path.
    EXPECT_EQ(prompts.asked[0].text, language.changedOnDisk.arg("q.bin"));
    EXPECT_EQ(prompts.asked[0].choices, language.changedChoices);
}

// The test only passes in a process started under a German locale, as the language is not switched
// here. The suite's name lets CTest choose the tests that suit each locale.
TEST(German, MenusStatusBarAndAboutBox) { menusStatusBarAndAboutBox(kGerman); }
TEST(German, QuestionBoxWithQtsButtons) { questionBoxWithQtsButtons(kGerman); }
TEST(German, CoreTextsWhereTheEditorShowsThem) { coreTextsWhereTheEditorShowsThem(kGerman); }
TEST(German, ChangedOnDiskQuestion) { changedOnDiskQuestion(kGerman); }

// The same four checks with the English table. They also guard the case where no translation may
// load although one exists.
TEST(English, MenusStatusBarAndAboutBox) { menusStatusBarAndAboutBox(kEnglish); }
TEST(English, QuestionBoxWithQtsButtons) { questionBoxWithQtsButtons(kEnglish); }
TEST(English, CoreTextsWhereTheEditorShowsThem) { coreTextsWhereTheEditorShowsThem(kEnglish); }
TEST(English, ChangedOnDiskQuestion) { changedOnDiskQuestion(kEnglish); }

} // namespace
