#pragma once
// TBaseView: the state and the commands every analysis view shares (the view base of the
// main window's tabs), without drawing: the position shown, the value table filled through the
// salary engine, the strings of the "Data That Affect Salaries" panel, the "Base Salary Graph"
// as data, the clipboard copy in both layouts, the answers to the report templates' variables
// and the nonprofit-executive notice. A view's widgets show what it holds and send the user's
// actions back; they compute no figure.
//
// A view reaches the engine and the profile only through the run (session::TRunContext); what
// outlives a view (grid positions, the customized x-axis flag, graph options, personal details)
// is in TViewRunState, which the program keeps for the run. Single-threaded.
//
// Figures: the value table holds salaries in the profile's pay period, as the engine's
// SalPerPeriod gives them; x-values in internal units (TXValues.h). Texts are Windows-1252 as
// the release holds them, converted by the widgets.

#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"
#include "session/TRunContext.h"
#include "views/base/TBaseGraph.h"
#include "views/base/TGridPositions.h"
#include "views/base/TPrintSetup.h"
#include "views/base/TValueTable.h"
#include "views/base/TXValues.h"
#include "views/base/ViewText.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace movra::views::base {

using engine::TAllPosDataRec;

// The "Personalize Report" record: First Name, Last Name, Title, Company, Address, City,
// State, ZIP, Phone, Fax, E-Mail (each at most 60 characters), and whether the built-in
// default file is in use.
struct TPersonalDetails {
    std::array<std::string, 11> fields;
    bool defaultFile = true;
};

// What lives for the whole run, outside any view.
struct TViewRunState {
    TGridPositions gridPositions;
    bool customizedXAxis = false; // starts cleared at every program start
    bool nonprofitNoticeShown = false;
    bool descending = true; // the sort order of column 0 ("IProf Sort")
    TGraphOptions graph;
    TPersonalDetails personal;
    TPrintRunOptions print; // what the print-setup dialogs remember
    // The user's x-value lists; null: every table gets the defaults.
    TXValueSource* customValues = nullptr;
};

// The view's optional seams; each states its default.
struct TViewSeams {
    // The position finder: the chosen position's id, or nullopt when cancelled. Arguments:
    // the current position, the first letter typed (0 for none), executive positions only,
    // the country code, positions with salary levels only. Empty: no finder (GetPos answers
    // Cancel).
    std::function<std::optional<std::uint16_t>(const TAllPosDataRec& current, char firstLetter,
                                               bool execOnly, std::uint8_t country, bool sblOnly)>
        choosePosition;
    // Shows a position's description in the description window. Empty: not shown.
    std::function<void(std::uint16_t id)> showDescription;
    // An activity record under the current screen's name. Empty: not recorded.
    std::function<void(const std::string& key, const std::string& value, bool flag)> postActivity;
    // Today as a day number. Empty: the system's date.
    std::function<double()> today;
    // The position library's Alternate Titles dialog: the modal result (mrOk: `title` and
    // `id` were replaced by the chosen alternate title). Empty: the library's own dialog.
    std::function<platform::TModalResult(std::string& title, int maxLen, std::uint16_t& id,
                                         int code)>
        showAltTitles;
    // Widths: of a panel label's text in pixels (the area label's 221) and of a report text in
    // report units. Empty: 7 pixels and 12 report units a character.
    TTextWidth panelTextWidth, reportTextWidth;
};

// The labels of the "Data That Affect Salaries" panel.
enum class TLabelColor { Normal, Navy, Maroon };
struct TOrgDataPanel {
    std::string area;
    std::string industry;
    bool industryBold = false;
    std::string codes;
    std::string sizeCaption, sizeValue;
    bool sizeValueBold = false;
    std::string planningDate;
    std::string trend, adjustment;
    bool trendEnabled = true;
    TLabelColor trendColor = TLabelColor::Navy;
};

// A variable of a report template being answered.
struct TReportQuery {
    int number = 0;
    int loopIdx = 0;     // the index of the template loop being printed
    double argument = 0; // the variable's numeric argument
    std::string name;    // the variable's name ("NB" asks whether a field is set)
    std::string templateName;
    bool toPdf = false;
};

// The nonprofit-executive notice (its wording is this system's own).
inline constexpr const char* kNoAltTitlesForHybrids =
    "Alternate titles are not available for hybrid jobs.";

inline constexpr const char* kNonprofitNotice =
    "Pay of executives of nonprofit organizations is reported in detail in Tolvane's census of "
    "nonprofit executive compensation, drawn from the organizations' own filings.  Ask Tolvane "
    "about it for nonprofit executive positions.";

class TBaseView {
public:
    // `run`, `state` and `messages` must outlive the view. `screenId` is the grid-position
    // entry (0: no visible grid); `firstTab`: the view is on the first tab (its messages say
    // so); `screenName` names the screen in activity records.
    TBaseView(session::TRunContext& run, TViewRunState& state, platform::TMessages& messages,
              TViewSeams seams, int screenId, bool firstTab, std::string screenName);
    virtual ~TBaseView();
    TBaseView(const TBaseView&) = delete;
    TBaseView& operator=(const TBaseView&) = delete;

    // ---- state ------------------------------------------------------------------------------
    TAllPosDataRec ThePosition{}; // an empty title: no position
    bool ExecPosOnly = false, SBLPosOnly = false;
    bool CertAnalForm = false; // a researcher's analysis: graph options disabled
    bool PostNewPositionActivity = false;
    bool AlternateTitleEntered = false;
    std::array<std::uint8_t, 13> ClipboardColWidths{}; // characters; 0 means 25

    const TValueTable& Table() const { return table_; }
    const TOrgDataPanel& Panel() const { return panel_; }
    const TGraph& Graph() const { return graph_; }
    TViewRunState& RunState() { return state_; }
    session::TRunContext& Run() { return run_; }
    int ScreenId() const { return screenId_; }
    // Whether "&Graph Options" and "&Alternate Titles and Codes" are enabled.
    bool GraphOptionsEnabled() const { return !NoData() && !CertAnalForm; }
    bool AltTitlesEnabled() const { return !NoData(); }

    // ---- the view's operations (descendants refine them) -------------------------------------
    virtual void UpdateScreen();
    virtual void NewPosEntered();
    virtual void InitCalcSalary();
    virtual bool NoData() const;
    virtual bool OkToEnterNewPos(const TAllPosDataRec& pos, bool ignoreHybrids);
    virtual void FillTable(bool callDrawGraph);
    virtual void FillColZero();
    virtual std::string ParamString() const;
    virtual void DrawGraph(bool errorMes);
    virtual std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done);
    virtual std::string ClipboardGetStr(int col, int row);
    virtual int LastRowWithData() const;
    virtual bool ClipboardBlankRow(int row) const;
    // The salary of one cell, annual (the fill converts it to the pay period).
    virtual double CalcTableValue(double param, int row, bool anyAdj);
    // A report variable's answer; descendants answer their own numbers first.
    virtual std::string ReportVariable(const TReportQuery& q);
    // Columns of the visible grid.
    virtual int GridColumns() const { return 4; }
    // Whether the clipboard copy names the profile's area (the Geographic List, whose rows are
    // areas, does not).
    virtual bool CopyNamesArea() const { return true; }

    // ---- commands ---------------------------------------------------------------------------
    // Opens the position finder (the profile's country) and enters the chosen position.
    platform::TModalResult GetPos(char fChar);
    platform::TModalResult GetPos_Area(char fChar, std::uint8_t countryCode);
    // Loads position `id` and enters it as the finder's choice would; false (and nothing
    // changed) when it has no survey data or the view refuses it.
    bool EnterPosition(std::uint16_t id, std::uint8_t countryCode);
    void UpdateOrgDataPanel();
    // "&Alternate Titles and Codes": the position re-entered under the alternate title chosen
    // (AlternateTitleEntered is true while it is entered). Hybrid jobs have none.
    void AltTitlesClick();
    // "&Use Logarithmic X-Axis", "Show Values" items and the others change the graph options
    // in RunState().graph; then this redraws.
    void GraphOptionsChanged() { DrawGraph(false); }
    void SetCustomizedXAxis(bool on);
    // The text of Edit > Copy To Clipboard: separator '\t' for spreadsheets, ' ' for text
    // files. Lines are joined with CR LF.
    std::string CopyText(char separator);
    void ShowCAMessage();

    // ---- readings ---------------------------------------------------------------------------
    double GridValue(int col, int row) const { return table_.GridValue(col, row); }
    double GetGridValue(int col, int row) const {
        return table_.GetGridValue(col, row, state_.descending);
    }
    // The cell in the view number format (column 0 converted for display).
    std::string GridValueStr(int col, int row) const;
    bool ExecPos() const { return IsExecPos(ThePosition); }
    int SalaryDecimalsNow() const;
    engine::TPayPeriod PayPeriod() const;
    std::string CalcTypeName() const;
    // The x-value as the user reads it (TOrgData::DispVal).
    double DisplayX(double x) const;
    // How pay-period figures were derived from annual ones, for every pay period but Annual
    // (empty then): the hours a week and the months a year of the area's state, or the
    // standard basis of the area's country when it has no state.
    std::string AnnualizationBasis();
    // The position's title as the position library names it (empty without a position).
    std::string PositionTitle() const;
    // The full name of the profile's area, its currency name, whether it is international.
    std::string AreaFullName() const;
    std::string CurrencyName() const;
    bool InternationalArea() const;

    // Grid-position memory: the position to restore when the grid has `rowCount` rows, and
    // the one to keep when the view closes.
    TGridPosition RestoreGridPosition(int rowCount) const;
    void StoreGridPosition(TGridPosition p);

protected:
    // The engine with the profile's current inputs.
    engine::TCalcSalary& Engine();
    double Today() const;
    double ReportWidth(const std::string& s) const;
    void Message(const std::string& text);

    session::TRunContext& run_;
    TViewRunState& state_;
    platform::TMessages& messages_;
    TViewSeams seams_;
    TValueTable table_;
    TOrgDataPanel panel_;
    TGraph graph_;
    int screenId_ = 0;
    bool firstTab_ = false;
    std::string screenName_;
};

} // namespace movra::views::base
