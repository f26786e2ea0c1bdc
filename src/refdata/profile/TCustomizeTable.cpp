/*
 * Holds the editing state of the custom values table as display texts, one per row, on top of a
 * shared TCustomVals. Refill has that object compute its column and ShowCol0 turns the column into
 * texts; Check and LeaveCell take single edits, and Accept tests the whole set before it is
 * stored. Cell texts stay local until Accept, while the all flag changes in the shared object at
 * once, because FillCol0 reads it there.
 */
#include "refdata/profile/TCustomizeTable.h"

#include "refdata/profile/TOrgData.h"

#include <algorithm>
#include <cmath>

namespace movra::refdata::profile {

TCustomizeTable::TCustomizeTable(TCustomVals& vals, const posformat::TAllPosDataRec& pos)
    : vals_(vals), pos_(pos), keptCol0_(vals.BaseTableCol0Vals), keptAll_(vals.all),
      keptBlock_(vals.Block()) {
    vals_.FPos = pos;
    // The earlier flag and block are already kept by the initializers. With the flag cleared,
    // FillCol0 works from the user's list instead of every year.
    vals_.all = false;
    Refill();
}

std::pair<double, double> TCustomizeTable::DisplayRange() const {
    return vals_.MinMaxVals(pos_, true);
}

void TCustomizeTable::Refill() {
    // An ordinary position gets one row for each whole year up to its limit, 24 for xAxis 12.
    // There are at least three rows because Accept demands three values.
    const int rows = Executive()
                         ? static_cast<int>(kMaxCustomVals)
                         : static_cast<int>(std::trunc(vals_.MinMaxVals(pos_, false).second));
    cells_.assign(static_cast<std::size_t>(std::max(rows, 3)), std::string());
    // A result of 0 means that the size type has no list, and the defaults fill the column
    // instead.
    if (vals_.FillCol0(pos_) == 0)
        vals_.FillCol0Default(pos_);
    ShowCol0();
}

void TCustomizeTable::ShowCol0() {
    std::fill(cells_.begin(), cells_.end(), std::string());
    std::size_t row = 0;
    for (double v : vals_.BaseTableCol0Vals)
        if (v != 0 && row < cells_.size())
            cells_[row++] = CustomValueText(vals_.Org().DispVal(v, false, Executive()));
}

std::string TCustomizeTable::Instruction() const {
    if (!Executive())
        return "Enter new Years of Experience values for each row of table.";
    return "Enter new " + vals_.Org().SizeString() + " values for each row of table.";
}

int TCustomizeTable::FirstRow(int startRow) const {
    if (startRow < 0 || startRow >= RowCount() ||
        cells_[static_cast<std::size_t>(startRow)].empty())
        return 0;
    return startRow;
}

std::optional<std::string> TCustomizeTable::Check(int row, const std::string& text) {
    if (row < 0 || row >= RowCount())
        return std::nullopt;
    std::string& cell = cells_[static_cast<std::size_t>(row)];
    if (text.find_first_not_of(' ') == std::string::npos) {
        changed_ = changed_ || !cell.empty();
        cell.clear();
        return std::nullopt;
    }
    // The limits and the typed number are both in display units. A refused text leaves the cell as
    // it was.
    const auto [min, max] = DisplayRange();
    const auto v = ParseCustomValue(text);
    if (!v || *v < min || *v > max)
        return "Expecting an integer between " + CustomValueText(min) + " and " +
               CustomValueText(max) + ".";
    const std::string shown = CustomValueText(*v);
    // Comparing formatted texts means that retyping the same number without its separators is no
    // change.
    if (shown != cell) {
        changed_ = true;
        // A value of his own means the user's list, not every year.
        vals_.all = false;
    }
    cell = shown;
    return std::nullopt;
}

std::optional<std::string> TCustomizeTable::LeaveCell(int row, const std::string& text) {
    auto problem = Check(row, text);
    // Gaps are closed even when the text is refused, so the filled cells stay together at the top,
    // in their order.
    CloseUp();
    return problem;
}

void TCustomizeTable::CloseUp() {
    std::stable_partition(cells_.begin(), cells_.end(),
                          [](const std::string& c) { return !c.empty(); });
}

// Besides row 0 and the filled rows, only a row directly below a filled one can be entered, so
// typing does not open gaps.
bool TCustomizeTable::CanSelect(int row) const {
    if (row < 0 || row >= RowCount())
        return false;
    return row == 0 || !cells_[static_cast<std::size_t>(row)].empty() ||
           !cells_[static_cast<std::size_t>(row - 1)].empty();
}

void TCustomizeTable::ShowAll() {
    vals_.all = true;
    changed_ = true;
    Refill();
}

void TCustomizeTable::Reset() {
    changed_ = true;
    // Emptying the years makes Refill end in the three defaults. For an executive position the
    // stored list stays and only the column and its cells change.
    if (!Executive()) {
        vals_.all = false;
        vals_.years = {};
        Refill();
        return;
    }
    vals_.FillCol0Default(pos_);
    ShowCol0();
}

void TCustomizeTable::ClearAll() {
    changed_ = changed_ || std::any_of(cells_.begin(), cells_.end(),
                                       [](const std::string& c) { return !c.empty(); });
    std::fill(cells_.begin(), cells_.end(), std::string());
}

void TCustomizeTable::InsertRow(int row) {
    if (row < 0 || row >= RowCount() || cells_[static_cast<std::size_t>(row)].empty())
        return;
    cells_.insert(cells_.begin() + row, std::string());
    // The last cell drops off so that the number of rows stays the same.
    cells_.pop_back();
    changed_ = true;
}

std::optional<std::string> TCustomizeTable::Accept(int row, const std::string& text) {
    if (auto problem = LeaveCell(row, text))
        return problem;
    // LeaveCell has closed the gaps, so a filled third cell proves that there are three values;
    // minmax_element below therefore gets a range that is not empty.
    if (cells_.size() < 3 || cells_[2].empty())
        return kMinimumThreeText;
    if (Executive() && vals_.Org().Data.SicData.typ != 'E') {
        std::vector<double> values;
        for (const auto& c : cells_)
            if (const auto v = ParseCustomValue(c))
                values.push_back(*v);
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        // A spread equal to the limit passes: 1,000,000 with 1,500,000 is accepted, 1,000,000 with
        // 1,400,000 is refused.
        if (*hi - *lo < 500000)
            return kSpreadText;
    }
    // Passing false leaves the marking to the test below, which can compare the blocks only once
    // the new list is stored.
    vals_.AssignNewVals(pos_, cells_, false);
    // What the file would hold changed (opening clears "Show All") even when no cell did.
    if (changed_ || !(vals_.Block() == keptBlock_))
        vals_.Org().SetModified(true);
    return std::nullopt;
}

void TCustomizeTable::Cancel() {
    vals_.BaseTableCol0Vals = keptCol0_;
    vals_.all = keptAll_;
}

} // namespace movra::refdata::profile
