/*
 * Exercises the comparison results window, from its stored filter options to the lines its list
 * shows. The tests share a fixture that owns a temporary directory, a settings object on an ini
 * path inside it and a main window; open() builds a window on these and hands it a set of results.
 * Tests then click the check boxes by object name and compare the visible lines, and in several
 * cases the stored keys, with what is expected. The last test checks the window against the output
 * of the command line tool for the same pair of scenario files.
 */
#include "gui/compare/compareresultsdlg.h"

#include "core/compare/comparescenarios.h"
#include "gui/common/codepagetext.h"
#include "core/scenario/scenariofile.h"
#include "core/settings/settingsfile.h"
#include "support/process.h"
#include "support/tempdir.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Kind = CCompareResult::Kind;

const std::vector<std::string> kKeys = {"ShowMatch", "ShowDeleted", "ShowAdded", "ShowModified", "ShowMoved"};

// Texts are raw code page bytes, so the single byte E9 has to reach the list as U+00E9. Kind 7
// matches none of the five options, and its line must never appear.
const std::vector<CCompareResult> kResults = {
    {"00. (Iron Ford) Matches", Kind::kindMatch},
    {"01. (Caf\xE9) Moved to 2", Kind::kindMoved},
    {"02. (Bog) Deleted", Kind::kindDeleted},
    {"03. (Hill) Modified: Name changed", Kind::kindModified},
    {"04. (Dale) Matches", Kind::kindMatch},
    {"05. (Odd) Strange", 7},
    {"target 02. (Fen) Added", Kind::kindAdded},
};

class ResultsWindow : public ::testing::Test {
protected:
    // The results go in before OnInitDialog(), because the list is filled from them there. The
    // main window is the Qt parent and deletes a window that a test leaves open, so callers need
    // not free the pointer.
    CCompareResultsDlg* open(std::vector<CCompareResult> results = kResults)
    {
        auto* dlg = new CCompareResultsDlg(settings, &mainWindow);
        dlg->m_results = std::move(results);
        dlg->OnInitDialog();
        dlg->setWindowTitle(CCompareResultsDlg::captionOf("A.BIN", "/tmp/b.bin"));
        dlg->showNormal();
        return dlg;
    }
    static QStringList shown(CCompareResultsDlg* dlg)
    {
        QStringList lines;
        auto* list = dlg->findChild<QListWidget*>("listResults");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    static QCheckBox* box(CCompareResultsDlg* dlg, const char* name) { return dlg->findChild<QCheckBox*>(name); }

    // The default of -99 is a value the window does not write, so a missing key cannot pass for a
    // stored 0 or 1.
    int stored(const std::string& key) const { return settings.GetProfileInt("Compare", key, -99); }
    void store(const std::string& key, int value) { settings.WriteProfileInt("Compare", key, value); }
    bool written() const { return std::filesystem::exists(path); }

    // Declaration order matters: members are destroyed in reverse, so the main window and its
    // child windows go first, while the settings they were given still exist, and the directory
    // goes last.
    TempDir dir;
    std::string path = dir.file("halquorv.ini");
    SettingsFile settings{path};
    QMainWindow mainWindow;
};

// What the list shows for kResults with all options on. The line of kind 7 is left out, so index 5
// here is index 6 there.
const QStringList kAll = {"00. (Iron Ford) Matches",
                          QString::fromUtf8("01. (Caf\u00e9) Moved to 2"),
                          "02. (Bog) Deleted",
                          "03. (Hill) Modified: Name changed",
                          "04. (Dale) Matches",
                          "target 02. (Fen) Added"};

// No key has been stored yet, so the five checked boxes show that a missing key counts as on.
TEST_F(ResultsWindow, OpensWithTheStoredOptionsAndAllLines)
{
    auto* dlg = open();
    EXPECT_EQ(dlg->windowTitle(), "Comparison of A.BIN to /tmp/b.bin");
    EXPECT_EQ(dlg->parent(), &mainWindow);
    EXPECT_FALSE(dlg->isModal());
    // The options are read, and nothing is written.
    EXPECT_FALSE(written());
    for (const char* name : {"showMatch", "showDeleted", "showAdded", "showModified", "showMoved"})
        EXPECT_TRUE(box(dlg, name)->isChecked()) << name;
    // A line of no known kind is passed over.
    EXPECT_EQ(shown(dlg), kAll);
}

TEST_F(ResultsWindow, ACaptionKeepsPercentSignsOfTheNames)
{
    // Filling the names in one after the other would fail here: after the first step the text is
    // "Comparison of %2.bin to %2", and the second name would then replace both markers.
    EXPECT_EQ(CCompareResultsDlg::captionOf("%2.bin", "%1.bin"), "Comparison of %2.bin to %1.bin");
}

TEST_F(ResultsWindow, EachClickWritesAllFiveKeysAndRefilters)
{
    auto* dlg = open();
    QTest::mouseClick(box(dlg, "showMatch"), Qt::LeftButton);
    // One click writes all five keys, in this fixed order, and not just the one that changed.
    EXPECT_EQ(readBytes(path),
              "[Compare]\nShowMatch=0\nShowDeleted=1\nShowAdded=1\nShowModified=1\nShowMoved=1\n");
    // Hiding matches drops indexes 0 and 4 of kAll; the rest keep their order.
    EXPECT_EQ(shown(dlg), (QStringList{kAll[1], kAll[2], kAll[3], kAll[5]}));

    QTest::mouseClick(box(dlg, "showAdded"), Qt::LeftButton);
    QTest::mouseClick(box(dlg, "showMoved"), Qt::LeftButton);
    EXPECT_EQ(shown(dlg), (QStringList{kAll[2], kAll[3]}));
    QTest::mouseClick(box(dlg, "showDeleted"), Qt::LeftButton);
    QTest::mouseClick(box(dlg, "showModified"), Qt::LeftButton);
    EXPECT_TRUE(shown(dlg).isEmpty());
    for (const auto& key : kKeys)
        EXPECT_EQ(stored(key), 0) << key;

    // Lines come back in their places.
    QTest::mouseClick(box(dlg, "showMoved"), Qt::LeftButton);
    QTest::mouseClick(box(dlg, "showMatch"), Qt::LeftButton);
    EXPECT_EQ(shown(dlg), (QStringList{kAll[0], kAll[1], kAll[4]}));
    for (const char* name : {"showAdded", "showDeleted", "showModified"})
        QTest::mouseClick(box(dlg, name), Qt::LeftButton);
    EXPECT_EQ(shown(dlg), kAll);
    EXPECT_EQ(stored("ShowModified"), 1);
}

TEST_F(ResultsWindow, StoredValuesOutsideZeroToTwoOpenUnchecked)
{
    // Just 1 and 2 open as checked; zero, negative and larger values open unchecked.
    struct Case {
        int stored;
        bool checked;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}, {70000, false}};
    for (const auto& c : cases) {
        store("ShowDeleted", c.stored);
        auto* dlg = open();
        EXPECT_EQ(box(dlg, "showDeleted")->isChecked(), c.checked) << c.stored;
        EXPECT_EQ(shown(dlg).contains(kAll[2]), c.checked) << c.stored;
        delete dlg;
    }

    // The stored 3 opens unchecked, so a single click checks the box and replaces the 3 with a
    // plain 1.
    store("ShowDeleted", 3);
    auto* dlg = open();
    QTest::mouseClick(box(dlg, "showDeleted"), Qt::LeftButton);
    EXPECT_EQ(stored("ShowDeleted"), 1);
    EXPECT_EQ(shown(dlg), kAll);
}

TEST_F(ResultsWindow, EachWindowKeepsItsOwnLinesAndOptions)
{
    auto* first = open();
    QTest::mouseClick(box(first, "showMatch"), Qt::LeftButton);

    // The next window starts from what the first one wrote; the first keeps its own.
    auto* second = open({{"07. (Other) Matches", Kind::kindMatch}, {"08. (More) Deleted", Kind::kindDeleted}});
    EXPECT_FALSE(box(second, "showMatch")->isChecked());
    EXPECT_EQ(shown(second), QStringList{"08. (More) Deleted"});
    QTest::mouseClick(box(second, "showMatch"), Qt::LeftButton);
    QTest::mouseClick(box(second, "showDeleted"), Qt::LeftButton);
    EXPECT_EQ(shown(second), QStringList{"07. (Other) Matches"});

    // The second window has since turned matches on and deleted off in the shared settings. The
    // first must still filter by its own boxes, not by what is stored now.
    EXPECT_FALSE(box(first, "showMatch")->isChecked());
    EXPECT_TRUE(box(first, "showDeleted")->isChecked());
    EXPECT_EQ(shown(first), (QStringList{kAll[1], kAll[2], kAll[3], kAll[5]}));
}

TEST_F(ResultsWindow, EightyLinesAllHiddenWhenEveryOptionIsOff)
{
    for (const auto& key : kKeys)
        store(key, 0);
    std::vector<CCompareResult> results;
    for (int i = 0; i < 40; ++i) {
        results.emplace_back("deleted " + std::to_string(i), Kind::kindDeleted);
    }
    for (int i = 0; i < 40; ++i)
        results.emplace_back("added " + std::to_string(i), Kind::kindAdded);
    auto* dlg = open(results);
    EXPECT_TRUE(shown(dlg).isEmpty());
    QTest::mouseClick(box(dlg, "showAdded"), Qt::LeftButton);
    // Stops the test on a wrong count, since front() and back() must not be called on an empty
    // list.
    ASSERT_EQ(shown(dlg).size(), 40);
    EXPECT_EQ(shown(dlg).front(), "added 0");
    EXPECT_EQ(shown(dlg).back(), "added 39");
}

TEST_F(ResultsWindow, EscapeAndEnterCloseWithoutWritingSettings)
{
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // QPointer turns null once the window is destroyed, which lets the check below run without
        // touching a dead object.
        QPointer<CCompareResultsDlg> dlg = open();
        dlg->findChild<QListWidget*>("listResults")->setFocus();
        // The key goes to the list, not to the window itself, so this also covers closing while
        // the list has the focus.
        QTest::keyClick(dlg->findChild<QListWidget*>("listResults"), Qt::Key(key));
        // Deferred deletion waits for an event loop, and none runs here, so the pending deletes
        // are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dlg.isNull()) << key;
    }
    EXPECT_FALSE(written());
}

TEST_F(ResultsWindow, LooksAndNamesItsControls)
{
    auto* dlg = open();
    EXPECT_EQ(dlg->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(dlg->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(dlg->findChild<QListWidget*>("listResults")->accessibleName(), "Results");
    const std::pair<const char*, const char*> boxes[] = {{"showMatch", "Show matching"},
                                                         {"showDeleted", "Show deleted"},
                                                         {"showAdded", "Show added"},
                                                         {"showModified", "Show modified"},
                                                         {"showMoved", "Show moved"}};
    for (const auto& [name, text] : boxes) {
        EXPECT_EQ(box(dlg, name)->text(), text);
        EXPECT_EQ(box(dlg, name)->accessibleName(), text);
    }
    // Tab order follows the window's layout: list, then the options row by row.
    QWidget* w = dlg->findChild<QListWidget*>("listResults");
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        w = w->nextInFocusChain();
        // The focus chain also holds widgets that Tab does not stop at; these are skipped.
        while (!(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    EXPECT_EQ(order, (QStringList{"showMatch", "showModified", "showAdded", "showDeleted", "showMoved"}));
}

TEST_F(ResultsWindow, ShowsTheLinesTheCommandLineToolPrints)
{
    // Hides the fixture's directory of the same name, so the scenario files lie apart from the ini
    // file.
    TempDir dir;
    ScenarioTable reference;
    for (int i = 0; i < 12; ++i) {
        reference[i].SetName("Na\xEFve " + std::to_string(i));
        reference[i].SetDescription("Story " + std::to_string(i));
        reference[i].bActive = 1;
    }
    ScenarioTable target = reference;
    // Gives the comparison varied input: slots 0 and 9 trade places, 2 is renamed, 3 is emptied
    // and 20 gains a name.
    std::swap(target[0], target[9]);
    target[2].SetName("Renamed");
    target[3].Reset();
    target[20].SetName("Brand new");
    ASSERT_TRUE(writeScenarioFile(dir.file("ref.bin"), reference));
    ASSERT_TRUE(writeScenarioFile(dir.file("target.bin"), target));

    // Both tables are read back from disk, so the window's results come from the same files that
    // the tool is given.
    ScenarioTable loadedReference;
    ScenarioTable loadedTarget;
    ASSERT_TRUE(readScenarioFile(dir.file("ref.bin"), loadedReference));
    ASSERT_TRUE(readScenarioFile(dir.file("target.bin"), loadedTarget));
    std::vector<CCompareResult> results;
    CompareScenarios(loadedReference, loadedTarget, results);
    auto* dlg = open(results);

    std::string listed;
    for (const QString& line : shown(dlg))
        listed += codepagetext::fromUnicode(line).value() + "\n";
    const auto r = runProcess({HALQUORV_CLI_PATH, "compare", dir.file("ref.bin"), dir.file("target.bin")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, listed);
    // Slot 20 of the reference is found at the target slot 3 that was reset.
    EXPECT_EQ(shown(dlg).size(), 41);
    EXPECT_TRUE(shown(dlg).contains("20. (Unused) Moved to 3"));
}

} // namespace
