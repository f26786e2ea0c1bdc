/*
 * Estimates how many of N points fall in one cell by integrating a density over t and scaling it
 * by the integral over the whole graph. InitLagrange samples the spreads at up to three nodes and
 * derives a_prob_; Solve then integrates the current cell and multiplies. Density reads s1 and s2
 * as the salary limits in force, and InitLagrange borrows these two fields for the whole graph.
 * Bounds, deviation and InitLagrange therefore come before Solve, and SetCellBounds before each
 * new cell.
 */
#include "engine/TSDCalcNumPts.h"

#include "base/MyExceptions.h"

#include <climits>
#include <cmath>

namespace movra::engine {
namespace {

constexpr int kMaxLevels = 20;
// The erf difference in Density is twice a probability, and the bell curve over t integrates to
// sqrt(2 pi) StdDev_T; Integrate divides both factors out with this constant.
constexpr double kTwoSqrtTwoPi = 5.013256549262000814;

// Scope guard: the destructor ends the suspension even when the salary callback throws. It keeps a
// reference, so the function must outlive it.
class TMedianSuspension {
public:
    explicit TMedianSuspension(const TSuspendMedianFunc& fn) : fn_(fn) {
        if (fn_)
            fn_(true);
    }
    ~TMedianSuspension() {
        if (fn_)
            fn_(false);
    }
    TMedianSuspension(const TMedianSuspension&) = delete;
    TMedianSuspension& operator=(const TMedianSuspension&) = delete;

private:
    const TSuspendMedianFunc& fn_;
};

} // namespace

double NormalQuantile(double g) {
    if (!(g > 0.0 && g < 1.0))
        throw base::EMyException("Normal quantile outside its range");
    // The start formula covers g up to 0.984; Newton's method on Phi also converges from 0.
    const double radicand = 4.84 - 10.0 * (g - 0.5);
    // For g = 0.9 the radicand is 0.84 and the start 1.283, already close to the root near 1.282.
    double z = radicand >= 0.0 ? 2.2 - std::sqrt(radicand) : 0.0;
    for (int i = 0; i < 100; ++i) {
        // The bracket is twice Phi(z) - g, and the remaining factors divide by twice the normal
        // density; 1.570795 approximates pi / 2.
        const double step = (std::erf(z / std::sqrt(2.0)) + 1.0 - 2.0 * g) * std::sqrt(1.570795) /
                            std::exp(-z * z / 2.0);
        // Far from zero the exponential underflows and the quotient is no longer finite; leaving
        // the loop leads to the exception below.
        if (!std::isfinite(step))
            break;
        z -= step;
        if (std::fabs(step) < 0.00001)
            return z;
    }
    throw base::EMyException("Normal quantile did not converge");
}

TSDCalcNumPts::TSDCalcNumPts(TGetSalFunc getSal, TSuspendMedianFunc suspendMedian)
    : FGetSal(std::move(getSal)), suspendMedian_(std::move(suspendMedian)) {}

void TSDCalcNumPts::SetBounds(double tMinValue, double tMaxValue, double sMinValue,
                              double sMaxValue) {
    tMin = tMinValue;
    tMax = tMaxValue;
    sMin = sMinValue;
    sMax = sMaxValue;
}

void TSDCalcNumPts::SetCellBounds(double cellS1, double cellS2, double t1, double t2) {
    s1 = sCell1 = cellS1;
    s2 = sCell2 = cellS2;
    tCell1 = t1;
    tCell2 = t2;
}

double TSDCalcNumPts::SideSpread(double x, bool high) const {
    double mean = 0;
    {
        // The inner block limits the suspension to the mean; the percentile salaries below are
        // asked for after it has ended.
        TMedianSuspension suspended(suspendMedian_);
        mean = FGetSal(x, pcMiddle, 0, true);
    }
    double sum = 0;
    for (int i : {1, 8}) {
        // Indexes 1 and 8 give g = 0.90 and 0.55 on the high side, 0.10 and 0.45 on the low side.
        // On the low side z is negative, so a salary below the mean still adds a positive spread.
        const double g = high ? 0.95 - 0.05 * i : 0.05 + 0.05 * i;
        const double z = NormalQuantile(g);
        const double sal = FGetSal(x, high ? pcHiRange : pcLoRange, i, true);
        sum += (sal - mean) / z / 5.0;
    }
    return sum / 2.0;
}

void TSDCalcNumPts::InitLagrange(double t1, double t2, double t3) {
    L_T = t2;
    for (auto* curve : {&hiSpread_, &loSpread_}) {
        const bool high = curve == &hiSpread_;
        curve->count = 0;
        for (double t : {t1, t2, t3}) {
            bool seen = false;
            for (int k = 0; k < curve->count; ++k)
                seen = seen || curve->nodes[static_cast<std::size_t>(k)] == t;
            // A repeated node would put a zero into Lagrange's denominators. Nodes 1, 1, 2 leave
            // two, hence a straight line.
            if (seen)
                continue;
            const auto k = static_cast<std::size_t>(curve->count++);
            curve->nodes[k] = t;
            curve->values[k] = SideSpread(t, high);
        }
    }
    // Integrate takes its salary limits from s1 and s2, so the cell's own are saved here and put
    // back on both the normal and the throwing path.
    const double cellLow = s1, cellHigh = s2;
    s1 = sMin;
    s2 = sMax;
    double whole = 0;
    try {
        whole = Integrate(tMin, tMax);
    } catch (...) {
        s1 = cellLow;
        s2 = cellHigh;
        throw;
    }
    s1 = cellLow;
    s2 = cellHigh;
    // A zero a_prob_ makes Solve return 0 instead of dividing by an empty or non-finite total.
    a_prob_ = (std::isfinite(whole) && whole > 0.0) ? 1.0 / whole : 0.0;
}

double TSDCalcNumPts::Lagrange(const TSpreadCurve& c, double x) const {
    double sum = 0;
    for (int i = 0; i < c.count; ++i) {
        double term = c.values[static_cast<std::size_t>(i)];
        for (int j = 0; j < c.count; ++j)
            if (j != i)
                term *=
                    (x - c.nodes[static_cast<std::size_t>(j)]) /
                    (c.nodes[static_cast<std::size_t>(i)] - c.nodes[static_cast<std::size_t>(j)]);
        sum += term;
    }
    return sum;
}

double TSDCalcNumPts::Density(double x) const {
    if (StdDev_T == 0.0)
        return 0.0;
    const double m = FGetSal(x, pcMiddle, 0, true);
    const double sh = SpreadHigh(x) * std::sqrt(2.0);
    const double sl = SpreadLow(x) * std::sqrt(2.0);
    double upper = sh, lower = sl;
    // A cell wholly on one side of the middle uses that side's spread for both limits. One that
    // straddles it, such as 40 to 60 around 50, keeps the high spread above and the low spread
    // below.
    if (s1 >= m && s2 >= m)
        lower = sh;
    else if (s1 <= m && s2 <= m)
        upper = sl;
    const double p = (upper == 0.0 || lower == 0.0)
                         ? 1.0
                         : std::erf((s2 - m) / upper) - std::erf((s1 - m) / lower);
    return std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * StdDev_T * StdDev_T)) * p;
}

double TSDCalcNumPts::Integrate(double a, double b) const {
    if (StdDev_T == 0.0)
        return 0.0;
    // Trapezoid rule refined by halving; Richardson's step turns each pair into Simpson's
    // rule. Level 2 gives the first Simpson estimate, so convergence is judged from level 3.
    double trap = 0, oldTrap = 0, oldSimpson = 0;
    for (int level = 1; level <= kMaxLevels; ++level) {
        if (level == 1) {
            trap = 0.5 * (b - a) * (Density(a) + Density(b));
        } else {
            // Just the new midpoints are evaluated: 1 at level 2, 2 at level 3, 262144 at level
            // 20. Averaging with the previous trap reuses the earlier points.
            const long points = 1L << (level - 2);
            const double step = (b - a) / static_cast<double>(points);
            double x = a + 0.5 * step, sum = 0;
            for (long k = 0; k < points; ++k, x += step)
                sum += Density(x);
            trap = 0.5 * (trap + (b - a) * sum / static_cast<double>(points));
        }
        const double simpson = (4.0 * trap - oldTrap) / 3.0;
        // The absolute term lets an integral at or near zero converge, where a purely relative
        // test could not be met.
        if (level > 2 &&
            std::fabs(simpson - oldSimpson) < 0.0001 * std::fabs(oldSimpson) + 0.000001)
            return simpson / (kTwoSqrtTwoPi * StdDev_T);
        oldSimpson = simpson;
        oldTrap = trap;
    }
    throw base::EMyException("Error: Simpson - too many steps");
}

int TSDCalcNumPts::Solve(int N) {
    const double v = std::nearbyint(Integrate(tCell1, tCell2) * N * a_prob_);
    if (!std::isfinite(v) || v <= 0.0)
        return 0;
    // Converting a double beyond the int range is undefined, so large counts are capped first.
    return v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

} // namespace movra::engine
