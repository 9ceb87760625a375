/*
 * Drives the scenario view through its find buttons and edit commands, then compares the current
 * slot, the list row, the form fields, the recorded prompts and the document. Both fixtures build
 * on View, whose set-up has to run before they touch the table or the clipboard. Typed text lives
 * only in the form here: searches read the stored names, and a copy takes the form's values
 * without changing the working copy or the document. Tests that expect a message count the
 * prompts, so an earlier prompt in the same test would make them fail.
 */
#include "gui/editor/quorvaldview.h"

#include "gui/editor/scenarioclipboard.h"
#include "viewtestfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kNotFound = QStringLiteral("String not found in this list");

// The names the searches run over; the other slots keep "Slot i", and 38
// and 39 the reset name "Unused".
class Find : public View {
protected:
    // Edits a copy of the table and loads it back, so the names count as stored and not as typed.
    // Slot 5 holds the capitals inside a longer name and comes after slot 3, which lets the slot
    // that is hit tell an exact search from one that ignores case.
    void SetUp() override
    {
        View::SetUp();
        ScenarioTable table = doc.table();
        table[3].SetName("Unused");
        table[3].SetDescription("Unused");
        table[5].SetName("xUNUSy");
        table[7].SetName("Unused");
        table[10].SetName("Caf\xE9 Noir"); // Café
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the C of COLE would be read as part of the escape.
        table[12].SetName("\xC9" "COLE");  // ÉCOLE
        loadTable(doc, table);
    }

    void findFirst(const QString& text)
    {
        findField(*view)->setText(text);
        QTest::mouseClick(findFirstButton(*view), Qt::LeftButton);
    }

    void findNext(const QString& text)
    {
        findField(*view)->setText(text);
        QTest::mouseClick(findNextButton(*view), Qt::LeftButton);
    }

    // The one message of a failed search, and nothing else shown.
    void expectNotFound()
    {
        // A fatal check, so that asked[0] is not read from an empty list. It ends only this
        // helper; the calling test goes on.
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, kNotFound);
        EXPECT_EQ(prompts.asked[0].caption, "Find");
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::ok);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::none);
    }
};

struct FindCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    QString text;
    bool ignoreCase;
    int found; // -1: the message, and the form stays on slot 0
    QString name; // the name the form then shows
};

// Google Test finds this through the argument's type and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.label; }

class FindFirst : public Find, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindFirst, SearchesTheStoredNamesFromSlotZero)
{
    const FindCase& c = GetParam();
    options.m_bIgnoreCase = c.ignoreCase;
    findFirst(c.text);
    if (c.found < 0) {
        expectNotFound();
        EXPECT_EQ(view->currentSlot(), 0);
        EXPECT_EQ(scenarioList(*view)->currentRow(), 0);
        EXPECT_EQ(nameField(*view)->text(), c.name);
    } else {
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_EQ(view->currentSlot(), c.found);
        EXPECT_EQ(scenarioList(*view)->currentRow(), c.found);
        EXPECT_EQ(nameField(*view)->text(), c.name);
        // Each hit in the table lies away from slot 0, so the form has just loaded a stored record
        // and there is nothing to apply.
        EXPECT_FALSE(applyButton(*view)->isEnabled());
    }
    // The find field keeps the text as typed.
    EXPECT_EQ(findField(*view)->text(), c.text);
}

// Where several names match, the lowest slot wins. Ignoring case, the capital É matches the é of
// slot 10 before it gets to slot 12; exact, it passes slot 10 by. "ot 2" also occurs in "Slot 20",
// but slot 2 comes first.
INSTANTIATE_TEST_SUITE_P(
    Find, FindFirst,
    ::testing::Values(FindCase{"capitalsIgnoringCaseFindUnused", "UNUS", true, 3, "Unused"},
                      FindCase{"capitalsExactFindOnlyCapitals", "UNUS", false, 5, "xUNUSy"},
                      FindCase{"exactWithoutAMatch", "UNUSED", false, -1, "Alpha"},
                      FindCase{"insideAName", "sed", true, 3, "Unused"},
                      FindCase{"insideANameExact", "ot 2", false, 2, "Slot 2"},
                      FindCase{"accentedCapitalIgnoringCase", QString::fromUtf8("\u00c9"), true, 10,
                               QString::fromUtf8("Caf\u00e9 Noir")},
                      FindCase{"accentedCapitalExact", QString::fromUtf8("\u00c9"), false, 12,
                               QString::fromUtf8("\u00c9COLE")},
                      FindCase{"accentedSmallIgnoringCase", QString::fromUtf8("\u00e9cole"), true, 12,
                               QString::fromUtf8("\u00c9COLE")},
                      FindCase{"accentedSmallExact", QString::fromUtf8("\u00e9cole"), false, -1, "Alpha"},
                      // Descriptions are not searched.
                      FindCase{"descriptionText", "About", true, -1, "Alpha"},
                      // A character the code page cannot hold is in no name.
                      FindCase{"outsideTheCodePage", QString::fromUtf8("\u03a9"), true, -1, "Alpha"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Find, FindNextGoesOnAfterTheCurrentSlotWithoutWrapping)
{
    findFirst("unused");
    EXPECT_EQ(view->currentSlot(), 3);
    // Slot 5 is passed over although case is ignored: "xunusy" contains "unus" but not "unused".
    for (const int expected : {7, 38, 39}) {
        findNext("unused");
        EXPECT_EQ(view->currentSlot(), expected);
    }
    EXPECT_TRUE(prompts.asked.empty());
    // Find First starts at the top again.
    findFirst("unused");
    EXPECT_EQ(view->currentSlot(), 3);
    findFirst("unused");
    EXPECT_EQ(view->currentSlot(), 3);
    // No later match: the message, and the form stays.
    findNext("Alpha");
    // "Alpha" is the name in slot 0, behind the current slot 3, so only a search that wrapped
    // would find it.
    expectNotFound();
    EXPECT_EQ(view->currentSlot(), 3);
}

// Slot 39 is itself named "Unused", so this also shows that the search begins after the current
// slot and not on it. The typed name must survive the failed search, still waiting to be applied.
TEST_F(Find, FindNextOnTheLastSlotShowsTheMessageAndChangesNothing)
{
    select(*view, 39);
    setName(*view, "Typed");
    ASSERT_TRUE(applyButton(*view)->isEnabled());
    findNext("Unused");
    expectNotFound();
    EXPECT_EQ(view->currentSlot(), 39);
    EXPECT_EQ(scenarioList(*view)->currentRow(), 39);
    EXPECT_EQ(nameField(*view)->text(), "Typed");
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    EXPECT_FALSE(doc.IsModified());
}

// The option changes between searches with no call to tell the view, so a value remembered from an
// earlier search would give the wrong slot. The first search relies on the fixture starting with
// case ignored.
TEST_F(Find, TheOptionIsReadAtEverySearch)
{
    findFirst("UNUS");
    EXPECT_EQ(view->currentSlot(), 3);
    options.m_bIgnoreCase = false;
    findFirst("UNUS");
    EXPECT_EQ(view->currentSlot(), 5);
    options.m_bIgnoreCase = true;
    findFirst("UNUS");
    EXPECT_EQ(view->currentSlot(), 3);
}

// "Zebra" stands only in the name field of slot 1, not in the table, so even the slot on display
// is no match.
TEST_F(Find, OnlyStoredNamesCountNotTypedOnes)
{
    select(*view, 1);
    setName(*view, "Zebra");
    findFirst("Zebra");
    expectNotFound();
    EXPECT_EQ(nameField(*view)->text(), "Zebra");
    EXPECT_EQ(view->currentSlot(), 1);
}

TEST_F(Find, AHitOnTheCurrentSlotKeepsTheEditsAnotherDropsThem)
{
    select(*view, 3);
    setName(*view, "Typed");
    ASSERT_TRUE(applyButton(*view)->isEnabled());
    // Slot 3 matches by its stored name "Unused" while its field reads "Typed". The hit is the
    // slot already shown, so the form is not loaded again and the edit stays.
    findFirst("UNUS");
    EXPECT_EQ(view->currentSlot(), 3);
    EXPECT_EQ(nameField(*view)->text(), "Typed");
    EXPECT_TRUE(applyButton(*view)->isEnabled());

    // Moving to slot 5 loads its record over the form. The edit is lost without a question and
    // never reaches the document.
    findNext("UNUS");
    EXPECT_EQ(view->currentSlot(), 5);
    EXPECT_EQ(nameField(*view)->text(), "xUNUSy");
    EXPECT_FALSE(applyButton(*view)->isEnabled());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc.GetScenario(3).GetName(), "Unused");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Find, ButtonsAreEnabledExactlyWhileTheFieldHoldsText)
{
    // As the form starts: enabled over an empty field, and an empty search does nothing.
    EXPECT_TRUE(findFirstButton(*view)->isEnabled());
    EXPECT_TRUE(findNextButton(*view)->isEnabled());
    view->OnFindFirst();
    view->OnFindNext();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(view->currentSlot(), 0);

    // From here the buttons follow each change of the text: one letter enables them, and deleting
    // it disables them, unlike the untouched empty field above.
    type(findField(*view), "S");
    EXPECT_TRUE(findFirstButton(*view)->isEnabled());
    EXPECT_TRUE(findNextButton(*view)->isEnabled());
    QTest::keyClick(findField(*view), Qt::Key_Backspace);
    EXPECT_FALSE(findFirstButton(*view)->isEnabled());
    EXPECT_FALSE(findNextButton(*view)->isEnabled());
    type(findField(*view), "l");
    EXPECT_TRUE(findFirstButton(*view)->isEnabled());
    EXPECT_TRUE(findNextButton(*view)->isEnabled());
    // Clearing from code must have the same effect as deleting by key.
    findField(*view)->clear();
    EXPECT_FALSE(findFirstButton(*view)->isEnabled());
    EXPECT_FALSE(findNextButton(*view)->isEnabled());
}

// The clipboard holds the one format and exactly these bytes.
std::string clipboardImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded by
    // hand and an empty string returned.
    if (!data) {
        ADD_FAILURE() << "the clipboard is empty";
        return {};
    }
    EXPECT_EQ(data->formats(), QStringList{scenarioclipboard::format()});
    return data->data(scenarioclipboard::format()).toStdString();
}

// The length is passed along because the record contains zero bytes, at which a plain C string
// would end.
std::string imageOf(const SCENARIO& s)
{
    const SCENARIO::Image image = s.toImage();
    return {reinterpret_cast<const char*>(image.data()), image.size()};
}

class Clipboard : public View {
protected:
    // The clipboard is shared by the whole process, so a record copied by one test would otherwise
    // still be there for the next.
    void SetUp() override
    {
        View::SetUp();
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(Clipboard, CopyPutsTheFormsRecordUnderTheFormatOnly)
{
    select(*view, 2);
    setName(*view, "Fourteen chars");
    setDescription(*view, "Line one\nLine two");
    activeBox(*view)->click();
    // Taken after the edits, and still equal to the stored record: typing and clicking alone do
    // not change the working copy.
    const SCENARIO loaded = view->workingCopy();
    ASSERT_EQ(loaded, doc.GetScenario(2));

    view->OnEditCopy();

    // The name fills its 14 bytes with no terminator. The description is 18 bytes once its LF has
    // become CR LF, and 142 zeros bring it to 160. Two flag bytes, low byte first, make 176 in
    // all. The flag is given a length because the literal would otherwise end at its zero byte.
    const std::string expected = std::string("Fourteen chars") + "Line one\r\nLine two" + std::string(160 - 18, '\0')
                                 + std::string("\x01\x00", 2);
    ASSERT_EQ(expected.size(), 176u);
    EXPECT_EQ(clipboardImage(), expected);
    EXPECT_TRUE(prompts.asked.empty());
    // The working copy, the form and the document are as before.
    EXPECT_EQ(view->workingCopy(), loaded);
    EXPECT_EQ(nameField(*view)->text(), "Fourteen chars");
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    EXPECT_EQ(doc.GetScenario(2), loaded);
    EXPECT_FALSE(doc.IsModified());

    // Unchecking again: the flag is 0, the short name padded with zeros.
    setName(*view, "Short");
    activeBox(*view)->click();
    view->OnEditCopy();
    // Five letters and nine zeros make up the 14 bytes, so nothing of the longer name copied
    // before may remain.
    EXPECT_EQ(clipboardImage(), std::string("Short") + std::string(9, '\0') + "Line one\r\nLine two"
                                    + std::string(160 - 18, '\0') + std::string(2, '\0'));
}

TEST_F(Clipboard, AFailedCheckShowsItsMessageAndCopiesTheRecordAsLoaded)
{
    struct Case {
        QString name;
        QString description;
        QString message;
        // The field the message is about, which must receive the focus.
        QWidget* focus;
    };
    // Each text is one character over its limit, 15 against 14 and 161 against 160, while the
    // other field stays valid.
    const Case cases[] = {
        {QString(15, QLatin1Char('n')), "d", "You have specified more than 14 characters for the scenario name.",
         nameField(*view)},
        {"n", QString(161, QLatin1Char('d')),
         "You have specified more than 160 characters for the scenario description.", descriptionField(*view)},
    };
    for (const Case& c : cases) {
        prompts.clear();
        select(*view, 4);
        setName(*view, c.name);
        setDescription(*view, c.description);
        // Puts the focus elsewhere first, so that finding it on the field shows the copy moved it
        // there.
        applyButton(*view)->setFocus();
        view->OnEditCopy();
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, c.message);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::stop);
        EXPECT_TRUE(c.focus->hasFocus());
        // The copy still takes place after the message, but with the stored record of slot 4,
        // while the form keeps the overlong text.
        EXPECT_EQ(clipboardImage(), imageOf(doc.GetScenario(4)));
        EXPECT_EQ(view->workingCopy(), doc.GetScenario(4));
        EXPECT_EQ(nameField(*view)->text(), c.name);
        // Makes the select of slot 4 in the next pass a real change of slot.
        select(*view, 0);
    }
}

TEST_F(Clipboard, CommandStates)
{
    QAction cut, copy, paste;
    // Cut and copy start in the state opposite to the one expected, so a handler that did nothing
    // would fail. Paste needs no such step, as a new QAction is enabled.
    cut.setEnabled(true);
    copy.setEnabled(false);
    view->OnUpdateEditCut(cut);
    view->OnUpdateEditCopy(copy);
    view->OnUpdateEditPaste(paste);
    EXPECT_FALSE(cut.isEnabled());
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_FALSE(paste.isEnabled());

    // Text, or data under another format, is not a scenario.
    QGuiApplication::clipboard()->setText("Alpha");
    view->OnUpdateEditPaste(paste);
    EXPECT_FALSE(paste.isEnabled());
    auto* foreign = new QMimeData;
    // As long as a real record, so only the name of the format can rule it out.
    foreign->setData("application/x-other", QByteArray(176, 'x'));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(foreign);
    view->OnUpdateEditPaste(paste);
    EXPECT_FALSE(paste.isEnabled());

    view->OnEditCopy();
    view->OnUpdateEditPaste(paste);
    // Cut stays disabled even when there is a scenario to paste.
    view->OnUpdateEditCut(cut);
    EXPECT_TRUE(paste.isEnabled());
    EXPECT_FALSE(cut.isEnabled());

    QGuiApplication::clipboard()->clear();
    view->OnUpdateEditPaste(paste);
    EXPECT_FALSE(paste.isEnabled());
}

TEST_F(Clipboard, WithoutAWindowTheEditKeysEditTheField)
{
    // No window takes the keys here, as when their commands are grey: each
    // field cuts, copies, pastes and undoes its own text.
    type(nameField(*view), "typed");
    ASSERT_EQ(nameField(*view)->text(), "Alphatyped");
    nameField(*view)->setFocus();
    nameField(*view)->selectAll();
    QTest::keyClick(nameField(*view), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(nameField(*view)->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Alphatyped");
    // Ctrl+V and Shift+Insert each paste once, giving the text twice. The undo then takes back
    // only the second paste.
    QTest::keyClick(nameField(*view), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(nameField(*view), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(nameField(*view)->text(), "AlphatypedAlphatyped");
    QTest::keyClick(nameField(*view), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(nameField(*view)->text(), "Alphatyped");

    descriptionField(*view)->setFocus();
    descriptionField(*view)->selectAll();
    // Ctrl+C in a field copies its selected text, not the scenario record that OnEditCopy would
    // put there.
    QTest::keyClick(descriptionField(*view), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "About slot 0");
    // Nothing reached the document.
    EXPECT_EQ(view->workingCopy(), doc.GetScenario(0));
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
