/*
 * Looks up cells of the value table by column and 1-based row, answering 0 outside it.
 */
#include "views/base/TValueTable.h"

namespace movra::views::base {

void TValueTable::Clear() {
    header = {};
    rows.clear();
}

double TValueTable::GridValue(int col, int row) const {
    if (row < 1 || row > DataRows())
        return 0;
    const TValueRow& r = rows[static_cast<std::size_t>(row - 1)];
    switch (col) {
    case vcX:
        return r.x;
    case vcLow:
        return r.low;
    case vcMiddle:
        return r.middle;
    case vcHigh:
        return r.high;
    default:
        return 0;
    }
}

double TValueTable::GetGridValue(int col, int displayedRow, bool descending) const {
    // With 5 data rows RowCount() is 6, so displayed row 1 reads stored row 5 and displayed row 5
    // reads row 1.
    return GridValue(col, descending ? RowCount() - displayedRow : displayedRow);
}

} // namespace movra::views::base
