/*
 * Prepares the dots of the salary scatter graph, their colours, legends and hint texts. Dots come
 * from two sources: random points spread over a grid of salary and experience cells, and survey
 * records selected for a position, area and industry. Both kinds are measured against a band built
 * from the mean and deviation of their salaries, and a dot above it stays in the list with x set
 * to -1. The seed for the random points is supplied separately, so a caller can repeat a picture.
 */
#include "views/experience/TScatterGraph.h"

#include "base/NumberFormat.h"
#include "base/TShortDate.h"
#include "engine/TCalcSettings.h"
#include "platform/TTestConfig.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <random>

namespace movra::views::experience {

namespace rs = movra::refdata::survey;

TDotColor DotColor(int kind) {
    static constexpr std::array<TDotColor, kDotKinds> colors = {{{128, 128, 0},
                                                                 {0, 255, 0},
                                                                 {0, 255, 255},
                                                                 {0, 0, 128},
                                                                 {0, 128, 0},
                                                                 {166, 202, 240},
                                                                 {255, 0, 255}}};
    // A kind outside the table takes the nearest end's colour, whereas DotLegend answers an
    // unlisted kind with an empty text.
    return colors[static_cast<std::size_t>(std::clamp(kind, 0, kDotKinds - 1))];
}

std::string DotLegend(int kind) {
    switch (kind) {
    case kStatDot:
        return "Statistically distributed salary points";
    case 1:
        return "Job board data points";
    case 2:
        return "Web loan/job applicant data";
    case 4:
        return "Wagelore";
    case 5:
        return "Tolvane Salary Surveys";
    case 6:
        return "Ordane/Pelt analysts/users";
    default:
        return {};
    }
}

TEmployerKey EmployerKeyOf(std::int32_t dotCode, std::uint8_t country, std::int64_t areaCode,
                           std::int16_t countyIdx, int industryCode) {
    TEmployerKey k;
    k.dotCode = dotCode;
    k.country = country;
    k.areaCode = areaCode;
    // County index 9998 widens the match to the state; 9999, or an area code of 0, drops the area
    // test altogether.
    k.stateWide = countyIdx == 9998;
    k.anyArea = countyIdx == 9999 || areaCode == 0;
    // Industry code 5411 gives group 54. Codes below 100 give 0, which LoadEmployerData takes as
    // no industry filter.
    k.industryGroup = industryCode / 100;
    return k;
}

// `all` must be sorted by dotCode and then country, or the binary searches miss records. The
// limits on salary and years are inclusive.
std::vector<rs::TGraphPtRec> LoadEmployerData(const std::vector<rs::TGraphPtRec>& all,
                                              const TEmployerKey& key,
                                              const std::function<double(double)>& perPeriod,
                                              double yMin, double yMax, double xMin, double xMax) {
    // The records of the position in the country are one run of the sorted file; the area and
    // industry are tested record by record within it (an industry is not sorted across areas).
    auto before = [](const rs::TGraphPtRec& r, const TEmployerKey& k) {
        return std::tie(r.dotCode, r.country) < std::tie(k.dotCode, k.country);
    };
    // The same order as `before` with the arguments swapped, because upper_bound passes the key
    // first and lower_bound passes it second.
    auto after = [](const TEmployerKey& k, const rs::TGraphPtRec& r) {
        return std::tie(k.dotCode, k.country) < std::tie(r.dotCode, r.country);
    };
    const auto first = std::lower_bound(all.begin(), all.end(), key, before);
    const auto last = std::upper_bound(first, all.end(), key, after);
    std::vector<rs::TGraphPtRec> out;
    for (auto it = first; it != last; ++it) {
        const auto& r = *it;
        if (!key.anyArea) {
            // Dropping the last four digits leaves the state part: 120034 and 129999 both become
            // 12 and match.
            const bool same = key.stateWide ? r.areaCode / 10000 == key.areaCode / 10000
                                            : r.areaCode == key.areaCode;
            if (!same)
                continue;
        }
        if (key.industryGroup != 0 && r.sic / 100 != key.industryGroup)
            continue;
        // The limits are in the displayed pay period, so the salary is converted for the test. The
        // record keeps its stored salary, and ObservationDots has to convert it again.
        const double salary = perPeriod ? perPeriod(r.salary) : r.salary;
        const double years = r.experience100 / 100.0;
        if (salary < yMin || salary > yMax || years < xMin || years > xMax)
            continue;
        out.push_back(r);
        // Names of these two sources are removed from the copy handed out, not from `all`; DotHint
        // then shows a blank name.
        if (r.source == 2 || r.source == 6)
            out.back().name.clear();
    }
    return out;
}

namespace {

struct TMeanSd {
    double mean = 0, sd = 0;
};

TMeanSd MeanSd(const std::vector<double>& v) {
    TMeanSd m;
    // Returns zeros for an empty list, which avoids a division by zero.
    if (v.empty())
        return m;
    for (double x : v)
        m.mean += x;
    m.mean /= static_cast<double>(v.size());
    double sq = 0;
    for (double x : v)
        sq += (x - m.mean) * (x - m.mean);
    // Divides by the full count: salaries 40 and 60 give a mean of 50 and a deviation of 10.
    m.sd = std::sqrt(sq / static_cast<double>(v.size()));
    return m;
}

// The band above which a dot at experience x is left out.
bool AboveBand(double y, double x, const TMeanSd& m, double xAxis) {
    // The slope below divides by xAxis - 1, so no band applies on an axis of 1 or less.
    if (xAxis <= 1)
        return false;
    // The limit rises from one deviation above the mean at x = 1 to two at x = xAxis. With mean
    // 50000, deviation 10000 and xAxis 11, the limit at x = 6 is 50000 + 10000 * 1.5 = 65000.
    return y > m.mean + m.sd * (1 + (x - 1) / (xAxis - 1));
}

} // namespace

std::vector<TScatterDot> StatisticalDots(const TStatDotInputs& in) {
    std::vector<TScatterDot> dots;
    // Capped at 1000 observations, which are the input to each cell's solution and not a promised
    // number of dots.
    const int n = std::min(in.observations, 1000);
    const double x = in.xAxis;
    if (n <= 0 || x <= 0 || !in.getSal)
        return dots;
    engine::TSDCalcNumPts calc(in.getSal);
    calc.SetBounds(1, 2 * x, in.yMin, in.yMax);
    calc.SetStdDev(std::pow(0.7 * x, 1.2));
    calc.InitLagrange(1, x, 2 * x);
    double dt = 1;
    // Fewer observations get wider cells. With x = 10 and n = 80 the columns start at 1, 4, 7, 10,
    // 13, 16 and 19, and the last one reaches 22, past the end at 2 * x = 20.
    if (x > 3) {
        if (n <= 100)
            dt = 3;
        else if (n <= 200)
            dt = 2;
    }
    const double sTop = in.getSal(2 * x, engine::pcHiRange, in.hiPct, true);
    const double sLow = in.getSal(1, engine::pcLoRange, in.loPct, true);
    // The cell height grows with the axis: x = 10, sTop = 90000 and yMin = 30000 give 19 * 1.8 *
    // 60000 / 300 = 6840.
    const double ds = (2 * x - 1) * 1.8 * (sTop - in.yMin) / 300;
    // Seeded from the input, so the same inputs and seed give the same dots. Changing the order of
    // the draws below changes the picture.
    std::mt19937 random(in.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct TPoint {
        double s, t;
    };
    std::vector<TPoint> points;
    // A cell height that does not move on would never end the walk.
    if (sLow > 0 && ds > 0 && std::isfinite(ds) && sTop > sLow) {
        for (double t = 1; t < 2 * x; t += dt)
            for (double s = sLow; s < sTop; s += ds) {
                calc.SetCellBounds(s, s + ds, t, t + dt);
                const int k = calc.Solve(n);
                // Solve's count for the cell is placed at random spots inside it, so a count of
                // zero leaves the cell empty.
                for (int i = 0; i < k; ++i) {
                    const double r1 = unit(random), r2 = unit(random);
                    points.push_back({std::max(s + r1 * ds, sLow), t + r2 * dt});
                }
            }
    }
    std::vector<double> salaries;
    salaries.reserve(points.size());
    for (const auto& p : points)
        salaries.push_back(p.s);
    // Taken over all points before any is hidden, so the band does not depend on the order of the
    // dots.
    const TMeanSd m = MeanSd(salaries);
    dots.reserve(points.size());
    for (const auto& p : points) {
        TScatterDot d;
        d.y = p.s;
        d.x = p.t;
        d.radius = 2;
        if (in.dotsOkForSicAndArea && x > 1) {
            d.x = std::max(d.x, 1.0);
            if (AboveBand(d.y, d.x, m, x))
                d.x = -1;
        }
        dots.push_back(d);
    }
    return dots;
}

std::vector<TScatterDot> ObservationDots(const std::vector<rs::TGraphPtRec>& obs,
                                         const std::function<double(double)>& perPeriod,
                                         double xAxis, bool dotsOkForSicAndArea) {
    std::vector<double> salaries;
    for (const auto& r : obs)
        salaries.push_back(perPeriod ? perPeriod(r.salary) : r.salary);
    const TMeanSd m = MeanSd(salaries);
    std::vector<TScatterDot> dots;
    for (std::size_t i = 0; i < obs.size(); ++i) {
        TScatterDot d;
        d.y = salaries[i];
        // Experience is stored in hundredths of a year: 250 becomes 2.5. Anything under 1.1 is
        // drawn at 1.1, which keeps it off the left edge at 1.
        d.x = std::max(obs[i].experience100 / 100.0, 1.1);
        d.radius = 3;
        d.kind = std::clamp<int>(obs[i].source, 1, 6);
        // An index into `obs`, not a copy, so the caller must keep that list in the same order
        // while it resolves dots. Hidden dots stay in the result, which keeps dot i paired with
        // record i.
        d.observation = static_cast<int>(i);
        if (dotsOkForSicAndArea && AboveBand(d.y, d.x, m, xAxis))
            d.x = -1;
        dots.push_back(d);
    }
    return dots;
}

std::vector<std::string> DotHint(const rs::TGraphPtRec& obs, const std::string& area,
                                 const std::string& salary) {
    // Works on a copy trimmed of spaces at both ends. A name that is empty afterwards becomes one
    // space, so the hint still has its five lines in fixed places.
    std::string name = obs.name;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(name.begin());
    const auto date = base::DayNumberToDate(obs.date);
    return {name.empty() ? std::string(" ") : name, area, "Salary: " + salary,
            fmt::format("Experience: {} years", base::RoundHalfEven(obs.experience100 / 100.0)),
            fmt::format("Data date: {:02}/{:02}/{:04}", static_cast<unsigned>(date.month()),
                        static_cast<unsigned>(date.day()), static_cast<int>(date.year()))};
}

std::uint32_t ScatterSeed() {
    // A configured seed wins, which makes the graph repeatable in tests. Otherwise two clock
    // readings are combined and cut to 32 bits, so the dots differ from one call to another.
    if (const auto fixed = platform::TestConfig().scatterSeed)
        return *fixed;
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                      std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace movra::views::experience
