/*
 * Reorders the list's rows in place when a column header is clicked, and finds the column under a
 * horizontal position.
 */
#include "views/base/TListViewModel.h"

#include "platform/AsciiText.h"

#include <algorithm>

namespace movra::views::base {

void TListViewModel::SortByColumn(int column) {
    if (column < 0 || column >= kMaxColumns || column >= static_cast<int>(columns.size()))
        return;
    const bool descending = descendingNext_[column];
    descendingNext_[column] = !descending;
    const auto c = static_cast<std::size_t>(column);
    // A row too short to have this column sorts as an empty text, so it comes first when
    // ascending.
    auto key = [c](const std::vector<std::string>& r) {
        return c < r.size() ? platform::AsciiUpperCopy(r[c]) : std::string();
    };
    // Swapping the arguments, rather than reversing the result, keeps rows with equal keys in
    // their earlier order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return descending ? key(b) < key(a) : key(a) < key(b);
    });
    arrowColumn_ = column;
    arrowUp_ = !descending;
}

int TListViewModel::FindCurrentColumn(int x, const std::vector<int>& widths) {
    int right = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        right += widths[i];
        if (x >= right - widths[i] && x < right)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace movra::views::base
