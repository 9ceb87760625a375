#include "gui/editor/scenarioprintjob.h"

#include "core/print/printlayout.h"
#include "gui/editor/scenarioprintdata.h"
#include "gui/common/codepagetext.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace {

constexpr int kDescriptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QString headingLabel(int nSlot)
{
    return QCoreApplication::translate("ScenarioPrintJob", "Scenario %1: ").arg(nSlot + 1);
}

// A font whose cell (ascent plus descent) is at most nCellHeight device
// pixels and as close to it as the font allows; a font's pixel size sets
// only its em, which is smaller than its cell.
QFont makePrinterFont(const QPaintDevice& device, int nCellHeight, bool bBold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    font.setWeight(bBold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(nCellHeight);
    const qreal cell = QFontMetricsF(font, &device).height();
    int nPixels = std::max(1, qRound(nCellHeight * nCellHeight / cell));
    font.setPixelSize(nPixels);
    while (nPixels > 1 && QFontMetrics(font, &device).height() > nCellHeight)
        font.setPixelSize(--nPixels);
    return font;
}

QString Name(const SCENARIO& scenario, CodePage page)
{
    return CodePageText::toUnicode(scenario.GetName(), page);
}

QString Description(const SCENARIO& scenario, CodePage page)
{
    return CodePageText::descriptionToControl(scenario.GetDescription(), page);
}

} // namespace

ScenarioPrintJob::ScenarioPrintJob(const ScenarioTable& table, CodePage page)
    : m_table(table), m_codePage(page)
{
}

ScenarioPrintJob::~ScenarioPrintJob() = default;

void ScenarioPrintJob::OnBeginPrinting(const QPaintDevice& device)
{
    const PrintMeasures measures = printMeasuresFor(device.logicalDpiX(), device.logicalDpiY());
    m_pPrintData = std::make_unique<CScenarioPrintData>();
    m_pPrintData->m_fontNormal = makePrinterFont(device, measures.nFontHeight, false);
    m_pPrintData->m_fontBold = makePrinterFont(device, measures.nFontHeight, true);

    const QFontMetrics bold(m_pPrintData->m_fontBold, &device);
    const QFontMetrics normal(m_pPrintData->m_fontNormal, &device);
    const QRect column(measures.nColumnLeft, 0, device.width() - measures.nColumnLeft, 1);
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        const int nDescriptionHeight = normal.boundingRect(column, kDescriptionFlags, Description(m_table[i], m_codePage)).height();
        m_pPrintData->m_blockHeights.push_back(std::max(bold.height(), normal.height()) + nDescriptionHeight);
    }
    m_pPrintData->m_pageStarts = splitIntoPages(m_pPrintData->m_blockHeights, measures.nGap, device.height());
}

int ScenarioPrintJob::getMaxPage() const
{
    return m_pPrintData ? m_pPrintData->getPageCount() : 0;
}

void ScenarioPrintJob::OnPrint(QPainter& painter, int nCurPage, const QRect& rectDraw)
{
    if (!m_pPrintData || nCurPage < 1 || nCurPage > getMaxPage())
        return;
    const PrintMeasures measures = printMeasuresFor(painter.device()->logicalDpiX(), painter.device()->logicalDpiY());
    const std::vector<int>& starts = m_pPrintData->m_pageStarts;
    const int nFirst = starts[nCurPage - 1];
    const int nEnd = nCurPage < getMaxPage() ? starts[nCurPage] : MAX_SCENARIOS;
    const int nBottom = rectDraw.top() + rectDraw.height();

    painter.save();
    // A block taller than the page is cut off at the page's bottom.
    painter.setClipRect(rectDraw);
    int y = rectDraw.top();
    for (int i = nFirst; i < nEnd; ++i) {
        // The first block of a page prints even when it fits on no page.
        if (i > nFirst && y + measures.nGap + m_pPrintData->m_blockHeights[i] > nBottom)
            break;
        printBlock(painter, measures, i, y, rectDraw);
    }
    painter.restore();
}

void ScenarioPrintJob::printBlock(QPainter& painter, const PrintMeasures& measures, int nSlot, int& y,
                                   const QRect& rectDraw)
{
    const SCENARIO& scenario = m_table[nSlot];
    const int nLeft = rectDraw.left() + measures.nHeadingLeft;

    painter.setFont(m_pPrintData->m_fontBold);
    const QFontMetrics bold = painter.fontMetrics();
    const QString label = headingLabel(nSlot);
    const int nLabelWidth = bold.horizontalAdvance(label);
    painter.drawText(QPoint(nLeft, y + bold.ascent()), label);

    painter.setFont(m_pPrintData->m_fontNormal);
    const QFontMetrics normal = painter.fontMetrics();
    const QString name = Name(scenario, m_codePage);
    const int nNameWidth = normal.horizontalAdvance(name);
    painter.drawText(QPoint(nLeft + nLabelWidth, y + normal.ascent()), name);

    if (scenario.bActive == 0) {
        painter.setFont(m_pPrintData->m_fontBold);
        painter.drawText(QPoint(nLeft + nLabelWidth + nNameWidth, y + bold.ascent()),
                         QCoreApplication::translate("ScenarioPrintJob", "   Inactive"));
        painter.setFont(m_pPrintData->m_fontNormal);
    }
    y += std::max(bold.height(), normal.height());

    const QString description = Description(scenario, m_codePage);
    QRect rect(rectDraw.left() + measures.nColumnLeft, y, rectDraw.width() - measures.nColumnLeft, 1);
    rect.setHeight(painter.boundingRect(rect, kDescriptionFlags, description).height());
    painter.drawText(rect, kDescriptionFlags, description);
    y = rect.top() + rect.height() + measures.nGap;
}

void ScenarioPrintJob::OnEndPrinting()
{
    m_pPrintData.reset();
}

int ScenarioPrintJob::Print(QPrinter& printer)
{
    return printPages(printer, false);
}

int ScenarioPrintJob::printAllPages(QPrinter& printer)
{
    return printPages(printer, true);
}

int ScenarioPrintJob::printPages(QPrinter& printer, bool bAllPages)
{
    OnBeginPrinting(printer);
    const int nMaxPage = getMaxPage();
    QPageRanges ranges;
    if (!bAllPages && printer.printRange() == QPrinter::PageRange) {
        ranges = printer.pageRanges();
        if (ranges.isEmpty() && printer.fromPage() > 0)
            ranges.addRange(printer.fromPage(), std::max(printer.fromPage(), printer.toPage()));
    }
    std::vector<int> chosen;
    for (int nPage = 1; nPage <= nMaxPage; ++nPage) {
        if (ranges.isEmpty() || ranges.contains(nPage))
            chosen.push_back(nPage);
    }
    int nCopies = 1;
    bool bCollate = true;
    if (!bAllPages) {
        if (printer.pageOrder() == QPrinter::LastPageFirst)
            std::reverse(chosen.begin(), chosen.end());
        // A printer that makes its own copies is sent each page once.
        if (!printer.supportsMultipleCopies())
            nCopies = std::max(1, printer.copyCount());
        bCollate = printer.collateCopies();
    }
    std::vector<int> pages;
    if (bCollate) {
        for (int nCopy = 0; nCopy < nCopies; ++nCopy)
            pages.insert(pages.end(), chosen.begin(), chosen.end());
    } else {
        for (int nPage : chosen)
            pages.insert(pages.end(), static_cast<std::size_t>(nCopies), nPage);
    }

    int nPrinted = 0;
    if (!pages.empty()) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            OnEndPrinting();
            return -1;
        }
        const QRect rectDraw(0, 0, printer.width(), printer.height());
        for (int nPage : pages) {
            if (nPrinted > 0 && !printer.newPage())
                break;
            OnPrint(painter, nPage, rectDraw);
            ++nPrinted;
        }
        painter.end();
    }
    OnEndPrinting();
    return printer.printerState() == QPrinter::Error ? -1 : nPrinted;
}
