#include "editor/quorvaldview.h"

#include "gui/codepagetext.h"
#include "editor/scenarioclipboard.h"
#include "scenario/fieldcheck.h"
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
    void SetUp() override
    {
        View::SetUp();
        doc.GetScenario(3).SetName("Unused");
        doc.GetScenario(3).SetDescription("Unused");
        doc.GetScenario(5).SetName("xUNUSy");
        doc.GetScenario(7).SetName("Unused");
        doc.GetScenario(10).SetName("Caf\xE9 Noir"); // Café
        doc.GetScenario(12).SetName("\xC9" "COLE");  // ÉCOLE
        doc.UpdateAllViews(nullptr, 0);
    }

    void findFirst(const QString& text)
    {
        view->m_editFind->setText(text);
        QTest::mouseClick(view->m_btnFindFirst, Qt::LeftButton);
    }

    void findNext(const QString& text)
    {
        view->m_editFind->setText(text);
        QTest::mouseClick(view->m_btnFindNext, Qt::LeftButton);
    }

    // The one message of a failed search, and nothing else shown.
    void expectNotFound()
    {
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, kNotFound);
        EXPECT_EQ(prompts.asked[0].caption, "Find");
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::ok);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::none);
    }
};

struct FindCase {
    const char* label;
    QString text;
    bool ignoreCase;
    int found; // -1: the message, and the form stays on slot 0
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.label; }

class FindFirst : public Find, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindFirst, SearchesTheStoredNamesFromSlotZero)
{
    const FindCase& c = GetParam();
    options.m_bIgnoreCase = c.ignoreCase;
    findFirst(c.text);
    if (c.found < 0) {
        expectNotFound();
        EXPECT_EQ(view->m_nCurScenario, 0);
        EXPECT_EQ(view->m_listScenarios->currentRow(), 0);
        EXPECT_EQ(view->m_editName->text(), "Alpha");
    } else {
        EXPECT_TRUE(prompts.asked.empty());
        EXPECT_EQ(view->m_nCurScenario, c.found);
        EXPECT_EQ(view->m_listScenarios->currentRow(), c.found);
        EXPECT_EQ(view->m_editName->text(), CodePageText::toUnicode(doc.GetScenario(c.found).GetName()));
        EXPECT_FALSE(view->m_btnApply->isEnabled());
    }
    // The find field keeps the text as typed.
    EXPECT_EQ(view->m_editFind->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Find, FindFirst,
    ::testing::Values(FindCase{"capitalsIgnoringCaseFindUnused", "UNUS", true, 3},
                      FindCase{"capitalsExactFindOnlyCapitals", "UNUS", false, 5},
                      FindCase{"exactWithoutAMatch", "UNUSED", false, -1},
                      FindCase{"insideAName", "sed", true, 3},
                      FindCase{"insideANameExact", "ot 2", false, 2},
                      FindCase{"accentedCapitalIgnoringCase", QString::fromUtf8("\u00c9"), true, 10},
                      FindCase{"accentedCapitalExact", QString::fromUtf8("\u00c9"), false, 12},
                      FindCase{"accentedSmallIgnoringCase", QString::fromUtf8("\u00e9cole"), true, 12},
                      FindCase{"accentedSmallExact", QString::fromUtf8("\u00e9cole"), false, -1},
                      // Descriptions are not searched.
                      FindCase{"descriptionText", "About", true, -1},
                      // A character the code page cannot hold is in no name.
                      FindCase{"outsideTheCodePage", QString::fromUtf8("\u03a9"), true, -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Find, FindNextGoesOnAfterTheCurrentSlotWithoutWrapping)
{
    findFirst("unused");
    EXPECT_EQ(view->m_nCurScenario, 3);
    for (const int expected : {7, 38, 39}) {
        findNext("unused");
        EXPECT_EQ(view->m_nCurScenario, expected);
    }
    EXPECT_TRUE(prompts.asked.empty());
    // Find First starts at the top again.
    findFirst("unused");
    EXPECT_EQ(view->m_nCurScenario, 3);
    findFirst("unused");
    EXPECT_EQ(view->m_nCurScenario, 3);
    // No later match: the message, and the form stays.
    findNext("Alpha");
    expectNotFound();
    EXPECT_EQ(view->m_nCurScenario, 3);
}

TEST_F(Find, FindNextOnTheLastSlotShowsTheMessageAndChangesNothing)
{
    select(*view, 39);
    setName(*view, "Typed");
    ASSERT_TRUE(view->m_btnApply->isEnabled());
    findNext("Unused");
    expectNotFound();
    EXPECT_EQ(view->m_nCurScenario, 39);
    EXPECT_EQ(view->m_listScenarios->currentRow(), 39);
    EXPECT_EQ(view->m_editName->text(), "Typed");
    EXPECT_TRUE(view->m_btnApply->isEnabled());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Find, TheOptionIsReadAtEverySearch)
{
    findFirst("UNUS");
    EXPECT_EQ(view->m_nCurScenario, 3);
    options.m_bIgnoreCase = false;
    findFirst("UNUS");
    EXPECT_EQ(view->m_nCurScenario, 5);
    options.m_bIgnoreCase = true;
    findFirst("UNUS");
    EXPECT_EQ(view->m_nCurScenario, 3);
}

TEST_F(Find, OnlyStoredNamesCountNotTypedOnes)
{
    select(*view, 1);
    setName(*view, "Zebra");
    findFirst("Zebra");
    expectNotFound();
    EXPECT_EQ(view->m_editName->text(), "Zebra");
    EXPECT_EQ(view->m_nCurScenario, 1);
}

TEST_F(Find, AHitOnTheCurrentSlotKeepsTheEditsAnotherDropsThem)
{
    select(*view, 3);
    setName(*view, "Typed");
    ASSERT_TRUE(view->m_btnApply->isEnabled());
    findFirst("UNUS");
    EXPECT_EQ(view->m_nCurScenario, 3);
    EXPECT_EQ(view->m_editName->text(), "Typed");
    EXPECT_TRUE(view->m_btnApply->isEnabled());

    findNext("UNUS");
    EXPECT_EQ(view->m_nCurScenario, 5);
    EXPECT_EQ(view->m_editName->text(), "xUNUSy");
    EXPECT_FALSE(view->m_btnApply->isEnabled());
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(doc.GetScenario(3).GetName(), "Unused");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Find, ButtonsAreEnabledExactlyWhileTheFieldHoldsText)
{
    // As the form starts: enabled over an empty field, and an empty search does nothing.
    EXPECT_TRUE(view->m_btnFindFirst->isEnabled());
    EXPECT_TRUE(view->m_btnFindNext->isEnabled());
    view->OnFindFirst();
    view->OnFindNext();
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(view->m_nCurScenario, 0);

    type(view->m_editFind, "S");
    EXPECT_TRUE(view->m_btnFindFirst->isEnabled());
    EXPECT_TRUE(view->m_btnFindNext->isEnabled());
    QTest::keyClick(view->m_editFind, Qt::Key_Backspace);
    EXPECT_FALSE(view->m_btnFindFirst->isEnabled());
    EXPECT_FALSE(view->m_btnFindNext->isEnabled());
    type(view->m_editFind, "l");
    EXPECT_TRUE(view->m_btnFindFirst->isEnabled());
    EXPECT_TRUE(view->m_btnFindNext->isEnabled());
    view->m_editFind->clear();
    EXPECT_FALSE(view->m_btnFindFirst->isEnabled());
    EXPECT_FALSE(view->m_btnFindNext->isEnabled());
}

// The clipboard holds the one format and exactly these bytes.
std::string clipboardImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        ADD_FAILURE() << "the clipboard is empty";
        return {};
    }
    EXPECT_EQ(data->formats(), QStringList{ScenarioClipboard::Format()});
    return data->data(ScenarioClipboard::Format()).toStdString();
}

std::string imageOf(const SCENARIO& s)
{
    const SCENARIO::Image image = s.ToImage();
    return {reinterpret_cast<const char*>(image.data()), image.size()};
}

class Clipboard : public View {
protected:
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
    view->m_checkActive->click();
    const SCENARIO loaded = view->m_scenario;
    ASSERT_EQ(loaded, doc.GetScenario(2));

    view->OnEditCopy();

    const std::string expected = std::string("Fourteen chars") + "Line one\r\nLine two" + std::string(160 - 18, '\0')
                                 + std::string("\x01\x00", 2);
    ASSERT_EQ(expected.size(), 176u);
    EXPECT_EQ(clipboardImage(), expected);
    EXPECT_TRUE(prompts.asked.empty());
    // The working copy, the form and the document are as before.
    EXPECT_EQ(view->m_scenario, loaded);
    EXPECT_EQ(view->m_editName->text(), "Fourteen chars");
    EXPECT_TRUE(view->m_btnApply->isEnabled());
    EXPECT_EQ(doc.GetScenario(2), loaded);
    EXPECT_FALSE(doc.IsModified());

    // Unchecking again: the flag is 0, the short name padded with zeros.
    setName(*view, "Short");
    view->m_checkActive->click();
    view->OnEditCopy();
    EXPECT_EQ(clipboardImage(), std::string("Short") + std::string(9, '\0') + "Line one\r\nLine two"
                                    + std::string(160 - 18, '\0') + std::string(2, '\0'));
}

TEST_F(Clipboard, AFailedCheckShowsItsMessageAndCopiesTheRecordAsLoaded)
{
    struct Case {
        QString name;
        QString description;
        std::string_view message;
        QWidget* focus;
    };
    const Case cases[] = {
        {QString(15, QLatin1Char('n')), "d", FieldCheckMessage(FieldCheckFailure::nameTooLong), view->m_editName},
        {"n", QString(161, QLatin1Char('d')), FieldCheckMessage(FieldCheckFailure::descriptionTooLong),
         view->m_editDescription},
    };
    for (const Case& c : cases) {
        prompts.clear();
        select(*view, 4);
        setName(*view, c.name);
        setDescription(*view, c.description);
        view->m_btnApply->setFocus();
        view->OnEditCopy();
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::stop);
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(clipboardImage(), imageOf(doc.GetScenario(4)));
        EXPECT_EQ(view->m_scenario, doc.GetScenario(4));
        EXPECT_EQ(view->m_editName->text(), c.name);
        select(*view, 0);
    }
}

TEST_F(Clipboard, CommandStates)
{
    QAction cut, copy, paste;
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
    foreign->setData("application/x-other", QByteArray(176, 'x'));
    QGuiApplication::clipboard()->setMimeData(foreign);
    view->OnUpdateEditPaste(paste);
    EXPECT_FALSE(paste.isEnabled());

    view->OnEditCopy();
    view->OnUpdateEditPaste(paste);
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
    type(view->m_editName, "typed");
    ASSERT_EQ(view->m_editName->text(), "Alphatyped");
    view->m_editName->setFocus();
    view->m_editName->selectAll();
    QTest::keyClick(view->m_editName, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view->m_editName->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Alphatyped");
    QTest::keyClick(view->m_editName, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(view->m_editName, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(view->m_editName->text(), "AlphatypedAlphatyped");
    QTest::keyClick(view->m_editName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view->m_editName->text(), "Alphatyped");

    view->m_editDescription->setFocus();
    view->m_editDescription->selectAll();
    QTest::keyClick(view->m_editDescription, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "About slot 0");
    // Nothing reached the document.
    EXPECT_EQ(view->m_scenario, doc.GetScenario(0));
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
