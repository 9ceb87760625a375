/*
 * Drives the compare dialog, its document chooser, the results windows and the copy buttons
 * through a real main frame, with simulated clicks and scripted answers in place of message boxes
 * and file dialogs. A test writes scenario files into a temporary directory, opens some as
 * documents, fills the two sides of the dialog and presses Compare. It then checks the prompts,
 * the focus, the results windows parented to the frame, and the list of files read. Two fixtures
 * build on the basic one: the first copies slots between compared documents, the second repeats a
 * comparison for a set of player files.
 */
#include "gui/compare/comparedlg.h"
#include "gui/compare/comparedfile.h"

#include "gui/app/childframe.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "core/app/recentfilelist.h"
#include "core/compare/comparescenarios.h"
#include "gui/compare/compareresultsdlg.h"
#include "gui/compare/selectdocdlg.h"
#include "gui/editor/quorvaldview.h"
#include "gui/editor/scenarioclipboard.h"
#include "gui/common/codepagetext.h"
#include "gui/common/editoroptions.h"
#include "gui/document/quorvalddoc.h"
#include "core/scenario/scenariofile.h"
#include "core/settings/settingsfile.h"
#include "support/findcontrol.h"
#include "support/modaldialog.h"
#include "support/playerfiles.h"
#include "support/scriptedprompts.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"
#include "support/viewcontrols.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// Converts result texts from the code page to Unicode, so that they can be compared with what the
// list widget shows.
QStringList texts(const std::vector<CCompareResult>& results)
{
    QStringList lines;
    for (const CCompareResult& r : results)
        lines << codepagetext::toUnicode(r.m_strText);
    return lines;
}

using Kind = CCompareResult::Kind;

// The lines of comparing taggedTable(tag) with a table of the same shape:
// "NN. (TAG N) " and `finding` for slots 0 to 37, the lines of `other` where
// it has one, and the two reset slots 38 and 39 matching.
std::vector<CCompareResult> taggedLines(const std::string& tag, const std::string& finding, std::int16_t kind,
                                        const std::map<int, CCompareResult>& other = {})
{
    // With tag "A" and finding "Matches", slot 7 gives "07. (A 7) Matches": the leading number is
    // padded to two digits, the one inside the tag is not.
    std::vector<CCompareResult> lines;
    // Keys of `other` outside 0 to 37 have no effect, because the last two lines are appended
    // after the loop.
    for (int i = 0; i < 38; ++i) {
        // Two digits and the terminating NUL need three bytes; snprintf is given the real size, so
        // a longer number would be cut rather than overrun the buffer.
        char number[4];
        std::snprintf(number, sizeof number, "%02d", i);
        // An entry in `other` replaces the whole line, text and kind, so the caller must write its
        // number and tag out in full.
        const auto line = other.find(i);
        lines.push_back(line != other.end() ? line->second
                                            : CCompareResult(std::string(number) + ". (" + tag + " " +
                                                                 std::to_string(i) + ") " + finding,
                                                             kind));
    }
    lines.emplace_back("38. (Unused) Matches", Kind::kindMatch);
    lines.emplace_back("39. (Unused) Matches", Kind::kindMatch);
    return lines;
}

// Reads the lines from the list widget, so a kind filtered out in the window is missing here
// although it may still be in m_results. The list is used without a null check and must exist in
// the dialog.
QStringList shown(const CCompareResultsDlg* dlg)
{
    QStringList lines;
    const auto* list = dlg->findChild<QListWidget*>("listResults");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The widget that Tab moves to from `w`.
QWidget* nextTabStop(QWidget* w)
{
    // Steps before it tests, so `w` itself is not returned at once. The focus chain is a ring, so
    // the loop ends as long as one widget in it accepts Tab; labels and other widgets without Tab
    // focus are passed over.
    do
        w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    return w;
}

// The dialogs' controls, found by their names.
QLineEdit* referenceField(const CCompareDlg& d) { return findControl<QLineEdit>(d, "editReference"); }
QRadioButton* referenceDocumentRadio(const CCompareDlg& d)
{
    return findControl<QRadioButton>(d, "radioReferenceDocument");
}
QRadioButton* referenceFileRadio(const CCompareDlg& d) { return findControl<QRadioButton>(d, "radioReferenceFile"); }
QPushButton* referenceBrowseButton(const CCompareDlg& d) { return findControl<QPushButton>(d, "btnBrowseReference"); }
QLineEdit* targetField(const CCompareDlg& d) { return findControl<QLineEdit>(d, "editTarget"); }
QRadioButton* targetDocumentRadio(const CCompareDlg& d) { return findControl<QRadioButton>(d, "radioTargetDocument"); }
QRadioButton* targetFileRadio(const CCompareDlg& d) { return findControl<QRadioButton>(d, "radioTargetFile"); }
QPushButton* targetBrowseButton(const CCompareDlg& d) { return findControl<QPushButton>(d, "btnBrowseTarget"); }
QPushButton* compareButton(const CCompareDlg& d) { return findControl<QPushButton>(d, "btnCompare"); }
QPushButton* cancelButton(const CCompareDlg& d) { return findControl<QPushButton>(d, "btnCancel"); }
QListWidget* documentList(const CSelectDocDlg& d) { return findControl<QListWidget>(d, "listDocuments"); }
QPushButton* selectButton(const CSelectDocDlg& d) { return findControl<QPushButton>(d, "btnSelect"); }
// Overloads the function of the same name above: both dialogs call their button btnCancel, and the
// argument's type picks which one is searched.
QPushButton* cancelButton(const CSelectDocDlg& d) { return findControl<QPushButton>(d, "btnCancel"); }

// Gives a test its own frame, settings file, prompts and temporary directory, so nothing is
// carried over from one test to the next except the process's current directory, which TearDown
// puts back.
class CompareDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are handed over before the frame is shown, and the frame is activated so
        // that clicks and focus work as they do for a user.
        frame.setSettings(settings);
        frame.show();
        frame.activateWindow();
    }
    // The current directory belongs to the whole process, and one test moves it into the temporary
    // directory. TearDown runs before the fixture's members are destroyed, so the process has left
    // that directory by the time `dir` goes.
    void TearDown() override { QDir::setCurrent(m_startDir); }

    // Writes `t` as a scenario file under the temporary directory and returns the full path as the
    // dialog's fields and the document manager take it.
    QString write(const std::string& name, const ScenarioTable& t)
    {
        const std::string path = dir.file(name);
        // Lets a test pass a name with a folder in it, such as "one/map.bin", which is how two
        // files get the same title.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, scenarioFileImage(t));
        return QString::fromStdString(path);
    }

    DocumentManager& docs() { return frame.docManager(); }

    // The services as the main window lends them: its documents, and the
    // files read for a comparison recorded as the recent-file list takes them.
    CompareServices services()
    {
        // The document list is a callback, so it is looked up when the dialog asks and not fixed
        // when the services are made. Both lambdas hold `this`, so the services must not outlive
        // the fixture.
        return {[this] { return docs().documents(); },
                [this](const QString& path) { filesRead.append(path); }, prompts, settings, &frame,
                CodePage::windows1252};
    }
    // Null while no child frame is active; the dialog is then created without a parent view.
    CQuorvaldView* activeView() { return docs().activeFrame() ? docs().activeFrame()->view() : nullptr; }

    // The dialog is shown without exec(), so the test keeps control and can press buttons one
    // after another. The caller owns it and must drop it before the view that is its parent,
    // because Qt deletes children with their parent and the pointer would then delete it twice.
    std::unique_ptr<CCompareDlg> dialog()
    {
        auto dlg = std::make_unique<CCompareDlg>(services(), activeView());
        // Called by hand, before show(), to set the controls up.
        dlg->OnInitDialog();
        dlg->show();
        dlg->activateWindow();
        return dlg;
    }

    // Results windows are direct children of the frame, not of the compare dialog, so they are
    // still found after the dialog has been destroyed. A closed one stays in this list until its
    // deferred deletion has been carried out.
    QList<CCompareResultsDlg*> resultsWindows() const
    {
        return frame.findChildren<CCompareResultsDlg*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Browse in Document mode, choosing the chooser's entry `row`.
    static void chooseDocument(QPushButton* browse, int row)
    {
        // The answer must be armed before the click: Browse runs the chooser modally, and the
        // click does not return until the chooser has closed. A failed ASSERT in here leaves just
        // the lambda, not the test.
        answerNextModalDialog([row](QDialog* d) {
            auto* chooser = qobject_cast<CSelectDocDlg*>(d);
            ASSERT_NE(chooser, nullptr);
            // Rows follow the order in which the documents were opened, so row 0 is the first one
            // the test opened.
            documentList(*chooser)->setCurrentRow(row);
            QTest::mouseClick(selectButton(*chooser), Qt::LeftButton);
        });
        QTest::mouseClick(browse, Qt::LeftButton);
    }

    // Browse in File mode; the file dialog answers `path`.
    void chooseFile(QRadioButton* fileMode, QPushButton* browse, const QString& path)
    {
        // The mode is switched first because it decides what Browse opens: the file dialog here,
        // the document chooser in Document mode. The answer is queued before the click that uses
        // it up.
        QTest::mouseClick(fileMode, Qt::LeftButton);
        prompts.files.push_back(path);
        QTest::mouseClick(browse, Qt::LeftButton);
    }

    // Declaration order matters from here on. `settings` takes its path from `dir`, and `frame` is
    // handed the prompts, options and recent files, so these must be built before it; they are
    // then also destroyed after it.
    TempDir dir;
    SettingsFile settings{dir.file("halquorv.ini")};
    ScriptedPrompts prompts;
    EditorOptions editorOptions{true, scenarioclipboard::format()};
    RecentFileList recentFiles;
    // Filled just by the callback in services(), so opening a document through the document
    // manager does not show up here.
    QStringList filesRead;
    CMainFrame frame{prompts, editorOptions, recentFiles};
    // Taken when the fixture is built, before a test can change the directory.
    QString m_startDir = QDir::currentPath();
};

TEST_F(CompareDialog, OpensEmptyWithBothSidesDocument)
{
    docs().OpenDocumentFile(write("a.bin", taggedTable("A")));
    auto dlg = dialog();
    // From here to the focus check, the state of a fresh dialog: both fields are empty although a
    // document is open, so nothing is filled in from the active view.
    EXPECT_EQ(dlg->windowTitle(), "Select file to compare");
    EXPECT_EQ(dlg->parent(), activeView());
    EXPECT_TRUE(referenceField(*dlg)->text().isEmpty());
    EXPECT_TRUE(targetField(*dlg)->text().isEmpty());
    EXPECT_TRUE(referenceDocumentRadio(*dlg)->isChecked());
    EXPECT_FALSE(referenceFileRadio(*dlg)->isChecked());
    EXPECT_TRUE(targetDocumentRadio(*dlg)->isChecked());
    EXPECT_FALSE(targetFileRadio(*dlg)->isChecked());
    EXPECT_EQ(dlg->focusWidget(), referenceField(*dlg));
    EXPECT_EQ(dlg->palette().color(QPalette::Window), QColor(192, 192, 192));

    // The two sides' mode buttons are independent of each other.
    QTest::mouseClick(targetFileRadio(*dlg), Qt::LeftButton);
    EXPECT_TRUE(referenceDocumentRadio(*dlg)->isChecked());
    EXPECT_TRUE(targetFileRadio(*dlg)->isChecked());

    const QList<QWidget*> order = {referenceField(*dlg),  referenceDocumentRadio(*dlg), referenceFileRadio(*dlg),
                                   referenceBrowseButton(*dlg), targetField(*dlg),       targetDocumentRadio(*dlg),
                                   targetFileRadio(*dlg),   targetBrowseButton(*dlg),    compareButton(*dlg),
                                   cancelButton(*dlg)};
    // Compares neighbours, so ten widgets give nine steps; the index in the message tells which
    // step broke.
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(nextTabStop(order[i]), order[i + 1]) << i;
    // The accessible names give a screen reader words for the edit fields, which have no text of
    // their own. "Document", "File" and "Browse" occur once for each side, in Tab order.
    const QStringList names = {"Reference file", "Document", "File", "Browse", "Target file", "Document", "File",
                               "Browse", "Compare", "Cancel"};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->accessibleName(), names[i]) << i;
    EXPECT_EQ(referenceDocumentRadio(*dlg)->text(), "Document");
    EXPECT_EQ(compareButton(*dlg)->text(), "Compare");
    EXPECT_TRUE(compareButton(*dlg)->isDefault());
}

TEST_F(CompareDialog, TheSevenChecksInTheirOrder)
{
    const QString a = write("a.bin", taggedTable("A"));
    ASSERT_NE(docs().OpenDocumentFile(a), nullptr);
    // Where the focus must be after the message. For `unchanged` that is the Compare button, which
    // took the focus when it was clicked.
    enum Focus { reference, target, unchanged };
    struct Case {
        // Names the row in failure messages, since the rows share one loop.
        const char* what;
        bool referenceFile;
        QString referenceName;
        // Whether the side gets its document from the chooser. A typed name alone does not give it
        // one, which is how "a.bin" can be refused as not open while a.bin is open.
        bool referenceStored;
        bool targetFile;
        QString targetName;
        bool targetStored;
        QString message;
        Focus focus;
    };
    const QString missing = QString::fromStdString(dir.file("missing.bin"));
    // The eight rows cover seven checks, the last check by title and by path. Order shows in the
    // third row: both names are "a.bin", which would also fail as comparing a file to itself, yet
    // the reference without a document is reported first.
    const Case cases[] = {
        {"reference empty", false, "", false, false, "a.bin", true, "You must specify a file to compare to",
         reference},
        {"reference file unreadable", true, missing, false, false, "a.bin", true,
         "Cannot read the reference file you specified.", reference},
        {"reference document not chosen", false, "a.bin", false, false, "a.bin", true,
         "The reference document you specified is not currently open.", unchanged},
        {"target empty", true, a, false, false, "", false, "You must specify a file to compare to", target},
        {"target file unreadable", false, "a.bin", true, true, missing, false,
         "Cannot read the target file you specified.", target},
        {"target document not chosen", true, a, false, false, "a.bin", false,
         "The target document you specified is not currently open.", unchanged},
        {"same names", false, "a.bin", true, false, "a.bin", true, "Cannot compare a file to itself.", unchanged},
        {"same paths", true, a, false, true, a, false, "Cannot compare a file to itself.", unchanged},
    };
    for (const Case& c : cases) {
        // Drops the message of the row before, so that the count of one below stands for this row
        // alone.
        prompts.clear();
        auto dlg = dialog();
        // A side stores the open document when the chooser picks it; the
        // mode and the typed name are set after.
        if (c.referenceStored)
            chooseDocument(referenceBrowseButton(*dlg), 0);
        if (c.targetStored)
            chooseDocument(targetBrowseButton(*dlg), 0);
        (c.referenceFile ? referenceFileRadio(*dlg) : referenceDocumentRadio(*dlg))->setChecked(true);
        (c.targetFile ? targetFileRadio(*dlg) : targetDocumentRadio(*dlg))->setChecked(true);
        // The names go in after the choosers have run, because Browse rewrites both fields from
        // the stored names and would wipe out text entered earlier.
        referenceField(*dlg)->setText(c.referenceName);
        targetField(*dlg)->setText(c.targetName);
        // Parks the focus on a button that no row expects, so the focus found afterwards comes
        // from the click on Compare and the handling of the message.
        cancelButton(*dlg)->setFocus();
        QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);

        ASSERT_EQ(prompts.asked.size(), 1u) << c.what;
        EXPECT_EQ(prompts.asked[0].text, c.message) << c.what;
        EXPECT_EQ(prompts.asked[0].caption, "Halquorv Windows Application") << c.what;
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::ok) << c.what;
        // The cast gives the branches of the conditional a common type, QWidget*, since a line
        // edit and a push button have none that the compiler would choose.
        QWidget* expected = c.focus == reference ? referenceField(*dlg)
                            : c.focus == target  ? static_cast<QWidget*>(targetField(*dlg))
                                                 : compareButton(*dlg);
        EXPECT_EQ(dlg->focusWidget(), expected) << c.what;
        // The dialog stays open with the names as typed.
        EXPECT_TRUE(dlg->isVisible()) << c.what;
        // A result of 0 is also what a rejected dialog returns, so it takes the visibility check
        // above to tell that the dialog is still open.
        EXPECT_EQ(dlg->result(), 0) << c.what;
        EXPECT_EQ(referenceField(*dlg)->text(), c.referenceName) << c.what;
        EXPECT_EQ(targetField(*dlg)->text(), c.targetName) << c.what;
        EXPECT_TRUE(resultsWindows().isEmpty()) << c.what;
    }
    // The refused comparisons neither opened nor closed a document.
    EXPECT_EQ(docs().documents().size(), 1);
}

TEST_F(CompareDialog, TwoOpenDocumentsThroughTheChooser)
{
    ScenarioTable changed = taggedTable("A");
    // Slot 1 keeps its description and gets another name, which the comparison reports as a
    // changed name, not as one scenario deleted and another added.
    changed[1].SetName("Renamed");
    const QString a = write("a.bin", taggedTable("A"));
    const QString b = write("b.bin", changed);
    ASSERT_NE(docs().OpenDocumentFile(a), nullptr);
    ASSERT_NE(docs().OpenDocumentFile(b), nullptr);
    filesRead.clear();

    auto dlg = dialog();
    // Text that no chooser stored; the first Browse click below, on the other side, must clear it.
    targetField(*dlg)->setText("typed, not yet taken");
    // The documents chosen are the ones compared (the lines below).
    chooseDocument(referenceBrowseButton(*dlg), 0);
    EXPECT_EQ(referenceField(*dlg)->text(), "a.bin");
    // Browse rewrites both fields from the stored names.
    EXPECT_TRUE(targetField(*dlg)->text().isEmpty());
    chooseDocument(targetBrowseButton(*dlg), 1);
    EXPECT_EQ(targetField(*dlg)->text(), "b.bin");

    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    EXPECT_TRUE(prompts.asked.empty());
    // The dialog closes with Accepted once the comparison has run, while the results window lives
    // on in the frame.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(resultsWindows().size(), 1);
    CCompareResultsDlg* results = resultsWindows().front();
    EXPECT_EQ(results->windowTitle(), "Comparison of a.bin to b.bin");
    EXPECT_TRUE(results->isVisible());
    // The window is not modal, so the editor stays usable beside it and a second comparison can be
    // made.
    EXPECT_FALSE(results->isModal());
    // The line carries the reference's name, "A 1", and not "Renamed" from the target. Slots 0 and
    // 2 to 37 match, as do the two unused slots.
    const std::vector<CCompareResult> expected =
        taggedLines("A", "Matches", Kind::kindMatch, {{1, {"01. (A 1) Modified: Name changed", Kind::kindModified}}});
    EXPECT_EQ(results->m_results, expected);
    // The list is checked apart from m_results: one is what the user sees, the other what was
    // computed, and with no filter off they agree.
    EXPECT_EQ(shown(results), texts(expected));
    EXPECT_TRUE(shown(results).contains("01. (A 1) Modified: Name changed"));
    // Open documents are not read again, nor put on the recent-file list.
    EXPECT_EQ(filesRead.size(), 0);
    EXPECT_EQ(docs().documents().size(), 2);
}

TEST_F(CompareDialog, TheChooserListsEveryOpenDocumentAndPreselects)
{
    const QString a = write("alpha.bin", taggedTable("A"));
    const QString b = write("beta.bin", taggedTable("B"));
    CQuorvaldDoc* docA = docs().OpenDocumentFile(a);
    CQuorvaldDoc* docB = docs().OpenDocumentFile(b);

    // What the side holds before the chooser opens, and the row to be selected. "BETA" finds
    // beta.bin in row 1 despite its letter case and missing suffix, while an empty or unknown
    // name, such as "gamma", selects row 0.
    struct Case {
        QString stored;
        int row;
    } cases[] = {{"", 0}, {"BETA", 1}, {"beta.bin", 1}, {a, 0}, {"gamma", 0}};
    for (const Case& c : cases) {
        CSelectDocDlg chooser(docs().documents());
        EXPECT_EQ(chooser.windowTitle(), "Select document");
        // Must be set before OnInitDialog, which picks the row from it.
        chooser.m_strSelected = c.stored;
        chooser.OnInitDialog();
        // Stops the test here if the count is wrong, because item() returns null for a row that
        // does not exist and the next lines use its result.
        ASSERT_EQ(documentList(chooser)->count(), 2);
        EXPECT_EQ(documentList(chooser)->item(0)->text(), QStringLiteral("alpha.bin (%1)").arg(a));
        EXPECT_EQ(documentList(chooser)->item(1)->text(), QStringLiteral("beta.bin (%1)").arg(b));
        EXPECT_EQ(documentList(chooser)->currentRow(), c.row) << c.stored.toStdString();
    }

    // A double-click chooses; Select with nothing selected ends as if cancelled.
    CSelectDocDlg chooser(docs().documents());
    chooser.OnInitDialog();
    chooser.show();
    QListWidget* list = documentList(chooser);
    // visualItemRect gives viewport coordinates, so the row is scrolled into view first and the
    // mouse events are sent to the viewport, not to the list itself.
    list->scrollToItem(list->item(1));
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // A double-click: a press and release, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.m_pSelectedDoc, docB);
    EXPECT_EQ(chooser.m_strSelected, "beta.bin");

    CSelectDocDlg empty(docs().documents());
    // Preset as if alpha.bin had been chosen before, to show below that a choice of nothing does
    // not overwrite it.
    empty.m_pSelectedDoc = docA;
    empty.m_strSelected = "alpha.bin";
    empty.OnInitDialog();
    empty.show();
    // Clears the selection but not the current row, which Qt keeps apart, so Select has to go by
    // the selection.
    documentList(empty)->clearSelection();
    QTest::mouseClick(selectButton(empty), Qt::LeftButton);
    EXPECT_EQ(empty.result(), QDialog::Rejected);
    EXPECT_EQ(empty.m_pSelectedDoc, docA);

    // Cancel in the chooser leaves the side as it was.
    auto dlg = dialog();
    // Armed before the click for the same reason as in chooseDocument: the click returns after the
    // chooser has closed.
    answerNextModalDialog([](QDialog* d) {
        auto* chooser = qobject_cast<CSelectDocDlg*>(d);
        ASSERT_NE(chooser, nullptr);
        QTest::mouseClick(cancelButton(*chooser), Qt::LeftButton);
    });
    QTest::mouseClick(referenceBrowseButton(*dlg), Qt::LeftButton);
    EXPECT_TRUE(referenceField(*dlg)->text().isEmpty());
    // The side has no document: named by hand, it is not open.
    referenceField(*dlg)->setText("alpha.bin");
    targetField(*dlg)->setText("beta.bin");
    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList{"The reference document you specified is not currently open."});
}

TEST_F(CompareDialog, TwoDocumentsOfTheSameTitleAreRefusedButTheFileByItsPathIsNot)
{
    // Both documents have the title "map.bin", since the title leaves the folder out.
    ASSERT_NE(docs().OpenDocumentFile(write("one/map.bin", taggedTable("One"))), nullptr);
    const QString second = write("two/map.bin", taggedTable("Two"));
    docs().OpenDocumentFile(second);

    auto dlg = dialog();
    chooseDocument(referenceBrowseButton(*dlg), 0);
    chooseDocument(targetBrowseButton(*dlg), 1);
    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    // The check goes by the names in the two fields, which are both "map.bin", although the two
    // tables differ.
    ASSERT_EQ(prompts.texts(), QStringList{"Cannot compare a file to itself."});
    EXPECT_TRUE(resultsWindows().isEmpty());

    prompts.clear();
    // In File mode the field holds the full path, which differs from the title "map.bin" on the
    // other side, so the same pair can now be compared.
    chooseFile(targetFileRadio(*dlg), targetBrowseButton(*dlg), second);
    EXPECT_EQ(targetField(*dlg)->text(), second);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].filters, QStringList{"Quorvald Files (*.bin)"});
    EXPECT_EQ(prompts.fileDialogs[0].defaultSuffix, ".bin");
    EXPECT_TRUE(prompts.fileDialogs[0].initialPath.isEmpty());
    EXPECT_FALSE(prompts.fileDialogs[0].save);
    // The file took the place of the document chosen before: back in
    // Document mode the target has none.
    QTest::mouseClick(targetDocumentRadio(*dlg), Qt::LeftButton);
    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList{"The target document you specified is not currently open."});
    EXPECT_TRUE(resultsWindows().isEmpty());
    prompts.clear();
    // Switching the mode leaves the text in the field, so the path chosen earlier is still there
    // and does not have to be browsed for again.
    QTest::mouseClick(targetFileRadio(*dlg), Qt::LeftButton);

    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_EQ(resultsWindows().size(), 1);
    EXPECT_EQ(resultsWindows().front()->windowTitle(), QStringLiteral("Comparison of map.bin to %1").arg(second));
    // Slots 0 to 37 differ just in the name, "One 0" against "Two 0" and so on, so each gives a
    // name change under the reference's tag.
    EXPECT_EQ(resultsWindows().front()->m_results, taggedLines("One", "Modified: Name changed", Kind::kindModified));
}

TEST_F(CompareDialog, ADocumentAgainstItsOwnFileShowsTheUnsavedChanges)
{
    const QString a = write("a.bin", taggedTable("A"));
    CQuorvaldDoc* doc = docs().OpenDocumentFile(a);
    CQuorvaldView* view = activeView();
    // Edits slot 2 through the view as a user would. Apply puts the new name into the document,
    // while the file on disk keeps "A 2".
    scenarioList(*view)->setCurrentRow(2);
    nameField(*view)->setText("Applied");
    QTest::mouseClick(applyButton(*view), Qt::LeftButton);
    ASSERT_TRUE(doc->IsModified());
    // Counted before the comparison, so a window opened for the file would show as a difference.
    const int windows = frame.mdiArea()->subWindowList().size();
    filesRead.clear();

    auto dlg = dialog();
    chooseDocument(referenceBrowseButton(*dlg), 0);
    // The same scenario file on both sides is accepted, because the reference field holds the
    // title and the target field the path. The reference comes from the document in memory, the
    // target from disk.
    chooseFile(targetFileRadio(*dlg), targetBrowseButton(*dlg), a);
    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);

    EXPECT_TRUE(prompts.asked.empty());
    ASSERT_EQ(resultsWindows().size(), 1);
    EXPECT_EQ(resultsWindows().front()->windowTitle(), QStringLiteral("Comparison of a.bin to %1").arg(a));
    EXPECT_TRUE(shown(resultsWindows().front()).contains("02. (Applied) Modified: Name changed"))
        << shown(resultsWindows().front()).join('\n').toStdString();
    // The file was read without a window, beside the open document, and
    // went on the recent-file list.
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), windows);
    EXPECT_EQ(docs().documents(), QList<CQuorvaldDoc*>{doc});
    ASSERT_EQ(filesRead.size(), 1);
    EXPECT_EQ(filesRead[0], a);
    // Comparing neither saves the document nor takes its edit back.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetScenario(2).GetName(), "Applied");
}

TEST_F(CompareDialog, ARelativeFileNameKeepsItsLetterCase)
{
    // Needs a file system that tells letter case apart; on another one the second write would
    // replace the first file.
    write("MixedCase.bin", taggedTable("Upper"));
    write("mixedcase.bin", taggedTable("Lower"));
    // Bare names are resolved against the current directory; TearDown restores it.
    QDir::setCurrent(QString::fromStdString(dir.path()));
    filesRead.clear();

    // Names that differ only in letter case are two files here.
    auto dlg = dialog();
    referenceFileRadio(*dlg)->setChecked(true);
    targetFileRadio(*dlg)->setChecked(true);
    // The names must reach the file system as typed. Were they turned to lower case, both sides
    // would read mixedcase.bin; were they compared without regard to case, the dialog would refuse
    // them as the same file.
    referenceField(*dlg)->setText("MixedCase.bin");
    targetField(*dlg)->setText("mixedcase.bin");
    QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);

    EXPECT_TRUE(prompts.asked.empty()) << prompts.texts().join('\n').toStdString();
    ASSERT_EQ(resultsWindows().size(), 1);
    EXPECT_EQ(resultsWindows().front()->windowTitle(), "Comparison of MixedCase.bin to mixedcase.bin");
    EXPECT_EQ(resultsWindows().front()->m_results,
              taggedLines("Upper", "Modified: Name changed", Kind::kindModified));
    ASSERT_EQ(filesRead.size(), 2);
    // The reference is read before the target, and the recorded paths are full ones, while the
    // window title above keeps the names as typed.
    EXPECT_EQ(filesRead[0], QString::fromStdString(dir.file("MixedCase.bin")));
    EXPECT_EQ(filesRead[1], QString::fromStdString(dir.file("mixedcase.bin")));
    EXPECT_TRUE(docs().documents().isEmpty());
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
}

TEST_F(CompareDialog, AFileThatCannotBeLoadedIsReportedOnceAndNothingOpens)
{
    const QString good = write("good.bin", taggedTable("Good"));
    const std::string bad = dir.file("short.bin");
    // The file exists and can be opened, so it gets past the dialog's own check for unreadable
    // files and fails later, when it is loaded as a scenario file.
    writeBytes(bad, std::string(100, 'x'));
    const QString badPath = QString::fromStdString(bad);
    filesRead.clear();

    struct Case {
        QString reference;
        QString target;
    } cases[] = {{badPath, good}, {good, badPath}};
    for (const Case& c : cases) {
        prompts.clear();
        filesRead.clear();
        auto dlg = dialog();
        referenceFileRadio(*dlg)->setChecked(true);
        targetFileRadio(*dlg)->setChecked(true);
        referenceField(*dlg)->setText(c.reference);
        targetField(*dlg)->setText(c.target);
        QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);

        ASSERT_EQ(prompts.asked.size(), 1u);
        // This message names the file, unlike the dialog's fixed sentence "Cannot read the
        // reference file you specified."
        EXPECT_TRUE(prompts.asked[0].text.contains(badPath)) << prompts.asked[0].text.toStdString();
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::exclamation);
        EXPECT_TRUE(resultsWindows().isEmpty());
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), 0);
        // Only the good file was read, so only it went on the list.
        const int goodFirst = c.reference == good ? 1 : 0;
        // With the bad file as reference, reading stops there and the good target is not tried, so
        // the list is empty. With the good file first, it is recorded before the target fails,
        // which gives one entry.
        ASSERT_EQ(filesRead.size(), goodFirst);
    }
    EXPECT_TRUE(docs().documents().isEmpty());
}

TEST_F(CompareDialog, ResultsWindowsStayIndependent)
{
    ScenarioTable moved = taggedTable("A");
    // Exchanges two whole scenarios, so their contents still exist in the target but in other
    // slots.
    std::swap(moved[3], moved[4]);
    const QString a = write("a.bin", taggedTable("A"));
    const QString b = write("b.bin", moved);
    const QString c = write("c.bin", taggedTable("C"));

    // The dialog is destroyed at the end of each run, while the results window it opened stays
    // with the frame.
    auto run = [&](const QString& reference, const QString& target) {
        auto dlg = dialog();
        referenceFileRadio(*dlg)->setChecked(true);
        targetFileRadio(*dlg)->setChecked(true);
        referenceField(*dlg)->setText(reference);
        targetField(*dlg)->setText(target);
        QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    };
    run(a, b);
    run(a, c);
    ASSERT_EQ(resultsWindows().size(), 2);
    // The windows come in the order in which they were made, so index 0 is the comparison with
    // b.bin.
    CCompareResultsDlg* first = resultsWindows()[0];
    CCompareResultsDlg* second = resultsWindows()[1];
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Comparison of %1 to %2").arg(a, b));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Comparison of %1 to %2").arg(a, c));
    // The scenario in reference slot 3 is found in target slot 4 and the other way round, so each
    // line names the slot to which its scenario went.
    const std::vector<CCompareResult> expectFirst = taggedLines(
        "A", "Matches", Kind::kindMatch,
        {{3, {"03. (A 3) Moved to 4", Kind::kindMoved}}, {4, {"04. (A 4) Moved to 3", Kind::kindMoved}}});
    const std::vector<CCompareResult> expectSecond = taggedLines("A", "Modified: Name changed", Kind::kindModified);
    EXPECT_EQ(shown(first), texts(expectFirst));
    EXPECT_EQ(shown(second), texts(expectSecond));

    // A filter in one window writes the settings and leaves the other alone.
    QTest::mouseClick(second->findChild<QCheckBox*>("showMatch"), Qt::LeftButton);
    // The default passed here is 1, so reading 0 proves that a value was written. Below, the
    // default 9 cannot be a check box state, so reading 1 proves that the untouched filter was
    // written as well.
    EXPECT_EQ(settings.GetProfileInt("Compare", "ShowMatch", 1), 0);
    EXPECT_EQ(settings.GetProfileInt("Compare", "ShowMoved", 9), 1);
    EXPECT_EQ(shown(first), texts(expectFirst));
    EXPECT_TRUE(first->findChild<QCheckBox*>("showMatch")->isChecked());

    first->close();
    // The closed window is deleted later through a posted event, which no event loop is running to
    // deliver, so it is sent by hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(resultsWindows().size(), 1);
    // The second window has 38 modified lines and two matching ones for the unused slots; with
    // matches hidden, 40 - 2 = 38 are left. Closing the first window did not alter that.
    EXPECT_EQ(shown(resultsWindows().front()).size(), static_cast<qsizetype>(expectSecond.size()) - 2);
}

TEST_F(CompareDialog, CancelDoesNothing)
{
    docs().OpenDocumentFile(write("a.bin", taggedTable("A")));
    filesRead.clear();
    auto dlg = dialog();
    referenceFileRadio(*dlg)->setChecked(true);
    referenceField(*dlg)->setText(QString::fromStdString(dir.file("a.bin")));
    // The target names a document that was not chosen, so Compare would put up a message here;
    // Cancel must close the dialog without running the checks.
    targetField(*dlg)->setText("a.bin");
    QTest::mouseClick(cancelButton(*dlg), Qt::LeftButton);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(resultsWindows().isEmpty());
    EXPECT_EQ(filesRead.size(), 0);
    EXPECT_EQ(docs().documents().size(), 1);
}

TEST_F(CompareDialog, FileCompareOpensTheDialogOverTheActiveView)
{
    const CommandActions& a = frame.commands();
    // Without a document there is nothing to compare, export or import, so the three commands
    // start out disabled.
    for (QAction* action : {a.action("ID_FILE_COMPARE"), a.action("ID_FILE_EXPORT"), a.action("ID_FILE_IMPORT")})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    docs().OpenDocumentFile(write("a.bin", taggedTable("A")));
    for (QAction* action : {a.action("ID_FILE_COMPARE"), a.action("ID_FILE_EXPORT"), a.action("ID_FILE_IMPORT")})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();

    // Proves that the handler ran to this point: an ASSERT that fails inside the lambda returns
    // from the lambda alone.
    bool seen = false;
    answerNextModalDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<CCompareDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->parent(), activeView());
        EXPECT_EQ(dlg->windowTitle(), "Select file to compare");
        EXPECT_TRUE(referenceField(*dlg)->text().isEmpty());
        EXPECT_TRUE(targetDocumentRadio(*dlg)->isChecked());
        // Opens a second modal dialog on top of the first, so this call arms its own answer from
        // within the running one.
        chooseDocument(referenceBrowseButton(*dlg), 0);
        targetFileRadio(*dlg)->setChecked(true);
        targetField(*dlg)->setText(QString::fromStdString(dir.file("a.bin")));
        QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
    });
    // Returns when the modal dialog has closed, so the results can be checked straight after it.
    a.action("ID_FILE_COMPARE")->trigger();
    EXPECT_TRUE(seen);
    ASSERT_EQ(resultsWindows().size(), 1);
    EXPECT_EQ(resultsWindows().front()->parent(), &frame);
    // One line for each of the 40 slots, none hidden, as the filters start switched on.
    EXPECT_EQ(shown(resultsWindows().front()).size(), 40);
    // The dialog is gone once the command returns.
    EXPECT_TRUE(frame.findChildren<CCompareDlg*>().isEmpty());

    // Export and Import reach the active document.
    prompts.files = {"", ""};
    a.action("ID_FILE_EXPORT")->trigger();
    a.action("ID_FILE_IMPORT")->trigger();
    // Exactly two: the comparison asked for no file, because its target path was typed in and not
    // browsed for.
    ASSERT_EQ(prompts.fileDialogs.size(), 2u);
    EXPECT_EQ(prompts.fileDialogs[0].caption, "Save As");
    EXPECT_EQ(prompts.fileDialogs[1].caption, "Open");
}

TEST_F(CompareDialog, ComparedFilesAreReadWithoutAWindow)
{
    const QString path = write("q.bin", taggedTable("Hidden"));
    ASSERT_NE(docs().OpenDocumentFile(path), nullptr);
    filesRead.clear();
    // Called directly, without the dialog. The path is already open as a document, yet the file is
    // read once more beside it and the document count stays at one.
    const auto read = readComparedFile(services(), &frame, path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, taggedTable("Hidden"));
    EXPECT_EQ(filesRead, QStringList({path}));
    EXPECT_EQ(docs().documents().size(), 1);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 1);

    const QString missing = QString::fromStdString(dir.file("none.bin"));
    // A missing file gives one message and no table, and is not recorded: filesRead still holds
    // the single earlier path.
    EXPECT_EQ(readComparedFile(services(), &frame, missing), std::nullopt);
    EXPECT_EQ(prompts.texts(),
              QStringList({missing + "\nCannot find this file.\nPlease verify that the correct path and file name "
                                     "are given."}));
    EXPECT_EQ(filesRead.size(), 1);
}


// Copies between two sides: the reference a.bin and the target b.bin, which
// renames slot 1, swaps slots 2 and 3 and has another slot 5.
class CompareCopy : public CompareDialog {
protected:
    // The base set-up must come first, since it prepares the frame in which the documents open.
    // a.bin is opened before b.bin, so compare() can rely on rows 0 and 1 of the chooser.
    void SetUp() override
    {
        CompareDialog::SetUp();
        reference = taggedTable("A");
        target = reference;
        target[1].SetName("Renamed");
        std::swap(target[2], target[3]);
        target[5].SetName("Other");
        // With name and description both changed, slot 5 no longer counts as a modified scenario:
        // it gives a "Deleted" line for the reference and an "Added" line for the target. Slot 1,
        // with just its name changed, stays "Modified".
        target[5].SetDescription("Elsewhere");
        docA = docs().OpenDocumentFile(write("a.bin", reference));
        docB = docs().OpenDocumentFile(write("b.bin", target));
        ASSERT_NE(docA, nullptr);
        ASSERT_NE(docB, nullptr);
    }

    // Compares the documents, or b.bin as a file when `targetFile`.
    CCompareResultsDlg* compare(bool targetFile = false)
    {
        auto dlg = dialog();
        chooseDocument(referenceBrowseButton(*dlg), 0);
        if (targetFile)
            chooseFile(targetFileRadio(*dlg), targetBrowseButton(*dlg), QString::fromStdString(dir.file("b.bin")));
        else
            chooseDocument(targetBrowseButton(*dlg), 1);
        QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
        EXPECT_EQ(resultsWindows().size(), 1);
        return resultsWindows().isEmpty() ? nullptr : resultsWindows().front();
    }

    static QListWidget* lines(CCompareResultsDlg& results) { return findControl<QListWidget>(results, "listResults"); }
    static QPushButton* copyToTarget(CCompareResultsDlg& r) { return findControl<QPushButton>(r, "btnCopyToTarget"); }
    static QPushButton* copyToReference(CCompareResultsDlg& r)
    {
        return findControl<QPushButton>(r, "btnCopyToReference");
    }

    // Selects the lines of these texts, and only those.
    static void select(CCompareResultsDlg& results, const QStringList& texts)
    {
        QListWidget* list = lines(results);
        list->clearSelection();
        for (const QString& text : texts) {
            const auto found = list->findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            found.front()->setSelected(true);
        }
    }

    // What the window shows after a copy: the two tables compared afresh.
    static std::vector<CCompareResult> comparison(const ScenarioTable& reference, const ScenarioTable& target)
    {
        std::vector<CCompareResult> results;
        CompareScenarios(reference, target, results);
        return results;
    }

    ScenarioTable reference;
    ScenarioTable target;
    // Plain pointers that the fixture does not own; a test that closes a document must not use its
    // pointer afterwards.
    CQuorvaldDoc* docA = nullptr;
    CQuorvaldDoc* docB = nullptr;
};

TEST_F(CompareCopy, CopyToTargetTakesTheReferenceSlotOfEachSelectedLineAsOneStep)
{
    CCompareResultsDlg* results = compare();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(copyToTarget(*results)->isVisible());
    EXPECT_TRUE(copyToReference(*results)->isVisible());
    EXPECT_EQ(copyToTarget(*results)->text(), "Copy to Target");
    EXPECT_EQ(copyToReference(*results)->text(), "Copy to Reference");
    // Nothing selected, nothing to copy.
    EXPECT_FALSE(copyToTarget(*results)->isEnabled());

    // A moved line names its reference slot, an added line its target slot.
    select(*results, {"01. (A 1) Modified: Name changed", "02. (A 2) Moved to 3", "target 05. (Other) Added"});
    ASSERT_TRUE(copyToTarget(*results)->isEnabled());
    // The count before the copy, against which a single step for the three slots is checked.
    const int steps = docB->undoStack().count();
    QTest::mouseClick(copyToTarget(*results), Qt::LeftButton);

    // Slot 2 gets "A 2" back, but slot 3 still holds the "A 2" that the swap put there. The target
    // then has "A 2" twice and "A 3" nowhere, and the copy must not tidy this up.
    ScenarioTable expected = target;
    for (int slot : {1, 2, 5})
        expected[slot] = reference[slot];
    EXPECT_EQ(docB->table(), expected);
    EXPECT_EQ(docA->table(), reference);
    EXPECT_EQ(docB->undoStack().count(), steps + 1);
    EXPECT_TRUE(docB->IsModified());
    EXPECT_EQ(results->m_results, comparison(reference, expected));
    EXPECT_EQ(shown(results), texts(comparison(reference, expected)));
    EXPECT_TRUE(shown(results).contains("01. (A 1) Matches"));
    // The document's windows show the copy.
    EXPECT_EQ(scenarioList(*docs().framesOf(*docB).front()->view())->item(1)->text(), "01. - A 1");

    // One undo takes back the three slots together and brings the document to its unmodified state
    // again.
    docB->undoStack().undo();
    EXPECT_EQ(docB->table(), target);
    EXPECT_FALSE(docB->IsModified());
}

TEST_F(CompareCopy, CopyToReferenceFromTheLinesContextMenu)
{
    CCompareResultsDlg* results = compare();
    ASSERT_NE(results, nullptr);
    QListWidget* list = lines(*results);
    const auto deleted = list->findItems("05. (A 5) Deleted", Qt::MatchExactly);
    ASSERT_EQ(deleted.size(), 1);
    // Both the click and the menu event need the position in viewport coordinates; the menu event
    // takes the global position as well.
    const QPoint at = list->visualItemRect(deleted.front()).center();
    // The right button selects the line under it, as in any list.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(list->selectedItems(), deleted);
    // The menu event is sent directly, so the test does not depend on whether a platform raises it
    // on press or on release. The menu must not block here, because the test looks it up once
    // sendEvent has returned.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    auto* menu = results->findChild<QMenu*>("lineMenu");
    ASSERT_NE(menu, nullptr);
    QStringList offered;
    for (const QAction* action : menu->actions())
        offered << action->text();
    EXPECT_EQ(offered, QStringList({"Copy to Target", "Copy to Reference"}));

    const int steps = docA->undoStack().count();
    // Index 1 is "Copy to Reference", by the order checked above.
    menu->actions().at(1)->trigger();
    menu->close();
    ScenarioTable expected = reference;
    // The copy goes the other way here: slot 5 of the reference takes "Other" from the target, and
    // docB stays as it was.
    expected[5] = target[5];
    EXPECT_EQ(docA->table(), expected);
    EXPECT_EQ(docB->table(), target);
    EXPECT_EQ(docA->undoStack().count(), steps + 1);
    EXPECT_EQ(results->m_results, comparison(expected, target));

    docA->undoStack().undo();
    EXPECT_EQ(docA->table(), reference);
    EXPECT_FALSE(docA->IsModified());
}

TEST_F(CompareCopy, OnlyAnOpenDocumentTakesACopy)
{
    // b.bin as a file: nothing can be copied into it.
    CCompareResultsDlg* results = compare(true);
    ASSERT_NE(results, nullptr);
    // b.bin is also open as docB, but this side was read from the file, so the button is hidden
    // even so.
    EXPECT_FALSE(copyToTarget(*results)->isVisible());
    EXPECT_TRUE(copyToReference(*results)->isVisible());
    select(*results, {"01. (A 1) Modified: Name changed"});
    EXPECT_TRUE(copyToReference(*results)->isEnabled());

    // Once the reference document has closed, its button is grey.
    ASSERT_TRUE(docs().onFileClose(*docA));
    // Delivers the pending deletions, so that the closed document is really gone before the
    // results window is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(docs().documents().size(), 1);
    EXPECT_TRUE(copyToReference(*results)->isVisible());
    // The line is still selected, so it is the closed document that disables the button, not an
    // empty selection.
    EXPECT_FALSE(copyToReference(*results)->isEnabled());
    // Calls the slot past the disabled button: with its document gone it must return without
    // touching the other one.
    results->copyToReference();
    EXPECT_EQ(docB->table(), target);
}

// Files as players have them: a document against its own file, which
// another program wrote again with other bytes after the NULs, matches in
// every slot; a slot renamed in the document is the one difference.
class ComparePlayerFile : public CompareDialog, public ::testing::WithParamInterface<PlayerFile> {};

TEST_P(ComparePlayerFile, OnlyWhatTheReaderKeepsIsCompared)
{
    const std::string file = dir.file("q.bin");
    writeBytes(file, GetParam().bytes);
    // The document is opened before the file is rewritten below, so it holds what was read from
    // the original bytes.
    CQuorvaldDoc* doc = docs().OpenDocumentFile(QString::fromStdString(file));
    ASSERT_NE(doc, nullptr);
    std::string trailing = GetParam().bytes;
    for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
        const auto end = trailing.find('\0', descriptionOffset(slot));
        // The byte after the NUL is changed just where it still lies within the description field.
        // For a description of 10 bytes at offset D, the NUL is at D + 10 and D + 11 becomes 0x7f.
        // A NUL in the last byte, beyond the field or not found at all (npos is the largest value)
        // leaves the slot alone.
        if (end < static_cast<std::size_t>(descriptionOffset(slot) + SCENARIO_DESC_LEN - 1))
            trailing[end + 1] = '\x7f';
    }
    writeBytes(file, trailing);

    // The second round keeps the document and the first results window of the first round, so just
    // the rename separates the two outcomes.
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "slot 3 renamed" : "as read");
        if (renamed) {
            // A copy is changed and handed back through applyScenario. The test needs a file whose
            // slot 3 has another name than this one, or no difference would appear.
            SCENARIO slot = doc->GetScenario(3);
            slot.SetName("Fen Gate");
            doc->applyScenario(3, slot, nullptr);
        }
        auto dlg = dialog();
        chooseDocument(referenceBrowseButton(*dlg), 0);
        chooseFile(targetFileRadio(*dlg), targetBrowseButton(*dlg), QString::fromStdString(file));
        QTest::mouseClick(compareButton(*dlg), Qt::LeftButton);
        EXPECT_TRUE(prompts.asked.empty());
        ASSERT_FALSE(resultsWindows().isEmpty());
        // The window of the first round is still open in the second, so the newest one, at the
        // back, is read.
        const QStringList lines = shown(resultsWindows().back());
        ASSERT_EQ(lines.size(), MAX_SCENARIOS);
        for (int slot = 0; slot < MAX_SCENARIOS; ++slot) {
            const bool differs = renamed && slot == 3;
            // The line count equals MAX_SCENARIOS and the lines run in slot order, so a line's
            // index is its slot. In the second round the line of slot 3 must not end in "
            // Matches", and the others must.
            EXPECT_EQ(lines[slot].endsWith(" Matches"), !differs) << lines[slot].toStdString();
        }
    }
}

// Runs the test once for each player file and puts its label into the test name, so labels have to
// be unique and made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Corpus, ComparePlayerFile, ::testing::ValuesIn(playerFiles()),
                         [](const auto& info) { return info.param.label; });

} // namespace
