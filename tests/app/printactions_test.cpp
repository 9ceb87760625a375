/*
 * Runs the Print, Print Preview and Print Setup commands of a main window through their actions
 * and checks the dialogs they open and the output they leave. The tests act on the window's one
 * printer, frame.printing().printer(), which a test sets up before it triggers a command. The
 * handler for a modal dialog also has to be in place before trigger(), because the results are
 * checked as soon as trigger() returns. PDF output is then examined with the pdftotext and pdfinfo
 * tools.
 */
#include "apptestfixture.h"

#include "support/process.h"
#include "support/qtprinters.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <filesystem>

namespace {

using PrintActions = MainWindowTest;

// Directs the output into a PDF at `path`, so that a test needs no real printer and can look for
// the file afterwards. Resolution and page size are fixed to keep the layout independent of the
// machine's defaults.
void SetUpPdf(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

TEST_F(PrintActions, GreyWithoutADocumentAndNothingShown)
{
    const CommandActions& a = frame.commands();
    EXPECT_FALSE(a.action("ID_FILE_PRINT")->isEnabled());
    EXPECT_FALSE(a.action("ID_FILE_PRINT_PREVIEW")->isEnabled());
    EXPECT_TRUE(a.action("ID_FILE_PRINT_SETUP")->isEnabled());
    EXPECT_EQ(a.action("ID_FILE_PRINT")->shortcut(), QKeySequence("Ctrl+P"));
    // No handler is prepared for a dialog here, because triggering a greyed action must not open
    // one.
    a.action("ID_FILE_PRINT")->trigger();
    a.action("ID_FILE_PRINT_PREVIEW")->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintActions, PrintPrintsTheActiveDocumentsTable)
{
    open(write("first.bin", "First"));
    // Opened last, so this is the active document; the first one stays open to show that it is not
    // printed along with it.
    open(write("second.bin", "Second"));
    const std::string pdf = dir.file("second.pdf");
    SetUpPdf(frame.printing().printer(), pdf);

    bool asked = false;
    answerNextModalDialog(
        [&](QDialog* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            // A failed ASSERT leaves just the lambda, not the test. `asked` then stays false and
            // the check after trigger() fails as well.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->printer(), &frame.printing().printer());
            EXPECT_EQ(dialog->parentWidget(), &frame);
            asked = true;
        },
        DialogEnd::accept);
    frame.commands().action("ID_FILE_PRINT")->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The "-" sends the text to standard output, and -layout keeps the parts of a printed line
    // together, so that number and name can be searched for as one string.
    const ProcessResult text = runProcess({"/usr/bin/pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Scenario 1: Second 0"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Scenario 40:"), std::string::npos);
    EXPECT_EQ(text.out.find("First"), std::string::npos);
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PrintActions, PrintToFileIsNamedAfterTheDocument)
{
    // The document is not in the current folder, and no output file is set yet.
    open(write("Campaign.bin", "Campaign"));
    QPrinter& printer = frame.printing().printer();
    printer.setResolution(300);
    ASSERT_TRUE(printer.outputFileName().isEmpty());
    const std::string pdf = dir.file("Campaign.pdf");

    QString offered;
    answerNextModalDialog(
        [&](QDialog* modal) {
            ASSERT_NE(modal, nullptr);
            // These are object names of widgets inside Qt's own print dialog, so the lookup
            // depends on the Qt in use; the assertions below report it if they are not found.
            auto* printers = modal->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* fileName = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(printers, nullptr);
            ASSERT_NE(fileName, nullptr);
            printers->setCurrentIndex(printers->count() - 1); // Print to File (PDF)
            // Read after the printer is switched, since the offered name belongs to printing to a
            // file. It has to be the document's path with .pdf in place of .bin.
            offered = fileName->text();
        },
        DialogEnd::accept);
    frame.commands().action("ID_FILE_PRINT")->trigger();
    EXPECT_EQ(offered, QString::fromStdString(pdf));
    EXPECT_EQ(printer.docName(), "Campaign.bin");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const ProcessResult info = runProcess({"/usr/bin/pdfinfo", pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // The spaces are pdfinfo's column padding and have to match exactly; the line break at the end
    // rules out a longer title.
    EXPECT_NE(info.out.find("Title:           Campaign.bin\n"), std::string::npos) << info.out;
}

TEST_F(PrintActions, CancelledPrintDialogPrintsNothing)
{
    open(write("q.bin"));
    SetUpPdf(frame.printing().printer(), dir.file("out.pdf"));
    // No DialogEnd::accept is passed here, so the dialog ends without being accepted.
    answerNextModalDialog([](QDialog* modal) { EXPECT_NE(qobject_cast<QPrintDialog*>(modal), nullptr); });
    frame.commands().action("ID_FILE_PRINT")->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.pdf")));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PrintActions, PreviewShowsTheActiveDocumentsPages)
{
    open(write("q.bin"));
    // With the printer set to write a PDF, a preview that really printed would leave a file
    // behind, which the last check would notice.
    SetUpPdf(frame.printing().printer(), dir.file("preview.pdf"));
    bool shown = false;
    answerNextModalDialog([&](QDialog* modal) {
        EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(modal), nullptr);
        shown = true;
    });
    frame.commands().action("ID_FILE_PRINT_PREVIEW")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_GE(frame.printing().lastPreviewPageCount(), 1);
    EXPECT_EQ(frame.printing().numPreviewPages(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("preview.pdf"))) << "a preview writes no file";
}

TEST_F(PrintActions, PrintSetupWithAndWithoutADocument)
{
    // Both rounds use the same window: the first has no document, the second opens one.
    for (const bool withDocument : {false, true}) {
        if (withDocument)
            open(write("q.bin"));
        bool shown = false;
        answerNextModalDialog([&](QDialog* modal) {
            auto* dialog = qobject_cast<QPageSetupDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->printer(), &frame.printing().printer());
            shown = true;
        });
        frame.commands().action("ID_FILE_PRINT_SETUP")->trigger();
        EXPECT_TRUE(shown) << withDocument;
    }
}

} // namespace
