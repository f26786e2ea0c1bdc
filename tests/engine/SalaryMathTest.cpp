// The engine's numeric core, checked against the system's own worked figures and against
// independent computations: a natural cubic spline by a dense solve, a parametric spline
// evaluated by bisection instead of Newton's method.
#include "engine/SalaryMath.h"

#include "base/TShortDate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace movra::engine {
namespace {

// Dense Gaussian elimination with partial pivoting.
std::vector<double> Solve(std::vector<std::vector<double>> A, std::vector<double> r) {
    // Both arguments are copies, so the elimination may overwrite them. The matrix must not be
    // singular, because a zero pivot is not looked for.
    const std::size_t n = r.size();
    for (std::size_t c = 0; c < n; ++c) {
        // The row with the largest value in this column becomes the pivot row, which keeps the
        // factors at 1 or below and so limits the growth of rounding errors. The right side has to
        // be swapped along with the matrix.
        std::size_t p = c;
        for (std::size_t i = c + 1; i < n; ++i)
            if (std::fabs(A[i][c]) > std::fabs(A[p][c]))
                p = i;
        std::swap(A[c], A[p]);
        std::swap(r[c], r[p]);
        for (std::size_t i = c + 1; i < n; ++i) {
            const double f = A[i][c] / A[c][c];
            for (std::size_t j = c; j < n; ++j)
                A[i][j] -= f * A[c][j];
            r[i] -= f * r[c];
        }
    }
    std::vector<double> x(n);
    // Back substitution from the last unknown to the first. The test comes before the decrement
    // because an unsigned index cannot fall below zero.
    for (std::size_t i = n; i-- > 0;) {
        double s = r[i];
        for (std::size_t j = i + 1; j < n; ++j)
            s -= A[i][j] * x[j];
        x[i] = s / A[i][i];
    }
    return x;
}

// Natural cubic spline through (X, Y) from its second derivatives, evaluated in the
// two-sided form; the end pieces extend beyond the first and last points.
double NaturalSpline(const std::vector<double>& X, const std::vector<double>& Y, double x) {
    // Needs at least two points with ascending X; equal neighbours would divide by zero.
    const std::size_t n = X.size();
    std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
    std::vector<double> r(n, 0.0);
    // The first and last rows say that the second derivative is zero there, which is what makes
    // the spline a natural one.
    A[0][0] = A[n - 1][n - 1] = 1;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = X[i] - X[i - 1], h1 = X[i + 1] - X[i];
        A[i][i - 1] = h0;
        A[i][i] = 2 * (h0 + h1);
        A[i][i + 1] = h1;
        // Six times the change of slope at the point. Points on a straight line give zero
        // throughout, so all second derivatives vanish and the line comes out unchanged.
        r[i] = 6 * ((Y[i + 1] - Y[i]) / h1 - (Y[i] - Y[i - 1]) / h0);
    }
    const auto M = Solve(A, r);
    // k stops at the last piece and starts at the first, so an x outside the points uses an end
    // piece. An x exactly on an inner point stays with the piece to its left.
    std::size_t k = 0;
    while (k + 2 < n && x > X[k + 1])
        ++k;
    // a and b are the distances to the right and left ends. At x = X[k], a is h and b is 0, so the
    // terms with M cancel and Y[k] is left.
    const double h = X[k + 1] - X[k], a = X[k + 1] - x, b = x - X[k];
    return M[k] * a * a * a / (6 * h) + M[k + 1] * b * b * b / (6 * h) +
           (Y[k] / h - M[k] * h / 6) * a + (Y[k + 1] / h - M[k + 1] * h / 6) * b;
}

TEST(RevenueSpline, AgreesWithADenseNaturalSplineSolve) {
    // The knots come from the engine and only the solving is independent, so the test compares the
    // method and not the choice of knots.
    const std::vector<double> X(kRevenueKnotX.begin(), kRevenueKnotX.end());
    const std::vector<std::array<double, 5>> curves = {
        {1.45, 1.6, 1.9, 2.15, 2.3}, // an ordinary rising pay curve (log10 thousands)
        {1.2, 1.25, 1.7, 1.72, 2.4}, // kinks
        {2.0, 1.9, 1.95, 1.85, 1.8}, // falling
        {1.0, 1.0, 1.0, 1.0, 1.0}};  // flat
    for (const auto& Y : curves)
        for (double b : {0.3, 0.69897, 0.8, 1.0, 1.5, 2.0, 2.7, 3.0, 3.5, 4.0, 4.6}) {
            SCOPED_TRACE(testing::Message() << "Y0 " << Y[0] << " b " << b);
            const double expect = NaturalSpline(X, std::vector<double>(Y.begin(), Y.end()), b);
            // The system's inverse is held to six digits.
            EXPECT_NEAR(RevenueSplineValue(Y, b), expect, 2e-5);
        }
}

TEST(RevenueSpline, ReproducesItsKnots) {
    const std::array<double, 5> Y{1.45, 1.6, 1.9, 2.15, 2.3};
    // The tolerance is far tighter than the 2e-5 above. In the two-sided form the second
    // derivatives cancel at a knot (M h h / 6 less the same amount), so an inverse held to six
    // digits leaves no error there.
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR(RevenueSplineValue(Y, kRevenueKnotX[k]), Y[k], 1e-12) << k;
}

// The parametric spline computed independently: tangents by a dense solve, the parameter by
// bisection on the segment, Hermite basis functions.
double ParametricByBisection(const std::vector<double>& X, const std::vector<double>& Y, double x) {
    // n counts the segments, one fewer than the points.
    const std::size_t n = X.size() - 1;
    // X and Y are each splined over a parameter that runs from 0 to 1 on a segment, however wide
    // the segment is. That is why the rows hold only 1, 4 and 1 and no distances.
    auto tangents = [&](const std::vector<double>& v) {
        std::vector<std::vector<double>> A(n + 1, std::vector<double>(n + 1, 0.0));
        std::vector<double> r(n + 1);
        // The end rows state that the second derivative by the parameter is zero: -6 v0 - 4 D0 + 6
        // v1 - 2 D1 = 0 gives 2 D0 + D1 = 3 (v1 - v0).
        A[0][0] = 2, A[0][1] = 1, r[0] = 3 * (v[1] - v[0]);
        for (std::size_t i = 1; i < n; ++i)
            A[i][i - 1] = 1, A[i][i] = 4, A[i][i + 1] = 1, r[i] = 3 * (v[i + 1] - v[i - 1]);
        A[n][n - 1] = 1, A[n][n] = 2, r[n] = 3 * (v[n] - v[n - 1]);
        return Solve(A, r);
    };
    const auto DX = tangents(X), DY = tangents(Y);
    // An x exactly on an inner point goes to the segment on its right, and the last point stays in
    // the last segment.
    std::size_t i = 0;
    while (i < n - 1 && !(x < X[i + 1]))
        ++i;
    auto hermite = [&](const std::vector<double>& v, const std::vector<double>& D, double t) {
        // At t = 0 only h00 is 1 and the others are 0; at t = 1 only h01 is. The curve therefore
        // passes through both ends whatever the tangents are.
        const double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
        const double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
        return h00 * v[i] + h10 * D[i] + h01 * v[i + 1] + h11 * D[i + 1];
    };
    // Bisection needs X(t) to rise over the segment and x to lie between its ends; outside them it
    // would settle on an end. The 200 halvings go well past what a double can resolve, so the
    // result does not depend on a stopping rule.
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) {
        // The midpoint replaces lo while X at the midpoint is still below x, and hi otherwise, so
        // the wanted parameter stays between the two.
        const double mid = (lo + hi) / 2;
        (hermite(X, DX, mid) < x ? lo : hi) = mid;
    }
    return hermite(Y, DY, (lo + hi) / 2);
}

// The curve in arrays of fixed size: the value by its tangents and by its segments, which must
// agree to the last bit (raises otherwise).
template <std::size_t N>
double FixedValue(const std::vector<double>& X, const std::vector<double>& DX,
                  const std::vector<double>& Y, const std::vector<double>& DY, double x) {
    // The vectors must hold at least N values, since copy_n does not check; the callers compare
    // the size with N first.
    std::array<double, N> aX{}, aDX{}, aY{}, aDY{};
    std::copy_n(X.begin(), N, aX.begin());
    std::copy_n(DX.begin(), N, aDX.begin());
    std::copy_n(Y.begin(), N, aY.begin());
    std::copy_n(DY.begin(), N, aDY.begin());
    std::array<TContourCubic, N - 1> SX{}, SY{};
    ContourSegments(aX, aDX, SX);
    ContourSegments(aY, aDY, SY);
    // The comparison is for equality without a tolerance: both ways must do the same arithmetic in
    // the same order, so a reordering in one of them shows up here.
    const double v = ContourSplineValueWith(aX, aDX, aY, aDY, x);
    if (ContourSegmentsValue(aX, SX, SY, x) != v)
        throw std::logic_error("the segments give another value");
    return v;
}

TEST(ContourSpline, AgreesWithAnIndependentParametricEvaluation) {
    struct Curve {
        const char* name;
        std::vector<double> X, Y;
    };
    // The X values are the logarithms of the engine's own salary break points. There must be nine
    // of them, to match the nine differentials below and to reach the check of the nine-point
    // arrays.
    std::vector<double> geoX;
    for (auto bp : SalLevelBreakPoints)
        geoX.push_back(std::log10(static_cast<double>(bp)));
    const std::vector<Curve> curves = {
        {"executive", {0, 1, 2, 3, 4, 5}, {1.9, 2.1, 2.35, 2.6, 2.9, 3.05}},
        {"experience", {1, 6, 12}, {41000, 56000, 70000}},
        {"geographic", geoX, {0.08, 0.07, 0.05, 0.06, 0.04, 0.03, 0.01, 0.0, -0.02}},
        {"uneven", {0, 1, 2.5, 3.5, 6}, {5, -1, 4, 4.5, 0}}};
    for (const auto& c : curves) {
        const double x0 = c.X.front(), x1 = c.X.back();
        // 21 values from the first point to the last, both included. Points beyond the ends are
        // left out because the bisection covers only a parameter from 0 to 1.
        for (int s = 0; s <= 20; ++s) {
            const double x = x0 + (x1 - x0) * s / 20.0;
            SCOPED_TRACE(testing::Message() << c.name << " at " << x);
            const double expect = ParametricByBisection(c.X, c.Y, x);
            // The tolerance grows with the value: for a salary of 70,000 it is 0.07, while for
            // values up to 1 it stays at 1e-6.
            EXPECT_NEAR(ContourSplineValue(c.X, c.Y, x), expect,
                        1e-6 * std::max(1.0, std::fabs(expect)));
            // Tangents solved beforehand give the same value to the last bit.
            std::vector<double> DX(c.X.size()), DY(c.Y.size());
            ContourTangents(c.X, DX);
            ContourTangents(c.Y, DY);
            EXPECT_EQ(ContourSplineValueWith(c.X, DX, c.Y, DY, x), ContourSplineValue(c.X, c.Y, x));
            if (c.X.size() == 3) {
                std::array<double, 3> D3{};
                // The solver for three points must give the same bits as the general one, so that
                // either can be used without moving a result.
                ContourTangents3({c.Y[0], c.Y[1], c.Y[2]}, D3);
                EXPECT_TRUE(std::equal(D3.begin(), D3.end(), DY.begin()));
                EXPECT_EQ(FixedValue<3>(c.X, DX, c.Y, DY, x), ContourSplineValue(c.X, c.Y, x));
            }
            if (c.X.size() == 9) {
                EXPECT_EQ(FixedValue<9>(c.X, DX, c.Y, DY, x), ContourSplineValue(c.X, c.Y, x));
            }
            // So do the segments solved beforehand.
            std::vector<TContourCubic> SX(c.X.size() - 1), SY(c.Y.size() - 1);
            ContourSegments(c.X, DX, SX);
            ContourSegments(c.Y, DY, SY);
            EXPECT_EQ(ContourSegmentsValue(c.X, SX, SY, x), ContourSplineValue(c.X, c.Y, x));
        }
        for (std::size_t k = 0; k < c.X.size(); ++k)
            EXPECT_NEAR(ContourSplineValue(c.X, c.Y, c.X[k]), c.Y[k],
                        1e-9 * std::max(1.0, std::fabs(c.Y[k])));
    }
    // The slope dY/dX of a straight line.
    double slope = 0;
    // The points lie on 3 + 2x, so the value at 1.5 is 6 and the slope is 2. The slope is by X and
    // not by the curve's inner parameter.
    const std::vector<double> X{0, 1, 2}, Y{3, 5, 7};
    EXPECT_NEAR(ContourSplineValue(X, Y, 1.5, &slope), 6.0, 1e-9);
    EXPECT_NEAR(slope, 2.0, 1e-9);
}

TEST(ContourSpline, RaisesItsTwoErrors) {
    auto message = [](const std::vector<double>& X, const std::vector<double>& Y, double x) {
        try {
            ContourSplineValue(X, Y, x);
        } catch (const ESplineError& e) {
            return std::string(e.what());
        }
        return std::string("<none>");
    };
    std::vector<double> X(101), Y(101);
    for (std::size_t i = 0; i < X.size(); ++i)
        X[i] = static_cast<double>(i), Y[i] = std::sin(0.1 * static_cast<double>(i));
    EXPECT_EQ(message(X, Y, 5), kContourTooManyPoints);
    EXPECT_EQ(std::string(kContourTooManyPoints), "Number of Contour defining points exceeds 100");
    X.pop_back(), Y.pop_back(); // 100 points are allowed
    EXPECT_EQ(message(X, Y, 5.5), "<none>");
    // A single point makes no segment and is refused with the same message as too many points.
    EXPECT_EQ(message({1}, {1}, 1), kContourTooManyPoints);
    std::vector<double> many(101, 1.0), D(101);
    EXPECT_THROW(ContourTangents(many, D), ESplineError); // 101 points
    const std::vector<double> two{0, 1}, one{1};
    EXPECT_THROW(ContourSplineValueWith(two, two, two, one, 0.5), ESplineError); // lengths differ
    std::vector<TContourCubic> segments(1);
    EXPECT_THROW(ContourSegments(two, one, segments), ESplineError);
    // One segment for X and none for Y: the number of segments must match the points on both
    // sides.
    EXPECT_THROW(ContourSegmentsValue(two, segments, {}, 0.5), ESplineError);
    // Equal X values leave Newton's method without a root, as without the segments.
    const std::vector<double> flat{1, 1};
    // Equal ends with zero tangents make X(t) the constant 1. Even x = 1, which the curve meets
    // everywhere, fails, because the derivative that Newton's method divides by is zero.
    ContourSegments(flat, std::vector<double>{0, 0}, segments);
    try {
        ContourSegmentsValue(flat, segments, segments, 1);
        ADD_FAILURE() << "no error";
    } catch (const ESplineError& e) {
        EXPECT_STREQ(e.what(), kNewtonNotConverged);
    }

    // A segment with equal ends, and a value that is not a number, never settle.
    EXPECT_EQ(message({1, 1, 2}, {3, 4, 5}, 0.5), kNewtonNotConverged);
    // A comparison with NaN is false, so no step can ever pass the test for convergence; the limit
    // on the iterations is what ends the loop.
    EXPECT_EQ(message({0, 1, 2}, {3, 4, 5}, std::nan("")), kNewtonNotConverged);
    EXPECT_EQ(std::string(kNewtonNotConverged),
              "Newton iteration for spline parameter not converged after 25 iterations");
}

TEST(MonthsBetween, CountsWholeMonthsTowardZero) {
    // Full years of 365 days count 12 months each, and the rest counts one month per 30 days, both
    // cut toward zero. 400 days are 12 + 35 div 30 = 13, and the same span backwards is -13. 29
    // days give 0 in either direction.
    struct Case {
        double a, b;
        int months;
    } cases[] = {{45000, 45000, 0},     {45030, 45000, 1},  {45029, 45000, 0}, {45365, 45000, 12},
                 {45000, 45400, -13},   {45400, 45000, 13}, {45000, 45029, 0}, {45000, 45030, -1},
                 {45100.9, 45000.5, 3}, {45729, 45000, 24}}; // 729 days: 12 + 364 div 30
    for (const auto& c : cases)
        EXPECT_EQ(MonthsBetween(c.a, c.b), c.months) << c.a << " " << c.b;
    // A damaged date is bounded, never undefined.
    EXPECT_EQ(MonthsBetween(1e300, 0), MonthsBetween(1e7, 0));
    // A date that is not a number counts as day 0, which lies 365 days before the other date: -12
    // months.
    EXPECT_EQ(MonthsBetween(std::nan(""), 365), -12);
    using namespace std::chrono;
    EXPECT_EQ(ExecBaseDate(), base::DateToDayNumber(year_month_day{year{1985}, January, day{1}}));
}

TEST(PlanningDate, RatesAndExecutiveProjection) {
    // The yearly rate compounds and is rounded to two decimals. Half a year at 2.5 % is the square
    // root of 1.025, or 1.01242, hence 1.24; half a year back is 1 / 1.01242 = 0.98773, hence
    // -1.23. Simple halving would give 1.25 both ways.
    EXPECT_FLOAT_EQ(PlanningDateRate(2.5f, 6), 1.24f);
    EXPECT_FLOAT_EQ(PlanningDateRate(2.5f, -6), -1.23f);
    EXPECT_FLOAT_EQ(PlanningDateRate(2.5f, 0), 0.0f);
    EXPECT_FLOAT_EQ(PlanningDateRate(2.4f, 12), 2.4f);
    EXPECT_FLOAT_EQ(PlanningDateRate(0.0f, 30), 0.0f);

    // c is the current point, o the old one, m2 the months to project and m1 the months between
    // the two points. The trend is carried on in a straight line: 200,000 + 100,000 x 40 / 400 =
    // 210,000. For the fourth case below the floor, 50 - 950 = -900 becomes 1.
    struct Case {
        std::int32_t c, o;
        int m2, m1;
        std::int32_t pd;
    } cases[] = {
        {200000, 100000, 0, 400, 200000}, // at the data date the current point stands
        {200000, 100000, 40, 400, 210000},
        {200000, 100000, -40, 400, 190000},
        {100, 99, 1, 2, 100},    // 100.5: half to even
        {101, 100, 1, 2, 102},   // 101.5
        {50, 1000, 400, 400, 1}, // never below 1
        {0, 0, 12, 400, 1},
        {5000, 1000, 12, 0, 5000}, // no months since 1985: no trend
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectExecPoint(c.c, c.o, c.m2, c.m1), c.pd) << c.c << " " << c.o;
    // The same line for a figure with decimals: 12.5 + 2.5 x 6 / 300 = 12.55, this time not
    // rounded to a whole number.
    EXPECT_FLOAT_EQ(ProjectExecValue(12.5f, 10.0f, 6, 300), 12.55f);
}

TEST(Ranges, MedianAndPercentileSpreads) {
    // A figure that the median conversion turns into 50,000 at a spread of 20 %.
    const double r0 = (50000 + 21.6748419 * std::sqrt(20.0) + 160.3715 - 0.0485916 * 20) / 0.99;
    EXPECT_NEAR(MeanToMedian(static_cast<float>(r0), 20), 50000.0f, 0.01f);
    // The upper side is 1.3 times as wide as the lower one: 20 % of 50,000 is 10,000 down and
    // 13,000 up. The last argument picks the percentile pair: 1 takes the full width, 4 takes
    // 0.5313 of it, and 9 takes none and returns the median.
    EXPECT_FLOAT_EQ(HiRangeOf(50000, 20, 1), 63000);
    EXPECT_FLOAT_EQ(LoRangeOf(50000, 20, 1), 40000);
    EXPECT_FLOAT_EQ(HiRangeOf(50000, 20, 4), 50000 + 13000 * 0.5313f);
    EXPECT_FLOAT_EQ(LoRangeOf(50000, 20, 4), 50000 - 10000 * 0.5313f);
    EXPECT_FLOAT_EQ(HiRangeOf(50000, 20, 9), 50000);
    EXPECT_FLOAT_EQ(LoRangeOf(50000, 20, 9), 50000);

    // The names follow the same numbers as the spreads above, so the two must be changed together.
    EXPECT_EQ(LoPctStr(1), "10th Percentile");
    EXPECT_EQ(HiPctStr(1), "90th Percentile");
    EXPECT_EQ(LoPctStr(4), "25th Percentile");
    EXPECT_EQ(HiPctStr(4), "75th Percentile");
    EXPECT_EQ(LoPctStr(9), "50th Percentile");
    EXPECT_EQ(HiPctStr(9), "50th Percentile");
}

TEST(Incentive, InterpolatesThePercentagePoints) {
    // By revenue the points are read over the logarithm of the size: sqrt(10) x 100 has the
    // logarithm 2.5, halfway between 800 and 1,100, hence 950. By experience the 600, 800 and
    // 1,100 stand at 1 year, at xAxis years and at twice that. With xAxis 6, 3.5 years is halfway
    // from 1 to 6, hence 700.
    const std::array<std::uint16_t, 6> B{500, 600, 800, 1100, 1500, 0};
    struct Case {
        bool revenue;
        std::int8_t xAxis;
        double size, years, pct;
    } cases[] = {
        {true, 60, 10, 0, 600}, // knots
        {true, 60, 100, 0, 800},
        {true, 60, 1000, 0, 1100},
        {true, 60, 10000, 0, 1500},
        {true, 60, 5, 0, 500.00043}, // log10 5 is 0.698970004
        {true, 60, std::sqrt(10.0) * 100, 0, 950},
        {true, 60, 100000, 0, 1900}, // extrapolated past 10,000 million
        {false, 6, 0, 1, 600},
        {false, 6, 0, 6, 800},
        {false, 6, 0, 12, 1100},
        {false, 6, 0, 3.5, 700},
        {false, 6, 0, 18, 1400}, // extrapolated past twice the middle
        {false, 1, 0, 1, 600},   // middle of 1 year: no division by zero
    };
    for (const auto& c : cases)
        EXPECT_NEAR(IncentivePct(B, c.revenue, c.xAxis, c.size, c.years), c.pct, 0.01)
            << c.revenue << " " << c.size << " " << c.years;
}

TEST(Incentive, SalesSplitAndShare) {
    // The incentive is 100,000 x 0.2 x 0.5 = 10,000, and the base is what remains of the total.
    const auto s = SalesSplit(100000, 0.2, 0.0f, 0.5f, 0.0f);
    EXPECT_DOUBLE_EQ(s.incentive, 10000);
    EXPECT_DOUBLE_EQ(s.base, 90000);
    // An incentive of 90 % would leave a base of 10,000, which is raised to the floor of 31,200
    // given as the last argument.
    EXPECT_DOUBLE_EQ(SalesSplit(100000, 0.9, 0.0f, 1.0f, 31200.0f).base, 31200); // the floor
    EXPECT_DOUBLE_EQ(IncentiveShare(80000, 100000), 0.2);
    // A total of zero or below has no share to speak of; the result is 0 instead of a division by
    // zero or a share with the wrong sign.
    EXPECT_DOUBLE_EQ(IncentiveShare(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(IncentiveShare(10, -50), 0.0);
}

TEST(PayPeriod, ConvertsAndInverts) {
    // 83,200 over 52 weeks of 40 hours, or 2,080 hours, is 40.
    EXPECT_NEAR(SalPerPeriodOf(83200, ppHourly, 40, 12), 40.00f, 0.005f);
    struct Case {
        TPayPeriod p;
        // h is the hours in a week and m the months paid in a year. With 13 months, 78,000 is
        // 6,000 a month; 6,000 x 12 / 52 is 1,384.62 a week, and over 37 hours that makes 37.42.
        unsigned h, m;
        float perPeriod;
    } cases[] = {{ppAnnual, 40, 12, 78000},    {ppMonthly, 40, 12, 6500},
                 {ppBiMonthly, 40, 12, 3250},  {ppWeekly, 40, 12, 1500.0012f},
                 {ppHourly, 37, 13, 37.4221f}, {ppMonthly, 0, 0, 6500}, // 0: 40 hours, 12 months
                 {ppHourly, 0, 0, 37.5003f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.p));
        const float v = SalPerPeriodOf(78000, c.p, c.h, c.m);
        EXPECT_NEAR(v, c.perPeriod, 0.001f);
        // The way back must use the same hours and months, and must replace zeros by the same
        // defaults, or the annual figure would not return.
        EXPECT_NEAR(SalAnnualPeriodOf(v, c.p, c.h, c.m), 78000.0f, 0.01f);
    }
    // Ten million an hour would be 20.8 billion a year, so the annual figure is held at its upper
    // limit. The limit applies to a figure that is already annual as well.
    EXPECT_FLOAT_EQ(SalAnnualPeriodOf(1e7f, ppHourly, 40, 12), 999999000.0f);
    EXPECT_FLOAT_EQ(SalAnnualPeriodOf(2e9f, ppAnnual, 40, 12), 999999000.0f);
}

} // namespace
} // namespace movra::engine
