// The scatter sampling model against normal-distribution figures computed independently
// (Python's statistics.NormalDist; the varying case by a 200,000-interval composite Simpson
// rule over the same density) and pasted here as constants.
#include "base/MyExceptions.h"
#include "engine/TSDCalcNumPts.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace movra;
using namespace movra::engine;
using namespace movra::base;

namespace {

// z with Phi(z) = g from NormalDist().inv_cdf, for the percentile indexes the model asks for:
// g = 0.95 - 0.05 i above the middle, 0.05 + 0.05 i below.
double ReferenceZ(bool high, int i) {
    if (i == 1)
        return high ? 1.2815515655446008 : -1.2815515655446008;
    if (i == 8)
        return high ? 0.12566134685507413 : -0.125661346855074;
    ADD_FAILURE() << "no reference for index " << i;
    return 1;
}

// A view whose salaries at experience x are normal around mean(x) with deviation hi(x) above
// and lo(x) below: percentile index i lies at mean + 5 sigma z (the model's own scale).
struct TNormalView {
    std::function<double(double)> mean, hi, lo;
    double suspendedShift = 0; // the middle figure moves by this unless the median is suspended
    bool suspended = false;

    TGetSalFunc GetSal() {
        return [this](double x, TPercentileCalc kind, int i, bool perPeriod) {
            EXPECT_TRUE(perPeriod);
            switch (kind) {
            case pcHiRange:
                return mean(x) + 5 * hi(x) * ReferenceZ(true, i);
            case pcLoRange:
                return mean(x) + 5 * lo(x) * ReferenceZ(false, i);
            default:
                return mean(x) + (suspended ? 0.0 : suspendedShift);
            }
        };
    }
    TSuspendMedianFunc Suspend() {
        return [this](bool on) { suspended = on; };
    }
};

TNormalView ConstantView(double m, double hi, double lo) {
    return {[m](double) { return m; }, [hi](double) { return hi; }, [lo](double) { return lo; }};
}

} // namespace

TEST(TSDCalcNumPts, NormalQuantileMatchesTheInverseDistribution) {
    struct Case {
        double g, z;
    };
    const Case cases[] = {
        {0.90, 1.2815515655446008},  {0.55, 0.12566134685507413}, {0.10, -1.2815515655446008},
        {0.45, -0.125661346855074},  {0.95, 1.6448536269514715},  {0.5, 0.0},
        {0.05, -1.6448536269514726}, {0.999, 3.090232306167813},  {0.001, -3.090232306167813},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.g);
        EXPECT_NEAR(NormalQuantile(c.g), c.z, 1e-6);
    }
    EXPECT_THROW(NormalQuantile(0.0), EMyException);
    EXPECT_THROW(NormalQuantile(1.0), EMyException);
}

TEST(TSDCalcNumPts, ConstantSpreadGivesProductOfNormalProbabilities) {
    // mean 50,000, sigma 8,000, StdDev_T 2; graph t 1..9, salaries 20,000..90,000; N = 500.
    auto view = ConstantView(50000, 8000, 8000);
    struct Case {
        double s1, s2, t1, t2;
        double integral; // P(t1 < T < t2) x P(s1 < S < s2), T ~ N(1, 2), S ~ N(50000, 8000)
        int count;       // round(500 x integral / whole graph); unrounded 89.956, 1.172, 2.239
    };
    const Case cases[] = {
        {48000, 56000, 2, 4, 0.0899427757779748, 90},
        {20000, 30000, 1, 2, 0.0011719892159172856, 1},
        {60000, 70000, 5, 8, 0.002239142924878208, 2},
    };
    // xAxis 4 (nodes 1, 4, 8) and xAxis 1 (nodes 1, 1, 2: equal nodes must not divide by zero).
    for (const auto& nodes : {std::array<double, 3>{1, 4, 8}, std::array<double, 3>{1, 1, 2}}) {
        TSDCalcNumPts model(view.GetSal());
        model.SetBounds(1, 9, 20000, 90000);
        model.SetStdDev(2);
        model.InitLagrange(nodes[0], nodes[1], nodes[2]);
        EXPECT_NEAR(model.SpreadHigh(3), 8000, 0.1);
        EXPECT_NEAR(model.SpreadLow(7), 8000, 0.1);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "node " << nodes[1] << " cell " << c.s1 << ".."
                                            << c.s2 << " x " << c.t1 << ".." << c.t2);
            model.SetCellBounds(c.s1, c.s2, c.t1, c.t2);
            EXPECT_NEAR(model.Integrate(c.t1, c.t2), c.integral, 2e-4 * c.integral);
            EXPECT_EQ(model.Solve(500), c.count);
        }
    }
}

TEST(TSDCalcNumPts, SpreadAboveAndBelowTheMiddleDiffer) {
    // sigma 9,000 above the mean of 50,000 and 6,000 below; N = 1000.
    auto view = ConstantView(50000, 9000, 6000);
    TSDCalcNumPts model(view.GetSal());
    model.SetBounds(1, 9, 20000, 90000);
    model.SetStdDev(2);
    model.InitLagrange(1, 4, 8);
    struct Case {
        double s1, s2, t1, t2;
        int count; // unrounded 425.341, 14.198, 36.587
    };
    const Case cases[] = {
        {44000, 57000, 1, 3, 425}, // across the middle: lower bound by 6,000, upper by 9,000
        {30000, 40000, 2, 3, 14},  // below: 6,000
        {60000, 66000, 1, 2, 37},  // above: 9,000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << ".." << c.s2);
        model.SetCellBounds(c.s1, c.s2, c.t1, c.t2);
        EXPECT_EQ(model.Solve(1000), c.count);
    }
}

TEST(TSDCalcNumPts, MiddleAndSpreadsVaryingWithExperience) {
    // mean 40,000 + 3,000 x, spreads 5,000 + 400 x above and 4,000 + 300 x below (linear, so
    // the quadratic through x = 1, 5, 10 is exact); StdDev_T 3; graph t 1..10, salaries
    // 20,000..100,000; N = 800.
    TNormalView view{[](double x) { return 40000 + 3000 * x; },
                     [](double x) { return 5000 + 400 * x; },
                     [](double x) { return 4000 + 300 * x; }};
    TSDCalcNumPts model(view.GetSal());
    model.SetBounds(1, 10, 20000, 100000);
    model.SetStdDev(3);
    model.InitLagrange(1, 5, 10);
    EXPECT_NEAR(model.a_prob(), 1 / 0.4986495296356168, 2e-3 / 0.4986495296356168);
    struct Case {
        double s1, s2, t1, t2;
        double integral;
        int count; // unrounded 115.310, 93.944, 61.134
    };
    const Case cases[] = {
        {45000, 50000, 2, 4, 0.07187420177299415, 115},
        {55000, 65000, 4, 7, 0.058556224396560594, 94},
        {30000, 42000, 1, 2, 0.0381057562023474, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << ".." << c.s2);
        model.SetCellBounds(c.s1, c.s2, c.t1, c.t2);
        EXPECT_NEAR(model.Integrate(c.t1, c.t2), c.integral, 5e-4 * c.integral);
        EXPECT_EQ(model.Solve(800), c.count);
    }
}

TEST(TSDCalcNumPts, SpreadsUseTheMeanWithTheMedianConversionSuspended) {
    // Unsuspended, the middle figure is 5,000 higher; the spreads must be measured from the
    // mean itself, so they come out exactly 8,000.
    auto view = ConstantView(50000, 8000, 8000);
    view.suspendedShift = 5000;
    TSDCalcNumPts model(view.GetSal(), view.Suspend());
    model.SetBounds(1, 9, 20000, 90000);
    model.SetStdDev(2);
    model.InitLagrange(1, 4, 8);
    EXPECT_FALSE(view.suspended);
    EXPECT_NEAR(model.SpreadHigh(2), 8000, 0.1);
    EXPECT_NEAR(model.SpreadLow(2), 8000, 0.1);
}

TEST(TSDCalcNumPts, DegenerateInputs) {
    auto view = ConstantView(50000, 8000, 8000);
    {
        // No experience spread: no probability anywhere, no division by zero.
        TSDCalcNumPts model(view.GetSal());
        model.SetBounds(1, 9, 20000, 90000);
        model.SetStdDev(0);
        model.InitLagrange(1, 4, 8);
        model.SetCellBounds(48000, 56000, 2, 4);
        EXPECT_EQ(model.a_prob(), 0.0);
        EXPECT_EQ(model.Solve(500), 0);
    }
    {
        // A salary function that yields no number never converges.
        auto nan = [](double, TPercentileCalc, int, bool) {
            return std::numeric_limits<double>::quiet_NaN();
        };
        TSDCalcNumPts model(nan);
        model.SetBounds(1, 2, 20000, 90000);
        model.SetStdDev(1);
        try {
            model.InitLagrange(1, 1, 2);
            FAIL() << "no error";
        } catch (const EMyException& e) {
            EXPECT_STREQ(e.what(), "Error: Simpson - too many steps");
        }
    }
}
