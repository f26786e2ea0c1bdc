#pragma once
// TTableBase: the grid logic every list view shares (the Benchmark List, the Geographic List,
// the planning sheet and the Hybrid Jobs view), without drawing and without the engine. A
// fixed number of numbered rows (1..Capacity(); row 0 is the three-line header), each one
// independent item that the descendant owns and computes; the current cell; cell editing with
// its number rules; insert, delete and clear; sorting with the empty-rows and shorter-first
// rules; find with restart; go-to; the header hot spots; the hint rule and the debounced report
// of a keyboard row change. The descendant reaches its rows through the virtual operations
// below; a widget (views/table/ui/TTableGrid.h) shows what this says and sends user actions
// back. TBaseTableFormObj (TBaseTableFormObj.h) joins this to the view base of the run.
//
// Boxes go to the TMessages given at construction; the questions that need a typed answer go
// through TTableSeams::inputQuery. Single-threaded.

#include "platform/TMessages.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::views::table {

// The system's texts of the table views.
inline constexpr const char* kNegativeNotAllowed = "Negative values are not allowed.";
inline constexpr const char* kGoToRowTitle = "Go to row";
inline constexpr const char* kGoToRowPrompt =
    "Please enter the row number you would like to go to:";
inline constexpr const char* kInvalidRowNumber = "Invalid row number";
inline constexpr const char* kFindTitle = "Find Text";
inline constexpr const char* kFindPrompt = "Please enter text to find:";
inline constexpr const char* kClearTableQuestion = "Clear entire table?";

// Delay of the report of a row change made with the keyboard.
inline constexpr int kRowChangeDelayMs = 500;
// Height of the header row and of its lower strip (the pay-period switch), in pixels.
inline constexpr int kHeaderHeight = 40;
inline constexpr int kHeaderStrip = 15;

// The remembered sort setting of one SortId: the index of the checked sort item (0-based in
// the view's list) and the direction.
struct TSortSetting {
    int itemIndex = 0;
    bool descending = false;
};
// Remembered for the program run, per SortId (1 Benchmark List and Hybrid Jobs, 2 Geographic
// List); the program keeps one for the run and hands it to every table view.
struct TTableRunState {
    std::array<TSortSetting, 4> sorts{};
};

// A sort item of the "S&ort Table" menu: its caption and the column it sorts by.
struct TSortItem {
    std::string caption;
    int column = 1;
};

// Optional seams; each states its default.
struct TTableSeams {
    // A typed answer (title, prompt, initial text); nullopt when cancelled. Empty: cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& prompt,
                                             const std::string& initial)>
        inputQuery;
    // (Re)starts the one-shot timer after which RowChangeTimerFired() must be called. Empty:
    // a keyboard row change is reported at once.
    std::function<void(int ms)> startRowTimer;
    // Flushes the activity buffer when the reported row changes. Empty: nothing to flush.
    std::function<void()> flushActivity;
    // Called after a row change was reported (CheckRowChange), for the widgets to redraw what
    // follows the current row. Empty: nothing.
    std::function<void(int row)> rowReported;
};

// How a cell is drawn: alignment, the indent from the aligned edge in pixels, maroon for a row
// holding the user's values, a mark drawn at the cell's left edge ("»"), and a colour of the
// cell's own that wins over maroon (the Geographic List's grey "not available" amounts and
// red typed areas).
enum class TCellAlign { Left, Center, Right };
enum class TCellTint { None, Grey, Red };
struct TRgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const TRgb&) const = default;
};
struct TCellLook {
    TCellAlign align = TCellAlign::Right;
    int indent = 20;
    bool maroon = false;
    bool red = false;
    std::string leftMark;
    TCellTint tint = TCellTint::None;
    // The cell's own background (the planning sheet's grey and yellow columns); none: the
    // palette's.
    std::optional<TRgb> background;
};

// A header of one heading a column (the planning sheet's) instead of the three lines: the
// text, centred, wrapped onto more lines or cut with an ellipsis, on its own background.
struct THeading {
    std::string text; // UTF-8
    bool wrap = false;
    TRgb background{212, 208, 200};
};
// The background of the heading under the mouse pointer.
inline constexpr TRgb kHeadingHover{255, 251, 240};

// The horizontal extent of the grid's columns as drawn (pixels, left edges and widths by
// column), for the hot spots and the hint.
struct TColumnGeometry {
    std::vector<int> left, width;
    int headerHeight = kHeaderHeight;
    bool Has(int col) const { return col >= 0 && col < static_cast<int>(width.size()); }
    bool InColumn(int x, int col) const {
        return Has(col) && x >= left[std::size_t(col)] &&
               x < left[std::size_t(col)] + width[std::size_t(col)];
    }
};

// What Ctrl+End and the go-to commands select.
struct TGoTo {
    int row = 1;
    int col = 1;
    bool centre = false; // scroll so the row is in the middle when it is not visible
};

// An edited cell's text read as a number the way the table base does: for columns 2 and up
// the text is first cut to 12 characters; it is reduced to its digits, "-" and "." and read
// as a number rounded to an integer (half to even); unreadable text counts as 0.
double EditedNumber(const std::string& text, int col);

// The sort order of `keys.size()` rows (0-based indexes into the keys, which are the rows'
// texts of the sort column), by the table base's rule: rows whose `empty` flag is set sink to
// the end in either direction, keeping their order; otherwise, when `byLength` (a sort column
// of 2 or higher) and the two texts differ in length the shorter comes first, else they compare
// case-insensitively; `descending` reverses that; rows still equal compare by `keys2` when
// given (the secondary column) in the same way. Stable.
std::vector<int> SortOrder(const std::vector<std::string>& keys, const std::vector<bool>& empty,
                           bool byLength, bool descending, const std::vector<std::string>* keys2,
                           bool byLength2);
// The same with the secondary keys made only for the rows that tie on the first one (`key2`
// gives the secondary text of a 0-based row).
std::vector<int> SortOrder(const std::vector<std::string>& keys, const std::vector<bool>& empty,
                           bool byLength, bool descending,
                           const std::function<std::string(int)>& key2, bool byLength2);

class TTableBase {
public:
    // `capacity` data rows; `messages` and `sorts` must outlive the table; `sortId` picks the
    // remembered sort setting (1 or 2).
    TTableBase(int capacity, platform::TMessages& messages, TTableRunState& sorts, int sortId,
               TTableSeams seams);
    virtual ~TTableBase();
    TTableBase(const TTableBase&) = delete;
    TTableBase& operator=(const TTableBase&) = delete;

    // ---- fields -------------------------------------------------------------------------------
    int LastRow = 0;     // row last reported to CheckRowChange
    int FirstCol = 1;    // the column of the row's title
    int LastHintRow = 0; // row whose hint was last shown
    bool EventKeyDown = false;
    std::string PreEditVal, PostEditVal;
    int SortItem = 1, SortItem2 = 1;
    int SortId = 1;
    bool CtrlEndPressed = false;
    // The three header lines of every grid column, as last written (WriteHeader3 or
    // RefreshHeaders).
    std::vector<std::array<std::string, 3>> ClipboardHeader;
    std::string CurrentFindText;

    int Capacity() const { return capacity_; }
    int CurrentRow() const { return row_; }
    int CurrentCol() const { return col_; }
    bool Editing() const { return editing_; }
    bool FindNextEnabled() const { return findNextEnabled_; }
    const TTableSeams& TableSeams() const { return tableSeams_; }

    // ---- what the descendant supplies -----------------------------------------------------------
    virtual bool CalcRow(int row) = 0;
    virtual void InsertRow(int row) = 0; // open an empty row, shifting the rest down
    virtual void DeleteRow(int row) = 0; // remove the row, shifting the rest up
    virtual void ClearTable() = 0;
    // The cell's text; `formatted` asks for the display form (grouped numbers).
    virtual std::string GetGridData(int col, int row, bool formatted) const = 0;
    // The cell as the grid shows it, in UTF-8. Base: GetGridData's display form converted;
    // descendants whose texts do not all fit Windows-1252 (currency symbols) give their own.
    virtual std::string DisplayText(int col, int row) const;
    virtual std::string SortGetGridData(int sortItem, int row) const {
        return GetGridData(sortItem, row, false);
    }
    virtual int SortMaxRows() const { return capacity_; }
    // Whether the row's title (column FirstCol) is empty. Base: GetGridData says so;
    // descendants answer it without making the text.
    virtual bool RowEmpty(int row) const { return GetGridData(FirstCol, row, false).empty(); }
    virtual bool GetUserMod(int row) const = 0;
    virtual int GetPosId(int row) const = 0;
    // Rearranges the rows: new row i + 1 is old row order[i] (1-based row numbers).
    virtual void AssignSortedTable(const std::vector<int>& order) = 0;
    // The first row >= startIdx that matches, -1 when none. A non-empty txt becomes
    // CurrentFindText; an empty one searches CurrentFindText again.
    virtual int FindText(const std::string& txt, int startIdx) = 0;
    // Columns of the grid, hidden ones included (the clipboard copies every one).
    virtual int TableColumns() const = 0;
    // Columns shown (the first ones); the rest are hidden.
    virtual int VisibleColumns() const { return TableColumns(); }
    // The three header lines of a column, and whether lines 2 and 3 are blue (else black).
    virtual std::array<std::string, 3> HeaderLines(int col) const = 0;
    virtual bool HeaderBlue(int /*col*/) const { return true; }
    // How a data cell is drawn. Base: the row number centred, the title from the left edge +
    // 5 pixels, figures right-aligned 20 pixels from the right edge; maroon when GetUserMod.
    virtual TCellLook CellLook(int col, int row) const;
    // Whether a cell of the column can be selected (the row number never).
    virtual bool CellSelectable(int col) const { return col >= 1 && col < VisibleColumns(); }
    // Whether selecting a cell of the column starts editing at once.
    virtual bool EditOnSelect(int /*col*/) const { return false; }
    // Whether the column's cells can be edited at all.
    virtual bool ColumnEditable(int col) const { return CellSelectable(col); }
    // The sort items of the "S&ort Table" menu.
    virtual std::vector<TSortItem> SortItems() const;

    // ---- what a table unlike the list views changes (the planning sheet) ------------------
    // Each default keeps the list views' behaviour.
    // The heading of a column when the header shows one heading a column; nullopt (the base):
    // the three lines of HeaderLines.
    virtual std::optional<THeading> Heading(int /*col*/) const { return std::nullopt; }
    // Height of the header row in pixels.
    virtual int HeaderHeight() const { return kHeaderHeight; }
    // A click on a column's heading (outside the hot spots); true when the rows changed (the
    // sheet sorts by the column). Base: nothing.
    virtual bool HeadingClicked(int /*col*/) { return false; }
    // A text the cell itself gives as its hint (the sheet's rows out of range); empty: none.
    virtual std::string CellHint(int /*col*/, int /*row*/) const { return {}; }
    // Stores a cell's text by the table's own rules instead of the number rules of EndEdit
    // (which then asks it too); true when stored. nullopt (the base): the text goes through
    // SetEditText and EndEdit. An answer also ends any edit.
    virtual std::optional<bool> SetCellText(int /*col*/, int /*row*/, const std::string& /*t*/) {
        return std::nullopt;
    }
    // Whether Tab and Shift+Tab in the cell editor move as Enter and BackTabPressed do.
    virtual bool TabActsAsEnter() const { return false; }
    // Whether the Left and Right arrows leave the cell editor at its edges: Right (in columns
    // from 3 on) with the caret at the end or all the text selected acts as Enter, Left with
    // the caret at the start and at most one character selected as Shift+Tab; Escape (and
    // Ctrl+Z) then puts the text the edit began with back and goes on editing, and a refresh
    // of the grid gives the open editor the cell's new text (a table always in edit mode).
    virtual bool EditorArrowsMove() const { return false; }
    // The column Enter moves to on the next row, from the last selectable one. Base: FirstCol.
    virtual int NextRowCol() const { return FirstCol; }

    // Reports the current row; base: flushes the activity buffer when the row differs from
    // LastRow and remembers it.
    virtual void CheckRowChange(int row, bool forceCheck);
    // Stores the edited text (PostEditVal); base: removes its trailing blanks.
    virtual void AssignEditVal(int col, int row);
    // A letter typed outside an edit: the descendant opens the position finder for the row.
    // Base: nothing.
    virtual void LetterTyped(char /*letter*/) {}
    virtual int LastRowWithData() const;

    // ---- refresh ------------------------------------------------------------------------------
    // CalcRow(1) .. CalcRow(capacity).
    void CalcAllRows();
    // The clipboard header lines of every column from HeaderLines.
    void RefreshHeaders();

    // ---- selection --------------------------------------------------------------------------
    // Selects a cell (clamped to the rows and held off unselectable columns). A mouse change
    // of row is reported at once; one by keyboard restarts the 500 ms timer. Leaving an edited
    // cell ends the edit first. Starts an edit when the column edits on selection.
    void SelectCell(int col, int row, bool byKeyboard);
    // The timer of a keyboard row change has fired: the row is reported.
    void RowChangeTimerFired();

    // ---- editing ----------------------------------------------------------------------------
    // "&Edit Table Cell": starts editing the current cell; the editor's initial text (nullopt
    // when the cell cannot be edited).
    std::optional<std::string> BeginEdit();
    void SetEditText(const std::string& text) { PostEditVal = text; }
    // Ends an edit: applies the number rules and stores the value. True when stored.
    bool EndEdit();
    // An edit abandoned (Escape): nothing stored.
    void CancelEdit() { editing_ = false; }
    // Enter: ends any edit and moves to the next column, from the last one to column
    // NextRowCol() of the next row (not past the last row).
    void EnterPressed();
    // Shift+Tab: ends any edit and moves to the previous selectable column, from the first one
    // to the last selectable column of the previous row (not before row 1).
    void BackTabPressed();

    // ---- navigation -------------------------------------------------------------------------
    TGoTo GoToFirstRow();
    // Column 1 of the last row with data, or of the capacity's last row when the current row
    // is already at or after it.
    TGoTo GoToLastRow();
    // "Go to Row": asks for the number; "Invalid row number" outside 1..capacity.
    std::optional<TGoTo> GoToRowClick();

    // ---- find -------------------------------------------------------------------------------
    // "Find Text": asks for the text and searches from the row after the current one; "Find
    // Next" searches CurrentFindText the same way. The row found (selected), nullopt when none.
    std::optional<int> FindTextClick();
    std::optional<int> FindNextClick();
    // The search itself with a given text (the question to restart included).
    std::optional<int> Find(const std::string& text);

    // ---- insert, delete, clear, sort --------------------------------------------------------
    // Each returns whether the rows changed; the caller then redraws (UpdateRow).
    bool InsertRowClick();
    bool DeleteRowClick();
    bool ClearTableClick();
    // Sorts by the sort item of index `itemIndex` (SortItems()) in the direction, and
    // remembers both for SortId.
    void SortTheTable(int itemIndex, bool descending);
    TSortSetting RememberedSort() const;

    // ---- header and hint ---------------------------------------------------------------------
    // The hot spots over the salary columns' headers (a view with other columns may place
    // them elsewhere).
    virtual bool MouseOverMeanMedian(int x, int y, const TColumnGeometry& g) const;
    virtual bool MouseOverPayPeriod(int x, int y, const TColumnGeometry& g) const;
    // Over a data cell of column FirstCol (y below the header).
    bool MouseOverPosCol(int x, int y, const TColumnGeometry& g) const;
    // The three header texts of column `col` fitted to `width` (s1 shortened from its end; s2
    // and s3 trimmed and fitted to width - 2); the texts given become the column's clipboard
    // header lines.
    std::array<std::string, 3> WriteHeader3(int col, const std::array<std::string, 3>& s,
                                            double width,
                                            const std::function<double(const std::string&)>& w);
    // The hint of a data row of column FirstCol: its full text when wider than `colWidth` and
    // not the row whose hint was last shown (ResetHint allows it again).
    std::optional<std::string> HintFor(int row, double colWidth,
                                       const std::function<double(const std::string&)>& w);
    void ResetHint() { LastHintRow = 0; }

protected:
    // The number of rows, for a table whose rows follow its data (the planning sheet's shown
    // rows and its blank entry row); the current row is kept inside them.
    void SetCapacity(int rows);
    // An edit the descendant refused (SetCellText): the next Enter or Shift+Tab keeps the
    // cursor on the cell, editing it again.
    void HoldCellOnce() { hold_ = true; }

    platform::TMessages& tableMessages_;

private:
    void Report(int row);
    bool Held();
    int NextSelectable(int col) const;
    int LastSelectable() const;

    int capacity_;
    TTableRunState& sorts_;
    TTableSeams tableSeams_;
    int row_ = 1, col_ = 1;
    int pendingRow_ = 0;
    bool editing_ = false;
    bool findNextEnabled_ = false;
    bool hold_ = false;
};

} // namespace movra::views::table
