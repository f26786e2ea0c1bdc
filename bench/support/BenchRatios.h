#pragma once
// Every benchmark program reports its figures as ratios to a floor measured in the same run:
// console output as usual, then one "ratio" line per pair (real time, and CPU time beside it).

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace movra::bench {

struct TRatio {
    std::string figure; // benchmark name as reported, e.g. "BM_ReportToPdf/250"
    std::string floor;
    std::string note; // printed after the ratio, e.g. "goal: within 3"
};

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit TRatioReporter(std::vector<TRatio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // Every figure by its reported name ("_median" and the like for aggregates); with
        // repetitions the median also stands for the figure itself (it comes after the single
        // runs, which may not be reported at all).
        for (const auto& r : runs) {
            real_[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpu_[r.benchmark_name()] = r.GetAdjustedCPUTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                real_[r.run_name.str()] = r.GetAdjustedRealTime();
                cpu_[r.run_name.str()] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& r : ratios_) {
            const double floorReal = real_[r.floor];
            const double floorCpu = cpu_[r.floor];
            if (floorReal <= 0 || floorCpu <= 0 || !real_.contains(r.figure))
                continue;
            std::printf("ratio %s / %s = %.2f (cpu %.2f)%s%s\n", r.figure.c_str(), r.floor.c_str(),
                        real_[r.figure] / floorReal, cpu_[r.figure] / floorCpu,
                        r.note.empty() ? "" : " ",
                        r.note.empty() ? "" : ("(" + r.note + ")").c_str());
        }
    }

private:
    std::vector<TRatio> ratios_;
    std::map<std::string, double> real_;
    std::map<std::string, double> cpu_;
};

// The main of a benchmark program.
inline int RunWithRatios(int argc, char** argv, std::vector<TRatio> ratios) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace movra::bench
