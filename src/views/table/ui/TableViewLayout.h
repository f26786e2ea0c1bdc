#pragma once
// Puts a table view's widgets where TTableLayout (views/table/TTableLayout.h) says, and keeps the
// grid's top row for the grid-position memory. The forms call PlaceTableView from their resize
// handler and whenever the organization-data and graph panels are shown or hidden; the sizes
// themselves come from the core.

#include "views/table/TTableLayout.h"

class QTableView;
class QWidget;

namespace movra::views::table {
class TBaseTableFormObj;
}

namespace movra::views::table::ui {

class TTableGrid;

// The parts of a table view, all children of `view` except `grid`, which lies in `tablePanel`.
// `title` (above the table panel) may be null.
struct TTableViewParts {
    QWidget* view = nullptr;
    QWidget* title = nullptr;
    QWidget* tablePanel = nullptr;
    QTableView* grid = nullptr;
    QWidget* panels = nullptr;
    int margin = 4; // left, right and bottom
};

// The view's layout for its main window's current height (the view's window) and for whether
// `parts.panels` is shown.
TTableLayout CurrentTableLayout(const TTablePanelDesign& design, const TTableViewParts& parts);
// Sets the geometry of every part: the title above the table panel, the table panel and its
// grid, and the panels from their top to the view's bottom.
void PlaceTableView(const TTableLayout& layout, const TTableViewParts& parts);
// The view's least height: the panels' top and their own least height when they are shown,
// else the bottom of the table panel as designed.
void ApplyTableMinimumHeight(const TTablePanelDesign& design, const TTableViewParts& parts);
// The widths of a table of `capacity` rows: the row-number column, and the view's least width,
// which the main window takes as its own.
void ApplyTableWidths(const TTableWidths& widths, const TTableViewParts& parts);

// The grid's first visible row (1-based), and scrolling so that `row` is the first visible one.
int GridTopRow(const QTableView& grid);
void ShowGridTopRow(QTableView& grid, int row);
// Once the tab has been laid out (at the event loop's next turn, when the grid has its height):
// the grid scrolled to the top row `view` restored and its current cell made visible; from then
// on the view's TopRow follows the grid's scrolling, for the view to keep when it closes.
void ShowRestoredRows(TTableGrid& grid, TBaseTableFormObj& view);

} // namespace movra::views::table::ui
