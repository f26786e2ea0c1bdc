#pragma once
// The "Benchmark List" view as a view-model: the run's list of benchmark positions (TBenchmark-
// List) shown in the table base's grid, each row with its adjusted survey mean or median base
// salary, the salary the organization pays and the market index (actual as a percentage of the
// survey salary). Rows are typed, found with the position finder, imported from a CSV file or
// generated from the positions typical of the profile's industry and size.
//
// Columns: 0 row number, 1 title, 2 survey salary, 3 actual salary, 4 market index, 5 (hidden,
// the clipboard's "Pelt #") the position's Pelt code. Salaries are kept annual in the rows and
// shown in the profile's pay period (0 decimals, 2 for Hourly); 0 is shown blank. Texts are
// Windows-1252.

#include "views/benchmark/TBenchmarkList.h"
#include "views/table/TBaseTableFormObj.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace movra::views::benchmark {

class TTitleIndex;

// The system's texts of the view.
inline constexpr const char* kExpectingNumber = "Expecting a numerical value.";
inline constexpr const char* kSelectPositionFirst = "Please select a position first.";
inline constexpr const char* kImportOverwriteTitle = "Overwrite or Append To Data In Table";
inline constexpr const char* kImportOverwriteQuestion =
    "Data in table already exists.  Overwrite or append imported data?";
inline constexpr const char* kImportLastRowUsed =
    "The last row of the table contains data so appending data is not possible.";
inline constexpr const char* kImportNoHeader =
    "The CSV file selected does not contain valid header information.\r\rPlease label the "
    "relevant columns in the CSV file with these labels: JOB, SALARY.\rSALARY is optional.\r\rYou "
    "may use POSITION or TITLE instead of JOB.  You may use INCOME instead of SALARY.\r\rThe "
    "first row of text in the CSV file must be the row with one or more of these labels.";
inline constexpr const char* kImportNotOffered = " (position not available in selected area)";
inline constexpr const char* kImportCapacity =
    "The maximum number of rows of data has been exceeded.";
inline constexpr const char* kImportSomeNotFound =
    "Not all jobs in the CSV file could be identified.  Would you like to view these jobs?";
inline constexpr const char* kImportNoneFound =
    "The CSV file selected does not contain any recognizable jobs.";
inline constexpr const char* kIndustryListTitle = "Benchmark Listing";
inline constexpr const char* kTemplateName = "ZuBenchmark.prt";

// The view's seams beyond the base's; each states its default.
struct TBenchmarkSeams {
    // The lines an import did not recognize, shown in "Quintrel - Import Data Not Found" for
    // the file. Empty: not shown.
    std::function<void(const std::string& fileName, const std::vector<std::string>& lines)>
        showNotFound;
    // The row's position becomes the run's individual position when the view closes. Empty:
    // nothing.
    std::function<void(const TAllPosDataRec& rec)> setIndividualPosition;
};

// How an import treats rows already in the table.
enum class TImportStart { Ask, Overwrite, Append };

// What an import did.
struct TImportResult {
    int imported = 0;
    std::vector<std::string> notFound; // the lines collected for the "not found" window
    bool capacityReached = false;
};

class TBenchmarkView : public table::TBaseTableFormObj {
public:
    // `list` is the run's; every reference must outlive the view.
    TBenchmarkView(session::TRunContext& run, base::TViewRunState& state,
                   platform::TMessages& messages, base::TViewSeams seams,
                   table::TTableRunState& tableState, table::TTableSeams tableSeams,
                   TBenchmarkList& list, TBenchmarkSeams benchmarkSeams = {});
    ~TBenchmarkView() override;

    // The creation's refresh: the current row (and the grid's top row) remembered for screen
    // 2, every row computed.
    void Start();
    // Closing: the profile marked modified when the rows differ from the snapshot, the
    // current row's position handed to the individual position, the grid's top row and
    // current row remembered for screen 2.
    void Close();

    TBenchmarkList& List() { return list_; }
    TTableDataRec& Row(int row) { return list_.rows[std::size_t(row - 1)]; }
    const TTableDataRec& Row(int row) const { return list_.rows[std::size_t(row - 1)]; }
    // Whether the rows differ from the snapshot taken when the view opened (or last saved).
    bool Changed() const;
    void RefreshSnapshot();

    // ---- the operations of the table base ----------------------------------------------------
    bool CalcRow(int row) override;
    void InsertRow(int row) override;
    void DeleteRow(int row) override;
    void ClearTable() override;
    std::string GetGridData(int col, int row, bool formatted) const override;
    bool RowEmpty(int row) const override { return !Titled(Row(row)); }
    int LastRowWithData() const override { return list_.LastRowWithData(); }
    bool GetUserMod(int row) const override;
    int GetPosId(int row) const override;
    void AssignSortedTable(const std::vector<int>& order) override;
    int FindText(const std::string& txt, int startIdx) override;
    int TableColumns() const override { return 6; }
    int VisibleColumns() const override { return 5; }
    std::array<std::string, 3> HeaderLines(int col) const override;
    bool HeaderBlue(int col) const override { return col == 2 || col == 3; }
    table::TCellLook CellLook(int col, int row) const override;
    bool CellSelectable(int col) const override { return col >= 1 && col <= 3; }
    bool EditOnSelect(int col) const override { return col == 3; }
    void CheckRowChange(int row, bool forceCheck) override;
    void AssignEditVal(int col, int row) override;
    void LetterTyped(char letter) override;

    // ---- the view base's ----------------------------------------------------------------------
    void UpdateScreen() override;
    bool OkToEnterNewPos(const TAllPosDataRec& pos, bool ignoreHybrids) override;
    void NewPosEntered() override;
    std::string ReportVariable(const base::TReportQuery& q) override;

    // ---- the view's own -------------------------------------------------------------------
    void EnterNewPos(int row, const TAllPosDataRec& rec, bool clearActualSalary);
    void CalcMI(int row);
    // Every titled row is offered in the country of `area`.
    bool AreaOkWithTable(const refdata::areas::TCityDataRec& area) const;
    // Deletes the rows whose position is not offered in the profile's country.
    void DeleteAreasNotInCountry();
    // Whether "&Positions Within Selected Industry" is enabled.
    bool IndustryListEnabled() const;
    // "&Positions Within Selected Industry": asks, then fills the table; false when declined.
    bool PositionsWithinIndustry();
    // The question it asks.
    std::string IndustryListQuestion() const;
    // File > "Import" of `bytes` read from `fileName`: the questions, the rows entered and
    // computed, the messages. Rows already in the table are kept unless the import brings at
    // least one row and the user chose Overwrite.
    TImportResult ImportCsv(const std::string& fileName, std::string_view bytes,
                            TImportStart start = TImportStart::Ask);
    // The import's pricing of the rows it brought (every row of the table, as after a profile
    // change), each distinct position record priced once.
    void PriceAllRows();
    // Printing and e-mail need a titled row; false (and the message shown) without one.
    bool CheckCanPrint();
    // The footnote flag of the report (variables 50 to 52 and 514).
    bool footnote = false;

private:
    TBenchmarkList& list_;
    TBenchmarkSeams bseams_;
    std::vector<TTableDataRec> snapshot_; // CompData
    std::string lastSic_;
    bool started_ = false;
    // While an import prices its rows: per position id, the first record priced and its survey
    // salary (nullopt when the engine could not price it); a list holds the same position many
    // times. Null otherwise.
    struct TPricedRecord {
        TAllPosDataRec rec;
        std::optional<float> sal;
    };
    std::unordered_map<std::uint16_t, TPricedRecord>* priceMemo_ = nullptr;
    // The rows an import builds before they replace the table's; kept to spare the next import
    // allocating them.
    std::vector<TTableDataRec> importRows_;
    // The positions' titles hashed for the imports, checked against the block by each.
    std::unique_ptr<TTitleIndex> titleIndex_;
};

} // namespace movra::views::benchmark
