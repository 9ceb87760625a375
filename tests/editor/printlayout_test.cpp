/*
 * Checks printMeasuresFor() and splitIntoPages() against tables of worked results, with no printer
 * or font involved. The expected splits list the 0-based index of the first block on each page.
 */
#include "core/print/printlayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PrintLayout, MeasuresFollowTheResolution)
{
    struct Case {
        int dpi;
        PrintMeasures expected;
    };
    // Fractions are dropped: a tenth of an inch at 96 dpi is 9.6 pixels and gives 9.
    const Case cases[] = {
        {300, {41, 30, 75, 30}},
        {600, {83, 60, 150, 60}},
        {1200, {166, 120, 300, 120}},
        {96, {13, 9, 24, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printMeasuresFor(c.dpi, c.dpi), c.expected) << c.dpi << " dpi";
    // Widths follow the horizontal resolution, heights the vertical one.
    EXPECT_EQ(printMeasuresFor(300, 600), (PrintMeasures{83, 30, 75, 60}));
}

TEST(PrintLayout, splitIntoPages)
{
    struct Case {
        const char* what;
        std::vector<int> heights;
        int gap;
        int pageHeight;
        std::vector<int> expected;
    };
    // Each block counts with its gap: 33 + 33 + 33 = 99 just fits, while 33 + 33 + 34 = 100 does
    // not, so block 2 starts a page.
    const Case cases[] = {
        {"all on one page", {10, 10, 10}, 5, 100, {0}},
        {"the last block just fits with its gap", {30, 30, 30}, 3, 99, {0}},
        {"one pixel too many starts a new page", {30, 30, 31}, 3, 99, {0, 2}},
        {"a block that just fills a fresh page", {50, 97, 10}, 3, 100, {0, 1, 2}},
        {"a block taller than a page gets a page of its own", {20, 500, 20, 20}, 5, 100, {0, 1, 2}},
        {"a first block taller than a page leaves no empty page", {500, 20, 20}, 5, 100, {0, 1}},
        {"two tall blocks in a row", {500, 500}, 5, 100, {0, 1}},
        {"no blocks", {}, 5, 100, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitIntoPages(c.heights, c.gap, c.pageHeight), c.expected) << c.what;
}

} // namespace
