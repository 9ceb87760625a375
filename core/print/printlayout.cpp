#include "core/print/printlayout.h"

PrintMeasures printMeasuresFor(int logPixelsX, int logPixelsY)
{
    return {logPixelsY * 10 / 72, logPixelsX * 10 / 100, logPixelsX * 25 / 100, logPixelsY * 10 / 100};
}

std::vector<int> splitIntoPages(std::span<const int> blockHeights, int gap, int pageHeight)
{
    std::vector<int> pageStarts{0};
    long long room = pageHeight;
    for (int i = 0; i < static_cast<int>(blockHeights.size()); ++i) {
        const long long need = static_cast<long long>(gap) + blockHeights[i];
        // The first block of a page stays on it even when it is too tall.
        if (need > room && i > pageStarts.back()) {
            pageStarts.push_back(i);
            room = pageHeight;
        }
        room -= need;
    }
    return pageStarts;
}
