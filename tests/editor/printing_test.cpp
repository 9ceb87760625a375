/*
 * Prints scenario tables through ScenarioPrintJob and the dialogs of PrintCommands, then reads the
 * PDF back with pdfinfo and pdftotext. Helpers build the tables, set up a PDF printer and turn
 * page text into lists of printed slot numbers. The parameterised tests run once per resolution;
 * most take the page split from the job's own print data and compare it with the headings found in
 * the file. That data is gone after OnEndPrinting(), so the split has to be copied out before it.
 * The other tests cover the preview, the dialogs, a printer that cannot start and the code page of
 * the texts.
 */
#include "gui/editor/printcommands.h"
#include "core/print/printlayout.h"
#include "gui/editor/scenarioprintdata.h"
#include "gui/editor/scenarioprintjob.h"
#include "core/scenario/scenariofile.h"
#include "support/modaldialog.h"
#include "support/process.h"
#include "support/taggedtable.h"
#include "support/tempdir.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageSetupDialog>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double kMarginMm = 12.0;

// Fills six slots and leaves the others as resetTable() made them. Between them the entries give
// an inactive slot, a description of three CR LF lines, an ampersand, a 14-byte name and slot 39,
// the last index.
ScenarioTable SampleTable()
{
    ScenarioTable table;
    resetTable(table);
    const struct {
        int slot;
        bool active;
        const char* name;
        const char* description;
    } entries[] = {
        {0, true, "Amber Ford", "Hold the ford at dawn."},
        {1, true, "Quillan Pass", "Two batteries & a long night on the pass."},
        {2, false, "Draft Marsh", "An inactive draft."},
        {3, true, "Tollgate Hill", "Storm the tollhouse.\r\nThen hold the square.\r\nRain later."},
        {4, true, "Fourteen Bytes", "A name that fills its field."},
        {39, true, "Last Slot", "The game never uses this slot."},
    };
    for (const auto& s : entries) {
        table[s.slot].bActive = s.active ? 1 : 0;
        table[s.slot].SetName(s.name);
        table[s.slot].SetDescription(s.description);
    }
    return table;
}

// Every description 160 bytes over four lines, every third slot inactive.
ScenarioTable LongTable()
{
    std::string text = "Advance along the northern road and take the bridge before the enemy columns arrive.\r\n"
                       "Hold until relieved.\r\nWatch the left flank.\r\n";
    // The three lines with their breaks take 131 bytes, so resize() adds 29 'x' characters, which
    // form the fourth line.
    text.resize(SCENARIO_DESC_LEN, 'x');
    return taggedTable("Long", {.description = [text](int) { return text; },
                                .active = [](int i) { return i % 3 != 2; },
                                .filledSlots = MAX_SCENARIOS});
}

// Slot `tall` holds nothing but line breaks: a block taller than a page.
ScenarioTable TableWithTallBlock(int tall)
{
    ScenarioTable table = LongTable();
    std::string breaks;
    while (breaks.size() + 3 <= SCENARIO_DESC_LEN)
        breaks += "\r\n";
    table[tall].SetDescription(breaks + "end");
    return table;
}

void SetUpPdf(QPrinter& printer, const std::string& path, int dpi)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Margins in millimetres keep the printable area the same size on paper at each resolution;
    // only its size in device pixels grows with the dpi.
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

// Runs a program and returns its standard output. A non-zero exit code is recorded as a failure
// along with the error output but does not stop the test, so the caller still gets whatever was
// printed.
std::string Output(const std::vector<std::string>& argv)
{
    const ProcessResult result = runProcess(argv);
    EXPECT_EQ(result.exitCode, 0) << argv[0] << ": " << result.err;
    return result.out;
}

int PdfPageCount(const std::string& path)
{
    const std::string info = Output({"/usr/bin/pdfinfo", path});
    std::smatch match;
    // No expected page count equals -1, so a report without a Pages line fails the caller's
    // comparison.
    if (!std::regex_search(info, match, std::regex(R"(Pages:\s+(\d+))")))
        return -1;
    return std::stoi(match[1]);
}

// The text of every page, as pdftotext lays it out.
std::vector<std::string> PdfPages(const std::string& path)
{
    const std::string text = Output({"/usr/bin/pdftotext", "-layout", path, "-"});
    std::vector<std::string> pages;
    std::size_t start = 0;
    // pdftotext ends each page with a form feed, so the text is cut at each one and whatever
    // follows the last is dropped: "a\fb\f" gives the two pages "a" and "b".
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// The heading lines of a page's text, by slot number as printed (1 to 40).
std::vector<std::pair<int, std::string>> Headings(const std::string& page)
{
    std::vector<std::pair<int, std::string>> headings;
    // The dot stops at a line end, so a match runs to the end of its line. Group 1 is the slot
    // number; group 0 is the text in which a caller looks for the name and the Inactive mark.
    const std::regex heading(R"(Scenario (\d+):.*)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), heading); it != std::sregex_iterator(); ++it)
        headings.emplace_back(std::stoi((*it)[1]), (*it)[0]);
    return headings;
}

// The printed slot numbers (1 to 40) that the page split gives each page.
std::vector<std::vector<int>> ExpectedPages(const CScenarioPrintData& data)
{
    std::vector<std::vector<int>> pages;
    for (int p = 0; p < data.pageCount(); ++p) {
        // m_pageStarts holds the 0-based first slot of each page. A page ends where the next one
        // starts, the last one at MAX_SCENARIOS: starts {0, 15, 30} with 40 slots give 1 to 15, 16
        // to 30 and 31 to 40.
        const int end = p + 1 < data.pageCount() ? data.m_pageStarts[p + 1] : MAX_SCENARIOS;
        pages.emplace_back();
        for (int i = data.m_pageStarts[p]; i < end; ++i)
            pages.back().push_back(i + 1);
    }
    return pages;
}

std::string TrimRight(std::string text)
{
    // For a text of blanks only the search returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(" \t\r") + 1);
    return text;
}

// The test parameter is the printer resolution in dpi. Print() writes m_pdf and ExpectPdfPages()
// reads the same file, so they are called in that order.
class PrintToPdf : public ::testing::TestWithParam<int> {
protected:
    int dpi() const { return GetParam(); }

    // Prints the table to a PDF file at the test's resolution, with the page
    // range given (0, 0 for all pages), and returns the page split of the job.
    std::vector<std::vector<int>> Print(const ScenarioTable& table, int fromPage = 0, int toPage = 0)
    {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, m_pdf, dpi());
        ScenarioPrintJob job(table);
        job.OnBeginPrinting(printer);
        // Taken before OnEndPrinting(), after which printData() is null, and before the page range
        // is set: the split describes the whole table even when only some pages are printed.
        const std::vector<std::vector<int>> split = ExpectedPages(*job.printData());
        job.OnEndPrinting();
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        // Pages 2 to 3 make 3 - 2 + 1 = 2 printed pages; without a range the split gives the
        // count. The job has already been through one begin and end, so print() also shows that it
        // can start again.
        const int expected = fromPage > 0 ? toPage - fromPage + 1 : static_cast<int>(split.size());
        EXPECT_EQ(job.print(printer), expected);
        EXPECT_EQ(job.printData(), nullptr);
        return split;
    }

    // Checks that each page of the PDF holds exactly the given pages' headings.
    void ExpectPdfPages(const std::vector<std::vector<int>>& expected)
    {
        EXPECT_EQ(PdfPageCount(m_pdf), static_cast<int>(expected.size()));
        const std::vector<std::string> pages = PdfPages(m_pdf);
        // Stops at a mismatch, because the loop below indexes both lists with the same p.
        ASSERT_EQ(pages.size(), expected.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::vector<int> numbers;
            for (const auto& [number, line] : Headings(pages[p]))
                numbers.push_back(number);
            EXPECT_EQ(numbers, expected[p]) << "page " << p + 1;
        }
    }

    // Has to stay declared before m_pdf, whose initialiser calls m_dir.file(): members are
    // initialised in the order of their declaration.
    TempDir m_dir;
    std::string m_pdf = m_dir.file("out.pdf");
};

// Runs each TEST_P at both resolutions, with test names that end in 300dpi and 600dpi.
INSTANTIATE_TEST_SUITE_P(Resolutions, PrintToPdf, ::testing::Values(300, 600),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

TEST_P(PrintToPdf, FontsAndMeasuresComeFromThePrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, m_pdf, dpi());
    const PrintMeasures measures = printMeasuresFor(printer.logicalDpiX(), printer.logicalDpiY());
    EXPECT_EQ(measures, dpi() == 300 ? (PrintMeasures{41, 30, 75, 30}) : (PrintMeasures{83, 60, 150, 60}));

    const ScenarioTable table = SampleTable();
    ScenarioPrintJob job(table);
    EXPECT_EQ(job.maxPage(), 0);
    job.OnBeginPrinting(printer);
    // This reference is used only up to OnEndPrinting(), since the job has no print data after
    // that call.
    const CScenarioPrintData& data = *job.printData();
    for (const QFont* font : {&data.m_fontNormal, &data.m_fontBold}) {
        // "Arial" is Liberation Sans here: the same metrics.
        EXPECT_EQ(QFontInfo(*font).family(), QStringLiteral("Liberation Sans"));
        // Measured against the printer and not the screen, so that the result is in the same
        // device pixels as fontHeight. The font may come out up to two pixels lower than asked
        // for, but not higher.
        const int cell = QFontMetrics(*font, &printer).height();
        EXPECT_LE(cell, measures.fontHeight);
        EXPECT_GE(cell, measures.fontHeight - 2);
    }
    EXPECT_EQ(data.m_fontBold.weight(), QFont::Bold);
    EXPECT_EQ(data.m_fontNormal.weight(), QFont::Normal);

    ASSERT_EQ(data.m_blockHeights.size(), static_cast<std::size_t>(MAX_SCENARIOS));
    const int line = QFontMetrics(data.m_fontNormal, &printer).height();
    EXPECT_GE(data.m_blockHeights[0], 2 * line);     // heading and one line
    EXPECT_GE(data.m_blockHeights[3], 4 * line);     // heading and three lines
    EXPECT_LT(data.m_blockHeights[3], 5 * line + 5); // and no more
    // The job must split by the printable height of this very printer: the same heights and gap,
    // passed to splitIntoPages() directly, have to give the same starts.
    EXPECT_EQ(data.m_pageStarts, splitIntoPages(data.m_blockHeights, measures.gap, printer.height()));
    EXPECT_EQ(job.maxPage(), data.pageCount());
    job.OnEndPrinting();
    EXPECT_EQ(job.printData(), nullptr);
}

TEST_P(PrintToPdf, EveryScenarioOnceOnThePageOfTheSplit)
{
    ScenarioTable sample;
    ASSERT_TRUE(readScenarioFile(HALQUORV_SOURCE_DIR "/samples/quorvald.bin", sample));
    const struct {
        const char* what;
        ScenarioTable table;
        // Least number of pages the table must fill, so that the checks do not pass on a table too
        // short to be split.
        int minPages;
    } cases[] = {
        {"table made here", SampleTable(), 2},
        {"bundled sample", sample, 2},
        {"long multi-line descriptions", LongTable(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::vector<int>> split = Print(c.table);
        EXPECT_GE(static_cast<int>(split.size()), c.minPages);
        ExpectPdfPages(split);

        // Counts the headings over the whole file. Forty keys, the smallest 1 and the largest 40,
        // leave no slot out, and a count of 1 for each rules out a slot printed on two pages.
        std::map<int, int> seen;
        for (const std::string& page : PdfPages(m_pdf)) {
            for (const auto& [number, line] : Headings(page)) {
                ++seen[number];
                const bool inactive = c.table[number - 1].bActive == 0;
                // Blanks at the end of a laid-out line would hide the closing word from
                // ends_with(), so they are cut first. Printed numbers start at 1, hence number - 1
                // as the table index.
                EXPECT_EQ(TrimRight(line).ends_with("Inactive"), inactive) << line;
                EXPECT_NE(line.find(c.table[number - 1].GetName()), std::string::npos) << line;
            }
        }
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(MAX_SCENARIOS));
        for (const auto& [number, count] : seen)
            EXPECT_EQ(count, 1) << "Scenario " << number;
        EXPECT_EQ(seen.begin()->first, 1);
        EXPECT_EQ(seen.rbegin()->first, 40);
    }
}

TEST_P(PrintToPdf, PageRangePrintsExactlyThosePages)
{
    const std::vector<std::vector<int>> split = Print(LongTable(), 2, 3);
    // Four pages leave at least one on either side of the range, so both of its ends are tested.
    // Pages 2 and 3 are split[1] and split[2].
    ASSERT_GE(split.size(), 4u);
    ExpectPdfPages({split[1], split[2]});
}

TEST_P(PrintToPdf, PageRangeBeyondTheLastPagePrintsNothing)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, m_pdf, dpi());
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(90, 99);
    const ScenarioTable table = SampleTable();
    ScenarioPrintJob job(table);
    // A range that holds no page is not an error: the result is 0, unlike the -1 of a printer that
    // cannot start, and no file is created.
    EXPECT_EQ(job.print(printer), 0);
    EXPECT_EQ(m_dir.listing(), "");
}

TEST_P(PrintToPdf, BlockTallerThanAPageGetsAPageOfItsOwn)
{
    // The first slot, one in the middle and the last one, since a page break before or after the
    // block can go wrong differently at the ends of the table.
    for (int tall : {0, 5, 39}) {
        SCOPED_TRACE("tall slot " + std::to_string(tall));
        const ScenarioTable table = TableWithTallBlock(tall);
        {
            // This printer and job only measure. The inner block ends their lifetime before
            // Print() opens the same file name.
            QPrinter printer(QPrinter::HighResolution);
            SetUpPdf(printer, m_pdf, dpi());
            ScenarioPrintJob job(table);
            job.OnBeginPrinting(printer);
            const PrintMeasures measures = printMeasuresFor(dpi(), dpi());
            // The premise of the test: the block with its gap must exceed the printable height, or
            // the page of its own would prove nothing.
            ASSERT_GT(job.printData()->m_blockHeights[tall] + measures.gap, printer.height());
        }
        const std::vector<std::vector<int>> split = Print(table);
        ExpectPdfPages(split);
        const auto page = std::find_if(split.begin(), split.end(), [&](const std::vector<int>& entries) {
            return std::find(entries.begin(), entries.end(), tall + 1) != entries.end();
        });
        // The iterator is dereferenced below, so a slot found on no page has to stop the test
        // here.
        ASSERT_NE(page, split.end());
        EXPECT_EQ(*page, std::vector<int>{tall + 1});
        // Slot 39 has no successor and its page is the last, so page + 1 must not be read. For
        // tall = 5 the page is {6} and the next one starts with 7.
        if (tall + 1 < MAX_SCENARIOS) {
            EXPECT_EQ((page + 1)->front(), tall + 2);
        }
        // A tall block in slot 0 is the likeliest to leave an empty page, in front of itself.
        for (const std::vector<int>& entries : split)
            EXPECT_FALSE(entries.empty());
    }
}

TEST_P(PrintToPdf, DescriptionKeepsItsLinesAndAmpersands)
{
    Print(SampleTable());
    const std::vector<std::string> pages = PdfPages(m_pdf);
    ASSERT_FALSE(pages.empty());
    // Only the first page is searched, so slots 1 and 3 both have to fall on it.
    const std::string& text = pages[0];
    const std::size_t one = text.find("Storm the tollhouse.");
    const std::size_t two = text.find("Then hold the square.");
    const std::size_t three = text.find("Rain later.");
    // npos has to be ruled out before the positions are subtracted for substr() below.
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    ASSERT_NE(three, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    // The order alone would also hold for sentences run together on one line; the newline between
    // them shows that each CR LF still breaks the line.
    EXPECT_NE(text.substr(one, two - one).find('\n'), std::string::npos);
    EXPECT_NE(text.substr(two, three - two).find('\n'), std::string::npos);
    // Qt can take an ampersand for a shortcut mark and drop it when it draws text, so its presence
    // is checked in the output.
    EXPECT_NE(text.find("Two batteries & a long night"), std::string::npos);
}

// Heading and description start where the measures put them: a tenth and a
// quarter of an inch from the printable area's left edge.
TEST_P(PrintToPdf, HeadingAndColumnPositions)
{
    Print(SampleTable());
    const std::string html = Output({"/usr/bin/pdftotext", "-f", "1", "-l", "1", "-bbox", m_pdf, "-"});
    // Left edge, in points, of the first occurrence of a word on page 1, or -1 if it is absent,
    // far outside the tolerance. Case counts: "Hold" finds the start of slot 0's description, not
    // the "hold" inside slot 3's.
    const auto xOf = [&](const std::string& word) {
        std::smatch match;
        const std::regex re("<word xMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
        return std::regex_search(html, match, re) ? std::stod(match[1]) : -1.0;
    };
    // A point is 1/72 inch, so a tenth of an inch is 7.2 and a quarter is 18.0: the edges are
    // expected near 41.2 and 52.0. The tolerance of 0.6 is 2.5 pixels at 300 dpi.
    const double margin = kMarginMm / 25.4 * 72.0;
    EXPECT_NEAR(xOf("Scenario"), margin + 7.2, 0.6);
    EXPECT_NEAR(xOf("Hold"), margin + 18.0, 0.6);
    EXPECT_NEAR(xOf("Storm"), margin + 18.0, 0.6);
}

TEST(PrintPreview, PaintsThePagesOfThePrint)
{
    const ScenarioTable table = LongTable();
    TempDir dir;
    PrintCommands commands;
    SetUpPdf(commands.printer(), dir.file("preview.pdf"), 300);
    // A page range left by an earlier print does not limit the preview.
    commands.printer().setPrintRange(QPrinter::PageRange);
    commands.printer().setFromTo(2, 2);

    // A plain job on the same printer supplies the page count to compare with. It is ended before
    // the preview starts to use that printer.
    ScenarioPrintJob job(table);
    job.OnBeginPrinting(commands.printer());
    const int pages = job.maxPage();
    job.OnEndPrinting();
    ASSERT_GE(pages, 4);

    const std::unique_ptr<QPrintPreviewDialog> dialog = commands.createPrintPreview(nullptr, table);
    // The dialog paints its pages when it is first shown, so the page counts can be checked only
    // after this call.
    dialog->show();
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), pages);
    EXPECT_EQ(commands.lastPreviewPageCount(), pages);

    const QImage image = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());
    std::map<QRgb, int> colours;
    // Samples a quarter of the pixels, every second one in each direction. A widget without
    // painted pages would show just a few flat colours.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ++colours[image.pixel(x, y)];
    EXPECT_GT(colours.size(), 3u) << "the preview shows no pages";

    // The number of pages shown is stored when the dialog closes, even through reject(): it is
    // still 0 here and becomes 2 for facing pages.
    EXPECT_EQ(commands.numPreviewPages(), 0);
    preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    dialog->reject();
    EXPECT_EQ(commands.numPreviewPages(), 2);
    EXPECT_EQ(dir.listing(), "") << "a preview writes no file";
}

TEST(PrintPreview, OpensWithThePagesShownLastTime)
{
    const ScenarioTable table = SampleTable();
    PrintCommands commands;
    TempDir dir;
    SetUpPdf(commands.printer(), dir.file("preview.pdf"), 300);
    const struct {
        int pages;
        QPrintPreviewWidget::ViewMode mode;
    } cases[] = {
        {0, QPrintPreviewWidget::SinglePageView},
        {1, QPrintPreviewWidget::SinglePageView},
        {2, QPrintPreviewWidget::FacingPagesView},
        {5, QPrintPreviewWidget::AllPagesView},
    };
    // The view mode is chosen while the dialog is created, so the number has to be set first and
    // the dialog need not be shown. Both 0 and 1 give a single page, 5 gives all pages.
    for (const auto& c : cases) {
        commands.setNumPreviewPages(c.pages);
        const std::unique_ptr<QPrintPreviewDialog> dialog = commands.createPrintPreview(nullptr, table);
        EXPECT_EQ(dialog->findChild<QPrintPreviewWidget*>()->viewMode(), c.mode) << c.pages;
    }
}

TEST(printing, PrintDialogOffersPageRangesAndStartsWithAllPages)
{
    PrintCommands commands;
    // The leftover range of 2 to 3 is what createPrintDialog() has to turn back into all pages.
    commands.printer().setPrintRange(QPrinter::PageRange);
    commands.printer().setFromTo(2, 3);
    const std::unique_ptr<QPrintDialog> dialog = commands.createPrintDialog(nullptr);
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(commands.printer().printRange(), QPrinter::AllPages);
    EXPECT_EQ(dialog->printer(), &commands.printer());
}

TEST(printing, CancelledDialogsDoNothing)
{
    const ScenarioTable table = SampleTable();
    TempDir dir;
    PrintCommands commands;
    SetUpPdf(commands.printer(), dir.file("out.pdf"), 300);
    const QPageLayout layout = commands.printer().pageLayout();

    // The answer has to be queued before the call, which does not return until its modal dialog
    // closes. Each dialog needs an answer of its own.
    answerNextModalDialog({}, DialogEnd::cancel);
    EXPECT_EQ(commands.filePrint(nullptr, table), PrintCommands::Result::cancelled);
    answerNextModalDialog({}, DialogEnd::cancel);
    EXPECT_FALSE(commands.filePrintSetup(nullptr));
    EXPECT_TRUE(commands.printer().pageLayout().isEquivalentTo(layout));
    EXPECT_EQ(dir.listing(), "");
}

TEST(printing, PrinterThatCannotStartFails)
{
    // PDF output without a file name cannot start a job.
    const ScenarioTable table = SampleTable();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    ScenarioPrintJob job(table);
    EXPECT_EQ(job.print(printer), -1);
    EXPECT_EQ(job.printData(), nullptr);
}

TEST(PrintCodePage, TheTextsArePrintedThroughTheChosenPage)
{
    TempDir dir;
    ScenarioTable table;
    // Byte 0x82 is é in code page 437 and a low quotation mark, U+201A, in 1252. Byte 0x01 is a
    // smiling face in 437 but a control character in 1252, where only the word after it is looked
    // for.
    table[0].SetName("Caf\x82");
    table[0].SetDescription("\x01 smile");
    const struct {
        CodePage page;
        const char* heading;
        const char* description;
    } cases[] = {
        {CodePage::dos437, "Scenario 1: Caf\u00e9", "\u263a smile"},
        {CodePage::windows1252, "Scenario 1: Caf\u201a", "smile"},
    };
    for (const auto& c : cases) {
        // A file name per code page keeps one round from reading the output of the other.
        const std::string path = dir.file("page" + std::to_string(codepage::number(c.page)) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, path, 300);
        ScenarioPrintJob job(table, c.page);
        ASSERT_GT(job.print(printer), 0);
        const std::string text = Output({"/usr/bin/pdftotext", "-layout", path, "-"});
        EXPECT_NE(text.find(c.heading), std::string::npos) << text;
        EXPECT_NE(text.find(c.description), std::string::npos) << text;
    }
}

} // namespace
