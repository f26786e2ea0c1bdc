// Loading the full sample release into the shared position block (no splash screen, so no
// wait), as a ratio to reading the bytes of the files the load reads (the floor) in the same
// run; and SetPositionTitles over every position.
#include "BenchRatios.h"
#include "poslib/TPosDatabase.h"
#include "poslib/format/ReleaseFiles.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace pf = movra::posformat;
using movra::poslib::TPosDatabase;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;

// A private runtime folder and block name, so that the benchmark never meets a running program.
TPosDatabase& Database() {
    static TPosDatabase* db = [] {
        std::string runtime =
            (std::filesystem::temp_directory_path() / "poslib-bench-XXXXXX").string();
        if (::mkdtemp(runtime.data()) == nullptr)
            std::abort();
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        return new TPosDatabase("_MovraGMemBench" + std::to_string(::getpid()));
    }();
    return *db;
}

void BM_ReadBytes(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* name : {"MOVRA.CNT", "MovraWin.POS", "MovraWin.PDT", "MovraInt.pos"}) {
            auto bytes = pf::ReadWholeFile(kDir / name);
            if (!bytes) {
                state.SkipWithError("sample release missing");
                return;
            }
            benchmark::DoNotOptimize(bytes->data());
        }
    }
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_LoadMovraData(benchmark::State& state) {
    TPosDatabase& db = Database();
    for (auto _ : state) {
        db.Shared().loaded = 0;
        db.LoadMovraData(true, kDir.string(), "");
    }
    state.counters["positions"] = db.Shared().count;
}
BENCHMARK(BM_LoadMovraData)->Unit(benchmark::kMillisecond);

void BM_SetPositionTitles(benchmark::State& state) {
    TPosDatabase& db = Database();
    if (db.Shared().loaded == 0)
        db.LoadMovraData(true, kDir.string(), "");
    bool flip = false;
    for (auto _ : state) {
        // Alternating texts so that every run re-titles and re-sorts.
        db.SetPositionTitles(flip ? "Hospitals" : "Banking", flip ? "Health" : "Bank");
        flip = !flip;
    }
    state.counters["positions"] = db.Shared().count;
}
BENCHMARK(BM_SetPositionTitles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(argc, argv,
                                       {{"BM_LoadMovraData", "BM_ReadBytes", "goal: within 3"},
                                        {"BM_SetPositionTitles", "BM_ReadBytes"}});
}
