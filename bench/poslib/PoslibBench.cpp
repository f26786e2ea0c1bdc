// Loading the full sample release into the shared position block (no splash screen, so no
// wait), as a ratio to reading the bytes of the files the load reads (the floor) in the same
// run; and SetPositionTitles over every position.
//
// The position finder's work over the full sample: the title search per keystroke, the
// sound-alike search, a whole rebuild of the filtered list (the industry test and the filter
// for every position) against a bare loop copying the row indices with one hash lookup each,
// and the full description build with and without the British spelling pass.
#include "BenchRatios.h"
#include "ReadFloor.h"
#include "codec/ReleaseFiles.h"
#include "posformat/IndustryMaps.h"
#include "poslib/TDescriptionBuilder.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosFilter.h"
#include "poslib/TPosSearch.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

namespace pf = movra::posformat;
using movra::poslib::TPosDatabase;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;

// A private runtime folder and block name, so that the benchmark never meets a running program.
TPosDatabase& Database() {
    // Destroyed at exit, so that the block is removed with it.
    static const std::unique_ptr<TPosDatabase> db = [] {
        std::string runtime =
            (std::filesystem::temp_directory_path() / "poslib-bench-XXXXXX").string();
        if (::mkdtemp(runtime.data()) == nullptr)
            std::abort();
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        return std::make_unique<TPosDatabase>(movra::platform::Messages(),
                                              "_MovraGMemBench" + std::to_string(::getpid()));
    }();
    return *db;
}

void BM_ReadBytes(benchmark::State& state) {
    movra::bench::ReadFloor(state, {kDir / "MOVRA.CNT", kDir / "MovraWin.POS",
                                    kDir / "MovraWin.PDT", kDir / "MovraInt.pos"});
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

TPosDatabase& Loaded() {
    TPosDatabase& db = Database();
    if (db.Shared().loaded == 0)
        db.LoadMovraData(true, kDir.string(), "");
    return db;
}

// Every 50th title, as typed letter by letter.
std::vector<std::string> SampleTitles(TPosDatabase& db, unsigned step) {
    std::vector<std::string> titles;
    for (unsigned i = 1; i <= db.Shared().count; i += step)
        titles.push_back(db.Record(static_cast<std::uint16_t>(i)).name.Get());
    return titles;
}

void BM_FindPositionPerKeystroke(benchmark::State& state) {
    TPosDatabase& db = Loaded();
    const auto titles = SampleTitles(db, 50);
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (const auto& title : titles) {
            for (std::size_t n = 1; n <= title.size(); ++n) {
                std::uint16_t pos = 0;
                benchmark::DoNotOptimize(movra::poslib::FindPosition(
                    db.Shared(), std::string_view(title).substr(0, n), pos, false, false));
                ++keys;
            }
        }
    }
    state.SetItemsProcessed(keys);
    state.counters["positions"] = db.Shared().count;
}
BENCHMARK(BM_FindPositionPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_FindPositionSoundsSimilar(benchmark::State& state) {
    TPosDatabase& db = Loaded();
    auto titles = SampleTitles(db, 10);
    for (auto& t : titles) // a letter dropped, as a misspelling
        if (t.size() > 3)
            t.erase(2, 1);
    for (auto _ : state)
        for (const auto& title : titles) {
            std::uint16_t pos = 0;
            benchmark::DoNotOptimize(
                movra::poslib::FindPositionSoundsSimilar(db.Shared(), title, pos, false));
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * titles.size()));
}
BENCHMARK(BM_FindPositionSoundsSimilar)->Unit(benchmark::kMicrosecond);

// The industry with the most typical positions in the sample map, and a state where it has
// survey data.
std::pair<std::string, std::string> BusiestIndustry() {
    const auto mapBytes = movra::codec::ReadWholeFile(kDir / "JobIndustryMap.dat");
    const auto matrixBytes = movra::codec::ReadWholeFile(kDir / "StateSkarnMatrix.dat");
    if (!mapBytes || !matrixBytes)
        return {"0000", ""};
    std::map<std::uint16_t, int> lines;
    for (const auto& e : pf::DecodeJobIndustryMap(*mapBytes))
        ++lines[e.industry];
    std::uint16_t best = 0;
    for (const auto& [industry, n] : lines)
        if (n > lines[best])
            best = industry;
    std::string state;
    for (const auto& e : pf::DecodeStateMatrix(*matrixBytes))
        if (e.industry == best && e.count > 0) {
            state = std::string(e.state, 2);
            break;
        }
    char text[8];
    std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(best));
    return {text, state};
}

// A whole rebuild of the finder's list after a change of the filter: each row marked typical of
// the organization's industry or not, and the rows that pass the filter (industry criterion on,
// answered from the row's mark) collected.
void BM_ListRebuild(benchmark::State& state) {
    TPosDatabase& db = Loaded();
    static movra::poslib::TIndustryRelevance relevance;
    const auto [industry, orgState] = BusiestIndustry();
    relevance.SetOrgSicAndState(industry, orgState);
    movra::poslib::TPosFilterSettings settings;
    settings.UseIndustry = true;
    movra::poslib::TFilterContext context;
    const auto folder = db.DataFolder();
    bool rowTypical = false;
    context.typicalOfIndustry = [&](const movra::poslib::TPosDataRec&) { return rowTypical; };
    const unsigned count = db.Shared().count;
    std::vector<std::uint16_t> rows;
    std::vector<std::uint8_t> typical(count);
    std::size_t passing = 0;
    for (auto _ : state) {
        // As the finder collects its rows: every row written, the passing ones kept.
        rows.resize(count);
        std::size_t kept = 0;
        for (unsigned i = 0; i < count; ++i) {
            const auto& rec = db.Shared().recs[i];
            rowTypical = relevance.PosInAreaAndSic(rec, true, folder);
            typical[i] = rowTypical;
            rows[kept] = static_cast<std::uint16_t>(i + 1);
            kept += movra::poslib::PassesFilter(rec, settings, false, false, context) ? 1 : 0;
        }
        rows.resize(kept);
        passing = rows.size();
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(typical.data());
    }
    state.counters["positions"] = count;
    state.counters["passing"] = static_cast<double>(passing);
}
// Both sides of the ratio are the median of several runs, so that it holds on a busy machine.
BENCHMARK(BM_ListRebuild)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The floor: the row indices copied, with one hash lookup each.
void BM_BareRowCopy(benchmark::State& state) {
    TPosDatabase& db = Loaded();
    const unsigned count = db.Shared().count;
    std::unordered_map<std::int32_t, std::uint16_t> byPelt;
    for (unsigned i = 0; i < count; ++i)
        byPelt.emplace(db.Shared().recs[i].dot, static_cast<std::uint16_t>(i + 1));
    std::vector<std::uint16_t> rows;
    for (auto _ : state) {
        rows.clear();
        for (unsigned i = 0; i < count; ++i) {
            const auto it = byPelt.find(db.Shared().recs[i].dot);
            rows.push_back(it != byPelt.end() ? static_cast<std::uint16_t>(i + 1) : 0);
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["positions"] = count;
}
BENCHMARK(BM_BareRowCopy)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ReadLongDescription with every default option over 200 positions spread over the sample; the
// argument is the organization's country (192: British spelling).
void BM_FullDescription(benchmark::State& state) {
    TPosDatabase& db = Loaded();
    db.Shared().country = static_cast<std::int32_t>(state.range(0));
    const unsigned count = db.Shared().count;
    const unsigned step = count > 200 ? count / 200 : 1;
    const auto options = movra::poslib::DefaultDesOptions();
    std::size_t bytes = 0;
    std::int64_t docs = 0;
    for (auto _ : state)
        for (unsigned i = 1; i <= count; i += step) {
            bytes += movra::poslib::ReadLongDescription(
                         db, db.Record(static_cast<std::uint16_t>(i)).id, options, false, false)
                         .size();
            ++docs;
        }
    db.Shared().country = 0;
    state.SetItemsProcessed(docs);
    state.counters["bytes/doc"] = docs ? static_cast<double>(bytes) / static_cast<double>(docs) : 0;
}
BENCHMARK(BM_FullDescription)->Arg(1)->Arg(192)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_LoadMovraData", "BM_ReadBytes", "goal: within 3"},
         {"BM_SetPositionTitles", "BM_ReadBytes"},
         {"BM_ListRebuild/repeats:7_median", "BM_BareRowCopy/repeats:7_median",
          "medians of 7; goal: within 2"},
         {"BM_FullDescription/192", "BM_FullDescription/1", "the British pass"}});
}
