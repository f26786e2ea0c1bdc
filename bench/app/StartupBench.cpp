// Start-up of the main program as a whole process, from exec to the first paint of its window
// with the first view (the program's start-up benchmark mode, MOVRA_STARTUP_TIMES, with the
// splash screen's minimum time off), against the floor of an empty Qt Widgets program that
// opens one window of the same size and ends after its first paint. Both run on the platform
// scripts/bench sets (offscreen). The program's own step times are reported as counters
// (milliseconds, the mean over the runs).
//
// Each run gets the same private settings, data, runtime and cache folders; a first run before
// the timed ones writes the area database's cache, so the figure is that of a later start.
#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kBin = MOVRA_BIN_DIR;

struct TRun {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0; // user and system of the child
};

// The private folders of every run, made once.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        std::string templ = (fs::temp_directory_path() / "movra-startup-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr)
            std::abort();
        const fs::path d = templ;
        for (const char* sub : {"run", "user", "machine", "data", "cache"})
            fs::create_directories(d / sub);
        fs::permissions(d / "run", fs::perms::owner_all);
        return d;
    }();
    return dir;
}

TRun RunProcess(const fs::path& program) {
    const fs::path& d = Scratch();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    for (const auto& [name, value] : std::map<std::string, std::string>{
             {"XDG_RUNTIME_DIR", (d / "run").string()},
             {"QUINTREL_SETTINGS_DIR", (d / "user").string()},
             {"QUINTREL_MACHINE_SETTINGS_DIR", (d / "machine").string()},
             {"XDG_DATA_HOME", (d / "data").string()},
             {"XDG_CACHE_HOME", (d / "cache").string()},
             {"MOVRA_SPLASH_MS", "0"},
             {"MOVRA_STARTUP_TIMES", (d / "times.txt").string()}})
        env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};

    TRun r;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return r;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return r;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

std::map<std::string, double> ReadSteps() {
    std::map<std::string, double> steps;
    std::ifstream in(Scratch() / "times.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos)
            steps[line.substr(0, tab)] = std::atof(line.c_str() + tab + 1);
    }
    return steps;
}

void Measure(benchmark::State& state, const fs::path& program, bool steps) {
    if (!RunProcess(program).ok) { // the warm-up run writes the caches
        state.SkipWithError(("could not run " + program.string()).c_str());
        return;
    }
    double cpu = 0;
    std::map<std::string, double> sums;
    for (auto _ : state) {
        const TRun r = RunProcess(program);
        if (!r.ok) {
            state.SkipWithError(("run failed: " + program.string()).c_str());
            return;
        }
        state.SetIterationTime(r.wallSeconds);
        cpu += r.cpuSeconds;
        if (steps)
            for (const auto& [step, ms] : ReadSteps())
                sums[step] += ms;
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    for (const auto& [step, ms] : sums)
        state.counters[step] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}

void BM_StartupFloorEmptyWindow(benchmark::State& state) {
    Measure(state, kBin / "empty_window_floor", false);
}
BENCHMARK(BM_StartupFloorEmptyWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_StartupToFirstPaint(benchmark::State& state) {
    Measure(state, kBin / "movrawin", true);
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_StartupToFirstPaint/iterations:10/manual_time",
          "BM_StartupFloorEmptyWindow/iterations:10/manual_time", "goal: within 1.5"}});
}
