#pragma once
// The list window base of the survey lists: a top text, a report-style list and a bottom text.
// A click on a column header sorts the rows by that column's texts (without case), ascending
// on the column's first click and reversing on each later one; each of up to 26 columns keeps
// its own direction, all fresh when the window opens. Only the clicked column shows the arrow.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace movra::views::base {

class TListViewModel {
public:
    static constexpr int kMaxColumns = 26;

    std::string topText, bottomText;
    std::vector<std::string> columns;           // header captions
    std::vector<std::vector<std::string>> rows; // cells by column

    // Sorts by `column` (ignored outside 0..kMaxColumns-1 or the columns shown).
    void SortByColumn(int column);
    // The column that shows the arrow and whether it points up (ascending).
    std::optional<int> ArrowColumn() const { return arrowColumn_; }
    bool ArrowUp() const { return arrowUp_; }

    // The index of the column under x, given the column widths left to right; -1 when none.
    static int FindCurrentColumn(int x, const std::vector<int>& widths);

private:
    bool descendingNext_[kMaxColumns] = {};
    std::optional<int> arrowColumn_;
    bool arrowUp_ = true;
};

} // namespace movra::views::base
