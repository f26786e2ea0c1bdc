#pragma once
// TSDCalcNumPts: the sampling model behind the salary scatter graph. It tells how many of N
// survey points fall in one cell [s1, s2] x [t1, t2] of the graph (salary by experience t):
// experience is normal around t = 1 with deviation StdDev_T, and salary at each t is normal
// around the view's middle salary with a spread taken from the view's percentile salaries,
// separately above and below the middle.
//
// Salaries are in the view's units (per pay period); FGetSal is always asked with the
// per-period flag set.

#include "engine/TCalcSettings.h"

#include <array>
#include <functional>

namespace movra::engine {

// The view's salary at experience x for a percentile kind and index, per pay period when
// `perPeriod`.
using TGetSalFunc =
    std::function<double(double x, TPercentileCalc kind, int pctIndex, bool perPeriod)>;
// Called with true before the mean salary of the spread computation is asked for and with
// false after it: the view suspends its median conversion meanwhile. Optional.
using TSuspendMedianFunc = std::function<void(bool suspend)>;

// The z with Phi(z) = g (0 < g < 1), by Newton's method from 2.2 - sqrt(4.84 - 10 (g - 0.5)),
// (from 0 where that has no value, g above 0.984), steps until one is below 0.00001.
// EMyException for g outside (0, 1) or no convergence.
double NormalQuantile(double g);

class TSDCalcNumPts {
public:
    explicit TSDCalcNumPts(TGetSalFunc getSal, TSuspendMedianFunc suspendMedian = {});

    void SetBounds(double tMin, double tMax, double sMin, double sMax);
    void SetCellBounds(double s1, double s2, double t1, double t2);
    void SetStdDev(double stdDevT) { StdDev_T = stdDevT; }

    // Computes the high and low spreads at t1, t2, t3 (normally 1, xAxis, 2 xAxis; t2 becomes
    // L_T) and the normalizer a_prob over the whole graph (SetBounds and SetStdDev first).
    // Equal nodes lower the degree of the interpolation instead of dividing by zero. Raises
    // EMyException "Error: Simpson - too many steps" when the integral does not converge.
    void InitLagrange(double t1, double t2, double t3);

    // Round-half-even of (integral of the density over the cell) x N x a_prob; 0 when the
    // whole graph holds no probability. Raises as InitLagrange.
    int Solve(int N);

    // The density at x for the current cell, and its integral over [t1, t2] divided by
    // 2 sqrt(2 pi) StdDev_T (exposed for tests and the graph's diagnostics).
    double Density(double x) const;
    double Integrate(double t1, double t2) const;

    double SpreadHigh(double x) const { return Lagrange(hiSpread_, x); }
    double SpreadLow(double x) const { return Lagrange(loSpread_, x); }
    double a_prob() const { return a_prob_; }

private:
    struct TSpreadCurve {
        std::array<double, 3> nodes{1, 1, 1};
        std::array<double, 3> values{0, 0, 0};
        int count = 0; // distinct nodes in use
    };
    double Lagrange(const TSpreadCurve& c, double x) const;
    double SideSpread(double x, bool high) const;

    TGetSalFunc FGetSal;
    TSuspendMedianFunc suspendMedian_;
    double s1 = 0, s2 = 0;
    double sCell1 = 0, sCell2 = 0, tCell1 = 0, tCell2 = 0;
    double sMin = 0, sMax = 0, tMin = 0, tMax = 0;
    double L_T = 1;
    double StdDev_T = 0;
    TSpreadCurve hiSpread_, loSpread_;
    double a_prob_ = 0;
};

} // namespace movra::engine
