/*
 * Keeps the current cell, the open edit, the search and the sort setting of a grid, and leaves the
 * rows themselves to the descendant's virtual operations. Keyboard moves, go-to and find meet in
 * SelectCell, which ends an open edit, moves, reports the row at once or through the timer, and
 * may open the next edit. An edit runs from BeginEdit through SetEditText to EndEdit, which works
 * on the current cell and so has to come before a move. SortTheTable collects the texts, lets
 * SortOrder arrange indexes only, and passes the resulting order to AssignSortedTable.
 */
#include "views/table/TTableBase.h"

#include "base/TextEncoding.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace movra::views::table {

namespace {

// Texts raised to ASCII capitals compare bytewise as CompareIgnoringAsciiCase compares the
// texts themselves: folded once, the keys compare with memcmp.
void Fold(std::string& s) {
    for (char& c : s)
        c = platform::AsciiUpper(c);
}

// Negative when a sorts before b, by the table base's text rule, on folded keys.
int CompareFolded(const std::string& a, const std::string& b, bool byLength) {
    // Shorter first puts "9" before "10", which a plain text comparison would reverse; for whole
    // numbers without signs or leading zeros this is numeric order.
    if (byLength && a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A key of at most 7 bytes, folded, as one number that orders as CompareFolded orders the
// folded texts.
// With `byLength` the length leads (top byte) and the bytes follow; otherwise the bytes lead,
// zero-padded, and the length breaks the tie of a text with its own prefix. Numbers, the texts
// the sorted columns mostly hold, fit; nullopt for a longer text.
std::optional<std::uint64_t> Packed(const std::string& s, bool byLength) {
    // Seven bytes of text and one of length fill the 64 bits exactly.
    if (s.size() > 7)
        return std::nullopt;
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 7; ++i)
        bytes = (bytes << 8) | (i < s.size() ? std::uint8_t(platform::AsciiUpper(s[i])) : 0u);
    const std::uint64_t n = s.size();
    // With the length on top, "9" (length 1) is below "10" (length 2); with the bytes on top, "10"
    // is below "9" because its first byte is smaller.
    return byLength ? (n << 56) | bytes : (bytes << 8) | n;
}

// The stable order of `order` by packed keys (the secondary ones all 0 without a second
// column); false, `order` untouched, when a key does not pack.
template <class Second>
bool SortPacked(std::vector<int>& order, const std::vector<std::string>& keys, bool byLength,
                bool descending, bool hasSecond, Second& second, bool byLength2) {
    struct TKey {
        std::uint64_t k1, k2;
        int row;
    };
    std::vector<TKey> packed;
    packed.reserve(order.size());
    for (const int i : order) {
        const auto k1 = Packed(keys[std::size_t(i)], byLength);
        if (!k1)
            return false;
        packed.push_back({*k1, 0, i});
    }
    // Secondary keys are made for every row here, not just for ties, so that the comparison below
    // works on numbers alone.
    if (hasSecond)
        for (TKey& k : packed) {
            const auto k2 = Packed(second(k.row), byLength2);
            if (!k2)
                return false;
            k.k2 = *k2;
        }
    // Descending swaps the comparison instead of reversing the result, so rows with equal keys
    // keep their original order in both directions.
    if (descending)
        std::stable_sort(packed.begin(), packed.end(), [](const TKey& a, const TKey& b) {
            return a.k1 != b.k1 ? a.k1 > b.k1 : a.k2 > b.k2;
        });
    else
        std::stable_sort(packed.begin(), packed.end(), [](const TKey& a, const TKey& b) {
            return a.k1 != b.k1 ? a.k1 < b.k1 : a.k2 < b.k2;
        });
    for (std::size_t i = 0; i < packed.size(); ++i)
        order[i] = packed[i].row;
    return true;
}

// The order of the rows: the rows with text sorted (stable), then the empty ones in their order.
template <class Second>
std::vector<int> SortIndices(const std::vector<std::string>& keys, const std::vector<bool>& empty,
                             bool byLength, bool descending, bool hasSecond, Second&& second,
                             bool byLength2) {
    std::vector<int> order, sinking;
    order.reserve(keys.size());
    // Empty rows are set aside before sorting; otherwise a descending sort would treat them like
    // other texts and could move them above filled rows.
    for (int i = 0; i < static_cast<int>(keys.size()); ++i)
        (empty[std::size_t(i)] ? sinking : order).push_back(i);
    if (!SortPacked(order, keys, byLength, descending, hasSecond, second, byLength2)) {
        // Reached when a key is longer than 7 bytes. The array keeps the original row indexes, so
        // the slots of empty rows stay unused.
        std::vector<std::string> folded(keys.size());
        for (const int i : order) {
            folded[std::size_t(i)] = keys[std::size_t(i)];
            Fold(folded[std::size_t(i)]);
        }
        auto less = [&](int a, int b) {
            int c = CompareFolded(folded[std::size_t(a)], folded[std::size_t(b)], byLength);
            // The second column is asked only on a tie, which lets a caller make those texts on
            // demand.
            if (c == 0 && hasSecond)
                c = CompareFolded(second(a), second(b), byLength2);
            // Both forms are false for equal rows, as std::stable_sort requires; negating the
            // ascending test would break that.
            return descending ? c > 0 : c < 0;
        };
        std::stable_sort(order.begin(), order.end(), less);
    }
    order.insert(order.end(), sinking.begin(), sinking.end());
    return order;
}

} // namespace

// Drops currency signs, grouping commas and blanks before reading: "$1,234.50" becomes "1234.50"
// and gives 1234, while "3.5" gives 4, since halves go to the even neighbour.
double EditedNumber(const std::string& text, int col) {
    std::string s = col >= 2 ? text.substr(0, 12) : text;
    std::string kept;
    for (const char c : s)
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            kept += c;
    if (kept.empty())
        return 0;
    char* end = nullptr;
    const double v = std::strtod(kept.c_str(), &end);
    // Text that is not one number as a whole ("1-2", "1.2.3") is unreadable.
    if (end != kept.c_str() + kept.size() || !std::isfinite(v))
        return 0;
    return std::nearbyint(v); // the default rounding mode: half to even
}

std::vector<int> SortOrder(const std::vector<std::string>& keys, const std::vector<bool>& empty,
                           bool byLength, bool descending, const std::vector<std::string>* keys2,
                           bool byLength2) {
    // Folded in a copy up front, because CompareFolded expects both of its texts in capitals.
    std::vector<std::string> folded2;
    if (keys2) {
        folded2 = *keys2;
        for (std::string& k : folded2)
            Fold(k);
    }
    return SortIndices(
        keys, empty, byLength, descending, keys2 != nullptr,
        [&](int i) -> const std::string& { return folded2[std::size_t(i)]; }, byLength2);
}

std::vector<int> SortOrder(const std::vector<std::string>& keys, const std::vector<bool>& empty,
                           bool byLength, bool descending,
                           const std::function<std::string(int)>& key2, bool byLength2) {
    // Sized once and never grown, so the references that second returns stay valid while two of
    // them are compared. A separate flag marks finished texts because an empty text is a valid
    // key.
    std::vector<std::string> keys2(keys.size());
    std::vector<char> made(keys.size(), 0);
    auto second = [&](int i) -> const std::string& {
        if (!made[std::size_t(i)]) {
            keys2[std::size_t(i)] = key2(i);
            Fold(keys2[std::size_t(i)]);
            made[std::size_t(i)] = 1;
        }
        return keys2[std::size_t(i)];
    };
    // An empty key2 means there is no second column, and second is then not called.
    return SortIndices(keys, empty, byLength, descending, bool(key2), second, byLength2);
}

// At least one row is kept, so that clamping a row to 1..capacity_ has a valid range.
TTableBase::TTableBase(int capacity, platform::TMessages& messages, TTableRunState& sorts,
                       int sortId, TTableSeams seams)
    : SortId(sortId), tableMessages_(messages), capacity_(std::max(capacity, 1)), sorts_(sorts),
      tableSeams_(std::move(seams)) {}

TTableBase::~TTableBase() = default;

std::vector<TSortItem> TTableBase::SortItems() const {
    return {{"By &Position Name", 1},
            {"Adjusted &Mean/Medians", 2},
            {"&Actual/Present Salaries", 3},
            {"Market &Index", 4}};
}

std::string TTableBase::DisplayText(int col, int row) const {
    return movra::base::Cp1252ToUtf8(GetGridData(col, row, true));
}

TCellLook TTableBase::CellLook(int col, int row) const {
    TCellLook look;
    if (col == 0) {
        look.align = TCellAlign::Center;
        look.indent = 0;
    } else if (col == FirstCol) {
        look.align = TCellAlign::Left;
        look.indent = 5;
    }
    // The row number in column 0 keeps its normal colour even when the row holds user values.
    look.maroon = col > 0 && GetUserMod(row);
    return look;
}

TSortSetting TTableBase::RememberedSort() const {
    // SortId is a public field, so it is clamped to the array before it is used as an index.
    const std::size_t i = std::size_t(std::clamp(SortId, 0, int(sorts_.sorts.size()) - 1));
    return sorts_.sorts[i];
}

void TTableBase::CheckRowChange(int row, bool) {
    // The flush runs while LastRow still names the row being left.
    if (row != LastRow && tableSeams_.flushActivity)
        tableSeams_.flushActivity();
    LastRow = row;
}

void TTableBase::AssignEditVal(int, int) {
    PostEditVal = std::string(platform::TrimRightSpaces(PostEditVal));
}

int TTableBase::LastRowWithData() const {
    // Searching upwards from the bottom lets empty rows in between count as part of the data. A
    // table without data gives 0, which GoToLastRow tests for.
    for (int r = capacity_; r >= 1; --r)
        if (!RowEmpty(r))
            return r;
    return 0;
}

void TTableBase::CalcAllRows() {
    for (int r = 1; r <= capacity_; ++r)
        CalcRow(r);
}

void TTableBase::RefreshHeaders() {
    ClipboardHeader.assign(std::size_t(TableColumns()), {});
    for (int c = 0; c < TableColumns(); ++c)
        ClipboardHeader[std::size_t(c)] = HeaderLines(c);
}

// ---- selection ----------------------------------------------------------------------------------

void TTableBase::SelectCell(int col, int row, bool byKeyboard) {
    row = std::clamp(row, 1, capacity_);
    // An unselectable target keeps the current column where that one is selectable, and falls back
    // to FirstCol otherwise.
    if (!CellSelectable(col))
        col = CellSelectable(col_) ? col_ : FirstCol;
    // EndEdit stores into row_ and col_, so it has to run before they change. The move goes on
    // whatever it answers.
    if (editing_ && (row != row_ || col != col_))
        EndEdit();
    const bool rowChanged = row != row_;
    row_ = row;
    col_ = col;
    EventKeyDown = byKeyboard;
    // A mouse click is reported even on the same row; a keyboard move within the row is not.
    if (rowChanged || !byKeyboard) {
        if (byKeyboard && tableSeams_.startRowTimer) {
            // Each further keyboard move overwrites the pending row and restarts the timer: going
            // quickly from row 3 to row 7 reports just 7.
            pendingRow_ = row;
            tableSeams_.startRowTimer(kRowChangeDelayMs);
        } else {
            // Cancels a waiting keyboard report, so a timer that still fires finds nothing to do.
            pendingRow_ = 0;
            Report(row);
        }
    }
    if (EditOnSelect(col) && !editing_)
        BeginEdit();
}

void TTableBase::RowChangeTimerFired() {
    if (pendingRow_ == 0)
        return;
    const int row = pendingRow_;
    // Cleared before the report, so that a row set pending during the report is not lost.
    pendingRow_ = 0;
    Report(row);
}

void TTableBase::Report(int row) {
    // The row change is settled first, so widgets redraw from the updated state.
    CheckRowChange(row, false);
    if (tableSeams_.rowReported)
        tableSeams_.rowReported(row);
}

// ---- editing --------------------------------------------------------------------------------

std::optional<std::string> TTableBase::BeginEdit() {
    if (!ColumnEditable(col_))
        return std::nullopt;
    editing_ = true;
    // Both texts start equal, so ending an edit without typing passes on the text the cell already
    // showed.
    PreEditVal = PostEditVal = GetGridData(col_, row_, true);
    return PreEditVal;
}

bool TTableBase::EndEdit() {
    if (!editing_)
        return false;
    // Cleared before storing, so that a selection or redraw triggered by the store cannot end the
    // same edit again.
    editing_ = false;
    // An answer from the table's own rules is final: the number check and AssignEditVal are
    // skipped.
    if (const auto own = SetCellText(col_, row_, PostEditVal))
        return *own;
    if (col_ >= 2) {
        PostEditVal = PostEditVal.substr(0, 12);
        // For "-5" the message appears and AssignEditVal is not called. Otherwise the cut text,
        // not the number, is handed on for storing.
        if (EditedNumber(PostEditVal, col_) < 0) {
            tableMessages_.Information(kNegativeNotAllowed);
            return false;
        }
    }
    AssignEditVal(col_, row_);
    return true;
}

int TTableBase::NextSelectable(int col) const {
    for (int c = col + 1; c < VisibleColumns(); ++c)
        if (CellSelectable(c))
            return c;
    return -1;
}

int TTableBase::LastSelectable() const {
    for (int c = VisibleColumns() - 1; c >= 1; --c)
        if (CellSelectable(c))
            return c;
    return FirstCol;
}

// Meant to be called right after EndEdit, during which a refusing SetCellText can call
// HoldCellOnce. The hold is used up here, so it stops one move and reopens the editor where the
// column edits on selection.
bool TTableBase::Held() {
    if (!hold_)
        return false;
    hold_ = false;
    if (EditOnSelect(col_) && !editing_)
        BeginEdit();
    return true;
}

void TTableBase::EnterPressed() {
    EndEdit();
    if (Held())
        return;
    // In the last selectable column Enter goes to the next row; on the last row it then stays
    // where it is.
    const int next = NextSelectable(col_);
    if (next >= 0)
        SelectCell(next, row_, true);
    else if (row_ < capacity_)
        SelectCell(NextRowCol(), row_ + 1, true);
}

void TTableBase::BackTabPressed() {
    EndEdit();
    if (Held())
        return;
    for (int c = col_ - 1; c >= 1; --c)
        if (CellSelectable(c)) {
            SelectCell(c, row_, true);
            return;
        }
    if (row_ > 1)
        SelectCell(LastSelectable(), row_ - 1, true);
}

void TTableBase::SetCapacity(int rows) {
    // The current row is pulled back inside a shrunken table: row 9 becomes 6 when 6 rows remain.
    capacity_ = std::max(rows, 1);
    row_ = std::clamp(row_, 1, capacity_);
}

// ---- navigation -----------------------------------------------------------------------------

TGoTo TTableBase::GoToFirstRow() {
    CtrlEndPressed = false;
    SelectCell(1, 1, true);
    return {1, 1, false};
}

TGoTo TTableBase::GoToLastRow() {
    int last = LastRowWithData();
    // With data to row 12 and a capacity of 300, row 5 leads to 12, and a second call from there
    // leads to 300. An empty table goes straight to 300.
    if (last == 0 || row_ >= last)
        last = capacity_;
    CtrlEndPressed = true;
    SelectCell(1, last, true);
    return {last, 1, true};
}

std::optional<TGoTo> TTableBase::GoToRowClick() {
    if (!tableSeams_.inputQuery)
        return std::nullopt;
    const auto text = tableSeams_.inputQuery(kGoToRowTitle, kGoToRowPrompt, "");
    if (!text)
        return std::nullopt;
    const std::string t(platform::TrimSpaces(*text));
    char* end = nullptr;
    const long n = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
    // The end check rejects "12a", and a number too large for strtol saturates and fails the
    // capacity test. What passes fits the later cast to int.
    if (t.empty() || end != t.c_str() + t.size() || n < 1 || n > capacity_) {
        tableMessages_.Information(kInvalidRowNumber);
        return std::nullopt;
    }
    CtrlEndPressed = false;
    SelectCell(1, int(n), true);
    return TGoTo{int(n), 1, true};
}

// ---- find -------------------------------------------------------------------------------------

std::optional<int> TTableBase::FindTextClick() {
    if (!tableSeams_.inputQuery)
        return std::nullopt;
    const auto text = tableSeams_.inputQuery(kFindTitle, kFindPrompt, CurrentFindText);
    if (!text || text->empty())
        return std::nullopt;
    return Find(*text);
}

std::optional<int> TTableBase::FindNextClick() {
    // An empty text makes FindText repeat CurrentFindText, so there has to be one.
    if (CurrentFindText.empty())
        return std::nullopt;
    return Find("");
}

std::optional<int> TTableBase::Find(const std::string& text) {
    const std::string shown = text.empty() ? CurrentFindText : text;
    // The search starts below the current row; from the last row FindText receives capacity_ + 1
    // and has to answer -1.
    int row = FindText(text, row_ + 1);
    // The restart covers the whole table, the starting row included. Without a match the question
    // returns until the user declines, which also forgets the text and turns Find Next off.
    while (row < 0) {
        const std::string q =
            "The text \"" + shown + "\" was not found.  Restart from the beginning?";
        if (!tableMessages_.Confirm(q)) {
            CurrentFindText.clear();
            findNextEnabled_ = false;
            return std::nullopt;
        }
        row = FindText(text, 1);
    }
    findNextEnabled_ = true;
    // Passed as a mouse selection so that the row is reported at once, even when it is the current
    // one.
    SelectCell(CellSelectable(col_) ? col_ : FirstCol, row, false);
    return row;
}

// ---- rows --------------------------------------------------------------------------------------

bool TTableBase::InsertRowClick() {
    // The last row is excluded, as it has no row below to shift into.
    if (row_ < 1 || row_ > capacity_ - 1)
        return false;
    InsertRow(row_);
    return true;
}

bool TTableBase::DeleteRowClick() {
    if (row_ < 1 || row_ > capacity_)
        return false;
    DeleteRow(row_);
    // The row number is unchanged but now shows another item, so the forced check tells overrides
    // to treat it as a change.
    CheckRowChange(row_, true);
    return true;
}

bool TTableBase::ClearTableClick() {
    if (!tableMessages_.Confirm(kClearTableQuestion))
        return false;
    ClearTable();
    return true;
}

void TTableBase::SortTheTable(int itemIndex, bool descending) {
    const std::vector<TSortItem> items = SortItems();
    if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size()))
        return;
    // The menu index and the column differ: in the base list, index 1 sorts by column 2. The index
    // is what is remembered.
    SortItem = items[std::size_t(itemIndex)].column;
    const std::size_t id = std::size_t(std::clamp(SortId, 0, int(sorts_.sorts.size()) - 1));
    sorts_.sorts[id] = {itemIndex, descending};

    // Just the first SortMaxRows() rows take part, and the order handed on has exactly that many
    // entries.
    const int n = std::clamp(SortMaxRows(), 0, capacity_);
    std::vector<std::string> keys(static_cast<std::size_t>(n));
    std::vector<bool> empty(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
        const std::size_t i = std::size_t(r - 1);
        empty[i] = RowEmpty(r);
        if (!empty[i])
            keys[i] = SortGetGridData(SortItem, r);
    }
    std::function<std::string(int)> key2;
    // Left empty when both columns are the same, since a second look at equal texts decides
    // nothing.
    if (SortItem2 != SortItem)
        key2 = [this](int i) { return SortGetGridData(SortItem2, i + 1); };
    std::vector<int> order =
        SortOrder(keys, empty, SortItem >= 2, descending, key2, SortItem2 >= 2);
    // SortOrder counts from 0 and rows from 1: {2, 0, 1} becomes {3, 1, 2}, so old row 3 comes
    // first.
    for (int& o : order)
        ++o;
    AssignSortedTable(order);
    CheckRowChange(row_, true);
}

// ---- header and hint ---------------------------------------------------------------------------

bool TTableBase::MouseOverMeanMedian(int x, int y, const TColumnGeometry& g) const {
    // The lower strip is left to the pay-period switch: in a 40 pixel header this spot covers y
    // from 0 to 24.
    if (y < 0 || y >= g.headerHeight - kHeaderStrip || !g.Has(2) || !g.Has(3))
        return false;
    return x >= g.left[2] && x < g.left[2] + g.width[3];
}

bool TTableBase::MouseOverPayPeriod(int x, int y, const TColumnGeometry& g) const {
    if (y < 0 || y >= g.headerHeight)
        return false;
    // Column 2 counts in the lower strip only, y from 25 to 39 of 40, but column 3 over the full
    // header height.
    return (y >= g.headerHeight - kHeaderStrip && g.InColumn(x, 2)) || g.InColumn(x, 3);
}

bool TTableBase::MouseOverPosCol(int x, int y, const TColumnGeometry& g) const {
    return y >= g.headerHeight && g.InColumn(x, FirstCol);
}

namespace {

std::string FitFromEnd(std::string s, double width,
                       const std::function<double(const std::string&)>& w) {
    // The test for an empty text ends the loop even when a narrow column makes the width negative.
    while (!s.empty() && w(s) > width)
        s.pop_back();
    return s;
}

} // namespace

std::array<std::string, 3>
TTableBase::WriteHeader3(int col, const std::array<std::string, 3>& s, double width,
                         const std::function<double(const std::string&)>& w) {
    // The texts are kept before shortening, so the clipboard gets them in full. A negative column
    // fits the texts without storing them.
    if (col >= 0) {
        if (static_cast<int>(ClipboardHeader.size()) <= col)
            ClipboardHeader.resize(std::size_t(col) + 1);
        ClipboardHeader[std::size_t(col)] = s;
    }
    std::array<std::string, 3> out;
    out[0] = FitFromEnd(s[0], width, w);
    for (std::size_t i = 1; i < 3; ++i)
        out[i] = FitFromEnd(std::string(platform::TrimSpaces(s[i])), width - 2, w);
    return out;
}

std::optional<std::string> TTableBase::HintFor(int row, double colWidth,
                                               const std::function<double(const std::string&)>& w) {
    if (row < 1 || row > capacity_ || row == LastHintRow)
        return std::nullopt;
    std::string text = GetGridData(1, row, true);
    if (text.empty() || w(text) <= colWidth)
        return std::nullopt;
    // Set only when a hint is given, so passing over a row that needs none does not bring the
    // earlier hint back.
    LastHintRow = row;
    return text;
}

} // namespace movra::views::table
