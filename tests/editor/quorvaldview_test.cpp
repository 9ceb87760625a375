/*
 * Drives the scenario view as a user would, by selecting slots, typing and pressing Apply, and
 * checks the controls together with the document behind them. An edit stays in the fields until
 * Apply has checked it and stored it in the document, which then announces the changed slot so
 * that each open view updates its line. Refusals and questions go to scripted prompts: a test sets
 * the answers before the call and reads afterwards what was asked. Later tests cover bursts of
 * changes, the conversion between stored bytes and shown characters, and the tab order.
 */
#include "gui/editor/quorvaldview.h"

#include "gui/document/quorvalddoc.h"
#include "support/scriptedprompts.h"
#include "viewtestfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST_F(View, ListsTheFortySlotsAndLoadsSlotZero)
{
    const QStringList all = lines(*view);
    // A line is the two-digit slot, a plus for active or a minus for inactive, and the name.
    ASSERT_EQ(all.size(), 40);
    EXPECT_EQ(all[0], "00. + Alpha");
    EXPECT_EQ(all[2], "02. - Slot 2");
    EXPECT_EQ(all[37], "37. + Slot 37");
    EXPECT_EQ(all[39], "39. - Unused");
    EXPECT_EQ(view->currentSlot(), 0);
    EXPECT_EQ(scenarioList(*view)->currentRow(), 0);
    EXPECT_EQ(nameField(*view)->text(), "Alpha");
    EXPECT_EQ(view->descriptionText(), "About slot 0");
    EXPECT_TRUE(activeBox(*view)->isChecked());
    // Filling the fields from the record must not count as an edit, or Apply would be enabled
    // before the user has done anything.
    EXPECT_FALSE(applyButton(*view)->isEnabled());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(View, EditAndApplyStoresTheRecordAndTellsTheOtherViews)
{
    QSignalSpy updates(&doc, &CQuorvaldDoc::viewsUpdated);
    select(*view, 4);
    EXPECT_FALSE(applyButton(*view)->isEnabled());
    setName(*view, "Iron Ford");
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    setDescription(*view, "Two lines\nof text");
    activeBox(*view)->click();
    apply(*view);

    EXPECT_FALSE(applyButton(*view)->isEnabled());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetScenario(4).GetName(), "Iron Ford");
    // The field separates lines with "\n" alone; the record holds CR LF, so the break is converted
    // on the way in.
    EXPECT_EQ(doc.GetScenario(4).GetDescription(), "Two lines\r\nof text");
    EXPECT_EQ(doc.GetScenario(4).bActive, 0);
    EXPECT_EQ(lines(*view)[4], "04. - Iron Ford");
    EXPECT_EQ(scenarioList(*view)->currentRow(), 4);
    // One apply gives one announcement. Its arguments are the view that stored the record and the
    // slot that changed.
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates[0][0].value<QObject*>(), view.get());
    EXPECT_EQ(updates[0][1].toInt(), 4);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(View, ApplyFollowsTheChangesAndIgnoresEmptyFields)
{
    activeBox(*view)->click();
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    // The second click brings the box back to the stored value and Apply goes off again: the
    // button follows the difference from the record, not the mere fact of a click.
    activeBox(*view)->click();
    EXPECT_FALSE(applyButton(*view)->isEnabled());

    type(nameField(*view), "x");
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    // An empty field leaves the state as it was; applying stores the empty name.
    setName(*view, "");
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    apply(*view);
    EXPECT_EQ(doc.GetScenario(0).GetName(), "");
    EXPECT_EQ(lines(*view)[0], "00. + ");
}

// One input for the field check: a name of nameLength letters and a description, with the refusal
// they should lead to, if any.
struct LimitCase {
    const char* label;
    int nameLength;
    QString description;
    const char* message; // nullptr: accepted
    // The field that must have the focus after a refusal; it is not looked at for accepted input.
    bool focusOnName;
};

// GoogleTest finds this function by argument-dependent lookup and reports the label instead of the
// raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }

// Joins the view fixture with a parameter, so that each case starts with a view and a document of
// its own.
class Limits : public View, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, FieldCheck)
{
    const LimitCase& c = GetParam();
    // Taken before the edit, to prove after a refusal that the stored record has not changed.
    const SCENARIO before = doc.GetScenario(1);
    select(*view, 1);
    setName(*view, QString(c.nameLength, QLatin1Char('n')));
    setDescription(*view, c.description);
    ASSERT_TRUE(applyButton(*view)->isEnabled());
    apply(*view);
    if (!c.message) {
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_EQ(doc.GetScenario(1).GetName(), std::string(c.nameLength, 'n'));
        // Index 13 is the last byte of the name field. A name of 14 characters fills it and leaves
        // no terminator there; a shorter one leaves it zero.
        EXPECT_EQ(doc.GetScenario(1).szName[13], c.nameLength == 14 ? 'n' : '\0');
        EXPECT_EQ(QString::fromLatin1(doc.GetScenario(1).GetDescription()),
                  QString(c.description).replace("\n", "\r\n"));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(applyButton(*view)->isEnabled());
        return;
    }
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, c.message);
    EXPECT_EQ(prompts.asked[0].caption, "Halquorv Windows Application");
    EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::stop);
    EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::ok);
    // The two fields are of different widget classes, so one side is cast to QWidget* to give the
    // conditional a common type.
    EXPECT_EQ(QApplication::focusWidget(),
              c.focusOnName ? static_cast<QWidget*>(nameField(*view)) : descriptionField(*view));
    if (c.focusOnName) {
        EXPECT_FALSE(nameField(*view)->hasSelectedText());
    }
    // A refusal stores nothing, but the typed text stays and Apply remains enabled, so the user
    // can shorten the text and try again.
    EXPECT_EQ(doc.GetScenario(1), before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    EXPECT_EQ(nameField(*view)->text().size(), c.nameLength);
}

const char* const kNameTooLong = "You have specified more than 14 characters for the scenario name.";
const char* const kDescriptionTooLong = "You have specified more than 160 characters for the scenario description.";

// The limit applies to stored bytes, not to typed characters: 79 + 2 + 79 = 160 is accepted, while
// 80 + 2 + 79 = 161 is refused although the field holds only 160 characters.
INSTANTIATE_TEST_SUITE_P(
    View, Limits,
    ::testing::Values(LimitCase{"fullName", 14, "d", nullptr, true},
                      LimitCase{"nameOneOver", 15, "d", kNameTooLong, true},
                      LimitCase{"fullDescription", 3, QString(160, 'd'), nullptr, false},
                      LimitCase{"descriptionOneOver", 3, QString(161, 'd'), kDescriptionTooLong, false},
                      // A line break is CR LF in the table: two bytes.
                      LimitCase{"lineBreakFits", 3, QString(79, 'a') + "\n" + QString(79, 'b'), nullptr, false},
                      LimitCase{"lineBreakCountsTwo", 3, QString(80, 'a') + "\n" + QString(79, 'b'),
                                kDescriptionTooLong, false},
                      // The name is checked first.
                      LimitCase{"bothTooLong", 15, QString(161, 'd'), kNameTooLong, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(View, UnusedSlotsAskFirst)
{
    // Both slots run in one test, so the prompts are cleared at the start of each round and the
    // modified flag at its end; otherwise the second round would see what the first one left.
    for (const int slot : {38, 39}) {
        prompts.clear();
        select(*view, slot);
        setName(*view, "Spare");
        prompts.answers = {UserPrompts::Answer::no};
        apply(*view);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text,
                  "This item is not used by Halvex (DOS).\r\nAre you sure you want to change it?");
        EXPECT_EQ(prompts.asked[0].caption, "Warning");
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::question);
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::yesNo);
        EXPECT_EQ(doc.GetScenario(slot).GetName(), "Unused");
        EXPECT_FALSE(doc.IsModified());
        // Answering no keeps the typed name and leaves Apply enabled, which lets the next apply()
        // below succeed without typing again.
        EXPECT_EQ(nameField(*view)->text(), "Spare");
        EXPECT_TRUE(applyButton(*view)->isEnabled());

        prompts.answers = {UserPrompts::Answer::yes};
        apply(*view);
        EXPECT_EQ(doc.GetScenario(slot).GetName(), "Spare");
        EXPECT_TRUE(doc.IsModified());
        EXPECT_FALSE(applyButton(*view)->isEnabled());
        doc.SetModifiedFlag(false);
    }
}

TEST_F(View, AnotherSelectionDropsUnappliedEdits)
{
    select(*view, 3);
    setName(*view, "Typed");
    // Clicking the entry already selected reloads nothing.
    select(*view, 3);
    EXPECT_EQ(nameField(*view)->text(), "Typed");
    EXPECT_TRUE(applyButton(*view)->isEnabled());

    // Moving to another slot loads its record over the typed text without asking. Back on slot 3
    // the stored name shows, which proves that nothing was saved on the way.
    select(*view, 5);
    EXPECT_EQ(nameField(*view)->text(), "Slot 5");
    EXPECT_FALSE(applyButton(*view)->isEnabled());
    select(*view, 3);
    EXPECT_EQ(nameField(*view)->text(), "Slot 3");
    EXPECT_EQ(doc.GetScenario(3).GetName(), "Slot 3");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(View, TwoViewsStayInStepEachWithItsOwnPlace)
{
    auto second = open();
    QListWidget* firstList = scenarioList(*view);
    QListWidget* secondList = scenarioList(*second);
    // The scroll positions compared below mean something only if the list is longer than its
    // window.
    ASSERT_GT(firstList->verticalScrollBar()->maximum(), 0) << "the list should scroll";

    select(*view, 30);
    firstList->verticalScrollBar()->setValue(firstList->verticalScrollBar()->maximum());
    const int firstTop = firstList->verticalScrollBar()->value();
    select(*second, 7);
    // Set after the selection, because making an entry current can itself scroll the list.
    secondList->verticalScrollBar()->setValue(2);
    setName(*second, "Not applied");

    setName(*view, "Changed");
    apply(*view);

    // Applying in one view updates the line in the other, which keeps its own selection and scroll
    // position.
    EXPECT_EQ(lines(*second)[30], "30. + Changed");
    EXPECT_EQ(secondList->currentRow(), 7);
    EXPECT_EQ(second->currentSlot(), 7);
    EXPECT_EQ(secondList->verticalScrollBar()->value(), 2);
    // The other view's unapplied edit gives way to the stored values.
    EXPECT_EQ(nameField(*second)->text(), "Slot 7");
    EXPECT_FALSE(applyButton(*second)->isEnabled());

    EXPECT_EQ(firstList->currentRow(), 30);
    EXPECT_EQ(firstList->verticalScrollBar()->value(), firstTop);

    // And back the other way.
    select(*second, 8);
    setName(*second, "From two");
    apply(*second);
    EXPECT_EQ(lines(*view)[8], "08. - From two");
    EXPECT_EQ(firstList->currentRow(), 30);
    EXPECT_EQ(firstList->verticalScrollBar()->value(), firstTop);
}

TEST_F(View, AChangedSlotRepaintsItsLineOnlyAndAWholeTableRefillsOnce)
{
    auto second = open();
    QListWidget* firstList = scenarioList(*view);
    QListWidget* secondList = scenarioList(*second);
    select(*view, 30);
    select(*second, 7);
    secondList->verticalScrollBar()->setValue(2);
    // Collects the item pointers. If they are equal later, the items themselves have survived; a
    // refill would have replaced them even where the texts are the same.
    const auto itemsOf = [](QListWidget* list) {
        std::vector<QListWidgetItem*> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back(list->item(i));
        return items;
    };
    const auto firstItems = itemsOf(firstList);
    const auto secondItems = itemsOf(secondList);
    // The spies start after the selections, so they count only what the edits below cause. A
    // modelReset stands for a refill of the whole list.
    QSignalSpy firstRefills(firstList->model(), &QAbstractItemModel::modelReset);
    QSignalSpy secondRefills(secondList->model(), &QAbstractItemModel::modelReset);
    QSignalSpy updates(&doc, &CQuorvaldDoc::viewsUpdated);

    // One slot: its line is repainted on the same item, in both views.
    const auto expectSlot30 = [&](const QString& line, const QString& firstName) {
        EXPECT_EQ(itemsOf(firstList), firstItems);
        EXPECT_EQ(itemsOf(secondList), secondItems);
        EXPECT_EQ(firstList->item(30)->text(), line);
        EXPECT_EQ(secondList->item(30)->text(), line);
        EXPECT_EQ(nameField(*view)->text(), firstName);
        EXPECT_EQ(nameField(*second)->text(), "Slot 7");
        EXPECT_EQ(secondList->currentRow(), 7);
        EXPECT_EQ(secondList->verticalScrollBar()->value(), 2);
        EXPECT_EQ(firstRefills.count(), 0);
        EXPECT_EQ(secondRefills.count(), 0);
    };
    setName(*view, "Changed");
    apply(*view);
    expectSlot30("30. + Changed", "Changed");
    doc.undoStack().undo();
    expectSlot30("30. + Slot 30", "Slot 30");
    doc.undoStack().redo();
    expectSlot30("30. + Changed", "Changed");
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update[1].toInt(), 30);

    // The whole table, and an undo of it: one refill per view for each,
    // with a hint that names no slot, not even slot 0.
    ScenarioTable other = doc.table();
    for (int i = 0; i < MAX_SCENARIOS; ++i)
        other[static_cast<std::size_t>(i)].SetName("New " + std::to_string(i));
    // Drops the announcements of the single-slot steps, so that just the import and its undo are
    // counted below.
    updates.clear();
    doc.replaceTable(other, "Import");
    EXPECT_EQ(firstRefills.count(), 1);
    EXPECT_EQ(secondRefills.count(), 1);
    EXPECT_EQ(secondList->item(0)->text(), "00. + New 0");
    EXPECT_EQ(nameField(*second)->text(), "New 7");
    doc.undoStack().undo();
    EXPECT_EQ(firstRefills.count(), 2);
    EXPECT_EQ(secondRefills.count(), 2);
    EXPECT_EQ(secondList->item(0)->text(), "00. + Alpha");
    // The undo takes back only the import. The earlier edit of slot 30 is a step of its own and
    // stays, hence "Changed" and not "Slot 30".
    EXPECT_EQ(nameField(*view)->text(), "Changed");
    EXPECT_EQ(firstList->currentRow(), 30);
    EXPECT_EQ(secondList->currentRow(), 7);
    EXPECT_EQ(secondList->verticalScrollBar()->value(), 2);
    ASSERT_EQ(updates.count(), 2);
    // The hint must differ from each valid index, or a view would update one line and leave the
    // others out of date.
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update[1].toInt(), CQuorvaldDoc::kWholeTable);
}

// Many steps before the event loop turns, as a held Ctrl+Z makes them: the
// lines read as the document holds them at once, each changed line is
// repainted once, at the next turn, and what is typed meanwhile stays.
TEST_F(View, ABurstOfStepsRepaintsEachChangedLineOnceAndKeepsWhatIsTypedAfterIt)
{
    auto second = open();
    select(*view, 30);
    select(*second, 7);
    // Handles what opening and selecting have left in the event queue, so that the spies attached
    // next see only the repaints of the burst.
    QCoreApplication::processEvents();
    QSignalSpy firstRepaints(scenarioList(*view)->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy secondRepaints(scenarioList(*second)->model(), &QAbstractItemModel::dataChanged);
    for (int round = 0; round < 5; ++round) {
        for (const int slot : {3, 30}) {
            SCENARIO record = doc.GetScenario(slot);
            record.SetName("Round " + std::to_string(round));
            // No view is named as the source, so both views have to take the change from the
            // document.
            doc.applyScenario(slot, record, nullptr);
            // The slot is padded to two digits as in the list: slot 3 in round 4 reads "03. +
            // Round 4".
            const QString line = QStringLiteral("%1. + Round %2").arg(slot, 2, 10, QLatin1Char('0')).arg(round);
            EXPECT_EQ(scenarioList(*view)->item(slot)->text(), line);
            EXPECT_EQ(scenarioList(*second)->item(slot)->text(), line);
        }
    }
    EXPECT_EQ(nameField(*view)->text(), "Round 4");
    // Takes back only the last step, slot 30 in round 4, so that slot shows round 3 again while
    // slot 3 keeps round 4.
    doc.undoStack().undo();
    EXPECT_EQ(lines(*second)[30], "30. + Round 3");
    EXPECT_EQ(nameField(*view)->text(), "Round 3");
    // Typed before the event loop turns. The delayed repaint must not reload the fields of slot 7,
    // which the burst did not touch, or this text would be lost.
    setName(*second, "Typed");

    QCoreApplication::processEvents();
    EXPECT_EQ(nameField(*second)->text(), "Typed");
    EXPECT_TRUE(applyButton(*second)->isEnabled());
    EXPECT_EQ(lines(*view)[3], "03. + Round 4");
    for (const QSignalSpy* repaints : {&firstRepaints, &secondRepaints}) {
        QList<int> rows;
        for (const QList<QVariant>& change : *repaints) {
            const auto topLeft = change[0].value<QModelIndex>();
            // Equal corners mean that a signal covers a single row, so the rows collected are
            // exactly the lines repainted.
            EXPECT_EQ(topLeft, change[1].value<QModelIndex>());
            rows.append(topLeft.row());
        }
        // The order of the repaints does not matter, only that ten changes and an undo lead to one
        // for row 3 and one for row 30.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, QList<int>({3, 30}));
    }
}

TEST_F(View, HighBitBytesAreShownAndStoredBackUnchanged)
{
    // é, the unassigned 0x81 and 0x9D, a no-break space and Ÿ.
    const std::string name = "Caf\xE9\x81\x9D\xA0\x9F";
    const std::string description = "Deux\xA0mots \x80 \xFF";
    ScenarioTable table = doc.table();
    table[6].SetName(name);
    table[6].SetDescription(description);
    // Puts the bytes into the document as stored data, so that the view has to decode them before
    // it shows them; 0x80 in the description appears as the euro sign.
    loadTable(doc, table);
    select(*view, 6);
    EXPECT_EQ(nameField(*view)->text(), QString::fromUtf8("Caf\u00e9\u0081\u009d\u00a0\u0178"));
    EXPECT_EQ(lines(*view)[6], QString::fromUtf8("06. + Caf\u00e9\u0081\u009d\u00a0\u0178"));
    EXPECT_EQ(view->descriptionText(), QString::fromUtf8("Deux\u00a0mots \u20ac \u00ff"));
    // Had the decoded text not turned back into the same bytes, it would look like an edit and
    // enable Apply.
    EXPECT_FALSE(applyButton(*view)->isEnabled());

    // Changing only the box makes the apply write the untouched texts back as well, which tests
    // the way from bytes to characters and back.
    activeBox(*view)->click();
    apply(*view);
    EXPECT_EQ(doc.GetScenario(6).GetName(), name);
    EXPECT_EQ(doc.GetScenario(6).GetDescription(), description);
    EXPECT_EQ(doc.GetScenario(6).bActive, 0);
}

TEST_F(View, TypedCharactersGoThroughTheCodePage)
{
    setName(*view, QString::fromUtf8("\u20ac uro"));
    apply(*view);
    // The euro sign, U+20AC, becomes the single byte 0x80; the rest is plain ASCII and keeps its
    // values.
    EXPECT_EQ(doc.GetScenario(0).GetName(), "\x80 uro");
}

TEST_F(View, UnmappableCharactersAreRefused)
{
    struct Case {
        QString name;
        QString description;
        QString message;
        bool focusOnName;
    };
    // The first case fails on the name, the second has a valid name so that the description is
    // reached. The emoji takes two UTF-16 units in a QString, yet the message must name it as one
    // character, U+1F600.
    const Case cases[] = {
        {QString::fromUtf8("Om\u03a9ga"), "d",
         QString::fromUtf8("The character \"\u03a9\" (U+03A9) cannot be stored in a scenario file. "
                           "Remove it from the scenario name."),
         true},
        {"Fine", QString::fromUtf8("Smile \U0001F600"),
         QString::fromUtf8("The character \"\U0001F600\" (U+1F600) cannot be stored in a scenario file. "
                           "Remove it from the scenario description."),
         false},
    };
    for (const Case& c : cases) {
        prompts.clear();
        const SCENARIO before = doc.GetScenario(0);
        setName(*view, c.name);
        setDescription(*view, c.description);
        ASSERT_TRUE(applyButton(*view)->isEnabled());
        apply(*view);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, c.message);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::stop);
        EXPECT_EQ(prompts.asked[0].caption, "Halquorv Windows Application");
        EXPECT_EQ(QApplication::focusWidget(),
                  c.focusOnName ? static_cast<QWidget*>(nameField(*view)) : descriptionField(*view));
        // Nothing is stored in either round, which is why the modified flag needs no reset between
        // them.
        EXPECT_EQ(doc.GetScenario(0), before);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(View, ControlsHaveNamesAndTheTemplatesTabOrder)
{
    const QWidget* order[] = {scenarioList(*view), nameField(*view),  activeBox(*view),
                              descriptionField(*view), applyButton(*view), findField(*view),
                              findFirstButton(*view),  findNextButton(*view)};
    activeBox(*view)->click(); // Apply Changes takes the focus only while enabled
    scenarioList(*view)->setFocus();
    // Starts at 1 because the focus is already on order[0]. Each Tab goes to the widget that has
    // the focus at that moment, so the description field must pass it on rather than insert a tab.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
    for (const QWidget* w : order)
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    EXPECT_EQ(findFirstButton(*view)->text(), "Find &First");
    EXPECT_EQ(findNextButton(*view)->text(), "Find &Next");
    EXPECT_EQ(applyButton(*view)->text(), "Apply Changes");
    EXPECT_EQ(activeBox(*view)->text(), "Active");
}

} // namespace
