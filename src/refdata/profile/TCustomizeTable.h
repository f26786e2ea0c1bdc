#pragma once
// The rules of the "Customize Table" dialog without its window: a one-column list of editable
// cells holding the x-values of one position (years of experience, or sizes in the unit the
// user sees), their checks, the buttons and what OK stores. The dialog (TCustomIndivProfForm)
// shows the cells and hands every user action here.

#include "refdata/profile/TCustomVals.h"

#include <optional>
#include <string>
#include <vector>

namespace movra::refdata::profile {

inline constexpr const char* kMinimumThreeText = "A minimum of three values is required.";
inline constexpr const char* kSpreadText =
    "The largest value must be at least 500,000 greater than the smallest value.";

class TCustomizeTable {
public:
    // Opens the list for `pos`: keeps the view's column 0 for Cancel, clears "Show All" and
    // fills the cells from the values the position is tabulated at now.
    TCustomizeTable(TCustomVals& vals, const posformat::TAllPosDataRec& pos);

    int RowCount() const { return static_cast<int>(cells_.size()); }
    const std::vector<std::string>& Cells() const { return cells_; }
    bool Executive() const { return IsExecPosition(pos_); }
    // "Enter new Years of Experience values for each row of table." or the size measure's.
    std::string Instruction() const;
    bool ShowAllVisible() const { return !Executive(); }
    // The row first selected: `startRow`, or 0 when it lies beyond the list.
    int FirstRow(int startRow) const;
    // The first row shown so that `row` is visible (rows above the tenth scroll).
    static int TopRow(int row) { return row > 9 ? row - 9 : 0; }

    // A cell left with `text`. A text that is no whole number, or one outside the range, puts
    // the cell's text back and gives the box text; an accepted one is shown formatted. Then
    // the empty cells close up.
    std::optional<std::string> LeaveCell(int row, const std::string& text);
    // A row can be selected when it or the row above holds a value.
    bool CanSelect(int row) const;

    void ShowAll();
    void Reset();
    void ClearAll();
    // Moves the value of `row` and those below it one row down when `row` holds one.
    void InsertRow(int row);

    // OK with `text` in the current cell: the box text that keeps the dialog open, or nullopt
    // when the values were stored (the profile marked modified when anything changed).
    std::optional<std::string> Accept(int row, const std::string& text);
    // Cancel: the view's column 0 and "Show All" as they were.
    void Cancel();

    bool Changed() const { return changed_; }

private:
    void Refill();
    void ShowCol0();
    void CloseUp();
    std::pair<double, double> DisplayRange() const;
    std::optional<std::string> Check(int row, const std::string& text);

    TCustomVals& vals_;
    posformat::TAllPosDataRec pos_;
    TValsArray keptCol0_;
    bool keptAll_;
    TCustomValsBlock keptBlock_;
    std::vector<std::string> cells_;
    bool changed_ = false;
};

} // namespace movra::refdata::profile
