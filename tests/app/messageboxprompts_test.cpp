#include "gui/app/messageboxprompts.h"

#include "support/modaldialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// How the user leaves the box: a key, or a click on the button of that text.
struct ChoiceCase {
    const char* label;
    Qt::Key key;
    const char* click;
    int answer;
};

class MessageBoxChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MessageBoxChoice, StartsOnItsDefaultWhichAlsoAnswersEscape)
{
    const ChoiceCase& c = GetParam();
    QWidget parent;
    parent.show();
    MessageBoxPrompts prompts;
    answerNextModalDialog([&c](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Caption");
        EXPECT_EQ(box->text(), "Which one?");
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), "Keep");
        ASSERT_NE(box->escapeButton(), nullptr);
        EXPECT_EQ(box->escapeButton()->text(), "Keep");
        if (c.click) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == c.click)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        } else {
            QTest::keyClick(box, c.key);
        }
    });
    EXPECT_EQ(prompts.choose(&parent, "Which one?", "Caption", UserPrompts::Icon::question,
                             {"Merge", "Reload", "Keep", "Compare"}, 2),
              c.answer);
}

INSTANTIATE_TEST_SUITE_P(Answers, MessageBoxChoice,
                         ::testing::Values(ChoiceCase{"Escape", Qt::Key_Escape, nullptr, 2},
                                           ChoiceCase{"Enter", Qt::Key_Return, nullptr, 2},
                                           ChoiceCase{"Merge", Qt::Key_unknown, "Merge", 0},
                                           ChoiceCase{"Compare", Qt::Key_unknown, "Compare", 3}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
