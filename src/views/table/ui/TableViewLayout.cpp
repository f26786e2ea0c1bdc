/*
 * Applies computed sizes to the widgets of a table view and carries the grid's top row between the
 * widget and the view object. Heights come from TableLayout, fed with either the window's current
 * height or the designed one, and the placing code only turns them into geometries and minimum
 * sizes. Rows are 1-based towards the view and 0-based in the Qt model, so the scrolling helpers
 * convert in both directions.
 */
#include "views/table/ui/TableViewLayout.h"

#include "views/table/TBaseTableFormObj.h"
#include "views/table/ui/TTableGrid.h"

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace movra::views::table::ui {

TTableLayout CurrentTableLayout(const TTablePanelDesign& design, const TTableViewParts& parts) {
    // isHidden() rather than isVisible(): panels not explicitly hidden count as shown even before
    // their window is on screen.
    const bool shown = parts.panels && !parts.panels->isHidden();
    return TableLayout(design, parts.view->window()->height(), shown);
}

void PlaceTableView(const TTableLayout& l, const TTableViewParts& parts) {
    const int m = parts.margin;
    const int width = std::max(0, parts.view->width() - 2 * m);
    if (parts.title)
        parts.title->setGeometry(m, 0, width, l.tablePanelTop);
    parts.tablePanel->setGeometry(m, l.tablePanelTop, width, l.tablePanelHeight);
    // Relative to tablePanel, the grid's parent, so the margin is not added again.
    parts.grid->setGeometry(0, 0, width, l.gridHeight);
    if (parts.panels && l.panelsShown)
        parts.panels->setGeometry(m, l.panelsTop, width,
                                  std::max(0, parts.view->height() - l.panelsTop - m));
}

void ApplyTableMinimumHeight(const TTablePanelDesign& design, const TTableViewParts& parts) {
    // The designed height keeps the minimum independent of the window's current size.
    const TTableLayout l = TableLayout(design, kDesignedMainHeight, !parts.panels->isHidden());
    const int least = l.panelsShown ? l.panelsTop + parts.panels->minimumSizeHint().height()
                                    : l.tablePanelTop + l.tablePanelHeight;
    parts.view->setMinimumHeight(least + parts.margin);
}

void ApplyTableWidths(const TTableWidths& widths, const TTableViewParts& parts) {
    if (widths.rowNumberColumn > 0)
        parts.grid->setColumnWidth(0, widths.rowNumberColumn);
    if (widths.mainWindowMinWidth > 0)
        parts.view->setMinimumWidth(widths.mainWindowMinWidth);
}

int GridTopRow(const QTableView& grid) {
    // rowAt gives -1 when no row lies there, so an empty grid yields 1; model row 4 yields 5.
    return std::max(grid.rowAt(0), 0) + 1;
}

void ShowGridTopRow(QTableView& grid, int row) {
    if (!grid.model() || grid.model()->rowCount() == 0)
        return;
    // The scroll range follows the grid's size only once its geometry has been worked out.
    QMetaObject::invokeMethod(&grid, "updateGeometries", Qt::DirectConnection);
    // With 20 rows, 0 becomes index 0 and 50 becomes index 19.
    const int r = std::clamp(row, 1, grid.model()->rowCount()) - 1;
    grid.scrollTo(grid.model()->index(r, 0), QAbstractItemView::PositionAtTop);
}

void ShowRestoredRows(TTableGrid& grid, TBaseTableFormObj& view) {
    // Until the tab is laid out the grid is not as high as it will be, and making the current
    // cell visible there would scroll away from the restored top row.
    const int top = view.TopRow;
    QTimer::singleShot(0, &grid, [&grid, &view, top] {
        ShowGridTopRow(grid, top);
        grid.ShowCurrent();
        view.TopRow = GridTopRow(grid);
        // Connected last, so scrolling during layout cannot overwrite TopRow; `view` is held by
        // reference and must outlive this connection.
        QObject::connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, &grid,
                         [&grid, &view] { view.TopRow = GridTopRow(grid); });
    });
}

} // namespace movra::views::table::ui
