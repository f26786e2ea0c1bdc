/*
 * Decides whether the salary graph gets dots, builds them and answers questions about them.
 * DrawDots is the centre: it checks the position and the survey data, reloads the observations,
 * then puts the statistical dots and after them the observation dots into one vector. The button
 * methods change the program-wide flags and call DrawDots, which switches both flags off again
 * when nothing could be drawn. HintOf and SurveyParticipants read the loaded observations, so the
 * index kept in an observation dot refers to a position in that list.
 */
#include "views/experience/TScatterView.h"

#include "base/NumberFormat.h"
#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "platform/AsciiText.h"
#include "posnar/Posnar.h"
#include "refdata/survey/SurveyStatistics.h"
#include "views/base/ViewText.h"

#include <algorithm>
#include <fmt/format.h>

namespace movra::views::experience {

namespace rs = movra::refdata::survey;

namespace {

// Refusals nobody is to see (a redraw that was not asked for by the user).
class TQuietMessages final : public platform::TMessages {
public:
    platform::TModalResult Show(const platform::TMessageRequest&) override {
        return platform::mrOk;
    }
};

bool Hybrid(const engine::TAllPosDataRec& p) {
    return p.dotCode == -1;
}

// A character that is not a digit counts as the digit 0, so the places are kept: "73" followed by
// two blanks gives 7300, and the industry group (÷ 100) is still 73.
int IndustryCode(const refdata::industry::TSicDataRecord& sic) {
    int code = 0;
    for (char c : sic.sic)
        code = c >= '0' && c <= '9' ? code * 10 + (c - '0') : code * 10;
    return code;
}

} // namespace

// One instance for the whole program, handed out by reference: a tab built later starts with the
// dots and the big graph as the last one left them.
TScatterFlags& ScatterFlags() {
    static TScatterFlags flags;
    return flags;
}

TScatterView::TScatterView(TIndivProfileView& view, platform::TMessages& messages,
                           TScatterSeams seams)
    : view_(view), messages_(messages), seams_(std::move(seams)) {}

double TScatterView::PerPeriod(double annual) const {
    return view_.Run().Engine().SalPerPeriod(static_cast<float>(annual));
}

// Sets the percentile on the run's shared engine, reads the view's value at t and puts the engine
// back to pcMiddle. Without the reset, later calculations on the same engine would still use the
// band asked for here.
double TScatterView::GetSal(double t, engine::TPercentileCalc pc, int /*pctIdx*/, bool periodAdj) {
    // The engine's percentile indexes are the view's (LoPct, HiPct).
    engine::TCalcSalary& e = view_.Run().Engine();
    e.SetPercentileCalc(pc);
    const double v = view_.CalcTableValue(t, 0, true);
    e.SetPercentileCalc(engine::pcMiddle);
    return periodAdj ? e.SalPerPeriod(static_cast<float>(v)) : v;
}

// The old observations go first, so a false result always leaves the list empty. The match uses
// the graph's current axes, hence the graph must be up to date before the call.
bool TScatterView::LoadEmployerData() {
    obs_.clear();
    rs::TSurveyData* data = seams_.surveyData ? seams_.surveyData() : nullptr;
    if (!data || view_.NoData())
        return false;
    auto& run = view_.Run();
    const auto& city = run.Profile().Data.City;
    const auto area = data->AreaRec(data->SurveyAreaOf(rs::SurveyAreaKeyOf(run.AreaDBase(), city)));
    const auto key =
        EmployerKeyOf(view_.ThePosition.dotCode, run.Profile().CountryCode(), area.code,
                      city.CountyIdx, IndustryCode(run.Profile().Data.SicData));
    const auto& g = view_.Graph();
    obs_ = experience::LoadEmployerData(
        data->GraphPts(), key, [this](double a) { return PerPeriod(a); }, g.yMin, g.yMax, g.xMin,
        g.xMax);
    // Kept with the observations, so that a hint names the area they were loaded for.
    obsArea_ = view_.AreaFullName();
    return true;
}

// Starts from no dots and leaves by finish() wherever a condition fails, so a refused drawing also
// switches the flags, and with them the buttons, back to the plain graph.
void TScatterView::DrawDots(bool errorMes) {
    dots_.clear();
    statDotCount_ = 0;
    auto& flags = ScatterFlags();
    if (view_.NoData() || view_.Graph().empty) {
        flags.bigGraph = flags.showDots = false;
        return;
    }
    const auto& pos = view_.ThePosition;
    auto& run = view_.Run();
    // Found out even when no dots are wanted, because Refused needs the answer at the next click
    // on the dots button.
    dotsOk_ = !Hybrid(pos) &&
              (seams_.posInAreaAndSic ? seams_.posInAreaAndSic(pos.id)
                                      : ::PosInAreaAndSic(posnar::PosRecFromPosId(pos.id), true));
    if (!dotsOk_)
        flags.showDots = false;
    bool drawn = false;
    auto finish = [&] {
        if (!drawn)
            flags.bigGraph = flags.showDots = false;
    };
    if (!(flags.showDots || flags.bigGraph) || pos.xAxis >= 40 || Hybrid(pos))
        return finish();
    TQuietMessages quiet;
    // Both the check of incentives here and ReliabilityOf below report through this reference, so
    // errorMes silences them together.
    platform::TMessages& boxes = errorMes ? messages_ : quiet;
    if (view_.SubTab() != stBase && view_.AllIncentives0()) {
        boxes.Information(kNoIncentiveDots);
        return finish();
    }
    rs::TSurveyData* data = seams_.surveyData ? seams_.surveyData() : nullptr;
    if (!data)
        return finish();
    const auto rel = rs::ReliabilityOf(*data, run.AreaDBase(), run.Profile().Data.City, pos.Soc,
                                       rs::TReliabKind::Scatter, boxes);
    if (!rel)
        return finish();
    // Asking for the big graph alone also turns the dots on when the position has data; they then
    // stay on when the small graph returns.
    if (dotsOk_)
        flags.showDots = true;
    // The observations are chosen again at every drawing: the axes they must lie within move
    // with the pay period and the table, and the choice is a search of the kept file.
    if (LoadEmployerData())
        lastPosId_ = pos.id;
    view_.InitCalcSalary();
    const auto& g = view_.Graph();
    TStatDotInputs in;
    in.xAxis = pos.xAxis;
    // Survey counts above 1000 are cut: 2500 observations are passed on as 1000, while 40 stay 40.
    in.observations = std::min(rel->observations, 1000);
    in.yMin = g.yMin;
    in.yMax = g.yMax;
    in.loPct = view_.LoPct();
    in.hiPct = view_.HiPct();
    in.dotsOkForSicAndArea = dotsOk_;
    in.seed = ScatterSeed();
    in.getSal = [this](double t, engine::TPercentileCalc pc, int idx, bool adj) {
        return GetSal(t, pc, idx, adj);
    };
    dots_ = StatisticalDots(in);
    // The border between the two sorts of dots: indexes below it are statistical, those from it on
    // are observations. HintOf depends on this order.
    statDotCount_ = static_cast<int>(dots_.size());
    if (ShowEmployerDataDots && !obs_.empty()) {
        const auto more = ObservationDots(
            obs_, [this](double a) { return PerPeriod(a); }, pos.xAxis, dotsOk_);
        dots_.insert(dots_.end(), more.begin(), more.end());
    }
    drawn = !dots_.empty();
    finish();
}

// The order matters: without data nothing is said, and hybrid and xAxis ≥ 40 are refused for both
// buttons. Missing industry data is refused only when dots are being turned on, so it stops
// neither hiding them nor the big graph.
bool TScatterView::Refused(bool turningOn) {
    if (view_.NoData())
        return true;
    const auto& pos = view_.ThePosition;
    if (Hybrid(pos)) {
        messages_.Information(kHybridRefusal);
        return true;
    }
    if (pos.xAxis >= 40) {
        messages_.Information(kExecutiveRefusal);
        return true;
    }
    if (turningOn && !dotsOk_) {
        messages_.Information(
            "Dots are not available for this position in the selected industry, " +
            movra::base::Cp1252ToUtf8(view_.Run().Profile().Data.SicData.des.Get()) +
            ".\r\rYou may change the industry by selecting the menu Edit | Organization Data.");
        return true;
    }
    return false;
}

bool TScatterView::ToggleDots() {
    auto& flags = ScatterFlags();
    if (Refused(!flags.showDots))
        return false;
    flags.showDots = !flags.showDots;
    // DrawDots may take the new flag back, so true means that the click was carried out, not that
    // dots are on the graph.
    DrawDots(true);
    return true;
}

bool TScatterView::ShowBigGraph(bool big) {
    // Only entering the big graph can be refused; going back to the small one always succeeds.
    if (big && Refused(false))
        return false;
    ScatterFlags().bigGraph = big;
    DrawDots(true);
    return true;
}

void TScatterView::PositionRefreshed() {
    if (!view_.NoData() && view_.ThePosition.xAxis >= 40)
        ScatterFlags().bigGraph = false;
}

std::vector<std::string> TScatterView::CurveLegend() const {
    return {view_.CalcTypeName(), "Hi Range", "Low Range"}; // "Survey Mean" or "Survey Median"
}

std::vector<int> TScatterView::LegendDotKinds() const {
    return {kStatDot, 1, 2, 3, 4, 5, 6};
}

std::optional<std::vector<std::string>> TScatterView::HintOf(
    int i, const std::function<double(const TScatterDot&, const TScatterDot&)>& pixelDistance,
    double nearPixels) const {
    if (i < 0 || i >= static_cast<int>(dots_.size()))
        return std::nullopt;
    int obs = dots_[static_cast<std::size_t>(i)].observation;
    if (obs < 0) {
        // Looks for the nearest observation. The limit itself counts as near and the later of two
        // equal distances wins: with a limit of 5, distances of 5, 3 and 4 select the second.
        double best = nearPixels;
        for (std::size_t k = static_cast<std::size_t>(statDotCount_); k < dots_.size(); ++k) {
            const double d = pixelDistance(dots_[static_cast<std::size_t>(i)], dots_[k]);
            if (d <= best) {
                best = d;
                obs = dots_[k].observation;
            }
        }
    }
    // SurveyParticipants can reload the observations without a new drawing, so an index from dots_
    // is checked against the present list.
    if (obs < 0 || obs >= static_cast<int>(obs_.size()))
        return std::nullopt;
    const auto& r = obs_[static_cast<std::size_t>(obs)];
    return DotHint(r, obsArea_, base::ViewNumber(PerPeriod(r.salary), 0));
}

std::optional<TScatterView::TParticipants> TScatterView::SurveyParticipants() {
    // The result needs no check: a failed load leaves the list empty, which gives the same message
    // as a search without matches.
    LoadEmployerData();
    if (obs_.empty()) {
        messages_.Information(kNoParticipants);
        return std::nullopt;
    }
    lastPosId_ = view_.ThePosition.id;
    TParticipants p;
    std::string area = view_.AreaFullName();
    const std::string upper = platform::AsciiUpperCopy(area);
    // The position found in the upper-case copy is used on the original text, so both must have
    // equal length. The 12 characters are the whole suffix with its blanks and hyphen: "Texas -
    // Statewide" becomes "Texas".
    if (const auto at = upper.find(" - STATEWIDE"); at != std::string::npos)
        area.erase(at, 12);
    p.caption = "Surveys in " + area + " for " + movra::base::Cp1252ToUtf8(view_.PositionTitle());
    p.topText = "The survey participants below reported pay for this position in this area and "
                "industry: job boards, applicants, Wagelore, Tolvane's own salary surveys and "
                "the analysts and users of Ordane and Pelt.  Names are shown where the source "
                "allows it.";
    p.bottomText = "Total Survey Participants -  " +
                   movra::base::FormatNumber(static_cast<double>(obs_.size()), 0, 0, true);
    p.columns = {"      Data Date", "Level", "Experience", "Salary", "SIC", "Area", "Country"};
    const auto& countries = view_.Run().AreaDBase().countries;
    // The salaries here are the annual ones as recorded, unlike those in HintOf, which are
    // converted to the view's pay period.
    for (const auto& r : obs_) {
        const auto date = movra::base::DayNumberToDate(r.date);
        const std::string country = movra::base::TitleCase(
            movra::base::Cp1252ToUtf8(countries.GetDataRecFromID(r.country).name.Get()));
        p.rows.push_back(
            {fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                         static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())),
             std::to_string(r.level), std::to_string(r.experience100 / 100),
             movra::base::FormatNumber(r.salary, 0, 0, true), fmt::format("{:04}", r.sic),
             view_.AreaFullName(), country});
    }
    // Dates written year first sort correctly as text: "2021-03-05" comes before "2020-12-31".
    // Observations of the same date keep their loaded order.
    std::stable_sort(p.rows.begin(), p.rows.end(),
                     [](const auto& a, const auto& b) { return a[0] > b[0]; });
    return p;
}

} // namespace movra::views::experience
