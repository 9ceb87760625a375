// Test main for widget tests: a QApplication on the offscreen platform unless
// the caller chose another one, in the C locale, so that the tests read the
// English texts whatever the user's language (the editor's translators are
// not installed here either). The tests of the translations keep the locale
// that CTest gives them (HALQUORV_TEST_KEEP_LOCALE).
#include "gui/common/dialogcolours.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Before Qt reads the locale, once. Qt takes LANGUAGE even under LC_ALL=C.
    if (std::getenv("HALQUORV_TEST_KEEP_LOCALE") == nullptr) {
        setenv("LC_ALL", "C", 1);
        unsetenv("LANGUAGE");
    }
    QApplication app(argc, argv);
    // The dialogs look as in the editor.
    setDialogColours();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
