/*
 * Lists the sheet's shown rows as pointers into the department tree and finds a row by number,
 * name or record, with row numbers that start at 1.
 */
#include "views/planning/TSPTable.h"

#include "platform/AsciiText.h"
#include "views/planning/TSPDepartments.h"

namespace movra::views::planning {

void TSPTable::Fill(TSPDept& dept, bool recurse) {
    DataRows.clear();
    dept.FillList(DataRows, recurse);
}

const TTableRow* TSPTable::TableRow(int row) const {
    if (row < 1 || row > Count())
        return nullptr;
    return &DataRows[static_cast<std::size_t>(row - 1)];
}

int TSPTable::RowOfEmployee(const std::string& name) const {
    // Converted once here, while the name of each row is converted in the loop; only ASCII letters
    // fold.
    const std::string wanted = platform::AsciiUpperCopy(name);
    for (int i = 0; i < Count(); ++i)
        if (platform::AsciiUpperCopy(DataRows[static_cast<std::size_t>(i)].DataRow->EmpName) ==
            wanted)
            return i + 1;
    return -1;
}

int TSPTable::RowOfData(const TSPDeptRec* rec) const {
    for (int i = 0; i < Count(); ++i)
        if (DataRows[static_cast<std::size_t>(i)].DataRow == rec)
            return i + 1;
    return -1;
}

} // namespace movra::views::planning
