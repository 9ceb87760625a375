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

QString headingLabel(int slot)
{
    return QCoreApplication::translate("ScenarioPrintJob", "Scenario %1: ").arg(slot + 1);
}

// A font whose cell (ascent plus descent) is at most nCellHeight device
// pixels and as close to it as the font allows; a font's pixel size sets
// only its em, which is smaller than its cell.
QFont makePrinterFont(const QPaintDevice& device, int cellHeight, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(cellHeight);
    const qreal cell = QFontMetricsF(font, &device).height();
    int pixels = std::max(1, qRound(cellHeight * cellHeight / cell));
    font.setPixelSize(pixels);
    while (pixels > 1 && QFontMetrics(font, &device).height() > cellHeight)
        font.setPixelSize(--pixels);
    return font;
}

QString nameText(const SCENARIO& scenario, CodePage page)
{
    return codepagetext::toUnicode(scenario.GetName(), page);
}

QString descriptionText(const SCENARIO& scenario, CodePage page)
{
    return codepagetext::descriptionToControl(scenario.GetDescription(), page);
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
    m_pPrintData->m_fontNormal = makePrinterFont(device, measures.fontHeight, false);
    m_pPrintData->m_fontBold = makePrinterFont(device, measures.fontHeight, true);

    const QFontMetrics bold(m_pPrintData->m_fontBold, &device);
    const QFontMetrics normal(m_pPrintData->m_fontNormal, &device);
    const QRect column(measures.columnLeft, 0, device.width() - measures.columnLeft, 1);
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        const int descriptionHeight = normal.boundingRect(column, kDescriptionFlags, descriptionText(m_table[i], m_codePage)).height();
        m_pPrintData->m_blockHeights.push_back(std::max(bold.height(), normal.height()) + descriptionHeight);
    }
    m_pPrintData->m_pageStarts = splitIntoPages(m_pPrintData->m_blockHeights, measures.gap, device.height());
}

int ScenarioPrintJob::maxPage() const
{
    return m_pPrintData ? m_pPrintData->pageCount() : 0;
}

void ScenarioPrintJob::OnPrint(QPainter& painter, int curPage, const QRect& rectDraw)
{
    if (!m_pPrintData || curPage < 1 || curPage > maxPage())
        return;
    const PrintMeasures measures = printMeasuresFor(painter.device()->logicalDpiX(), painter.device()->logicalDpiY());
    const std::vector<int>& starts = m_pPrintData->m_pageStarts;
    const int first = starts[curPage - 1];
    const int end = curPage < maxPage() ? starts[curPage] : MAX_SCENARIOS;
    const int bottom = rectDraw.top() + rectDraw.height();

    painter.save();
    // A block taller than the page is cut off at the page's bottom.
    painter.setClipRect(rectDraw);
    int y = rectDraw.top();
    for (int i = first; i < end; ++i) {
        // The first block of a page prints even when it fits on no page.
        if (i > first && y + measures.gap + m_pPrintData->m_blockHeights[i] > bottom)
            break;
        printBlock(painter, measures, i, y, rectDraw);
    }
    painter.restore();
}

void ScenarioPrintJob::printBlock(QPainter& painter, const PrintMeasures& measures, int slot, int& y,
                                   const QRect& rectDraw)
{
    const SCENARIO& scenario = m_table[slot];
    const int left = rectDraw.left() + measures.headingLeft;

    painter.setFont(m_pPrintData->m_fontBold);
    const QFontMetrics bold = painter.fontMetrics();
    const QString label = headingLabel(slot);
    const int labelWidth = bold.horizontalAdvance(label);
    painter.drawText(QPoint(left, y + bold.ascent()), label);

    painter.setFont(m_pPrintData->m_fontNormal);
    const QFontMetrics normal = painter.fontMetrics();
    const QString name = nameText(scenario, m_codePage);
    const int nameWidth = normal.horizontalAdvance(name);
    painter.drawText(QPoint(left + labelWidth, y + normal.ascent()), name);

    if (scenario.bActive == 0) {
        painter.setFont(m_pPrintData->m_fontBold);
        painter.drawText(QPoint(left + labelWidth + nameWidth, y + bold.ascent()),
                         QCoreApplication::translate("ScenarioPrintJob", "   Inactive"));
        painter.setFont(m_pPrintData->m_fontNormal);
    }
    y += std::max(bold.height(), normal.height());

    const QString description = descriptionText(scenario, m_codePage);
    QRect rect(rectDraw.left() + measures.columnLeft, y, rectDraw.width() - measures.columnLeft, 1);
    rect.setHeight(painter.boundingRect(rect, kDescriptionFlags, description).height());
    painter.drawText(rect, kDescriptionFlags, description);
    y = rect.top() + rect.height() + measures.gap;
}

void ScenarioPrintJob::OnEndPrinting()
{
    m_pPrintData.reset();
}

int ScenarioPrintJob::print(QPrinter& printer)
{
    return printPages(printer, false);
}

int ScenarioPrintJob::printAllPages(QPrinter& printer)
{
    return printPages(printer, true);
}

int ScenarioPrintJob::printPages(QPrinter& printer, bool allPages)
{
    OnBeginPrinting(printer);
    const int lastPage = maxPage();
    QPageRanges ranges;
    if (!allPages && printer.printRange() == QPrinter::PageRange) {
        ranges = printer.pageRanges();
        if (ranges.isEmpty() && printer.fromPage() > 0)
            ranges.addRange(printer.fromPage(), std::max(printer.fromPage(), printer.toPage()));
    }
    std::vector<int> chosen;
    for (int page = 1; page <= lastPage; ++page) {
        if (ranges.isEmpty() || ranges.contains(page))
            chosen.push_back(page);
    }
    int copies = 1;
    bool collate = true;
    if (!allPages) {
        if (printer.pageOrder() == QPrinter::LastPageFirst)
            std::reverse(chosen.begin(), chosen.end());
        // A printer that makes its own copies is sent each page once.
        if (!printer.supportsMultipleCopies())
            copies = std::max(1, printer.copyCount());
        collate = printer.collateCopies();
    }
    std::vector<int> pages;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            pages.insert(pages.end(), chosen.begin(), chosen.end());
    } else {
        for (int page : chosen)
            pages.insert(pages.end(), static_cast<std::size_t>(copies), page);
    }

    int printed = 0;
    if (!pages.empty()) {
        QPainter painter;
        if (!painter.begin(&printer)) {
            OnEndPrinting();
            return -1;
        }
        const QRect rectDraw(0, 0, printer.width(), printer.height());
        for (int page : pages) {
            if (printed > 0 && !printer.newPage())
                break;
            OnPrint(painter, page, rectDraw);
            ++printed;
        }
        painter.end();
    }
    OnEndPrinting();
    return printer.printerState() == QPrinter::Error ? -1 : printed;
}
