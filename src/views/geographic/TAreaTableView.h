#pragma once
// The "Geographic List" view as a view-model: one position (the individual position) across
// the rows of the run's area table (TAreaTable.h), each row an area of the area database or a
// name the user typed, with the position's adjusted survey salary there, the organization's
// actual salary and the cost-of-living salary, each in the row's own currency.
//
// Rows are priced by the engine through the run: for each row the engine is prepared for the
// position, the row's area and the profile's planning date, with the profile's industry record
// read again for the row's country when it differs from the last row's. The profile itself is
// never changed by the view: the industry record of another country goes to the engine only.
//
// Texts: GetGridData gives the Windows-1252 texts the grid, the clipboard, the sort and the
// find work on; CellText gives the same cells in UTF-8 for the widgets, files and movra.
//
// The grid logic is the table base's (views/table/TTableBase.h): the current cell, editing,
// insert, delete and clear, sorting (by the amounts converted to one currency), find and go-to
// and the header's hot spots; this view supplies the rows. The row the panel and the graph
// show is the table's current row once it has been reported.

#include "views/geographic/AreaImport.h"
#include "views/geographic/TAreaTable.h"
#include "views/table/TBaseTableFormObj.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace movra::views::geographic {

using base::TReportQuery;

inline constexpr const char* kNotAvailableText = "(not available)";
inline constexpr const char* kTypedMark = "\xBB"; // "»" in Windows-1252
inline constexpr const char* kPositionNotInAreaText =
    "The current position is not available in the area you are trying to select.";
inline constexpr const char* kNumberExpectedText = "Expecting a numerical value.";
inline constexpr const char* kNegativeText = "Negative values are not allowed.";
inline constexpr const char* kSelectRowText = "Please first select a row with data.";
inline constexpr const char* kSelectAreaText = "Please select a geographic area first.";
inline constexpr const char* kPrintNeedsAreaText = "Please select an area first.";
inline constexpr const char* kAreaNotApplicableText =
    "This area does not apply to the Geographic list.";
inline constexpr const char* kOrgAreaNotApplicableText =
    "The Organization Data Area does not apply to the Geographic Area list.";

// The grid's columns.
enum TAreaColumn : int { acRow = 0, acArea = 1, acSal = 2, acAct = 3, acCol = 4 };
inline constexpr int kAreaColumns = 5;

// The sort items of "S&ort Table": by area name, adjusted means/medians, actual salaries,
// cost of living (each item's number is the column it sorts by).
struct TAreaSortItem {
    int column;
    const char* caption;
};
inline constexpr TAreaSortItem kAreaSortItems[4] = {{acArea, "&By Area Name"},
                                                    {acSal, "Adjusted &Mean/Medians"},
                                                    {acAct, "&Actual/Present Salaries"},
                                                    {acCol, "&Cost of Living"}};

enum class TAreaCellColor { Black, Maroon, Grey, Red, Blue };
struct TAreaCellStyle {
    bool rightAligned = false;
    TAreaCellColor color = TAreaCellColor::Black;
    bool typedMark = false; // "»": the amount was typed
};

class TAreaTableView : public table::TBaseTableFormObj {
public:
    // `table` is the run's area table and `individualPosition` the run's individual position;
    // `sorts` the table views' remembered sorts; all must outlive the view. The view works on
    // a copy of the position and hands it back (StoreIndividualPosition).
    TAreaTableView(session::TRunContext& run, base::TViewRunState& state,
                   platform::TMessages& messages, base::TViewSeams seams, TAreaTable& table,
                   engine::TAllPosDataRec& individualPosition, table::TTableRunState& sorts,
                   table::TTableSeams tableSeams = {}, bool firstTab = false);
    ~TAreaTableView() override;

    // The creation's refresh, once the owner has set its seams up: the current row (and the
    // grid's top row) remembered for screen 3, availability, every row computed, the panel and
    // the graph for the current row.
    void Start();

    TAreaTable& Table() { return table_; }
    const TAreaTable& Table() const { return table_; }
    int LastRowWithData() const override { return table_.LastRowWithData(); }
    // A letter typed in the grid outside an edit: the owner opens the area selection for the
    // current row. Empty: nothing.
    std::function<void(char letter)> onLetterTyped;

    // ---- rows ------------------------------------------------------------------------------
    // Computes one row (a named row that is not frozen); false when the engine could not be
    // prepared (the row's figures are then 0 and the caller stops).
    bool CalcRow(int row) override;
    // Every row, then the base table and graph for the current row.
    void CalcAllRows();
    // Whether the view's position is offered in the row's area (the country check).
    bool Available(int row) const;
    void RecomputeAvailability();
    // The row is frozen, its area is a user-defined average or the position a hybrid job.
    bool GetUserMod(int row) const override;
    int GetPosId(int) const override { return ThePosition.id; }
    bool RowEmpty(int row) const override { return !RowDataPresent(row); }

    // ---- cells -----------------------------------------------------------------------------
    // Column 0 the row number, 1 the area name (the typed name as is, or the full name cut to
    // the column; unformatted: in capitals), 2..4 the amounts in the pay period with the row's
    // currency symbol (formatted) or as plain numbers (unformatted), blank when 0.
    std::string GetGridData(int col, int row, bool formatted) const override;
    std::string CellText(int col, int row) const; // UTF-8
    TAreaCellStyle CellStyle(int col, int row) const;
    // The column headers, three lines each (ASCII).
    std::array<std::string, 3> HeaderLines(int col) const override;
    int TableColumns() const override { return kAreaColumns; }
    // The grid's look of a cell: CellStyle's colour and mark.
    table::TCellLook CellLook(int col, int row) const override;
    std::string DisplayText(int col, int row) const override { return CellText(col, row); }
    std::vector<table::TSortItem> SortItems() const override;
    // The sort key of a row: the area name in capitals, or the amount of the column divided by
    // the row's exchange rate in whole units (blank for 0 or not available), so rows of
    // different currencies compare in one.
    std::string SortGetGridData(int sortItem, int row) const override;
    int SortMaxRows() const override { return table_.LastRowWithData(); }
    // The row's currency symbol (UTF-8; "$" for the United States) and exchange rate.
    std::string CurrencySymbol(int row) const;
    double ExchangeRate(int row) const;
    // The amount of a column in the pay period.
    double Amount(int col, int row) const;

    // The position's title as the position library names it (empty without a position).
    std::string PositionName() const;

    // ---- commands --------------------------------------------------------------------------
    // Selecting a row (by the mouse): the panel and graph show its area.
    void SetCurrentRow(int row);
    // A reported row change: the panel and the graph follow the row.
    void CheckRowChange(int row, bool forceCheck) override;
    // One area chosen for the current row; false when refused.
    bool OkToEnterNewArea(const TCityDataRec& area, bool showMessage);
    bool EnterArea(const TCityDataRec& area);
    // Several areas chosen (database order): each goes after the last row with data while
    // rows remain; the last added row becomes the current row. False when the capacity was
    // exceeded (the message has been shown).
    bool EnterAreas(const std::vector<TCityDataRec>& areas);
    // A new position for the view: every actual salary is cleared unless it came from the
    // alternate titles; the table is computed again.
    void NewPosition(const engine::TAllPosDataRec& rec, bool fromAltTitles);
    // The country the position finder offers positions of: the current row's area's, or for
    // an empty row the area filter's (the U.K. and European filters: the United Kingdom; "Show
    // All Areas": any country, 0; otherwise the United States).
    std::uint8_t FinderCountry() const;
    // The position title box and Edit > "&Job / Position": the finder for FinderCountry(); the
    // chosen position is entered as NewPosition does.
    platform::TModalResult ChoosePosition(char firstLetter);
    // Editing a cell: the text as edited. False (and the row unchanged) when it is refused.
    bool AssignEditVal(int col, int row, const std::string& text);
    // The grid's edit ended (the table base's number rules applied): PostEditVal is stored.
    void AssignEditVal(int col, int row) override;
    void LetterTyped(char letter) override;
    void InsertRow(int row) override;
    void DeleteRow(int row) override;
    void ClearTable() override;
    void AssignSortedTable(const std::vector<int>& order) override;
    // Sorts the rows by a column (1..4) through the table base, empty rows last; column 2 is
    // the secondary sort.
    void SortTable(int column, bool descending);
    // The first row >= startRow whose area name or amounts (as shown) hold the text; -1. A
    // non-empty text becomes CurrentFindText, an empty one searches that again.
    int FindText(const std::string& text, int startRow) override;
    // CSV import: the rows found are entered from `firstRow` (1: overwrite, after the clearing
    // of the table; or after the last row with data: append). `zipRecords`: the ZIP code
    // file when the suite library's ZIP data are present.
    TAreaImportResult ImportCsv(std::string_view csv, bool overwrite,
                                const std::vector<refdata::areas::TZipCodeFileRec>* zipRecords);

    // The snapshot of the table taken at creation (and after each load or save of the
    // profile): whether the user changed anything since.
    bool ChangedSinceSnapshot() const;
    void TakeSnapshot();
    // Closing: the position goes back to the individual position, a changed table marks the
    // profile modified, the grid's top row and current row are remembered for screen 3.
    void Close();

    // ---- the base's operations -------------------------------------------------------------
    void InitCalcSalary() override;
    // Every row computed again, then the panel and the graph.
    void UpdateScreen() override;
    // A position entered by the finder or the alternate titles: the actual salaries are
    // cleared unless it came from the alternate titles.
    void NewPosEntered() override;
    bool NoData() const override;
    bool CopyNamesArea() const override { return false; }
    std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) override;
    std::string ClipboardGetStr(int col, int row) override;
    std::string ReportVariable(const TReportQuery& q) override;

private:
    bool RowDataPresent(int row) const;
    void RefreshBase();
    // The name was typed and is no area of the database.
    bool TypedName(int row) const;
    bool PositionIn(const TCityDataRec& area);
    void ReadIndustryFor(std::uint8_t country);

    TAreaTable& table_;
    engine::TAllPosDataRec& indiv_;
    std::vector<std::uint8_t> available_;
    std::vector<TAreaTableRec> snapshot_;
    int currentRow_ = 1;
    int lastCalcCountry_ = -1;
    std::map<std::uint8_t, refdata::industry::TSicDataRecord> industryOf_;
    bool userFooter_ = false, canadaFooter_ = false;
};

} // namespace movra::views::geographic
