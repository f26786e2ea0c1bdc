#pragma once
// The "Salary Planning" sheet as a view-model: the department tree and its selection, the
// shown rows, the 13 columns with their display texts, the two totals rows, the row figures,
// the edit rules, insert and delete, sort, find and go-to, the department commands, the CSV
// import and profile block 9. The widgets show what it holds and send the user's actions back.
//
// What lives for the whole run (the tree, the pay grade tables, the selection, the sort flag,
// the search text) is TSalPlanData, which the program keeps; a sheet is made over it while the
// tab is open. Figures come from the TPlanPricer (the salary engine of the run); the profile
// gives the planning date and the mean/median choice and is marked modified by every change.
//
// Beyond the figures of the survey, a row is flagged when its present or new salary lies
// outside the minimum-maximum of its pay grade, or below the market's low figure of its
// position; the flag has a hint text, the shown rows can be limited to flagged ones, and both
// totals rows count them.
//
// Texts are Windows-1252 (as the profile file holds them). Rows are 1-based: rows 1..n are the
// shown rows, n + 1 the blank entry row. Single-threaded.

#include "platform/TMessages.h"
#include "refdata/profile/TOrgData.h"
#include "views/planning/TPayGrades.h"
#include "views/planning/TPlanPricer.h"
#include "views/planning/TSPDepartments.h"
#include "views/planning/TSPTable.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::views::planning {

inline constexpr int kPlanColumns = 13;

enum TPlanCol : int {
    pcRowNumber = 0,
    pcDepartment = 1,
    pcEmpName = 2,
    pcTitle = 3,
    pcEstimate = 4,
    pcPayGrade = 5,
    pcMidpoint = 6,
    pcPresentSal = 7,
    pcRatio = 8,
    pcPlannedAction = 9,
    pcDateOfAction = 10,
    pcNewSal = 11,
    pcPctInc = 12,
};

// What lives for the run, outside the sheet.
struct TSalPlanData {
    TSalPlanData();
    TSPDepartments root; // never empty
    TSPTable table;
    TPayGrades grades;
    TSPDept* selected = nullptr;
    bool includeSubs = false;
    bool showCompaRatio = true;
    bool flaggedOnly = false;
    int sortFlag = 0;
    int sortColumn = 1; // the checked item of "Sort Table By..." (columns 1..12)
    bool ascending = true;
    int curRow = 1, curCol = 2;
    std::string lastSearch;
    bool findNextEnabled = false;
    // The grid's column widths in pixels, kept for the run.
    std::array<int, kPlanColumns> columnWidths{25, 80, 118, 143, 77, 54, 51,
                                               57, 42, 69,  82,  59, 50};
    // The size the main window takes while the tab is open, kept for the run.
    int sheetWidth = 1039, sheetHeight = 768;

    // The selected department's index in the tree's display order (0 when none).
    int SelectedIndex();
    void SelectIndex(int index);
    // A default department when the root level is empty; the selection kept valid.
    void EnsureDepartment();
};

// The sheet's optional seams; each states its default.
struct TSalPlanSeams {
    // An activity record (name, value) under the current screen's name. Empty: not recorded.
    std::function<void(const std::string& key, const std::string& value)> postActivity;
    // Points the description window at a position. Empty: not shown.
    std::function<void(std::uint16_t id)> showDescription;
    // A text the user types into a box (caption, prompt); nullopt for Cancel. Empty: Cancel.
    std::function<std::optional<std::string>(const std::string& caption, const std::string& prompt)>
        askText;
    // The CSV file to import; nullopt for Cancel. Empty: Cancel.
    std::function<std::optional<std::string>()> chooseImportFile;
    // Shows the skipped lines of an import ("Import Data Not Found") with the file's name.
    // Empty: not shown.
    std::function<void(const std::vector<std::string>& lines, const std::string& file)> showSkipped;
};

struct TPlanCell {
    std::string text;
    bool red = false; // column 1 of a row without title
};

// What a cell edit did.
enum class TEditResult {
    Unchanged, // nothing to store
    Stored,
    Refused, // a declined duplicate name or an invalid date: the cursor returns to the cell
    Full,    // the blank entry row could not take a record: capacity
};

struct TFindResult {
    bool found = false;
    int row = 0, col = 0;
};

class TSalPlanSheet {
public:
    TSalPlanSheet(TSalPlanData& data, TPlanPricer& pricer, refdata::profile::TOrgData& org,
                  platform::TMessages& messages, TSalPlanSeams seams = {});

    TSalPlanData& Data() { return data_; }

    // ---- rows and cells ------------------------------------------------------------------
    // Refills the shown rows from the selected department (and its subs with the check box;
    // only flagged rows with the filter) and the totals.
    void UpdateTable();
    int ShownRows() const { return data_.table.Count(); }
    int BlankRow() const { return ShownRows() + 1; }
    std::string Heading(int col) const;
    bool ColumnVisible(int col) const { return col != pcDepartment || data_.includeSubs; }
    static bool Selectable(int col);
    TPlanCell Cell(int row, int col) const;
    // The record of a row; a blank record (planning date) for the blank entry row.
    TSPDeptRec RowRec(int row) const;
    std::string DeptName(int row) const;
    // The text the cell editor starts with.
    std::string EditorText(int row, int col) const;
    std::string CheckBoxCaption() const;
    // The position of a shown row's title (exactly); nullopt for a row without one, a title
    // not in the position database and the blank entry row.
    std::optional<std::uint16_t> RowPosition(int row);

    // ---- the flag beyond the survey's figures --------------------------------------------
    // Empty when the row is in range; otherwise what is out of range.
    std::string FlagHint(int row) const;
    // Whether a shown row is flagged (as of the last computation of its figures).
    bool RowFlagged(int row) const {
        const TTableRow* r = data_.table.TableRow(row);
        return r && r->DataRow->Flagged;
    }
    // The hint of a record, its low figure priced first when the last computation left it
    // (kLowNotPriced).
    std::string RecordFlagHint(TSPDeptRec& rec) const;
    static std::string FlagHintOf(const TSPDeptRec& rec, const TPayGrades& grades);
    static bool IsFlagged(const TSPDeptRec& rec, const TPayGrades& grades);
    // Whether the low figure can decide the record's flag: it has a salary that the range of
    // its grade does not flag already.
    static bool LowDecides(const TSPDeptRec& rec, const TPayGrades& grades);
    void SetFlaggedOnly(bool on);

    // ---- totals --------------------------------------------------------------------------
    // Row 0 the shown rows, row 1 every record of every department.
    const TTotalsArray& Totals(int row) const { return totals_[row == 0 ? 0 : 1]; }
    std::string TotalsText(int row, int col) const;
    int FlaggedCount(int row) const { return flagged_[row == 0 ? 0 : 1]; }
    void UpdateTotals();

    // ---- figures ---------------------------------------------------------------------------
    // The row figures of one record (estimate, percent increase, ratio).
    void CalcSal(TSPDeptRec& rec);
    // Every record of every department; then the totals.
    void CalcAllSals();
    void CalcDeptSals(TSPDept& dept);
    void SetShowCompaRatio(bool on);

    // ---- editing ---------------------------------------------------------------------------
    TEditResult CommitEdit(int row, int col, const std::string& text);
    // The capacity message and false when the tree is full.
    bool InsertBlankRecord(int row);
    // Asks "Delete current row?"; true when the row was removed.
    bool DeleteRow(int row);
    // The grade the pay grade dialog returned for a shown row: the grade text, every midpoint
    // from the current table, every figure.
    void SetPayGrade(int row, int grade);

    // ---- sort, find, go to -----------------------------------------------------------------
    void SortByHeading(int col);
    void SortByMenu(int col, bool ascending);
    TFindResult FindText(int curRow, int curCol);
    TFindResult FindNext(int curRow, int curCol);
    TFindResult Find(const std::string& text, int curRow, int curCol);
    std::optional<int> GoToRow();

    // ---- departments -----------------------------------------------------------------------
    void SelectDept(TSPDept* dept);
    TSPDept& AddDept(std::string name, bool child);
    void RenameDept(TSPDept& dept, const std::string& name);
    // Asks as the tree's "Delete" does; true when removed.
    bool DeleteCurDept();

    // ---- import ----------------------------------------------------------------------------
    // File › "Import" with its questions; true when records were imported.
    bool Import();
    // Steps from the overwrite question on, over the file's bytes (tests, fuzzing).
    bool ImportText(std::string_view bytes, bool overwrite, const std::string& fileName);

    // ---- the printed sheet (template ZuSalPlan.prt) ----------------------------------------
    // The answer to variable `id` of the template; `loopIdx` counts the rows of the template's
    // loop from 1 (0 outside it), `arg` is the variable's first argument:
    //   511 the page title; 1 the department shown (and its sub-departments); 2 the estimate's
    //   basis and the current pay grade table; 10:c the heading of column c (outside the loop)
    //   or the cell of row loopIdx, column c (13: "*" for a row out of range); 11 "T" while
    //   rows are left; 20:c and 21:c the two totals rows; 22 the count of rows out of range;
    //   23 the note on the "*" when any row is out of range.
    std::string ReportVariable(int id, int loopIdx, int arg) const;

    // ---- the profile's block 9 ---------------------------------------------------------------
    // Registers the block with the profile. Saving writes the tree and then the pay grade
    // tables to `gradesFolder` (empty: the tables are not saved). A damaged block raises
    // EPlanBlockError, so that the profile's load fails and keeps the tree of the run.
    // `remapTitle` and `loaded` (called after a tree was installed) are optional.
    static void AddProfileBlock(TSalPlanData& data, refdata::profile::TOrgData& org,
                                platform::TMessages& messages, std::string gradesFolder,
                                std::function<std::string(const std::string&)> remapTitle,
                                std::function<void()> loaded);
    // Installs a loaded tree: capacity message, default department, midpoints.
    static void InstallTree(TSalPlanData& data, TPlanBlockRead read, platform::TMessages& messages);

private:
    void Modified();
    void CalcLevelSals(TSPDepartments& level);
    int CountAll() const;
    bool EmpnameExistsOk(const std::string& name, const TSPDeptRec* self);
    std::vector<std::string> MatchTexts(const TSPDeptRec& rec) const;
    std::string ColumnTextForFind(const TSPDeptRec& rec, int col) const;
    void Post(const std::string& key, const std::string& value);
    void SortRows(int col);
    double PlanDate() const;

    TSalPlanData& data_;
    TPlanPricer& pricer_;
    refdata::profile::TOrgData& org_;
    platform::TMessages& messages_;
    TSalPlanSeams seams_;
    std::array<TTotalsArray, 2> totals_{};
    std::array<int, 2> flagged_{};
};

// The rows of an import file (File › "Import"): the header found (a name or a title column),
// the records of at most `room` lines, the lines skipped, and whether lines were left over for
// want of room. Texts of the file are UTF-8 or Windows-1252 (per line); control characters in
// a cell become blanks; a line longer than 64 KiB is skipped. `match` finds a title's position
// (optional: titles are then dropped).
struct TPlanCsv {
    bool headerOk = false;
    std::vector<TSPDeptRec> records;
    std::vector<std::string> skipped;
    int linesRead = 0;
    bool full = false;
};
TPlanCsv ReadPlanCsv(std::string_view bytes, int room, double planDate, const TPayGrades& grades,
                     const std::function<std::optional<std::string>(const std::string&)>& match);

// Number texts of the sheet: "," groups, `decimals` decimals.
std::string PlanNumber(double v, int decimals = 0);
// "mm/dd/yyyy" of a day number; empty for 0.
std::string PlanDateText(double day);
// A date typed as "mm/dd/yyyy" (or the other short forms the user's locale reads); nullopt
// when it is no date.
std::optional<double> ParsePlanDate(const std::string& text);

} // namespace movra::views::planning
