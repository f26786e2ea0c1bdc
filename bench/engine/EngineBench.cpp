// The scatter sampling model over every cell of a typical scatter graph (curve class 10, 500
// survey points, the cell sizes of the graph), as a ratio to calling the same salary function
// as often as the model does (the floor): the model's own cost beyond the view's salaries.
#include "BenchRatios.h"
#include "engine/TSDCalcNumPts.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace movra::engine;

constexpr int kXAxis = 10;
constexpr int kPoints = 500;

// A smooth stand-in for the view's salaries: a rising curve with percentiles spread around it.
double Salary(double x, TPercentileCalc kind, int i, bool) {
    const double middle = 30000.0 * std::pow(1.06, x);
    const double spread = 0.12 * middle;
    switch (kind) {
    case pcHiRange:
        return middle + spread * (1.5 - 0.15 * i);
    case pcLoRange:
        return middle - spread * (1.2 - 0.12 * i);
    default:
        return middle;
    }
}

// The dots loop of the scatter graph: cells of dt by ds over [1, 2 xAxis] x [sLow, sTop].
int ScatterGraph(std::size_t& calls) {
    TSDCalcNumPts model([&calls](double x, TPercentileCalc k, int i, bool p) {
        ++calls;
        return Salary(x, k, i, p);
    });
    const double tMax = 2.0 * kXAxis;
    const double sMin = 0, sMax = Salary(tMax, pcHiRange, 1, true) * 1.1;
    model.SetBounds(1, tMax, sMin, sMax);
    model.SetStdDev(std::pow(0.7 * kXAxis, 1.2));
    model.InitLagrange(1, kXAxis, tMax);
    const double sTop = Salary(tMax, pcHiRange, 1, true);
    const double sLow = Salary(1, pcLoRange, 1, true);
    const double dt = 1; // one year: more than 200 points
    const double ds = (tMax - 1) * 1.8 * (sTop - sMin) / 300;
    int total = 0;
    for (double t = 1; t < tMax; t += dt)
        for (double s = sLow; s < sTop; s += ds) {
            model.SetCellBounds(s, s + ds, t, t + dt);
            total += model.Solve(kPoints);
        }
    return total;
}

void BM_ScatterGraph(benchmark::State& state) {
    std::size_t calls = 0;
    int dots = 0;
    for (auto _ : state) {
        calls = 0;
        dots = ScatterGraph(calls);
        benchmark::DoNotOptimize(dots);
    }
    state.counters["getSalCalls"] = static_cast<double>(calls);
    state.counters["dots"] = dots;
}
BENCHMARK(BM_ScatterGraph)->Unit(benchmark::kMillisecond);

void BM_SalaryCallsOnly(benchmark::State& state) {
    std::size_t n = 0;
    ScatterGraph(n); // as many calls as one graph makes
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < n; ++k)
            sum += Salary(1.0 + static_cast<double>(k % 19), pcMiddle, 0, true);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["calls"] = static_cast<double>(n);
}
BENCHMARK(BM_SalaryCallsOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(argc, argv, {{"BM_ScatterGraph", "BM_SalaryCallsOnly"}});
}
