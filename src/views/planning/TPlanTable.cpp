/*
 * Answers the table base's questions about rows, texts, colours and edits from the planning sheet,
 * which holds the data. Calls that can change the rows go to the sheet first and then through
 * Sync, which sets the table's capacity to the sheet's blank entry row. Cell texts, headings and
 * hints are converted from Windows-1252 to UTF-8 on their way to the display.
 */
#include "views/planning/TPlanTable.h"

#include "base/TextEncoding.h"

namespace movra::views::planning {

bool PlanYellow(int col) {
    return col == pcEstimate || col == pcMidpoint || col == pcRatio || col == pcPctInc;
}

TPlanTable::TPlanTable(TSalPlanSheet& sheet, platform::TMessages& messages,
                       table::TTableRunState& sorts)
    : TTableBase(sheet.BlankRow(), messages, sorts, 1, {}), sheet_(sheet) {
    FirstCol = pcTitle;
}

void TPlanTable::Sync() {
    SetCapacity(sheet_.BlankRow());
}

// Recomputes the whole department the row belongs to. The blank entry row has no department behind
// it and is refused.
bool TPlanTable::CalcRow(int row) {
    if (row < 1 || row > sheet_.ShownRows())
        return false;
    sheet_.CalcDeptSals(*sheet_.Data().table.TableRow(row)->Dept);
    return true;
}

void TPlanTable::InsertRow(int row) {
    sheet_.InsertBlankRecord(row);
    Sync();
}

void TPlanTable::DeleteRow(int row) {
    sheet_.DeleteRow(row);
    Sync();
}

std::string TPlanTable::GetGridData(int col, int row, bool /*formatted*/) const {
    // The text the cell editor starts with (integers without separators).
    return sheet_.EditorText(row, col);
}

// Unlike GetGridData, this is the cell's display text, not the text an editor starts with.
std::string TPlanTable::DisplayText(int col, int row) const {
    return movra::base::Cp1252ToUtf8(sheet_.Cell(row, col).text);
}

bool TPlanTable::RowEmpty(int row) const {
    return row > sheet_.ShownRows();
}

std::array<std::string, 3> TPlanTable::HeaderLines(int col) const {
    return {sheet_.Heading(col), {}, {}};
}

table::TCellLook TPlanTable::CellLook(int col, int row) const {
    using table::TCellAlign;
    table::TCellLook look;
    // The order of the tests counts: the row number is also <= pcTitle and would otherwise be
    // aligned left. Columns after the title that are not centred keep the default alignment of
    // TCellLook.
    if (col == pcRowNumber || col == pcPayGrade || col == pcDateOfAction) {
        look.align = TCellAlign::Center;
        look.indent = 0;
    } else if (col <= pcTitle) {
        look.align = TCellAlign::Left;
        look.indent = 3;
    } else {
        look.indent = 5;
    }
    if (col == pcDepartment && sheet_.Cell(row, col).red)
        look.tint = table::TCellTint::Red;
    // Grey for the first two columns wins over the rest, and the flag colour goes on the two
    // salary cells of a flagged row, not on the whole row.
    if (col <= pcDepartment)
        look.background = kPlanGrey;
    else if ((col == pcPresentSal || col == pcNewSal) && sheet_.RowFlagged(row))
        look.background = kPlanFlagged;
    else
        look.background = PlanYellow(col) ? kPlanYellow : table::TRgb{255, 255, 255};
    return look;
}

std::optional<table::THeading> TPlanTable::Heading(int col) const {
    table::THeading h;
    h.text = movra::base::Cp1252ToUtf8(sheet_.Heading(col));
    // Single lines cut with an ellipsis: the number, the department, the name, the title, the
    // midpoint and the new salary; the others wrap.
    h.wrap = !(col <= pcTitle || col == pcMidpoint || col == pcNewSal);
    h.background = PlanYellow(col) ? kPlanYellow : kPlanGrey;
    return h;
}

// Column 0, the row number, has no sort, so its click is reported as not handled.
bool TPlanTable::HeadingClicked(int col) {
    if (col < 1 || col > 12)
        return false;
    sheet_.SortByHeading(col);
    return true;
}

std::string TPlanTable::CellHint(int col, int row) const {
    if (col == pcRowNumber || col > pcPctInc)
        return {};
    return movra::base::Cp1252ToUtf8(sheet_.FlagHint(row));
}

// The blank entry row is accepted, so text can be committed there. False covers a cell that cannot
// be edited, a refused edit and an unchanged one; LastEdit tells the last two apart, but keeps its
// old value when the cell itself was turned down.
std::optional<bool> TPlanTable::SetCellText(int col, int row, const std::string& text) {
    CancelEdit();
    if (!TSalPlanSheet::Selectable(col) || row < 1 || row > sheet_.BlankRow())
        return false;
    lastEdit_ = sheet_.CommitEdit(row, col, text);
    Sync();
    // Holds the cursor on the cell whose text was refused.
    if (lastEdit_ == TEditResult::Refused)
        HoldCellOnce();
    return lastEdit_ == TEditResult::Stored;
}

} // namespace movra::views::planning
