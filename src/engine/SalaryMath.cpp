/*
 * Holds the arithmetic of salary estimates: spline interpolation, projection over time, percentile
 * ranges, incentive shares and conversion between pay periods. The functions keep no state between
 * calls. The contour spline works in stages that can be run together or apart: tangents from the
 * points, cubics from the tangents, then a value at x; a caller that evaluates one contour
 * repeatedly can keep the tangents or the cubics.
 */
#include "engine/SalaryMath.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace movra::engine {
namespace {

// Rows of the inverse of the revenue spline's tridiagonal system (the first column still to be
// multiplied by 1.53724), as the system holds them.
constexpr double kRevInverse[3][3] = {{0.278546, -0.114185, 0.0285462},
                                      {-0.074279, 0.297116, -0.074279},
                                      {0.0185697, -0.074279, 0.26857}};
// Equals 2 / (0.30103 + 1), rounded, from the two unequal spacings around the first inner knot;
// 0.30103 is the distance from log10(5) to log10(10).
constexpr double kRevFirstColumn = 1.53724;
constexpr std::array<double, 4> kRevSpacing{0.30103, 1.0, 1.0, 1.0};

// First derivatives at the points of a natural parametric spline coordinate (unit spacing in
// the parameter): the tridiagonal system 2D0 + D1 = 3(v1 - v0), D(i-1) + 4Di + D(i+1) =
// 3(v(i+1) - v(i-1)), D(n-1) + 2Dn = 3(vn - v(n-1)), by one forward sweep and back
// substitution.
using TPointArray = std::array<double, 100>; // the most points a contour may have

// Each step expresses D[i] as w[i] * D[i + 1] + e[i]; the last equation then gives D[n] and the
// loop runs back. For v = 0, 1, 4 the sweep gives e = 1.5, 3 and the result is D = 0.5, 2, 3.5.
// The divisors stay at 1.5 or more, so none is zero. Callers must first check for 2 to 100 points,
// as w and e have fixed room.
void Tangents(std::span<const double> v, std::span<double> D) {
    const std::size_t n = v.size() - 1;
    TPointArray w, e;
    w[0] = -0.5;
    e[0] = 1.5 * (v[1] - v[0]);
    for (std::size_t i = 1; i < n; ++i) {
        w[i] = -1.0 / (4.0 + w[i - 1]);
        e[i] = (e[i - 1] - 3.0 * (v[i + 1] - v[i - 1])) * w[i];
    }
    D[n] = (3.0 * (v[n] - v[n - 1]) - e[n - 1]) / (2.0 + w[n - 1]);
    for (std::size_t i = n; i-- > 0;)
        D[i] = w[i] * D[i + 1] + e[i];
}

// Coefficients in rising powers of a parameter running from 0 to 1 over the segment. They sum to
// v[i + 1], so neighbouring segments meet: for v = 0, 1, 4 and i = 0 they are 0, 0.5, 0, 0.5,
// which add up to 1.
TContourCubic Segment(std::span<const double> v, std::span<const double> D, std::size_t i) {
    return {v[i], D[i], 3.0 * (v[i + 1] - v[i]) - 2.0 * D[i] - D[i + 1],
            2.0 * (v[i] - v[i + 1]) + D[i] + D[i + 1]};
}

// The segment whose right end is the first X above x (the last when there is none).
std::size_t SegmentOf(std::span<const double> X, double x) {
    const std::size_t n = X.size() - 1;
    std::size_t i = 0;
    // An x equal to an inner point belongs to the segment on its right; the negated test sends a
    // NaN to the last segment.
    while (i < n && !(x < X[i + 1]))
        ++i;
    if (i == n)
        i = n - 1;
    return i;
}

double NewtonValue(std::span<const double> X, std::size_t i, const TContourCubic& cx,
                   const TContourCubic& cy, double x, double* slope) {
    return ContourSegmentValue(X[i], X[i + 1], cx, cy, x, slope);
}

// Converting a float outside the int32 range is undefined, so the bounds are tested first. The
// negated test sends NaN to the minimum.
std::int32_t ClampToInt32(float v) {
    if (!(v > -2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    if (!(v < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

int ValidPctIdx(int idx) {
    return idx >= 1 && idx <= 9 ? idx : 9;
}

} // namespace

double RevenueSplineValue(const std::array<double, 5>& Y, double b) {
    std::array<double, 4> s{};
    for (std::size_t k = 0; k < 4; ++k)
        s[k] = (Y[k + 1] - Y[k]) / kRevSpacing[k];
    const double d0 = s[1] - s[0], d1 = s[2] - s[1], d2 = s[3] - s[2];
    // Second derivatives at the knots; m[0] and m[4] stay 0, the natural end condition.
    std::array<double, 5> m{};
    for (std::size_t r = 0; r < 3; ++r)
        m[r + 1] = 6.0 * (kRevFirstColumn * kRevInverse[r][0] * d0 + kRevInverse[r][1] * d1 +
                          kRevInverse[r][2] * d2);
    // A value on an inner knot takes the segment to its left, and values beyond either end
    // continue the end cubic.
    const std::size_t k = b <= 1.0 ? 0 : b <= 2.0 ? 1 : b <= 3.0 ? 2 : 3;
    const double h = kRevSpacing[k];
    const double t = b - kRevenueKnotX[k];
    const double B = s[k] - h / 6.0 * (2.0 * m[k] + m[k + 1]);
    const double C = m[k] / 2.0;
    const double D = (m[k + 1] - m[k]) / (6.0 * h);
    return Y[k] + t * (B + t * (C + t * D));
}

void ContourTangents(std::span<const double> v, std::span<double> D) {
    if (v.size() > 100 || v.size() < 2 || D.size() != v.size())
        throw ESplineError(kContourTooManyPoints);
    Tangents(v, D);
}

void ContourTangents3(const std::array<double, 3>& v, std::array<double, 3>& D) {
    // Tangents for n = 2, step by step.
    const double w0 = -0.5;
    const double e0 = 1.5 * (v[1] - v[0]);
    const double w1 = -1.0 / (4.0 + w0);
    const double e1 = (e0 - 3.0 * (v[2] - v[0])) * w1;
    D[2] = (3.0 * (v[2] - v[1]) - e1) / (2.0 + w1);
    D[1] = w1 * D[2] + e1;
    D[0] = w0 * D[1] + e0;
}

double ContourSplineValue(std::span<const double> X, std::span<const double> Y, double x,
                          double* slope) {
    if (X.size() > 100 || X.size() < 2 || Y.size() != X.size())
        throw ESplineError(kContourTooManyPoints);
    TPointArray DX, DY;
    Tangents(X, std::span(DX).first(X.size()));
    Tangents(Y, std::span(DY).first(Y.size()));
    return ContourSplineValueWith(X, std::span(DX).first(X.size()), Y,
                                  std::span(DY).first(Y.size()), x, slope);
}

double ContourSplineValueWith(std::span<const double> X, std::span<const double> DX,
                              std::span<const double> Y, std::span<const double> DY, double x,
                              double* slope) {
    if (X.size() > 100 || X.size() < 2 || Y.size() != X.size() || DX.size() != X.size() ||
        DY.size() != X.size())
        throw ESplineError(kContourTooManyPoints);
    const std::size_t i = SegmentOf(X, x);
    return NewtonValue(X, i, Segment(X, DX, i), Segment(Y, DY, i), x, slope);
}

void ContourSegments(std::span<const double> v, std::span<const double> D,
                     std::span<TContourCubic> segments) {
    if (v.size() > 100 || v.size() < 2 || D.size() != v.size() || segments.size() != v.size() - 1)
        throw ESplineError(kContourTooManyPoints);
    for (std::size_t i = 0; i < segments.size(); ++i)
        segments[i] = Segment(v, D, i);
}

double ContourSegmentsValue(std::span<const double> X, std::span<const TContourCubic> cx,
                            std::span<const TContourCubic> cy, double x) {
    if (X.size() > 100 || X.size() < 2 || cx.size() != X.size() - 1 || cy.size() != cx.size())
        throw ESplineError(kContourTooManyPoints);
    const std::size_t i = SegmentOf(X, x);
    return NewtonValue(X, i, cx[i], cy[i], x, nullptr);
}

int MonthsBetween(double a, double b) {
    // Day numbers beyond any calendar (a damaged profile's date) count as the nearest bound,
    // a date that is not a number as day 0.
    auto day = [](double d) {
        return d == d ? static_cast<long long>(std::trunc(std::clamp(d, -1e7, 1e7))) : 0LL;
    };
    // A year counts as 365 days and a month as 30: 400 days give 12 + 35 / 30 = 13 months, and
    // -400 give -13, since division truncates toward zero.
    const long long days = day(a) - day(b);
    return static_cast<int>((days / 365) * 12 + (days % 365) / 30);
}

double ExecBaseDate() {
    return 31048; // 1 January 1985
}

// Extends the straight line from o to c, m1 apart, by a further m2: c = 110, o = 100, m1 = 12, m2
// = 6 gives 115. With m1 = 0 there is no slope, so c stands.
float ProjectExecValue(float c, float o, int m2, int m1) {
    if (m1 == 0)
        return c;
    return c + (c - o) * static_cast<float>(m2) / static_cast<float>(m1);
}

std::int32_t ProjectExecPoint(std::int32_t c, std::int32_t o, int m2, int m1) {
    const float v = ProjectExecValue(static_cast<float>(c), static_cast<float>(o), m2, m1);
    // The floor comes last, so a steep fall or a NaN, which clamps to the minimum, also yields 1.
    return std::max<std::int32_t>(1, ClampToInt32(std::nearbyintf(v)));
}

float PlanningDateRate(float ratePct, int months) {
    float f = std::pow(1.0f + 0.01f * ratePct, 1.0f / 12.0f);
    float m = static_cast<float>(months);
    if (m < 0.0f) {
        // Going back in time uses the inverse factor: 5 percent over -12 months is 1 / 1.05 - 1,
        // or -4.76.
        f = 1.0f / f;
        m = -m;
    }
    return static_cast<float>(base::RoundToDecimals(2, (std::pow(f, m) - 1.0f) * 100.0f));
}

TMedianTerms MedianTermsOf(std::uint8_t vStdDev) {
    const double v = vStdDev;
    return {-21.6748419 * std::sqrt(v), 0.0485916 * v};
}

float MeanToMedian(float r, std::uint8_t vStdDev) {
    return MeanToMedianWith(r, MedianTermsOf(vStdDev));
}

float HiRangeOf(float r, std::uint8_t vStdDev, int pctIdx) {
    // The upper spread is 1.3 times the one in LoRangeOf: r = 50000 and vStdDev = 20 give 13000
    // here and 10000 there, each times the percentile factor. An index outside 1..9 counts as 9.
    const auto spread = static_cast<float>(vStdDev * static_cast<double>(r) * 1.3 * 0.01);
    return static_cast<float>(r + static_cast<double>(spread) *
                                      static_cast<double>(PercentileFactors[ValidPctIdx(pctIdx)]));
}

float LoRangeOf(float r, std::uint8_t vStdDev, int pctIdx) {
    return static_cast<float>(r - 0.01 * r * vStdDev *
                                      static_cast<double>(PercentileFactors[ValidPctIdx(pctIdx)]));
}

std::string LoPctStr(int loPct) {
    return std::to_string(5 * loPct + 5) + "th Percentile";
}

std::string HiPctStr(int hiPct) {
    return std::to_string(95 - 5 * hiPct) + "th Percentile";
}

double LinearAt(double x1, double y1, double x2, double y2, double x) {
    // IncentivePct relies on this when xAxis is 1, where its first two points coincide.
    if (x1 == x2)
        return y1;
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

// Revenue is interpolated on a log10 scale, so the size must be above 0: 30 million is x = 1.477,
// and B[1] = 10, B[2] = 20 give 14.77. Otherwise the points lie at 1, xAxis and 2 * xAxis years.
// Values beyond the end points follow the end line.
double IncentivePct(const std::array<std::uint16_t, 6>& B, bool revenueBased, std::int8_t xAxis,
                    double sizeMillions, double years) {
    if (revenueBased) {
        const double x = std::log10(sizeMillions);
        if (sizeMillions <= 10)
            return LinearAt(0.69897, B[0], 1, B[1], x);
        if (sizeMillions <= 100)
            return LinearAt(1, B[1], 2, B[2], x);
        if (sizeMillions <= 1000)
            return LinearAt(2, B[2], 3, B[3], x);
        return LinearAt(3, B[3], 4, B[4], x);
    }
    if (years <= xAxis)
        return LinearAt(1, B[1], xAxis, B[2], years);
    return LinearAt(xAxis, B[2], 2.0 * xAxis, B[3], years);
}

double IncentiveShare(double base, double total) {
    return total > 0 ? (total - base) / total : 0.0;
}

TSalesSplit SalesSplit(double total, double share, float coef, float intr, float minSal) {
    const double incentive =
        share * (static_cast<double>(coef) * total + static_cast<double>(intr)) * total;
    // The floor lifts only the base part; the incentive is not reduced, so the two can add up to
    // more than the total.
    return {std::max(total - incentive, static_cast<double>(minSal)), incentive};
}

float SalPerPeriodOf(float v, TPayPeriod period, unsigned hpw, unsigned mpy) {
    // Zero hours or months mean the defaults 40 and 12. The hourly figure for 52000 is then 52000
    // / 12 / 4.33333 / 40, about 25.
    const double h = hpw ? hpw : 40, m = mpy ? mpy : 12;
    switch (period) {
    case ppMonthly:
        return static_cast<float>(v / m);
    case ppBiMonthly:
        return static_cast<float>(v / m / 2);
    case ppWeekly:
        return static_cast<float>(v / m / 4.33333);
    case ppHourly:
        return static_cast<float>(v / m / 4.33333 / h);
    case ppAnnual:
        break;
    }
    return v;
}

float SalAnnualPeriodOf(float v, TPayPeriod period, unsigned hpw, unsigned mpy) {
    const double h = hpw ? hpw : 40, m = mpy ? mpy : 12;
    double r = v;
    switch (period) {
    case ppMonthly:
        r = v * m;
        break;
    case ppBiMonthly:
        r = v * m * 2;
        break;
    case ppWeekly:
        r = v * m * 4.33333;
        break;
    case ppHourly:
        r = v * m * 4.33333 * h;
        break;
    case ppAnnual:
        break;
    }
    // Capped while still a double, before narrowing; annual input passes through the cap too.
    return static_cast<float>(std::min(r, 999999000.0));
}

} // namespace movra::engine
