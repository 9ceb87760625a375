#include "gui/app/childframe.h"
#include "gui/app/documentmanager.h"
#include "gui/app/mainframe.h"
#include "gui/app/quorvaldapp.h"
#include "gui/editor/quorvaldview.h"
#include "gui/document/quorvalddoc.h"
#include "core/scenario/scenariofile.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"
#include "support/viewcontrols.h"

#include <QAction>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The editor started on a file whose slot 0 is named "Caf\x82" (é in DOS,
// the sign ‚ in Windows) and whose slot 1 holds the DOS graphics \x01 and
// \xE9 (☺ Θ).
class CodePageOption : public ::testing::Test {
protected:
    CMainFrame& start(const char* settingsText = nullptr)
    {
        if (settingsText)
            writeBytes(ini, settingsText);
        ScenarioTable table;
        table[0].SetName("Caf\x82");
        table[0].SetDescription("Line\r\nTwo");
        table[1].SetName("A\x01\xE9");
        writeBytes(dir.file("q.bin"), scenarioFileImage(table));
        app = std::make_unique<CQuorvaldApp>(prompts, ini);
        app->InitInstance({QString::fromStdString(dir.file("q.bin"))});
        return *app->mainFrame();
    }

    CQuorvaldView& view() { return *app->mainFrame()->docManager().activeFrame()->view(); }
    CQuorvaldDoc& doc() { return *view().GetDocument(); }
    std::string settings() const { return readBytes(ini); }

    TempDir dir;
    std::string ini = dir.file("halquorv.ini");
    ScriptedPrompts prompts;
    std::unique_ptr<CQuorvaldApp> app;
};

TEST_F(CodePageOption, TheSettingIsReadAndAnyOtherValueIsWindows)
{
    const struct {
        const char* settings;
        bool dos;
    } cases[] = {
        {nullptr, false},
        {"[Options]\nCodePage=437\n", true},
        {"[Options]\nCodePage=1252\n", false},
        {"[Options]\nCodePage=850\n", false},
        {"[Options]\nCodePage=abc\n", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(ini);
        CMainFrame& frame = start(c.settings);
        EXPECT_EQ(frame.commands().action("ID_OPTIONS_CODEPAGE_437")->isChecked(), c.dos)
            << (c.settings ? c.settings : "none");
        EXPECT_EQ(frame.commands().action("ID_OPTIONS_CODEPAGE_1252")->isChecked(), !c.dos);
        EXPECT_EQ(nameField(view())->text(), c.dos ? QString::fromUtf8("Caf\u00e9") : QString::fromUtf8("Caf\u201a"));
        app.reset();
    }
}

TEST_F(CodePageOption, TheChoiceShowsEveryWindowAnewAndIsStoredAtOnce)
{
    CMainFrame& frame = start();
    frame.docManager().onWindowNew(doc());
    frame.commands().action("ID_OPTIONS_CODEPAGE_437")->trigger();
    EXPECT_EQ(settings(), "[Options]\nCodePage=437\n");
    for (ChildFrame* window : frame.docManager().framesOf(doc())) {
        EXPECT_EQ(scenarioList(*window->view())->item(0)->text(), QString::fromUtf8("00. - Caf\u00e9"));
        EXPECT_EQ(scenarioList(*window->view())->item(1)->text(), QString::fromUtf8("01. - A\u263a\u0398"));
    }
    // Line breaks stay line breaks.
    EXPECT_EQ(view().descriptionText(), "Line\nTwo");
    // The bytes never change.
    EXPECT_EQ(doc().GetScenario(0).GetName(), "Caf\x82");
    EXPECT_FALSE(doc().IsModified());

    frame.commands().action("ID_OPTIONS_CODEPAGE_1252")->trigger();
    EXPECT_EQ(settings(), "[Options]\nCodePage=1252\n");
    EXPECT_EQ(nameField(view())->text(), QString::fromUtf8("Caf\u201a"));
}

// The switch changes how the stored bytes are shown, and nothing else: what
// the user typed and has not applied stays in its field in every window,
// the minimized one too, and may still be applied.
TEST_F(CodePageOption, TheSwitchKeepsUnappliedTypingInEveryWindow)
{
    CMainFrame& frame = start();
    CQuorvaldView& first = view();
    CQuorvaldView& second = *frame.docManager().onWindowNew(doc())->view();
    scenarioList(second)->setCurrentRow(1);
    frame.docManager().framesOf(doc()).back()->showMinimized();

    descriptionField(first)->moveCursor(QTextCursor::End);
    descriptionField(first)->insertPlainText(QString::fromUtf8(" mor\u00e9"));
    nameField(second)->setText(QString::fromUtf8("Typ\u00e9d"));
    ASSERT_TRUE(applyButton(first)->isEnabled());
    ASSERT_TRUE(applyButton(second)->isEnabled());

    frame.commands().action("ID_OPTIONS_CODEPAGE_437")->trigger();
    // The fields that showed the stored slot show it through the new page...
    EXPECT_EQ(nameField(first)->text(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(scenarioList(second)->item(1)->text(), QString::fromUtf8("01. - A\u263a\u0398"));
    // ... and the typing stays as it was typed.
    EXPECT_EQ(first.descriptionText(), QString::fromUtf8("Line\nTwo mor\u00e9"));
    EXPECT_EQ(nameField(second)->text(), QString::fromUtf8("Typ\u00e9d"));
    EXPECT_TRUE(applyButton(first)->isEnabled());
    EXPECT_TRUE(applyButton(second)->isEnabled());
    EXPECT_EQ(doc().undoStack().count(), 0);
    EXPECT_EQ(scenarioList(second)->currentRow(), 1);

    // Applied, the typing goes through the page now chosen.
    QTest::mouseClick(applyButton(first), Qt::LeftButton);
    EXPECT_EQ(doc().GetScenario(0).GetDescription(), "Line\r\nTwo mor\x82");
    EXPECT_EQ(doc().GetScenario(0).GetName(), "Caf\x82");
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(CodePageOption, TypingAndApplyingGoThroughTheChosenPage)
{
    CMainFrame& frame = start("[Options]\nCodePage=437\n");
    nameField(view())->setText(QString::fromUtf8("\u00c9t\u00e9 \u263c"));
    QTest::mouseClick(applyButton(view()), Qt::LeftButton);
    EXPECT_EQ(doc().GetScenario(0).GetName(), "\x90t\x82 \x0F");
    EXPECT_TRUE(prompts.asked.empty());

    // € has no byte in 437: refused with the message for an unmappable character.
    nameField(view())->setText(QString::fromUtf8("5 \u20ac"));
    QTest::mouseClick(applyButton(view()), Qt::LeftButton);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, QString::fromUtf8("The character \"\u20ac\" (U+20AC) cannot be stored in a "
                                                       "scenario file. Remove it from the scenario name."));
    EXPECT_EQ(doc().GetScenario(0).GetName(), "\x90t\x82 \x0F");
    (void)frame;
}

TEST_F(CodePageOption, FindFoldsCaseByTheChosenPage)
{
    start("[Options]\nCodePage=437\n");
    // "CAFÉ" in 437 lower-cases to the stored "caf\x82"'s letters.
    findField(view())->setText(QString::fromUtf8("CAF\u00c9"));
    scenarioList(view())->setCurrentRow(5);
    view().OnFindFirst();
    EXPECT_EQ(scenarioList(view())->currentRow(), 0);
    EXPECT_TRUE(prompts.asked.empty());
}

} // namespace
