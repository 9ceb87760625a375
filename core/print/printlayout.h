#pragma once

#include <span>
#include <vector>

// The measures of a printed page, in printer pixels, derived from the
// printer's resolution with integer division.
struct PrintMeasures {
    int fontHeight;  // the font's cell height: 10 points
    int headingLeft; // left edge of a heading line: a tenth of an inch
    int columnLeft;  // left edge of the description column: a quarter of an inch
    int gap;         // space after each block: a tenth of an inch

    friend bool operator==(const PrintMeasures&, const PrintMeasures&) = default;
};

PrintMeasures printMeasuresFor(int logPixelsX, int logPixelsY);

// Splits blocks of the given heights into pages of `pageHeight`, each block
// followed by `gap`. Returns the index of the first block of every page;
// entry 0 is 0. A block starts a new page when it and its gap no longer fit
// in the room left on the current one. A block that fits on no page gets a
// page of its own; no page is ever left empty.
std::vector<int> splitIntoPages(std::span<const int> blockHeights, int gap, int pageHeight);
