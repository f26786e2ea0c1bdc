#pragma once
// The "Salaries By Experience/Size" view as a view-model: the individual position tabulated
// against a short list of x-values (years of experience, or organization sizes for executive
// positions) with the low percentile, the survey mean or median and the high percentile, on
// three sub-tabs (base salaries, total compensation, incentive); its captions, percentile
// choices, position labels and average line. Survey dots are not drawn yet.

#include "views/base/TBaseView.h"
#include "views/experience/TIndividualPosition.h"

#include <string>

namespace movra::views::experience {

using base::TReportQuery;

// Captions of the sub-tabs.
std::string SubTabCaption(int subTab);
// The graph title of a pay-period caption ("Annual Total Compensation" -> "Annual Total Comp
// Graph"; "Semi-Monthly Base Salaries" -> "Semi-Monthly Base Sal Graph").
std::string GraphTitleOf(const std::string& payPeriodCaption);

enum class TCellAlign { Left, Center, Right };
enum class TCellColor { Black, Navy, Maroon };
struct TCellStyle {
    TCellAlign align = TCellAlign::Right;
    TCellColor color = TCellColor::Black;
    bool bold = false;
    bool popupMark = false; // the header opens a popup ("▼")
};

class TIndivProfileView : public base::TBaseView {
public:
    // `indiv` is the run's individual position; the view works on a copy and hands it back
    // (StoreIndividualPosition) when it closes. `descriptionModified`: whether the description
    // window shows the user's modified description (salaries are then maroon).
    TIndivProfileView(session::TRunContext& run, base::TViewRunState& state,
                      platform::TMessages& messages, base::TViewSeams seams,
                      TIndividualPosition& indiv, bool firstTab);
    ~TIndivProfileView() override;

    // Fills everything once the owner has set its seams up (the creation's refresh).
    void Start();

    // ---- sub-tab, percentiles, mean or median -------------------------------------------
    int SubTab() const { return indiv_.subTab; }
    void SetSubTab(int subTab);
    int LoPct() const; // 1..8: 10th .. 45th
    int HiPct() const; // 1..8: 90th .. 55th
    void SetLoPct(int index);
    void SetHiPct(int index);
    // The eight choices of a percentile popup ("10th Percentile" .. or "90th Percentile" ..).
    static std::vector<std::string> PercentileChoices(bool low);
    void ToggleMeanMedian();
    // "S&ort Table": rows by descending or ascending x-values (salaries), refilled without
    // redrawing the graph.
    void SetDescending(bool descending);
    bool Descending() const { return state_.descending; }
    bool AllIncentives0() const { return allIncentives0_; }

    // ---- captions and labels -----------------------------------------------------------
    virtual std::string PayPeriodCaption() const; // "Annual Base Salaries"
    std::string GraphTitle() const;
    std::string LeftAxisTitle(bool smallGraph) const;
    std::string PeltLabel() const;
    std::string SocLabel() const;
    std::string ValuesInLabel() const; // "Values in " + currency abroad, else empty
    // "All Incumbent Average: $54,321" (Median for the median); empty for executive positions
    // and without a position.
    std::string AverageLine();

    // ---- grid ----------------------------------------------------------------------------
    int GridRows() const { return table_.RowCount(); }
    std::string CellText(int col, int row) const;
    TCellStyle CellStyle(int col, int row) const;
    // A description modified by the user is on show: the salaries turn maroon.
    void SetDescriptionModified(bool modified) { descriptionModified_ = modified; }

    // Closing: the position goes back to the individual position.
    void StoreIndividualPosition();

    // ---- the base's operations -----------------------------------------------------------
    void UpdateScreen() override;
    double CalcTableValue(double param, int row, bool anyAdj) override;
    std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) override;
    std::string ReportVariable(const TReportQuery& q) override;

protected:
    // For the views built on this one: their grid-position entry and activity screen name.
    TIndivProfileView(session::TRunContext& run, base::TViewRunState& state,
                      platform::TMessages& messages, base::TViewSeams seams,
                      TIndividualPosition& indiv, bool firstTab, int screenId,
                      std::string screenName);

private:
    void FillHeader();

    TIndividualPosition& indiv_;
    bool allIncentives0_ = true;
    bool descriptionModified_ = false;
};

} // namespace movra::views::experience
