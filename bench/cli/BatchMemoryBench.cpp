// `movra price --csv` over batches of 1 to 1,000,000 rows (two rows in three unknown titles,
// the rest priced), run as a process with its output thrown away. The figure that matters is
// the counter peak_rss_MB, the child's largest resident size: a batch is read, priced and
// printed row by row, so it stays at what one row needs whatever the batch's length. Time is
// reported as a ratio to the batch of one row (start-up: opening the release).
#include "BenchRatios.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path Batch(long rows) {
    const fs::path file = fs::temp_directory_path() / ("movra-bench-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(rows) + ".csv");
    if (!fs::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        for (long i = 0; i < rows; ++i)
            out << (i % 3 == 0 ? std::string("ACCOUNTANT") : "NOT A TITLE " + std::to_string(i))
                << "\r\n";
    }
    return file;
}

// Runs movra over `file` in `format`; the child's peak resident size in kB, -1 on failure.
long RunMovra(const fs::path& file, const char* format) {
    const std::string csv = file.string();
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0)
            ::_exit(127);
        ::execl(MOVRA_CLI_PATH, MOVRA_CLI_PATH, "price", "--plan-date", "2019-07-01", "--csv",
                csv.c_str(), "--format", format, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return usage.ru_maxrss;
}

void BM_Batch(benchmark::State& state, const char* format) {
    const fs::path file = Batch(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        const long kb = RunMovra(file, format);
        if (kb < 0) {
            state.SkipWithError("movra failed");
            break;
        }
        peak = std::max(peak, kb);
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    std::error_code ec;
    fs::remove(file, ec);
}

void BM_BatchCsv(benchmark::State& state) {
    BM_Batch(state, "csv");
}
void BM_BatchJson(benchmark::State& state) {
    BM_Batch(state, "json");
}

BENCHMARK(BM_BatchCsv)->Arg(1)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BatchJson)->Arg(1)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_BatchCsv/1000000/iterations:1", "BM_BatchCsv/1/iterations:1",
          "a million rows; peak_rss_MB the same as for one row"},
         {"BM_BatchJson/1000000/iterations:1", "BM_BatchJson/1/iterations:1",
          "a million rows; peak_rss_MB the same as for one row"}});
}
