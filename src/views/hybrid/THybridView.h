#pragma once
// The "Hybrid Jobs" view as a view-model: one hybrid job of the run's list (engine/THybrids.h)
// at a time, chosen in a sorted name list, shown in the table base's grid with one component
// per row (capacity 9): 0 row number, 1 title, 2 weight in percent, 3 the component's middle
// base salary at the hybrid's x-axis, 4 its weighted salary, where row 1 carries the rounding
// correction so that the rows add up to the hybrid salary shown. The view creates, fills,
// weights and deletes hybrid jobs; the list itself and every figure of a hybrid are the
// engine's. Salaries are shown in the profile's pay period (2 decimals for Hourly, else 0),
// blank when 0. Texts are Windows-1252.

#include "engine/THybrids.h"
#include "views/table/TBaseTableFormObj.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::views::hybrid {

using engine::TAllPosDataRec;

// The system's texts of the view.
inline constexpr const char* kCreateHybridFirst =
    "Please create a Hybrid Position first by clicking the \"New\" button.";
inline constexpr const char* kNoNestedHybrids = "Hybrid jobs cannot be nested.";
inline constexpr const char* kNoMixedAxes = "You cannot mix jobs based on organization size with "
                                            "jobs based on years of experience in hybrids.";
inline constexpr const char* kExpectingPercentage = "Expecting a percentage value.";
inline constexpr const char* kExpectingRange = "Expecting a value between and including 0 and 100.";
inline constexpr const char* kNewHybridTitle = "Hybrid Name";
inline constexpr const char* kNewHybridPrompt = "Please enter a name for the new hybrid:";
inline constexpr const char* kHybridNameExists =
    "This hybrid name already exists.  Please try a different name.";
inline constexpr const char* kPositionNameExists =
    "This position name already exists.  Please try a different name.";
inline constexpr const char* kWeightsNot100 =
    "Total weighting does not add up to 100%.\r\rYou may use the \"Default\" button to "
    "automatically weight each position evenly.";
inline constexpr const char* kTwoOrMore =
    "Please enter two or more positions to define this hybrid.";
inline constexpr const char* kDoesNotExist = "(does not exist)";
inline constexpr const char* kNotInArea = "(not in area)";
inline constexpr const char* kNotFound = "(not found)";
inline constexpr const char* kErrorInHybrid = "Error In Hybrid";
// The survey windows of the View menu on a row without a component.
inline constexpr const char* kSelectRowFirst = "Please select a row containing data first.";
inline constexpr const char* kTemplateName = "ZuHybrid.prt";
// The title of the graph panel.
inline constexpr const char* kGraphTitle = "Base Salary Graph of Highlighted Position";
// The methodology documents: one for areas in the United States and Canada, one for the rest.
inline constexpr const char* kMethodologyNorthAmerica = "ZuMethodUS.pdf";
inline constexpr const char* kMethodologyInternational = "ZuMethodUK.pdf";
inline constexpr int kHybridCapacity = 9;
inline constexpr int kHybridHelpTopic = 6245;

// "Do you want to delete the selected hybrid position: <name>?"
std::string DeleteHybridQuestion(const std::string& name);

// What the run keeps of the view between its creations.
struct THybridViewState {
    int lastIndex = -1; // the name list's index when the view was last closed
};

// The view's seams beyond the base's; each states its default.
struct THybridViewSeams {
    // The individual position (Salaries By Experience/Size) and a setter. Empty: none.
    std::function<TAllPosDataRec()> individualPosition;
    std::function<void(const TAllPosDataRec&)> setIndividualPosition;
    // Whether the main window is re-creating its view (the remembered index is used). Empty:
    // false.
    std::function<bool()> recreating;
};

// The hybrid-salary label.
struct THybridSalaryLabel {
    std::string text;
    bool red = false;
};

class THybridView : public table::TBaseTableFormObj {
public:
    // Every reference must outlive the view; the run must hold its hybrid list.
    THybridView(session::TRunContext& run, base::TViewRunState& state,
                platform::TMessages& messages, base::TViewSeams seams,
                table::TTableRunState& tableState, table::TTableSeams tableSeams,
                THybridViewState& hybridState, THybridViewSeams hybridSeams = {});
    ~THybridView() override;

    // Creation: the name list and its selection, the first refresh.
    void Start();
    // Closing: the list saved, the name list's index remembered.
    void Close();

    engine::THybrids& Hybrids() { return hybrids_; }
    // The sorted name list and the selected entry (-1: none).
    const std::vector<std::string>& Names() const { return names_; }
    int SelectedIndex() const;
    // Selects the hybrid of the name list's entry `index`.
    void SelectIndex(int index);
    engine::THybridData* Selected() const { return hybrids_.Hybrid(); }
    int ComponentCount() const;
    // Whether "&Print" is enabled: the selected hybrid has components.
    bool PrintEnabled() const { return ComponentCount() > 0; }
    // Whether the row holds a component that is found and offered in the profile's area (the
    // graph shows only such a component).
    bool ComponentValid(int row) const;
    // The methodology document that "Print Methodology" prints for the profile's area.
    std::string MethodologyFile() const;

    // ---- commands -------------------------------------------------------------------------
    // "New": asks for the name until one is accepted; false when cancelled.
    bool NewHybrid();
    // "Delete": asks, then deletes the selected hybrid; false when nothing was deleted.
    bool DeleteHybrid();
    // "Default": even weights.
    void DefaultWeights();
    // The position finder for the current row (the list is saved first); `letter` its first
    // letter, 0 for none.
    void OpenFinder(char letter);
    // Leaving the view: false keeps the user in it.
    bool OkToExitChild();

    // ---- figures ----------------------------------------------------------------------------
    // The component's annual salary (column 3) and its weighted salary with the rounding
    // correction (column 4), as last computed by UpdateScreen.
    double AnnualSalary(int row) const;
    double WeightedSalary(int row) const;
    // The hybrid's salary (unrounded sum), annual.
    double HybridSalary() const { return hybridSalary_; }
    engine::TWeightLabel WeightLabel() const;
    THybridSalaryLabel SalaryLabel() const;

    // ---- the operations of the table base ----------------------------------------------------
    bool CalcRow(int) override { return false; }
    void InsertRow(int) override {}
    void DeleteRow(int row) override;
    void ClearTable() override;
    std::string GetGridData(int col, int row, bool formatted) const override;
    bool RowEmpty(int row) const override { return row < 1 || row > ComponentCount(); }
    int LastRowWithData() const override { return ComponentCount(); }
    bool GetUserMod(int) const override { return false; }
    int GetPosId(int row) const override;
    void AssignSortedTable(const std::vector<int>&) override {}
    int FindText(const std::string& txt, int startIdx) override;
    int TableColumns() const override { return 5; }
    std::array<std::string, 3> HeaderLines(int col) const override;
    bool HeaderBlue(int col) const override { return col == 3; }
    table::TCellLook CellLook(int col, int row) const override;
    bool CellSelectable(int col) const override { return col >= 1 && col <= 2; }
    bool EditOnSelect(int col) const override { return col == 2; }
    std::vector<table::TSortItem> SortItems() const override { return {}; }
    void CheckRowChange(int row, bool forceCheck) override;
    void AssignEditVal(int col, int row) override;
    void LetterTyped(char letter) override;
    // The switches are the salary column's header lines: its first line (the calculation type)
    // toggles mean and median, its second (the pay period) opens the pay-period dialog.
    bool MouseOverMeanMedian(int x, int y, const table::TColumnGeometry& g) const override;
    bool MouseOverPayPeriod(int x, int y, const table::TColumnGeometry& g) const override;

    // ---- the view base's ----------------------------------------------------------------------
    void UpdateScreen() override;
    // The graph of the current row's component; empty for a row without a valid one.
    void FillTable(bool callDrawGraph) override;
    bool OkToEnterNewPos(const TAllPosDataRec& pos, bool ignoreHybrids) override;
    void NewPosEntered() override;
    std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) override;
    std::string ClipboardGetStr(int col, int row) override;
    std::string ReportVariable(const base::TReportQuery& q) override;

    // Set when a refused weight asks for the cell to be selected again (the widget does it).
    bool ReselectCell = false;

private:
    struct TRowFigures {
        double annual = 0, weighted = 0;
    };
    enum class TCompState { Ok, Error, NotInArea };
    TCompState State(int row) const;
    void Recalc();
    void FillNames();
    std::string Money(double annual, int decimals, bool formatted) const;
    const engine::TPositionObj* Component(int row) const;

    engine::THybrids& hybrids_;
    THybridViewState& hstate_;
    THybridViewSeams hseams_;
    std::vector<std::string> names_;
    std::vector<TRowFigures> figures_;
    std::vector<TCompState> states_;
    double hybridSalary_ = 0;
    bool closed_ = false;
};

} // namespace movra::views::hybrid
