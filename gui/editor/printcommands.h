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
    enum class Result { Printed, Cancelled, Failed };

    PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    // Made on first use: setting up a printer asks the print system for its
    // printers, which would otherwise slow every start of the editor.
    QPrinter& getPrinter();

    // The print dialog (printer or PDF file, page ranges, copies), then the
    // chosen pages of the table, as the job strTitle (the document's title)
    // of the document at strPathName. Cancelled when the dialog is
    // cancelled; Failed when the printer could not print the job.
    Result filePrint(QWidget* pParent, const ScenarioTable& table, const QString& strTitle = {},
                     const QString& strPathName = {});
    // The modal print preview of every page of the table on the printer.
    void filePrintPreview(QWidget* pParent, const ScenarioTable& table);
    // The page setup dialog; true when it was accepted.
    bool filePrintSetup(QWidget* pParent);

    // The print dialog of filePrint, not yet shown. The job is named
    // strTitle (a PDF's Title); printing to a file offers TITLE.pdf, the
    // title's extension replaced, in the folder of strPathName, unless the
    // printer already names an output file.
    std::unique_ptr<QPrintDialog> createPrintDialog(QWidget* pParent, const QString& strTitle = {},
                                                    const QString& strPathName = {});
    // The preview dialog of filePrintPreview, not yet shown. It paints the
    // table's pages whenever it asks for them, and notes its page count and
    // how many pages it showed at once. The table must outlive the dialog.
    std::unique_ptr<QPrintPreviewDialog> createPrintPreview(QWidget* pParent, const ScenarioTable& table);

    // How many pages a preview shows at once: 1 one page, 2 facing pages,
    // more all pages; 0 not yet known (the preview's default, one page).
    // Set from the settings before a preview; a closed preview leaves the
    // number it showed last.
    int getNumPreviewPages() const { return m_nNumPreviewPages; }
    void setNumPreviewPages(int nPages) { m_nNumPreviewPages = nPages; }
    // The number of pages the last preview painted.
    int getLastPreviewPageCount() const { return m_nLastPreviewPageCount; }

    // The code page through which the texts are printed.
    void setCodePage(CodePage page) { m_codePage = page; }

private:
    std::unique_ptr<QPrinter> m_pPrinter;
    CodePage m_codePage = CodePage::windows1252;
    int m_nNumPreviewPages = 0;
    int m_nLastPreviewPageCount = 0;
};
