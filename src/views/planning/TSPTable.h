#pragma once
// The rows the salary planning sheet shows, in display order: references to records inside
// the departments of the tree. Sorting reorders only this list; the departments keep their own
// order. A row is valid until its record or department is removed; the sheet refills the list
// after every such change.

#include <string>
#include <vector>

namespace movra::views::planning {

struct TSPDeptRec;
class TSPDept;

struct TTableRow {
    TSPDeptRec* DataRow = nullptr;
    TSPDept* Dept = nullptr;
};

class TSPTable {
public:
    std::vector<TTableRow> DataRows;

    // Empties the list, then the rows of `dept` (with its sub-departments, depth first, when
    // `recurse`).
    void Fill(TSPDept& dept, bool recurse);
    int Count() const { return static_cast<int>(DataRows.size()); }
    // Row 1..Count(); null beyond the shown rows.
    const TTableRow* TableRow(int row) const;
    // The first shown row (1-based) whose name equals `name` ignoring case; -1 when none.
    int RowOfEmployee(const std::string& name) const;
    // The row showing that record; -1 when none.
    int RowOfData(const TSPDeptRec* rec) const;
};

} // namespace movra::views::planning
