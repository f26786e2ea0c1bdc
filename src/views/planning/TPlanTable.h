#pragma once
// The planning sheet as a table of the table base (views/table/TTableBase.h), so that the
// sheet's grid is the grid of every table view (views/table/ui/TTableGrid.h) with one code for
// fonts, cell colours, header drawing, selection and editing. What the sheet does differently
// it answers through the base's second group of operations:
// - its rows follow the data: the shown rows and the blank entry row (Sync() after every
//   change of the rows);
// - one heading a column, 30 pixels high, on grey or light yellow (columns 4, 6, 8 and 12),
//   wrapped except in columns 0-3, 6 and 11, which are cut with an ellipsis; a click on the
//   heading of columns 1-12 sorts by it;
// - its cells: the row number and the department on grey, columns 4, 6, 8 and 12 light
//   yellow; names and titles from the left, the number, grade and date centred, figures
//   5 pixels from the right; a department in red for a row without title; rows out of range
//   with their hint;
// - only columns 2, 3, 5, 7, 9, 10 and 11 can be selected, and each is edited as soon as it
//   is selected; edits are stored by the sheet's rules (a refused one keeps the cursor on
//   the cell); Enter and Tab go to the next editable column and from column 11 to column 2
//   of the next row, Shift+Tab back; the arrows leave the editor at its edges.
// The sheet keeps its own sort, find, go-to, insert and delete; the base's are not used.

#include "views/planning/TSalPlanSheet.h"
#include "views/table/TTableBase.h"

namespace movra::views::planning {

// The heading row's height and the two backgrounds of the sheet.
inline constexpr int kPlanHeaderHeight = 30;
inline constexpr table::TRgb kPlanGrey{212, 208, 200};
inline constexpr table::TRgb kPlanYellow{255, 255, 208};
inline constexpr table::TRgb kPlanFlagged{255, 226, 214};

// Whether a column of the sheet (and of its totals strip) is light yellow.
bool PlanYellow(int col);

class TPlanTable final : public table::TTableBase {
public:
    // `sheet`, `messages` and `sorts` must outlive the table.
    TPlanTable(TSalPlanSheet& sheet, platform::TMessages& messages, table::TTableRunState& sorts);

    // The rows follow the sheet's shown rows and its blank entry row.
    void Sync();
    // What the last stored edit did.
    TEditResult LastEdit() const { return lastEdit_; }

    bool CalcRow(int row) override;
    void InsertRow(int row) override;
    void DeleteRow(int row) override;
    void ClearTable() override {}
    std::string GetGridData(int col, int row, bool formatted) const override;
    std::string DisplayText(int col, int row) const override;
    bool RowEmpty(int row) const override;
    bool GetUserMod(int /*row*/) const override { return false; }
    int GetPosId(int /*row*/) const override { return 0; }
    void AssignSortedTable(const std::vector<int>& /*order*/) override {}
    int FindText(const std::string& /*txt*/, int /*startIdx*/) override { return -1; }
    int TableColumns() const override { return kPlanColumns; }
    std::array<std::string, 3> HeaderLines(int col) const override;
    table::TCellLook CellLook(int col, int row) const override;
    bool CellSelectable(int col) const override { return TSalPlanSheet::Selectable(col); }
    bool EditOnSelect(int col) const override { return TSalPlanSheet::Selectable(col); }

    std::optional<table::THeading> Heading(int col) const override;
    int HeaderHeight() const override { return kPlanHeaderHeight; }
    bool HeadingClicked(int col) override;
    std::string CellHint(int col, int row) const override;
    std::optional<bool> SetCellText(int col, int row, const std::string& text) override;
    bool TabActsAsEnter() const override { return true; }
    bool EditorArrowsMove() const override { return true; }
    int NextRowCol() const override { return pcEmpName; }

private:
    TSalPlanSheet& sheet_;
    TEditResult lastEdit_ = TEditResult::Unchanged;
};

} // namespace movra::views::planning
