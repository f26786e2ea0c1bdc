/*
 * Tabulates one position's pay against a list of x-values and supplies the captions, cell styles,
 * clipboard headings and report texts around that table. The view works on its own copy of the
 * individual position, while the sub-tab lives in the shared object and the percentiles and the
 * mean or median choice live in the profile. Each setter for these writes its value there and then
 * calls UpdateScreen, which refreshes through the base, rebuilds the header and copies the
 * position back. Cell values come from CalcTableValue, which reads the run's salary engine.
 */
#include "views/experience/TIndivProfileView.h"

#include "platform/AsciiText.h"
#include "posnar/Posnar.h"

#include <algorithm>

namespace movra::views::experience {

using base::vcHigh;
using base::vcLow;
using base::vcMiddle;
using base::vcX;
using base::ViewNumber;

namespace {

constexpr const char* kSubTabCaptions[3] = {"Base Salaries", "Total Compensation", "Incentive"};

// `text` with every occurrence of `what` (letters compared without case) replaced.
std::string ReplaceNoCase(std::string text, const std::string& what, const std::string& with) {
    // The search runs on uppercase copies while the edit is made in the original, so untouched
    // letters keep their case. `what` must not be empty, as an empty pattern is found at each
    // position.
    const std::string upperWhat = platform::AsciiUpperCopy(what);
    for (std::size_t at = 0;;) {
        // Made again on each pass because the replacement shifts the text that follows it.
        const std::string upper = platform::AsciiUpperCopy(text);
        at = upper.find(upperWhat, at);
        if (at == std::string::npos)
            return text;
        text.replace(at, what.size(), with);
        // Continues behind the inserted text, so a replacement that itself contains `what` is not
        // replaced again.
        at += with.size();
    }
}

} // namespace

std::string SubTabCaption(int subTab) {
    return kSubTabCaptions[std::clamp(subTab, 0, 2)];
}

// "Salaries" is shortened just for the semi-monthly base caption: "Annual Base Salaries" becomes
// "Annual Base Salaries Graph" with the word left whole.
std::string GraphTitleOf(const std::string& caption) {
    std::string t = ReplaceNoCase(caption, "compensation", "Comp");
    if (platform::AsciiUpperCopy(t).find("SEMI-MONTHLY BASE") != std::string::npos)
        t = ReplaceNoCase(t, "salaries", "Sal");
    return t + " Graph";
}

TIndivProfileView::TIndivProfileView(session::TRunContext& run, base::TViewRunState& state,
                                     platform::TMessages& messages, base::TViewSeams seams,
                                     TIndividualPosition& indiv, bool firstTab)
    : TIndivProfileView(run, state, messages, std::move(seams), indiv, firstTab, 1,
                        "Salaries By Experience/Size") {}

TIndivProfileView::TIndivProfileView(session::TRunContext& run, base::TViewRunState& state,
                                     platform::TMessages& messages, base::TViewSeams seams,
                                     TIndividualPosition& indiv, bool firstTab, int screenId,
                                     std::string screenName)
    : TBaseView(run, state, messages, std::move(seams), screenId, firstTab, std::move(screenName)),
      indiv_(indiv) {
    // The view edits this copy; the shared record changes when StoreIndividualPosition writes it
    // back.
    ThePosition = indiv_.rec;
    PostNewPositionActivity = true;
    if (!NoData())
        posnar::SetCurrentPos(ThePosition.id);
}

TIndivProfileView::~TIndivProfileView() = default;

// Kept out of the constructor because UpdateScreen is virtual: called during construction, it
// would not reach the override of a class derived from this one.
void TIndivProfileView::Start() {
    UpdateScreen();
}

// UpdateScreen calls this after each refresh, so the shared record follows the view while it is
// open. Without data the stored position is left as it was.
void TIndivProfileView::StoreIndividualPosition() {
    if (!NoData())
        indiv_.rec = ThePosition;
}

// ---- sub-tab, percentiles, mean or median ---------------------------------------------------

void TIndivProfileView::SetSubTab(int subTab) {
    // Kept in the shared individual position rather than in the view, so the next view opens on
    // the same sub-tab.
    indiv_.subTab = std::clamp(subTab, 0, 2);
    UpdateScreen();
}

// A profile value outside 1..9 is pulled into that range, so 0 reads as 1. The range is one wider
// than the 1..8 that SetLoPct stores: a 9 already in the profile is read as 9.
int TIndivProfileView::LoPct() const {
    return std::clamp<int>(run_.Profile().CalcValues().LoPct, 1, 9);
}

int TIndivProfileView::HiPct() const {
    return std::clamp<int>(run_.Profile().CalcValues().HiPct, 1, 9);
}

void TIndivProfileView::SetLoPct(int index) {
    // The whole set of calculation values is copied, changed in one field and stored again, so the
    // other settings survive. UpdateScreen has to follow the store, since LoPct reads the profile.
    auto calc = run_.Profile().CalcValues();
    calc.LoPct = static_cast<std::uint8_t>(std::clamp(index, 1, 8));
    run_.Profile().SetCalcValues(calc);
    UpdateScreen();
}

void TIndivProfileView::SetHiPct(int index) {
    auto calc = run_.Profile().CalcValues();
    calc.HiPct = static_cast<std::uint8_t>(std::clamp(index, 1, 8));
    run_.Profile().SetCalcValues(calc);
    UpdateScreen();
}

std::vector<std::string> TIndivProfileView::PercentileChoices(bool low) {
    std::vector<std::string> items;
    // Item 0 of the list belongs to percentile index 1. Low choices run from 5 + 5 = 10 up to 5 +
    // 40 = 45, high ones from 95 - 5 = 90 down to 95 - 40 = 55.
    for (int i = 1; i <= 8; ++i)
        items.push_back(std::to_string(low ? 5 + 5 * i : 95 - 5 * i) + "th Percentile");
    return items;
}

void TIndivProfileView::ToggleMeanMedian() {
    auto calc = run_.Profile().CalcValues();
    // The value 1 selects the median, as AverageLine reads it; anything else counts as the mean
    // and toggles to 1.
    calc.SalCalcType = calc.SalCalcType == 1 ? 0 : 1;
    run_.Profile().SetCalcValues(calc);
    UpdateScreen();
}

void TIndivProfileView::SetDescending(bool descending) {
    state_.descending = descending;
    FillTable(false);
}

// ---- captions and labels ------------------------------------------------------------------

std::string TIndivProfileView::PayPeriodCaption() const {
    return engine::PayPeriodName(PayPeriod()) + " " + SubTabCaption(SubTab());
}

std::string TIndivProfileView::GraphTitle() const {
    // Goes through the virtual PayPeriodCaption, so a derived view that changes its caption
    // changes the graph title too.
    return GraphTitleOf(PayPeriodCaption());
}

std::string TIndivProfileView::LeftAxisTitle(bool smallGraph) const {
    if (SubTab() == stTotal && smallGraph)
        return "Total Com p";
    return SubTabCaption(SubTab());
}

std::string TIndivProfileView::PeltLabel() const {
    return NoData() ? "Pelt: " : "Pelt: " + posnar::JobCodeStr(0, ThePosition.id, true, true);
}

std::string TIndivProfileView::SocLabel() const {
    return NoData() ? "SOC: " : "SOC: " + posnar::JobCodeStr(1, ThePosition.id, false, true);
}

std::string TIndivProfileView::ValuesInLabel() const {
    return InternationalArea() ? "Values in " + CurrencyName() : std::string();
}

std::string TIndivProfileView::AverageLine() {
    if (NoData() || ExecPos())
        return {};
    // Prepares the engine first, because the figures below are read from its current state.
    InitCalcSalary();
    engine::TCalcSalary& e = run_.Engine();
    double v = 0;
    switch (SubTab()) {
    case stBase:
        v = e.BaseSalaryAdjDefault(true);
        break;
    case stTotal:
        v = e.TotalSalaryAdjDefault();
        break;
    default:
        // The incentive is the difference of total and base pay; the cast makes the subtraction
        // run in double.
        v = static_cast<double>(e.TotalSalaryAdjDefault()) - e.BaseSalaryAdjDefault(true);
        break;
    }
    // Set before SalPerPeriod converts the figure, and not restored here: a later caller that
    // needs another percentile must select it itself.
    e.SetPercentileCalc(engine::pcMiddle);
    const bool median = run_.Profile().CalcValues().SalCalcType == 1;
    return std::string("All Incumbent ") + (median ? "Median" : "Average") + ": " +
           run_.Profile().CurSymbol() +
           ViewNumber(e.SalPerPeriod(static_cast<float>(v)), SalaryDecimalsNow());
}

// ---- grid ----------------------------------------------------------------------------------

std::string TIndivProfileView::CellText(int col, int row) const {
    // Row 0 is the header, which has four columns; another column number gives an empty text
    // instead of reading past the array.
    if (row == 0)
        return col >= 0 && col < 4 ? table_.header[static_cast<std::size_t>(col)] : std::string();
    return GridValueStr(col, row);
}

TCellStyle TIndivProfileView::CellStyle(int col, int row) const {
    TCellStyle s;
    if (row == 0) {
        s.align = TCellAlign::Center;
        s.color = TCellColor::Navy;
        s.popupMark = col >= 1;
        return s;
    }
    if (col == vcX) {
        s.align = ExecPos() ? TCellAlign::Right : TCellAlign::Center;
        s.color = TCellColor::Navy;
        return s;
    }
    s.bold = col == vcMiddle;
    // Reached for salary cells alone, as the header row and the x column have returned above.
    // Either a dotCode of -1 or a modified description turns them maroon.
    s.color =
        ThePosition.dotCode == -1 || descriptionModified_ ? TCellColor::Maroon : TCellColor::Black;
    return s;
}

void TIndivProfileView::FillHeader() {
    // The order matches the grid's columns: x-value, low, middle, high. The texts depend on the
    // percentiles and the calculation type, so they go stale until this runs again after a change.
    table_.header = {ParamString(), engine::LoPctStr(LoPct()), CalcTypeName(),
                     engine::HiPctStr(HiPct())};
}

// ---- the base's operations -----------------------------------------------------------------

void TIndivProfileView::UpdateScreen() {
    // Has to be set before the refresh: it starts as true on the two sub-tabs with incentives, and
    // CalcTableValue clears it at the first positive incentive. On the base sub-tab it is false
    // and stays so.
    allIncentives0_ = SubTab() > 0;
    TBaseView::UpdateScreen();
    FillHeader();
    StoreIndividualPosition();
}

double TIndivProfileView::CalcTableValue(double param, int /*row*/, bool anyAdj) {
    engine::TCalcSalary& e = run_.Engine();
    if (SubTab() == stBase)
        return e.BaseSalaryAdj(param, 0, true, anyAdj);
    double incentive = 0, total = 0;
    // One call yields both figures, so the total sub-tab also learns whether any incentive is
    // above zero.
    e.IncentiveAndTotalAdj(static_cast<float>(param), 0, incentive, total, anyAdj);
    if (incentive > 0)
        allIncentives0_ = false;
    return SubTab() == stTotal ? total : incentive;
}

// Called with rising rows until `done`: row 0 gives the title, row 1 the position with its codes,
// row 2 the column headings. `newRow` tells the caller that the line is complete, which for the
// headings is at column 3.
std::string TIndivProfileView::ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) {
    newRow = false;
    done = false;
    switch (row) {
    case 0:
        newRow = true;
        return SubTabCaption(SubTab()) + " (values in " + CurrencyName() + ")";
    case 1: {
        newRow = true;
        const std::uint16_t id = ThePosition.id;
        return "\r\n" + std::string(ThePosition.name.Get()) +
               "\tPelt:" + posnar::JobCodeStr(0, id, true, true) +
               "\tSOC: " + posnar::JobCodeStr(1, id, true, true) +
               "\tTolvane: " + posnar::JobCodeStr(4, id, true, true) + "\r\n";
    }
    case 2:
        newRow = col >= 3;
        return table_.header[static_cast<std::size_t>(std::clamp(col, 0, 3))];
    default:
        done = true;
        return {};
    }
}

std::string TIndivProfileView::ReportVariable(const TReportQuery& q) {
    // The base is asked for each query, even for the numbers answered below; its text is used when
    // no case matches.
    const std::string base = TBaseView::ReportVariable(q);
    switch (q.number) {
    case 2:
        return "Estimated " + CalcTypeName() + " " + PayPeriodCaption() +
               (InternationalArea() ? " (" + CurrencyName() + ")" : "");
    case 504:
        // Uses the unshortened caption: "Annual Total Compensation Graph" here, where GraphTitle
        // gives "Annual Total Comp Graph".
        return PayPeriodCaption() + " Graph";
    case 505:
        return engine::LoPctStr(LoPct());
    case 506:
        return engine::HiPctStr(HiPct());
    case 507: {
        const std::string line = AverageLine();
        // Splits at the colon and rejoins with a trailing space: "All Incumbent Average: $54,321"
        // becomes the same text plus one space. An empty line has no colon and gives an empty
        // variable.
        const auto colon = line.find(": ");
        return colon == std::string::npos
                   ? std::string()
                   : line.substr(0, colon + 1) + " " + line.substr(colon + 2) + " ";
    }
    case 511:
        return "Individual Position Profile";
    case 520: // how non-annual figures were derived (empty for annual ones)
    case 523: // the same on the page without the graph, where 520 to 522 are level texts
        return AnnualizationBasis();
    case 512:
        return "F";
    case 513:
    case 514:
        return "2856";
    default:
        return base;
    }
}

} // namespace movra::views::experience
