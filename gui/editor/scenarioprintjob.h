#pragma once

#include "core/text/codepage.h"
#include "core/scenario/scenario.h"

#include <QRect>

#include <memory>

class CScenarioPrintData;
struct PrintMeasures;
class QPaintDevice;
class QPainter;
class QPrinter;

// Prints a scenario table: every slot as a block of a heading line
// ("Scenario %d: ", the name, "   Inactive" for an inactive slot) and the
// word-wrapped description, as many blocks to a page as fit. All measuring is
// done on the printer's own device, so a preview shows the printed pages.
// Texts are read through the code page the editor shows them in.
class ScenarioPrintJob {
public:
    explicit ScenarioPrintJob(const ScenarioTable& table, CodePage page = CodePage::windows1252);
    ~ScenarioPrintJob();
    ScenarioPrintJob(const ScenarioPrintJob&) = delete;
    ScenarioPrintJob& operator=(const ScenarioPrintJob&) = delete;

    // Starts a job on the device: makes the fonts, measures every block and
    // splits the table into pages. Drops the layout of an earlier job.
    void OnBeginPrinting(const QPaintDevice& device);
    // The number of the last page (pages count from 1); 0 outside a job.
    int maxPage() const;
    // Prints page nCurPage into rectDraw, the printable page in device
    // pixels, with the painter open on the device of OnBeginPrinting.
    void OnPrint(QPainter& painter, int curPage, const QRect& rectDraw);
    // Ends the job and drops its layout.
    void OnEndPrinting();
    const CScenarioPrintData* printData() const { return m_pPrintData.get(); }

    // One whole job on the printer: the pages its print range chooses (all,
    // or the page ranges the print dialog set), in its page order and number
    // of copies. Returns the number of pages printed, or -1 when the printer
    // could not start the job (such as PDF output without a file name).
    int print(QPrinter& printer);
    // One whole job of every page, once, in order: what a preview shows.
    int printAllPages(QPrinter& printer);

private:
    int printPages(QPrinter& printer, bool allPages);
    void printBlock(QPainter& painter, const PrintMeasures& measures, int slot, int& y, const QRect& rectDraw);

    const ScenarioTable& m_table;
    CodePage m_codePage;
    std::unique_ptr<CScenarioPrintData> m_pPrintData;
};
