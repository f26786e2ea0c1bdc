#pragma once
// The value table every view fills: row 0 the column headers, rows 1..n the x-value and the
// low, middle and high salaries per pay period. The graph, the clipboard copy and the printed
// report read it; the grid shows it.

#include <array>
#include <string>
#include <vector>

namespace movra::views::base {

// Columns of the value table.
enum TValueColumn : int { vcX = 0, vcLow = 1, vcMiddle = 2, vcHigh = 3 };

struct TValueRow {
    // Years of experience, or for executive positions a size in the engine's internal units
    // (currency units; TOrgData::DispVal converts for display).
    double x = 0;
    // Salaries in the pay period, single precision as the engine gives them.
    float low = 0, middle = 0, high = 0;
};

class TValueTable {
public:
    std::array<std::string, 4> header; // row 0
    std::vector<TValueRow> rows;       // rows 1..n

    // Header and data rows.
    int RowCount() const { return static_cast<int>(rows.size()) + 1; }
    int DataRows() const { return static_cast<int>(rows.size()); }
    void Clear();

    // Column `col` (0..3) of stored row `row` (1..n); 0 for a header row, a row or a column
    // outside the table.
    double GridValue(int col, int row) const;
    // The same by displayed row: while the x-values are sorted descending, displayed row r
    // reads stored row RowCount() - r, so displayed rows run from the smallest x up.
    double GetGridValue(int col, int displayedRow, bool descending) const;
};

} // namespace movra::views::base
