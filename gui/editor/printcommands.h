#pragma once

#include "core/text/codepage.h"
#include "core/scenario/scenario.h"

#include <QPrinter>

#include <memory>

class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

// The Print, Print Preview and Print Setup commands over one printer. The
// printer keeps what the last dialog chose (printer, paper, margins) for the
// next print; the dialogs only choose, ScenarioPrintJob does the printing.
class PrintCommands {
public:
    enum class Result { printed, cancelled, failed };

    PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    // Made on first use: setting up a printer asks the print system for its
    // printers, which would otherwise slow every start of the editor.
    QPrinter& printer();

    // The print dialog (printer or PDF file, page ranges, copies), then the
    // chosen pages of the table, as the job title (the document's title)
    // of the document at pathName. Result::cancelled when the dialog is
    // cancelled; Result::failed when the printer could not print the job.
    Result filePrint(QWidget* parent, const ScenarioTable& table, const QString& title = {},
                     const QString& pathName = {});
    // The modal print preview of every page of the table on the printer.
    void filePrintPreview(QWidget* parent, const ScenarioTable& table);
    // The page setup dialog; true when it was accepted.
    bool filePrintSetup(QWidget* parent);

    // The print dialog of filePrint, not yet shown. The job is named
    // strTitle (a PDF's Title); printing to a file offers TITLE.pdf, the
    // title's extension replaced, in the folder of strPathName, unless the
    // printer already names an output file.
    std::unique_ptr<QPrintDialog> createPrintDialog(QWidget* parent, const QString& title = {},
                                                    const QString& pathName = {});
    // The preview dialog of filePrintPreview, not yet shown. It paints the
    // table's pages whenever it asks for them, and notes its page count and
    // how many pages it showed at once. The table must outlive the dialog.
    std::unique_ptr<QPrintPreviewDialog> createPrintPreview(QWidget* parent, const ScenarioTable& table);

    // How many pages a preview shows at once: 1 one page, 2 facing pages,
    // more all pages; 0 not yet known (the preview's default, one page).
    // Set from the settings before a preview; a closed preview leaves the
    // number it showed last.
    int numPreviewPages() const { return m_numPreviewPages; }
    void setNumPreviewPages(int pages) { m_numPreviewPages = pages; }
    // The number of pages the last preview painted.
    int lastPreviewPageCount() const { return m_lastPreviewPageCount; }

    // The code page through which the texts are printed.
    void setCodePage(CodePage page) { m_codePage = page; }

private:
    std::unique_ptr<QPrinter> m_printer;
    CodePage m_codePage = CodePage::windows1252;
    int m_numPreviewPages = 0;
    int m_lastPreviewPageCount = 0;
};
