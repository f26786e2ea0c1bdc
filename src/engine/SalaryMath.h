#pragma once
// The numeric core of the salary engine: the revenue and contour splines, month counting,
// the planning-date rates and the executive projection, the mean-to-median conversion, the
// percentile spreads, the incentive interpolation, the sales split and the pay-period
// conversions. TCalcSalary strings these together; each is a pure function so that it can be
// checked on its own.
//
// Money is annual unless a function says otherwise. Where the engine works in single
// precision (float), these functions do too, so a figure comes out the same to the last unit.

#include "base/MyExceptions.h"
#include "engine/TCalcSettings.h"
#include "refdata/areas/AreaRecords.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace movra::engine {

// Salary levels of a position in an area, by national salary (see SalStruc).
enum TSalLevels : std::uint8_t {
    slWage = 0,
    slLow,
    slMid,
    slHigh,
    slManagement1,
    slManagement2,
    slManagement3,
    slManagement4
};

// Annual U.S. dollars: the seven middle values bound the salary levels, all nine are the knots
// of the geographic differential curves.
inline constexpr const std::array<std::int32_t, 9>& SalLevelBreakPoints =
    refdata::areas::kSalLevelBreakPoints;

// Percent a year per level, slWage .. slManagement4.
using TSalInflatRates = std::array<float, 8>;
inline constexpr TSalInflatRates kDefaultInflatRates{2.3f, 2.4f, 2.5f, 2.6f,
                                                     2.7f, 2.7f, 2.7f, 2.7f};

// Spread factors by percentile index 1..9 (index 0 is never used): 10th/90th .. 50th/50th.
inline constexpr std::array<float, 10> PercentileFactors{
    0.0f, 1.0f, 0.8125f, 0.6641f, 0.5313f, 0.4141f, 0.3047f, 0.2031f, 0.1016f, 0.0f};

// A spline that cannot be evaluated; the message is one of the two texts below (or, for a
// curve of fewer than two points, the first).
class ESplineError : public base::EMyException {
public:
    using EMyException::EMyException;
};
inline constexpr const char* kContourTooManyPoints =
    "Number of Contour defining points exceeds 100";
inline constexpr const char* kNewtonNotConverged =
    "Newton iteration for spline parameter not converged after 25 iterations";

// log10 of 5, 10, 100, 1000 and 10000 million: the x values of the revenue curve's points.
inline constexpr std::array<double, 5> kRevenueKnotX{0.69897, 1.0, 2.0, 3.0, 4.0};

// The natural cubic spline through (kRevenueKnotX[k], Y[k]) at b, extrapolating the first
// segment below 1 and the last above 3. Uses the fixed inverse of the spline's system for
// these spacings, held to six digits, so it differs from an exact solve in the sixth digit.
double RevenueSplineValue(const std::array<double, 5>& Y, double b);

// A parametric natural cubic spline through (X[i], Y[i]), i = 0..n, in which X and Y are
// cubics of the point index; the value of Y where X equals x, found by Newton's method on the
// segment whose right end is the first X above x (the last segment when there is none).
// `slope`, when given, receives dY/dX there. Raises ESplineError with kContourTooManyPoints
// for more than 100 points (or fewer than 2, which make no segment), and with
// kNewtonNotConverged when 25 iterations do not settle (equal X values, values that are not
// numbers). X and Y must be of equal length.
double ContourSplineValue(std::span<const double> X, std::span<const double> Y, double x,
                          double* slope = nullptr);

// The tangents of one coordinate of a contour spline: the first derivatives D[0..n] of the
// coordinate in the point index, as ContourSplineValue solves them. `D` must be as long as `v`
// (2 to 100 values).
void ContourTangents(std::span<const double> v, std::span<double> D);
// ContourTangents of three values, to the last bit.
void ContourTangents3(const std::array<double, 3>& v, std::array<double, 3>& D);
// ContourSplineValue with the tangents of both coordinates already solved (a curve asked
// again keeps them); the same value to the last bit, and the same errors.
double ContourSplineValueWith(std::span<const double> X, std::span<const double> DX,
                              std::span<const double> Y, std::span<const double> DY, double x,
                              double* slope = nullptr);

// One segment of a contour spline coordinate between two points: a cubic of the parameter t,
// 0 at the left point and 1 at the right.
struct TContourCubic {
    double a, b, c, d;
    double At(double t) const { return a + t * (b + t * (c + t * d)); }
    double Slope(double t) const { return b + t * (2.0 * c + t * 3.0 * d); }
};
// The segments of one coordinate from its values and tangents (ContourTangents): n values
// make n - 1 segments. Raises ESplineError with kContourTooManyPoints for sizes that do not
// fit.
void ContourSegments(std::span<const double> v, std::span<const double> D,
                     std::span<TContourCubic> segments);
// Y where X equals x on one segment whose X runs from xLeft to xRight: the parameter by
// Newton's method from the straight line's, as ContourSplineValue finds it. `slope`, when
// given, receives dY/dX there. Raises ESplineError with kNewtonNotConverged when 25
// iterations do not settle.
inline double ContourSegmentValue(double xLeft, double xRight, const TContourCubic& cx,
                                  const TContourCubic& cy, double x, double* slope = nullptr) {
    double t = (x - xLeft) / (xRight - xLeft);
    for (int iter = 0; iter < 25; ++iter) {
        const double dxdt = cx.Slope(t);
        const double next = t - (cx.At(t) - x) / dxdt;
        if (std::fabs(next - t) < 0.00001) {
            if (slope)
                *slope = cy.Slope(next) / dxdt;
            return cy.At(next);
        }
        t = next;
    }
    throw ESplineError(kNewtonNotConverged);
}
// The same for a curve of N points held in arrays (no sizes to check).
template <std::size_t N>
double ContourSegmentsValue(const std::array<double, N>& X,
                            const std::array<TContourCubic, N - 1>& cx,
                            const std::array<TContourCubic, N - 1>& cy, double x) {
    static_assert(N >= 2 && N <= 100);
    std::size_t i = 0;
    while (i < N - 1 && !(x < X[i + 1]))
        ++i;
    if (i == N - 1)
        i = N - 2;
    return ContourSegmentValue(X[i], X[i + 1], cx[i], cy[i], x);
}
// ContourSplineValueWith for a curve of N points held in arrays (no sizes to check).
template <std::size_t N>
double ContourSplineValueWith(const std::array<double, N>& X, const std::array<double, N>& DX,
                              const std::array<double, N>& Y, const std::array<double, N>& DY,
                              double x) {
    static_assert(N >= 2 && N <= 100);
    std::size_t i = 0;
    while (i < N - 1 && !(x < X[i + 1]))
        ++i;
    if (i == N - 1)
        i = N - 2;
    auto segment = [i](const std::array<double, N>& v, const std::array<double, N>& D) {
        return TContourCubic{v[i], D[i], 3.0 * (v[i + 1] - v[i]) - 2.0 * D[i] - D[i + 1],
                             2.0 * (v[i] - v[i + 1]) + D[i] + D[i + 1]};
    };
    return ContourSegmentValue(X[i], X[i + 1], segment(X, DX), segment(Y, DY), x);
}
// ContourSplineValueWith from the segments of both coordinates, solved once for a curve asked
// many times; the same value to the last bit, and the same errors.
double ContourSegmentsValue(std::span<const double> X, std::span<const TContourCubic> cx,
                            std::span<const TContourCubic> cy, double x);

// Whole months from day number b to day number a: days = trunc(a) - trunc(b), then
// (days / 365) * 12 + (days % 365) / 30, both divisions toward zero (-400 days: -13). Day
// numbers are taken within +-10,000,000 (a date that is not a number counts as day 0).
int MonthsBetween(double a, double b);

// Day number of 1 January 1985, the base date of the executive curves.
double ExecBaseDate();

// An executive pay point projected `m2` months past the data date along its trend since 1985
// (`m1` months from 1985 to the data date): max(1, round-half-even(c + (c - o) * m2 / m1))
// in single precision. With m1 = 0 the trend is undefined and the current point stands.
std::int32_t ProjectExecPoint(std::int32_t c, std::int32_t o, int m2, int m1);
// The same projection, unrounded and unbounded, for the standard error.
float ProjectExecValue(float c, float o, int m2, int m1);

// Percent by which pay moves over `months` months at `ratePct` percent a year, compounded
// monthly and rounded to two decimals (RoundToDecimals); a negative month count gives the
// compounded decline: 6 months at 2.5 give 1.24, -6 months give -1.23.
float PlanningDateRate(float ratePct, int months);

// The mean-to-median conversion of the survey for a spread of `vStdDev` percent:
// -21.6748419 sqrt(v) + (0.99 r - 160.3715) + 0.0485916 v.
float MeanToMedian(float r, std::uint8_t vStdDev);
// Its two terms of the spread alone, -21.6748419 sqrt(v) and 0.0485916 v, for a spread that
// serves many figures; MeanToMedianWith gives the same value as MeanToMedian to the last bit.
struct TMedianTerms {
    double root, linear;
};
TMedianTerms MedianTermsOf(std::uint8_t vStdDev);
inline float MeanToMedianWith(float r, const TMedianTerms& terms) {
    return static_cast<float>(terms.root + (0.99 * r - 160.3715) + terms.linear);
}

// The percentile spread around a median figure r for a spread of `vStdDev` percent and
// percentile index 1..9 (others count as 9, no spread). The high side is 1.3 times as wide:
//   high = r + (v r 1.3 / 100) * factor,  low = r - r v factor / 100.
float HiRangeOf(float r, std::uint8_t vStdDev, int pctIdx);
float LoRangeOf(float r, std::uint8_t vStdDev, int pctIdx);

// "10th Percentile" .. "50th Percentile" for the low index, "90th" .. "50th" for the high.
std::string LoPctStr(int loPct);
std::string HiPctStr(int hiPct);

// The line through (x1, y1) and (x2, y2) at x; y1 when x1 equals x2.
double LinearAt(double x1, double y1, double x2, double y2, double x);

// The incentive percentage of a position in hundredths of a percent, from its BonusPcts B:
// revenue-based positions by x = log10(size in millions) between (0.69897, B0), (1, B1),
// (2, B2), (3, B3), (4, B4); experience-based by x = years between (1, B1), (xAxis, B2),
// (2 xAxis, B3); the outer pieces extrapolate.
double IncentivePct(const std::array<std::uint16_t, 6>& B, bool revenueBased, std::int8_t xAxis,
                    double sizeMillions, double years);

// The incentive share of a total: (total - base) / total, 0 for a total of 0 or below.
double IncentiveShare(double base, double total);

// Sales positions: the incentive q * (coef T + intr) * T of an adjusted total T, and the base
// that remains, never below `minSal`.
struct TSalesSplit {
    double base;
    double incentive;
};
TSalesSplit SalesSplit(double total, double share, float coef, float intr, float minSal);

// An annual amount in the pay period (monthly v / m, semi-monthly v / m / 2, weekly
// v / m / 4.33333, hourly v / m / 4.33333 / h) and back. Hours a week `hpw` and months a year
// `mpy` of 0 stand for the usual 40 and 12 (a state record without them must not divide by
// zero). The annual form is held to 999,999,000.
float SalPerPeriodOf(float v, TPayPeriod period, unsigned hpw, unsigned mpy);
float SalAnnualPeriodOf(float v, TPayPeriod period, unsigned hpw, unsigned mpy);

} // namespace movra::engine
