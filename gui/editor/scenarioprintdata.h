#pragma once

#include <QFont>

#include <vector>

// The layout of one print job, made at its start and dropped at its end.
class CScenarioPrintData {
public:
    QFont m_fontBold;                // bold Arial of a 10-point cell height on the printer
    QFont m_fontNormal;              // normal-weight Arial of the same height
    std::vector<int> m_blockHeights; // height of each slot's block in printer pixels, slot 0 first
    std::vector<int> m_pageStarts;   // first slot of each page; entry k belongs to page k + 1

    int pageCount() const { return static_cast<int>(m_pageStarts.size()); }
};
