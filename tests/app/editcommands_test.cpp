#include "apptestfixture.h"

#include "editor/editshortcutfilter.h"
#include "editor/scenarioclipboard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

#include <algorithm>
#include <string>

namespace {

class EditCommands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Keys go to the focused field of the active window.
        QApplication::setActiveWindow(&frame);
        QGuiApplication::clipboard()->clear();
    }

    // The bytes under the format, after checking that nothing else is there.
    static std::string clipboardImage()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data)
            return {};
        EXPECT_EQ(data->formats(), QStringList{ScenarioClipboard::Format()});
        return data->data(ScenarioClipboard::Format()).toStdString();
    }

    static std::string imageOf(const SCENARIO& s)
    {
        const SCENARIO::Image image = s.ToImage();
        return {reinterpret_cast<const char*>(image.data()), image.size()};
    }

    const CommandActions& a = frame.Actions();
};

TEST_F(EditCommands, StatesFollowTheActiveViewAndTheClipboard)
{
    EXPECT_FALSE(a.editCut->isEnabled());
    EXPECT_FALSE(a.editCopy->isEnabled());
    EXPECT_FALSE(a.editPaste->isEnabled());

    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(a.editCut->isEnabled());
    EXPECT_TRUE(a.editCopy->isEnabled());
    EXPECT_FALSE(a.editPaste->isEnabled());

    QGuiApplication::clipboard()->setText("Map 1");
    EXPECT_FALSE(a.editPaste->isEnabled());
    a.editCopy->trigger();
    EXPECT_TRUE(a.editPaste->isEnabled());
    EXPECT_FALSE(a.editCut->isEnabled());
    EXPECT_EQ(clipboardImage(), imageOf(doc->GetScenario(0)));

    // Another program's data under another format takes Paste away again.
    auto* foreign = new QMimeData;
    foreign->setData("application/x-other", QByteArray(176, '\1'));
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_FALSE(a.editPaste->isEnabled());
    a.editCopy->trigger();
    EXPECT_TRUE(a.editPaste->isEnabled());

    // Paste does nothing at all.
    CQuorvaldView* view = activeView();
    scenarioList(*view)->setCurrentRow(3);
    const SCENARIO before = view->workingCopy();
    a.editPaste->trigger();
    EXPECT_EQ(view->workingCopy(), before);
    EXPECT_EQ(nameField(*view)->text(), "Map 3");
    EXPECT_FALSE(applyButton(*view)->isEnabled());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(clipboardImage(), imageOf(doc->GetScenario(0)));
    EXPECT_TRUE(prompts.asked.empty());

    // Without a document window there is nothing to copy.
    ASSERT_TRUE(docs().OnFileClose(*doc));
    flushDeletes();
    EXPECT_FALSE(a.editCopy->isEnabled());
    EXPECT_FALSE(a.editPaste->isEnabled());
}

TEST_F(EditCommands, EditKeysInAFieldReachTheCommands)
{
    CQuorvaldDoc* doc = open(write("one.bin"));
    ASSERT_NE(doc, nullptr);
    CQuorvaldView* view = activeView();
    scenarioList(*view)->setCurrentRow(2);
    nameField(*view)->setText("Edited");
    QGuiApplication::clipboard()->setText("pasted");
    SCENARIO shown = doc->GetScenario(2);
    shown.SetName("Edited");

    struct Case {
        QWidget* field;
        QKeyCombination key;
    };
    const Case copies[] = {
        {nameField(*view), Qt::CTRL | Qt::Key_C},
        {nameField(*view), Qt::CTRL | Qt::Key_Insert},
        {descriptionField(*view), Qt::CTRL | Qt::Key_C},
        {findField(*view), Qt::CTRL | Qt::Key_Insert},
        {scenarioList(*view), Qt::CTRL | Qt::Key_C},
        {activeBox(*view), Qt::CTRL | Qt::Key_Insert},
    };
    for (const Case& c : copies) {
        QGuiApplication::clipboard()->setText("pasted");
        c.field->setFocus();
        ASSERT_TRUE(c.field->hasFocus());
        QTest::keyClick(c.field, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(clipboardImage(), imageOf(shown));
    }

    // Cut is never enabled and Paste has no handler: neither touches a field.
    const Case others[] = {
        {nameField(*view), Qt::CTRL | Qt::Key_X},
        {nameField(*view), Qt::SHIFT | Qt::Key_Delete},
        {nameField(*view), Qt::CTRL | Qt::Key_V},
        {nameField(*view), Qt::SHIFT | Qt::Key_Insert},
        {descriptionField(*view), Qt::CTRL | Qt::Key_V},
    };
    for (const Case& c : others) {
        c.field->setFocus();
        nameField(*view)->selectAll();
        QTest::keyClick(c.field, c.key.key(), c.key.keyboardModifiers());
    }
    EXPECT_EQ(nameField(*view)->text(), "Edited");
    EXPECT_EQ(view->DescriptionText(), "About 2");
    EXPECT_EQ(clipboardImage(), imageOf(shown));
    EXPECT_EQ(view->workingCopy(), doc->GetScenario(2));
    EXPECT_TRUE(applyButton(*view)->isEnabled());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditCommands, TheFieldsLetThroughExactlyTheEditCommandsKeys)
{
    QList<QKeySequence> keys;
    for (const QAction* action : {a.editUndo, a.editCut, a.editCopy, a.editPaste})
        keys += action->shortcuts();
    QList<QKeySequence> filtered = EditShortcutFilter::Keys();
    const auto order = [](const QKeySequence& x, const QKeySequence& y) { return x.toString() < y.toString(); };
    std::sort(keys.begin(), keys.end(), order);
    std::sort(filtered.begin(), filtered.end(), order);
    EXPECT_EQ(keys, filtered);
}

TEST_F(EditCommands, EveryViewReadsTheApplicationsIgnoreCaseOption)
{
    open(write("one.bin"));
    open(write("two.bin", "Road"));
    ASSERT_EQ(docs().GetDocuments().size(), 2);

    for (CQuorvaldDoc* doc : docs().GetDocuments()) {
        CQuorvaldView* view = docs().FramesOf(*doc).front()->GetView();
        const QString name = QString::fromStdString(doc->GetScenario(5).GetName()).toUpper();
        findField(*view)->setText(name);
        options.m_bIgnoreCase = false;
        prompts.clear();
        view->OnFindFirst();
        ASSERT_EQ(prompts.asked.size(), 1u) << name.toStdString();
        EXPECT_EQ(prompts.asked[0].text, "String not found in this list");
        options.m_bIgnoreCase = true;
        view->OnFindFirst();
        EXPECT_EQ(view->currentSlot(), 5);
    }
}

} // namespace
