#include "views/table/TTableLayout.h"

#include <algorithm>

namespace movra::views::table {

namespace {

// The grid grows with the main window from this height on.
constexpr int kGridGrowsAbove = 470;
constexpr int kFourDigitRows = 1000;

} // namespace

TTableLayout TableLayout(const TTablePanelDesign& design, int mainHeight, bool panelsShown) {
    const bool taller = mainHeight > kDesignedMainHeight;
    TTableLayout l;
    l.panelsShown = panelsShown;
    // The table panel keeps its distance above the panels' designed top in both states, so
    // the grid does not jump when the panels are hidden.
    l.tablePanelTop = std::max(0, kDesignedPanelsTop - kPanelsGap - design.panelShown);
    l.panelsTop =
        taller ? mainHeight - (kDesignedMainHeight - kDesignedPanelsTop) : kDesignedPanelsTop;
    const int panel = panelsShown ? design.panelShown : design.panelHidden;
    const int grid = panelsShown ? design.gridShown : design.gridHidden;
    l.tablePanelHeight = taller ? mainHeight + panel - kDesignedMainHeight : panel;
    l.gridHeight = std::min(grid + std::max(0, mainHeight - kGridGrowsAbove), l.tablePanelHeight);
    return l;
}

TTableWidths TableWidths(int capacity) {
    if (capacity < kFourDigitRows)
        return {};
    return {40, 655};
}

} // namespace movra::views::table
