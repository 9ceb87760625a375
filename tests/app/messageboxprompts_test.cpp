#include "gui/app/messageboxprompts.h"

#include "support/modaldialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The real box of a choice: its default button is the one named, and both
// Enter and Escape press it; any other button is pressed by a click.
TEST(MessageBoxPrompts, AChoiceDefaultsToTheNamedButtonForEnterAndEscape)
{
    const QStringList choices = {"Reload", "Keep", "Compare"};
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        int expected;
    } cases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, 1},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, 1},
        {"a click on Compare", [](QMessageBox& box) { box.buttons().at(2)->click(); }, 2},
    };
    for (const auto& c : cases) {
        QString defaultText;
        answerNextModalDialog([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            c.answer(*box);
        });
        MessageBoxPrompts prompts;
        EXPECT_EQ(prompts.choose(nullptr, "Changed on disk.", {}, UserPrompts::Icon::question, choices, 1), c.expected)
            << c.what;
        EXPECT_EQ(defaultText, "Keep") << c.what;
    }
}

} // namespace
