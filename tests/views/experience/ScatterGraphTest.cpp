// The scatter graph's dots as data: the statistical cloud (seeded, inside its bounds, the
// points above the band moved off the axis, no endless walk for a flat curve) and the
// observations chosen for a position, area and industry.
#include "MovraTestSupport.h"
#include "views/experience/TScatterGraph.h"

#include <cmath>
#include <gtest/gtest.h>

namespace movra::views::experience {
namespace {

namespace rs = movra::refdata::survey;

// A position of 10 middle years: 30,000 at 1 year rising to 60,000 at 20, the ranges 20 %
// below and above.
double Sal(double t, engine::TPercentileCalc pc) {
    const double mid = 30000 + 30000 * (t - 1) / 19;
    return pc == engine::pcLoRange ? mid * 0.8 : pc == engine::pcHiRange ? mid * 1.2 : mid;
}

TStatDotInputs Inputs(std::uint32_t seed, int n = 400) {
    TStatDotInputs in;
    in.xAxis = 10;
    in.observations = n;
    in.yMin = 20000;
    in.yMax = 80000;
    in.loPct = 1;
    in.hiPct = 1;
    in.dotsOkForSicAndArea = true;
    in.seed = seed;
    in.getSal = [](double t, engine::TPercentileCalc pc, int, bool) { return Sal(t, pc); };
    return in;
}

TEST(ScatterGraph, StatisticalDotsAreSeededAndStayInTheirBounds) {
    const auto a = StatisticalDots(Inputs(7));
    const auto b = StatisticalDots(Inputs(7));
    const auto c = StatisticalDots(Inputs(8));
    ASSERT_GT(a.size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        if (i < c.size() && (a[i].x != c[i].x || a[i].y != c[i].y))
            differs = true;
    }
    EXPECT_TRUE(differs);
    // Mean and deviation of the salaries, to check the band.
    double mean = 0, sq = 0;
    for (const auto& d : a)
        mean += d.y;
    mean /= static_cast<double>(a.size());
    for (const auto& d : a)
        sq += (d.y - mean) * (d.y - mean);
    const double sd = std::sqrt(sq / static_cast<double>(a.size()));
    int moved = 0;
    for (const auto& d : a) {
        EXPECT_EQ(d.radius, 2);
        EXPECT_EQ(d.kind, kStatDot);
        EXPECT_GE(d.y, Sal(1, engine::pcLoRange));
        EXPECT_LT(d.y, Sal(20, engine::pcHiRange) + 60000 * 19 * 1.8 / 300);
        if (d.x == -1) {
            ++moved;
            continue;
        }
        EXPECT_GE(d.x, 1);
        EXPECT_LT(d.x, 20 + 1);
        // A dot left on the axis is within the band at its experience.
        EXPECT_LE(d.y, mean + sd * (1 + (d.x - 1) / 9)) << d.x;
    }
    EXPECT_GT(moved, 0);
}

TEST(ScatterGraph, FewObservationsAndFlatCurvesDrawFewOrNoDots) {
    // Fewer observations: fewer dots (and wider cells).
    EXPECT_LT(StatisticalDots(Inputs(3, 60)).size(), StatisticalDots(Inputs(3, 600)).size());
    // Observations above 1000 count as 1000.
    EXPECT_EQ(StatisticalDots(Inputs(3, 5000)).size(), StatisticalDots(Inputs(3, 1000)).size());
    // The top of the range at the axis minimum: the cells would not move on.
    auto flat = Inputs(3);
    flat.yMin = 80000;
    EXPECT_TRUE(StatisticalDots(flat).empty());
    auto none = Inputs(3, 0);
    EXPECT_TRUE(StatisticalDots(none).empty());
}

rs::TGraphPtRec Obs(std::int32_t code, std::uint8_t country, std::int64_t area, std::uint16_t sic,
                    std::int32_t salary, std::uint16_t exp100, std::uint8_t source = 4) {
    rs::TGraphPtRec r;
    r.dotCode = code;
    r.country = country;
    r.areaCode = area;
    r.sic = sic;
    r.salary = salary;
    r.experience100 = exp100;
    r.source = source;
    r.name = "Name " + std::to_string(salary);
    return r;
}

TEST(ScatterGraph, ObservationsOfThePositionAreaAndIndustry) {
    // Sorted as the file is: code, country, area, industry.
    const std::vector<rs::TGraphPtRec> all = {
        Obs(5, 193, 360061, 8062, 50000, 500),    Obs(7, 30, 690999, 8062, 51000, 500),
        Obs(7, 193, 350005, 5411, 52000, 500),    Obs(7, 193, 360061, 5411, 53000, 500, 2),
        Obs(7, 193, 360061, 8062, 54000, 500, 6), Obs(7, 193, 360081, 8011, 55000, 2500),
        Obs(7, 193, 360081, 8062, 90000, 500),    Obs(7, 193, 370001, 8062, 56000, 900),
        Obs(9, 193, 360061, 8062, 57000, 500),
    };
    struct TCase {
        const char* what;
        TEmployerKey key;
        std::vector<std::int32_t> salaries;
    };
    const std::vector<TCase> cases = {
        {"one area, any industry", EmployerKeyOf(7, 193, 360061, 12, 0), {53000, 54000}},
        {"the state of the area", EmployerKeyOf(7, 193, 360999, 9998, 0), {53000, 54000}},
        {"a national average", EmployerKeyOf(7, 193, 999, 9999, 0), {52000, 53000, 54000, 56000}},
        {"no area code", EmployerKeyOf(7, 193, 0, 5, 8000), {54000, 56000}},
        {"an industry group across areas", EmployerKeyOf(7, 193, 0, 9999, 5412), {52000, 53000}},
        {"another country", EmployerKeyOf(7, 30, 690999, 9999, 0), {51000}},
        {"a position without observations", EmployerKeyOf(6, 193, 0, 9999, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The axes: salaries to 80,000, experience to 20 years (55,000 at 25 years and
        // 90,000 lie outside).
        const auto got = LoadEmployerData(all, c.key, {}, 20000, 80000, 1, 20);
        std::vector<std::int32_t> salaries;
        for (const auto& r : got)
            salaries.push_back(r.salary);
        EXPECT_EQ(salaries, c.salaries);
        for (const auto& r : got)
            EXPECT_EQ(r.name.empty(), r.source == 2 || r.source == 6);
    }
    // Salaries are held against the axis in the pay period.
    const auto monthly = LoadEmployerData(
        all, EmployerKeyOf(7, 193, 360061, 12, 0), [](double a) { return a / 12; }, 4000, 4450, 1,
        20);
    ASSERT_EQ(monthly.size(), 1u);
    EXPECT_EQ(monthly[0].salary, 53000);
}

TEST(ScatterGraph, ObservationDotsAndTheirHints) {
    std::vector<rs::TGraphPtRec> obs = {Obs(7, 193, 1, 1, 40000, 50, 5),
                                        Obs(7, 193, 1, 1, 41000, 700, 1),
                                        Obs(7, 193, 1, 1, 400000, 900, 3)};
    for (int i = 0; i < 8; ++i)
        obs.push_back(Obs(7, 193, 1, 1, 42000 + 1000 * i, 300));
    obs[0].date = 43101; // 2018-01-01
    obs[0].name = "  Harbor Foods ";
    const auto dots = ObservationDots(obs, {}, 10, true);
    ASSERT_EQ(dots.size(), obs.size());
    EXPECT_DOUBLE_EQ(dots[0].x, 1.1); // at least 1.1 years
    EXPECT_EQ(dots[0].kind, 5);
    EXPECT_EQ(dots[0].radius, 3);
    EXPECT_EQ(dots[1].observation, 1);
    EXPECT_DOUBLE_EQ(dots[1].x, 7);
    EXPECT_EQ(dots[2].x, -1); // far above the band
    EXPECT_EQ(DotHint(obs[0], "Akron, Ohio", "40,000"),
              (std::vector<std::string>{"Harbor Foods", "Akron, Ohio", "Salary: 40,000",
                                        "Experience: 0 years", "Data date: 01/01/2018"}));
    obs[1].name.clear();
    EXPECT_EQ(DotHint(obs[1], "A", "1")[0], " ");
    EXPECT_EQ(DotLegend(3), "");
    EXPECT_EQ(DotLegend(kStatDot), "Statistically distributed salary points");
}

TEST(ScatterGraph, TheSeedComesFromTheTestSwitchWhenSet) {
    {
        test::TEnvScope seed("MOVRA_SCATTER_SEED", "1234");
        EXPECT_EQ(ScatterSeed(), 1234u);
    }
    test::TEnvScope unset("MOVRA_SCATTER_SEED", std::nullopt);
    // From the clock: two drawings a moment apart differ.
    const auto a = ScatterSeed();
    std::uint32_t b = a;
    for (int i = 0; i < 1000 && b == a; ++i)
        b = ScatterSeed();
    EXPECT_NE(a, b);
}

} // namespace
} // namespace movra::views::experience
