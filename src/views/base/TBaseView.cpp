#include "views/base/TBaseView.h"

#include "base/TShortDate.h"
#include "codec/CountryIds.h"
#include "engine/TCalcSettings.h"
#include "posnar/Posnar.h"
#include "posnar/PosnarDialogs.h"
#include "refdata/industry/SicRecords.h"
#include "refdata/profile/OrgFile.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace movra::views::base {

namespace rd = movra::refdata;
using engine::TCalcSalary;
using engine::TPercentileCalc;

namespace {

// The three closing lines of the clipboard copy.
constexpr const char* kNoticeLines[3] = {
    "Copyright 2018 Tolvane Halvorn.  All rights reserved.",
    "These figures are licensed for the compensation planning of the licensee's own "
    "organization.",
    "They may not be resold, published or passed on to third parties."};

// Restores what a fill or a graph loop changes in the engine, also when a step fails.
class TEngineGuard {
public:
    explicit TEngineGuard(TCalcSalary& e) : e_(e), calcType_(e.Profile.salCalcType) {}
    ~TEngineGuard() {
        e_.Profile.salCalcType = calcType_;
        e_.SetPercentileCalc(engine::pcMiddle);
    }
    TEngineGuard(const TEngineGuard&) = delete;
    TEngineGuard& operator=(const TEngineGuard&) = delete;

private:
    TCalcSalary& e_;
    engine::TSalCalcType calcType_;
};

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

TBaseView::TBaseView(session::TRunContext& run, TViewRunState& state, platform::TMessages& messages,
                     TViewSeams seams, int screenId, bool firstTab, std::string screenName)
    : run_(run), state_(state), messages_(messages), seams_(std::move(seams)), screenId_(screenId),
      firstTab_(firstTab), screenName_(std::move(screenName)) {
    run_.Engine().SetAllowAnyCountry(false);
}

TBaseView::~TBaseView() = default;

engine::TCalcSalary& TBaseView::Engine() {
    return run_.EngineForProfile();
}

double TBaseView::Today() const {
    return seams_.today ? seams_.today() : movra::base::DateToDayNumber(movra::base::Today());
}

double TBaseView::ReportWidth(const std::string& s) const {
    return seams_.reportTextWidth ? seams_.reportTextWidth(s)
                                  : 12.0 * static_cast<double>(s.size());
}

void TBaseView::Message(const std::string& text) {
    messages_.Information(text);
}

// ---- readings ------------------------------------------------------------------------------

engine::TPayPeriod TBaseView::PayPeriod() const {
    return engine::PayPeriodFromOrdinal(run_.Profile().CalcValues().CurPayPeriod);
}

int TBaseView::SalaryDecimalsNow() const {
    return SalaryDecimals(PayPeriod());
}

std::string TBaseView::CalcTypeName() const {
    return engine::SalCalcTypeName(
        engine::SalCalcTypeFromOrdinal(run_.Profile().CalcValues().SalCalcType));
}

double TBaseView::DisplayX(double x) const {
    return run_.Profile().DispVal(x, false, ExecPos());
}

std::string TBaseView::GridValueStr(int col, int row) const {
    if (col == vcX)
        return ViewNumber(DisplayX(GridValue(col, row)), 0);
    return ViewNumber(GridValue(col, row), SalaryDecimalsNow());
}

std::string TBaseView::PositionTitle() const {
    if (NoData())
        return {};
    // A hybrid job carries its title (it may not be registered in this process's list).
    if (ThePosition.dotCode == -1)
        return ThePosition.name.Get();
    return posnar::PositionName(ThePosition.id, false, false, true);
}

std::string TBaseView::AreaFullName() const {
    return run_.ProfileAreas().FullAreaName(run_.Profile().Data.City);
}

std::string TBaseView::CurrencyName() const {
    return run_.ProfileAreas().CurrencyName(run_.Profile().Data.City);
}

bool TBaseView::InternationalArea() const {
    return run_.Profile().InternationalCity();
}

std::string TBaseView::AnnualizationBasis() {
    const engine::TPayPeriod period = PayPeriod();
    if (period == engine::ppAnnual)
        return {};
    unsigned hours = 40, months = 12;
    std::string source = "the standard basis (no state or province figures for the area)";
    const rd::areas::TCityDataRec& area = run_.Profile().Data.City;
    if (area.StateIdx > 0)
        if (const auto st = run_.Lookups().StateOf(area)) {
            hours = st->hpw ? st->hpw : 40;
            months = st->mpy ? st->mpy : 12;
            source = st->name.Get();
        }
    const double weeks = months * 4.33333;
    std::string how;
    switch (period) {
    case engine::ppMonthly:
        how = fmt::format("annual figures divided by {} months a year", months);
        break;
    case engine::ppBiMonthly:
        how = fmt::format("annual figures divided by {} pay periods a year ({} months, two a "
                          "month)",
                          2 * months, months);
        break;
    case engine::ppWeekly:
        how = fmt::format("annual figures divided by {} weeks a year ({} months of 4.33333 "
                          "weeks)",
                          ViewNumber(weeks, 2), months);
        break;
    default:
        how = fmt::format("annual figures divided by {} hours a week and {} weeks a year ({} "
                          "months of 4.33333 weeks)",
                          hours, ViewNumber(weeks, 2), months);
        break;
    }
    return fmt::format("{} figures: {}; basis from {}.", engine::PayPeriodName(period), how,
                       source);
}

TGridPosition TBaseView::RestoreGridPosition(int rowCount) const {
    return state_.gridPositions.Restore(screenId_, rowCount);
}

void TBaseView::StoreGridPosition(TGridPosition p) {
    state_.gridPositions.Store(screenId_, p);
}

// ---- the view's operations -------------------------------------------------------------------

bool TBaseView::NoData() const {
    return ThePosition.name.len == 0;
}

void TBaseView::InitCalcSalary() {
    TCalcSalary& e = Engine();
    // The profile's area is not switched by the engine's fallbacks: the view prices a copy.
    rd::areas::TCityDataRec area = run_.Profile().Data.City;
    e.Init(ThePosition, area, true);
}

bool TBaseView::OkToEnterNewPos(const TAllPosDataRec& pos, bool ignoreHybrids) {
    if (ignoreHybrids || pos.dotCode != -1)
        return true;
    engine::THybrids* hybrids = run_.Hybrids();
    if (!hybrids)
        return false; // a run without hybrid jobs cannot price one
    const std::string name = pos.name.Get();
    run_.EngineForProfile();
    if (!hybrids->HybridOkInArea(name))
        return false;
    hybrids->CheckWeightingTotal(name);
    return true;
}

void TBaseView::NewPosEntered() {
    ShowCAMessage();
}

void TBaseView::ShowCAMessage() {
    if (state_.nonprofitNoticeShown)
        return;
    state_.nonprofitNoticeShown = true;
    const std::string sic = rd::industry::FieldText(run_.Profile().Data.SicData.sic);
    if (ThePosition.xAxis > 44 && sic >= "8200" && sic <= "8699")
        Message(kNonprofitNotice);
}

void TBaseView::UpdateScreen() {
    engine::THybrids* hybrids = run_.Hybrids();
    if (!NoData() && ThePosition.dotCode == -1 && hybrids &&
        hybrids->Find(ThePosition.name.Get()) >= 0) {
        // Its components may have changed since it was entered.
        ThePosition = hybrids->AllPosDataRec(ThePosition.name.Get());
    } else if (!NoData() && ThePosition.dotCode == -1) {
        // A hybrid job that is no longer in the hybrid list: the accountant's position
        // instead.
        TPosnarString title;
        posnar::ToPosnarString("ACCOUNTANT", title);
        std::uint16_t id = 0;
        TAllPosDataRec rec{};
        if (::FindPosition(title, &id, true, true) &&
            run_.BuildPosRec(id, rec) == engine::TBuildResult::Built)
            ThePosition = rec;
        else
            ThePosition = {};
    }
    UpdateOrgDataPanel();
    FillTable(true);
    if (!NoData() && seams_.showDescription)
        seams_.showDescription(ThePosition.id);
}

void TBaseView::FillColZero() {
    std::vector<double> xs;
    if (state_.customizedXAxis && state_.customValues)
        xs = state_.customValues->Customized(ThePosition);
    if (xs.empty())
        xs = DefaultXValues(ThePosition, run_.Profile());
    SortXValues(xs, state_.descending);
    table_.rows.assign(xs.size(), TValueRow{});
    for (std::size_t i = 0; i < xs.size(); ++i)
        table_.rows[i].x = xs[i];
}

double TBaseView::CalcTableValue(double param, int /*row*/, bool anyAdj) {
    return run_.Engine().BaseSalaryAdj(param, 0, true, anyAdj);
}

void TBaseView::FillTable(bool callDrawGraph) {
    if (NoData()) {
        ThePosition = {};
        table_.rows.clear();
        graph_ = {};
        return;
    }
    InitCalcSalary();
    TCalcSalary& e = run_.Engine();
    TEngineGuard guard(e);
    FillColZero();
    constexpr std::pair<TPercentileCalc, TValueColumn> kColumns[3] = {
        {engine::pcMiddle, vcMiddle}, {engine::pcLoRange, vcLow}, {engine::pcHiRange, vcHigh}};
    for (int r = 1; r <= table_.DataRows(); ++r) {
        TValueRow& row = table_.rows[static_cast<std::size_t>(r - 1)];
        for (const auto& [pc, col] : kColumns) {
            e.SetPercentileCalc(pc);
            const float v = e.SalPerPeriod(static_cast<float>(CalcTableValue(row.x, r, true)));
            (col == vcLow ? row.low : col == vcMiddle ? row.middle : row.high) = v;
        }
    }
    if (callDrawGraph)
        DrawGraph(false);
}

std::string TBaseView::ParamString() const {
    return ExecPos() ? run_.Profile().SizeString() : "Years Of Experience";
}

void TBaseView::SetCustomizedXAxis(bool on) {
    state_.customizedXAxis = on;
    UpdateScreen();
}

void TBaseView::DrawGraph(bool /*errorMes*/) {
    graph_ = {};
    if (NoData() || table_.DataRows() < 1)
        return;
    const bool desc = state_.descending;
    const int n = table_.DataRows();
    double first = GridValue(vcX, 1), last = GridValue(vcX, n);
    if (first > last)
        std::swap(first, last);
    const double ymin = std::max(GetGridValue(vcLow, 1), 1.0);
    const double ymax = GetGridValue(vcHigh, n);
    if (GetGridValue(vcLow, 1) == 0 || ymax == 0)
        return;

    TGraph g;
    g.empty = false;
    const TLeftAxis left =
        ScaleLeftAxis(table_, desc, state_.graph, ymax * 1.01, ymin, ExecPos(), firstTab_);
    if (left.message)
        Message(*left.message);
    g.yMin = left.lo;
    g.yMax = left.hi;
    g.yIncrement = left.increment;
    g.rangesVisible = !left.hideRanges;

    const rd::profile::TOrgData& org = run_.Profile();
    if (ExecPos()) {
        g.xMin = first - 1;
        g.xMax = last + 1;
        g.logX = state_.graph.useLogXAxis;
        const bool headCount = org.Data.SicData.typ == 'E' && org.ShowEmps;
        g.xTitle = org.SizeString() + (headCount ? "" : " (in millions)");
    } else {
        g.xMin = first;
        g.xMax = last;
        g.xTitle = ParamString();
    }

    // The curves.
    TCalcSalary& e = run_.Engine();
    {
        TEngineGuard guard(e);
        for (const double x : CurveXValues(first, last, ThePosition.dotCode == -1)) {
            e.SetPercentileCalc(engine::pcMiddle);
            g.middle.push_back({x, e.SalPerPeriod(static_cast<float>(CalcTableValue(x, 0, true)))});
            e.SetPercentileCalc(engine::pcLoRange);
            g.low.push_back({x, e.SalPerPeriod(static_cast<float>(CalcTableValue(x, 0, true)))});
            e.SetPercentileCalc(engine::pcHiRange);
            g.high.push_back({x, e.SalPerPeriod(static_cast<float>(CalcTableValue(x, 0, true)))});
        }
    }

    // Bottom labels.
    const int xDecimals = ExecPos() && std::fabs(last - first) < 2000000 ? 2 : 0;
    auto xLabel = [&](double x) {
        const double shown = ExecPos() ? org.SizeXAxis(x) : org.DispVal(x, true, false);
        g.xLabels.push_back({x, ViewNumber(shown, xDecimals)});
        g.printXVals.push_back(static_cast<float>(x));
    };
    if (state_.customizedXAxis) {
        for (int r = 1; r <= n; ++r) {
            const double x = GetGridValue(vcX, r);
            if (n > 13 && !ExecPos() && std::fmod(x, 2.0) != 0)
                continue;
            xLabel(x);
        }
    } else {
        xLabel(first);
        if (n >= 2)
            xLabel(GetGridValue(vcX, 2));
        xLabel(last);
    }

    // Left labels.
    const int yDecimals = SalaryDecimalsNow();
    auto yLabel = [&](double y) {
        g.yLabels.push_back({y, ViewNumber(y, yDecimals)});
        g.printYVals.push_back(static_cast<float>(y));
    };
    if (!state_.graph.showValuesOnY) {
        for (int k = 0; k <= 4; ++k)
            yLabel(g.yMin + k * g.yIncrement);
    } else {
        yLabel(g.yMin);
        for (int r = 1; r <= n; ++r)
            yLabel(GetGridValue(left.graphTableCol, r));
        yLabel(g.yMax);
    }
    std::sort(g.printXVals.begin(), g.printXVals.end());
    std::sort(g.printYVals.begin(), g.printYVals.end());
    graph_ = std::move(g);
}

// ---- the organization data panel ------------------------------------------------------------

void TBaseView::UpdateOrgDataPanel() {
    TOrgDataPanel p;
    bool breakout = false;
    if (!NoData()) {
        InitCalcSalary();
        breakout = ThePosition.SicMethod == 'B' || run_.Engine().SicAdjusted();
    }
    rd::profile::TOrgData& org = run_.Profile();
    rd::profile::TAreaDBaseOrgAreas& areas = run_.ProfileAreas();
    const rd::areas::TCityDataRec& city = org.Data.City;
    const TTextWidth width = seams_.panelTextWidth
                                 ? seams_.panelTextWidth
                                 : [](const std::string& s) { return 7.0 * double(s.size()); };
    p.area =
        AbrevCity(areas.FullAreaName(city), city.city.Get(), areas.ParentText(city), 221, width);

    const rd::industry::TSicDataRecord& sic = org.Data.SicData;
    if (breakout) {
        p.industry = sic.des.Get();
        p.industryBold = true;
        std::string naic = rd::industry::FieldText(sic.naic);
        if (naic == "000000")
            naic = "00";
        const std::uint8_t country = areas.CountryId(city);
        const bool naics = country == codec::kCountryUS || country == codec::kCountryCanada;
        p.codes = "Skarn: " + rd::industry::FieldText(sic.sic) + ", " +
                  (naics ? "NAICS: " : "NACE: ") + naic +
                  ", usSEC: " + rd::industry::FieldText(sic.sec);
    } else {
        p.industry = "(Industry data breakout not available)";
    }

    if (ExecPos()) {
        p.sizeCaption = "Size (" + org.SizeString() + "):";
        p.sizeValue = ViewNumber(org.Size(true), 0);
        p.sizeValueBold = true;
    } else {
        p.sizeCaption = "Size: ";
        p.sizeValue = "(Data reported by years of experience)";
    }
    p.planningDate = ViewDate(org.PlanDate);

    // The trend of the engine's current salary structure.
    const engine::TCalcSalary& e = run_.Engine();
    const auto level = static_cast<std::size_t>(e.CurSalStruc());
    const engine::TSalInflatRates rates = rd::profile::Rates(org.Data);
    p.trendEnabled = !(ThePosition.xAxis >= 91 && ThePosition.xAxis <= 96);
    p.trend = ViewNumber(rates[level], 2) + "%";
    p.adjustment = "(Adjustment: " + ViewNumber(e.InflatRates()[level], 2) + "%)";
    bool hybridModified = false;
    if (engine::THybrids* hybrids = run_.Hybrids(); hybrids && ThePosition.dotCode == -1) {
        // The hybrid's own trend, from its components' figures at the two dates.
        double pct = 0, annualized = 0;
        run_.EngineForProfile();
        hybrids->TrendPct(ThePosition.name.Get(), pct, annualized, hybridModified);
        p.trend = ViewNumber(annualized, 2) + "%";
        p.adjustment = "(Adjustment: " + ViewNumber(pct, 2) + "%)";
    }
    p.trendColor = hybridModified || rates[level] != engine::kDefaultInflatRates[level]
                       ? TLabelColor::Maroon
                       : TLabelColor::Navy;
    panel_ = std::move(p);
}

// ---- entering a position ------------------------------------------------------------------

platform::TModalResult TBaseView::GetPos(char fChar) {
    return GetPos_Area(fChar, run_.Profile().CountryCode());
}

platform::TModalResult TBaseView::GetPos_Area(char fChar, std::uint8_t countryCode) {
    if (!seams_.choosePosition)
        return platform::mrCancel;
    const auto id = seams_.choosePosition(ThePosition, fChar, ExecPosOnly, countryCode, SBLPosOnly);
    if (!id || !EnterPosition(*id, countryCode))
        return platform::mrCancel;
    return platform::mrOk;
}

bool TBaseView::EnterPosition(std::uint16_t id, std::uint8_t countryCode) {
    TAllPosDataRec rec{};
    if (run_.BuildPosRec(id, rec) != engine::TBuildResult::Built)
        return false;
    if (!OkToEnterNewPos(rec, false))
        return false;
    run_.Engine().SetAllowAnyCountry(countryCode == 0);
    ThePosition = rec;
    posnar::SetCurrentPos(ThePosition.id);
    NewPosEntered();
    UpdateScreen();
    if (seams_.postActivity) {
        seams_.postActivity("JobTitle", ThePosition.name.Get(), false);
        seams_.postActivity("JobId", std::to_string(ThePosition.tolvaneRef), false);
        seams_.postActivity("pelt", std::to_string(ThePosition.dotCode), false);
        seams_.postActivity("Trend", panel_.trend, PostNewPositionActivity);
    }
    return true;
}

void TBaseView::AltTitlesClick() {
    if (NoData())
        return;
    if (ThePosition.dotCode == -1) {
        Message(kNoAltTitlesForHybrids);
        return;
    }
    std::string title = ThePosition.name.Get();
    std::uint16_t id = ThePosition.id;
    const int code = ThePosition.dotExist == 1 ? ThePosition.dotCode : 0;
    const platform::TModalResult result =
        seams_.showAltTitles
            ? seams_.showAltTitles(title, 70, id, code)
            : static_cast<platform::TModalResult>(posnar::ShowAltTitles(title, 70, id, code));
    if (result != platform::mrOk)
        return;
    struct TEntered {
        bool& flag;
        ~TEntered() { flag = false; }
    } entered{AlternateTitleEntered};
    AlternateTitleEntered = true;
    ThePosition.name.Set(title);
    ThePosition.id = id;
    NewPosEntered();
    UpdateScreen();
}

// ---- clipboard ------------------------------------------------------------------------------

std::string TBaseView::ClipboardGetHeaderStr(int, int, bool& newRow, bool& done) {
    newRow = false;
    done = true;
    return {};
}

std::string TBaseView::ClipboardGetStr(int col, int row) {
    return GridValueStr(col, row);
}

int TBaseView::LastRowWithData() const {
    return screenId_ == 0 ? 0 : table_.RowCount() - 1;
}

bool TBaseView::ClipboardBlankRow(int) const {
    return false;
}

std::string TBaseView::CopyText(char separator) {
    const bool text = separator == ' ';
    const std::string sep(1, separator);
    std::vector<std::string> lines;
    auto cell = [&](std::string s, int col, bool lastCell) {
        if (text) {
            const int w = col >= 0 && col < 13 && ClipboardColWidths[std::size_t(col)]
                              ? ClipboardColWidths[std::size_t(col)]
                              : 25;
            if (static_cast<int>(s.size()) < w)
                s.append(std::size_t(w) - s.size(), ' ');
        }
        return lastCell ? s : s + sep;
    };
    lines.push_back("Tolvane's Quintrel");
    lines.push_back("Today's Date: " + sep + ViewDate(Today()));
    lines.emplace_back();

    // Header lines: cells until the view says the line is complete, until it is done.
    std::string line;
    std::vector<std::string> cells;
    for (int col = 0, row = 0, guard = 0; guard < 1000; ++guard) {
        bool newRow = false, done = false;
        std::string s = ClipboardGetHeaderStr(col, row, newRow, done);
        if (done)
            break;
        cells.push_back(std::move(s));
        if (newRow) {
            std::string l;
            for (std::size_t i = 0; i < cells.size(); ++i)
                l += cell(cells[i], static_cast<int>(i), i + 1 == cells.size());
            lines.push_back(std::move(l));
            cells.clear();
            col = 0;
            ++row;
        } else {
            ++col;
        }
    }
    if (screenId_ != 0 && LastRowWithData() > 0)
        for (int row = 1; row <= LastRowWithData(); ++row) {
            std::string l;
            for (int col = 0; col < GridColumns(); ++col)
                l += cell(ClipboardGetStr(col, row), col, col + 1 == GridColumns());
            lines.push_back(std::move(l));
            if (ClipboardBlankRow(row))
                lines.emplace_back();
        }

    lines.emplace_back();
    lines.push_back("ORGANIZATION DATA:");
    if (CopyNamesArea())
        lines.push_back("Area: " + sep + AreaFullName());
    lines.push_back("Industry: " + sep + panel_.industry);
    lines.push_back("Codes: " + sep + panel_.codes);
    lines.push_back(panel_.sizeCaption + sep + panel_.sizeValue);
    lines.push_back("Planning Date: " + sep + panel_.planningDate);
    lines.push_back("Annualized Salary Trend: " + sep + panel_.trend + sep + panel_.adjustment);
    if (const std::string basis = AnnualizationBasis(); !basis.empty())
        lines.push_back("Pay Period Basis: " + sep + basis);
    lines.emplace_back();
    lines.push_back("Data as of: " + sep + ViewDate(run_.Positions().DataDate()));
    lines.emplace_back();
    for (const char* n : kNoticeLines)
        lines.emplace_back(n);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\r\n" : "") + lines[i];
    return out;
}

// ---- report variables -----------------------------------------------------------------------

std::string TBaseView::ReportVariable(const TReportQuery& q) {
    rd::profile::TOrgData& org = run_.Profile();
    const std::string currency = CurrencyName();
    const bool intl = InternationalArea();
    const auto& sic = org.Data.SicData;
    const bool breakout = panel_.industryBold;
    const std::uint16_t id = ThePosition.id;
    auto tf = [](bool b) { return std::string(b ? "T" : "F"); };
    const int n = q.number;
    if ((n >= 200 && n <= 211) || n == 220) {
        const TPersonalDetails& pd = state_.personal;
        // Fields count from 1 (201 First Name .. 211 E-Mail); 200 is the company's line.
        if (q.name == "NB" && n <= 211)
            return tf(!Trimmed(pd.fields[std::size_t(n == 200 ? 3 : n - 201)]).empty());
        if (n == 220)
            return tf(pd.defaultFile);
        if (n == 200)
            return pd.defaultFile ? "QUINTREL" : Trimmed(pd.fields[3]);
        std::string v = Trimmed(pd.fields[std::size_t(n - 201)]);
        if (!v.empty() && ((n >= 202 && n <= 206) || n == 209))
            v += ",";
        return Trimmed(v);
    }
    switch (n) {
    case 1:
        return ThePosition.name.Get();
    case 2:
        return "Estimated " + CalcTypeName() + " " + engine::PayPeriodName(PayPeriod()) +
               " Salary Range" + (intl ? " (" + currency + ")" : "");
    case 3:
        if (ExecPos())
            return org.SizeString() +
                   (sic.typ == 'E' && org.ShowEmps ? std::string() : " (in millions)");
        return ParamString();
    case 4:
        return NoData() ? std::string() : posnar::JobCodeStr(0, id, true, true);
    case 6:
        return NoData() ? std::string() : posnar::JobCodeStr(1, id, false, true);
    case 7:
        return CalcTypeName();
    case 8:
        return ParamString();
    case 10: // outside the table's loop: the column headers of row 0
        if (q.loopIdx == 0)
            return table_.header[static_cast<std::size_t>(std::clamp(int(q.argument), 0, 3))];
        return GridValueStr(static_cast<int>(q.argument), q.loopIdx);
    case 11:
        return tf(q.loopIdx < table_.RowCount());
    case 12:
        return ExecPos() ? "R371" : "C271";
    case 14:
        return tf(q.loopIdx < table_.RowCount() - 1);
    case 20:
        return std::to_string(q.loopIdx);
    case 21:
        return engine::PayPeriodName(PayPeriod());
    case 22:
        return intl ? " in " + currency : std::string();
    case 100:
        return org.Data.CoName.Get();
    case 101:
        return AbrevCity(AreaFullName(), org.Data.City.city.Get(),
                         run_.ProfileAreas().ParentText(org.Data.City), 675,
                         [this](const std::string& s) { return ReportWidth(s); });
    case 102:
        return breakout ? std::string(sic.des.Get()) : "(Industry data breakout not available)";
    case 103:
        return breakout
                   ? "Skarn: " + rd::industry::FieldText(sic.sic) + ",  " +
                         (panel_.codes.find("NAICS") != std::string::npos ? "NAICS: " : "NACE: ") +
                         (rd::industry::FieldText(sic.naic) == "000000"
                              ? std::string("00")
                              : rd::industry::FieldText(sic.naic)) +
                         ",  usSEC: " + rd::industry::FieldText(sic.sec)
                   : std::string();
    case 104:
        return ExecPos() ? ViewNumber(org.Size(true), 0) + " (" + org.SizeString() + ")"
                         : "(Data reported by years of experience)";
    case 105:
        return ViewDate(org.PlanDate);
    case 150:
        return ViewDate(run_.Positions().DataDate());
    case 151:
        return ViewDate(Today());
    case 300:
        return tf(CertAnalForm);
    case 302:
        return "F";
    case 501:
        return "Pelt";
    case 502:
        return tf(run_.AreaDBase().IsCanadianCity(org.Data.City));
    case 508:
        return panel_.trend;
    case 510:
        return panel_.adjustment;
    case 996:
        return std::to_string(
            static_cast<int>(movra::base::DayNumberToDate(run_.Positions().DataDate()).year()));
    case 998:
        return q.toPdf ? "Arial Narrow" : "Times New Roman";
    default:
        return {};
    }
}

} // namespace movra::views::base
