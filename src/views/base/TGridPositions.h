#pragma once
// Where each view's grid was scrolled to when it closed, for the next view of the same screen:
// six entries (top visible row, current row), all 1 when the program starts. Screen ids: 1 the
// salary-by-experience views, 2 Benchmark List and Hybrid Jobs (one entry), 3 Geographic List;
// 0 is a view without a visible grid, which keeps nothing.

#include <algorithm>
#include <array>

namespace movra::views::base {

struct TGridPosition {
    int topRow = 1;
    int currentRow = 1;
};

class TGridPositions {
public:
    static constexpr int kScreens = 6;

    // The position to restore for a grid of `rowCount` rows (header included): the top row
    // kept, the current row only when that row exists (else 1).
    TGridPosition Restore(int screenId, int rowCount) const {
        if (!Valid(screenId))
            return {};
        TGridPosition p = entries_[static_cast<std::size_t>(screenId - 1)];
        if (p.currentRow >= rowCount)
            p.currentRow = 1;
        return p;
    }
    // Kept when the view closes; the current row is at least 1.
    void Store(int screenId, TGridPosition p) {
        if (!Valid(screenId))
            return;
        p.topRow = std::max(p.topRow, 1);
        p.currentRow = std::max(p.currentRow, 1);
        entries_[static_cast<std::size_t>(screenId - 1)] = p;
    }

private:
    static bool Valid(int id) { return id >= 1 && id <= kScreens; }
    std::array<TGridPosition, kScreens> entries_{};
};

} // namespace movra::views::base
