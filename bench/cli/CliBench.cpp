// One price from the command line as a whole process, `movra price --id 1 --area "United
// States Average"` over the sample release, against its floor: a bare process that reads
// every release file of the folder (read_floor). Each figure is the child's CPU time (user and
// system, from wait4), so a busy machine's waiting does not count; the wall time of one run is
// the counter "wall_ms". Every child runs with a private runtime folder and position block.
#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kDir = MOVRA_RELEASE_DIR;

struct TChildRun {
    bool ok = false;
    double cpuSeconds = 0;
    double wallSeconds = 0;
};

// Runs `args` with its output to /dev/null and waits for it.
TChildRun RunChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    TChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid) {
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            auto seconds = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
            };
            run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The children's environment: a private runtime folder and position block, set once.
void PrivateRun() {
    static const bool done = [] {
        std::string runtime =
            (std::filesystem::temp_directory_path() / "cli-bench-XXXXXX").string();
        if (::mkdtemp(runtime.data()) == nullptr)
            std::abort();
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("MOVRA_POS_BLOCK", ("_MovraGMemCliBench" + std::to_string(::getpid())).c_str(), 1);
        return true;
    }();
    (void)done;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    PrivateRun();
    double wall = 0;
    for (auto _ : state) {
        const TChildRun run = RunChild(args);
        if (!run.ok) {
            state.SkipWithError(("failed: " + args.front()).c_str());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        wall += run.wallSeconds;
    }
    state.counters["wall_ms"] = 1e3 * wall / static_cast<double>(state.iterations());
}

void BM_ProcessReadFloor(benchmark::State& state) {
    Measure(state, {MOVRA_READ_FLOOR, kDir.string()});
}
BENCHMARK(BM_ProcessReadFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MovraPrice(benchmark::State& state) {
    Measure(state, {MOVRA_CLI, "price", "--id", "1", "--area", "United States Average"});
}
BENCHMARK(BM_MovraPrice)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_MovraPrice/manual_time", "BM_ProcessReadFloor/manual_time",
          "goal: within 5; the ratio is of the children's CPU"}});
}
