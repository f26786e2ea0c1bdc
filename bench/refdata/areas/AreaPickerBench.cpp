// The area dialogs' searches over the sample release: the radius filter over every area
// against a bare loop computing the same great-circle cosines (the floor); the ZIP lookup and
// the input dialog's type-ahead per keystroke against a bare binary search over the same
// sorted keys; and recomputing every user-defined average after a data-date change, per
// average.
#include "BenchRatios.h"
#include "platform/TMessages.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/TUserAves.h"
#include "refdata/areas/ZipData.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace rd = movra::refdata::areas;
const fs::path kDir = MOVRA_RELEASE_DIR;

// Built on the first call and never deleted, so references into it stay valid until the process
// exits. SetVData runs before the pointer is handed out, because the radius floor walks
// cities.VData() and reports VCount().
rd::TAreaDBase& Database() {
    static rd::TAreaDBase* db = [] {
        rd::TAreaDBaseOptions o;
        o.dataFolder = kDir;
        o.readSettings = false;
        o.searchSibling = false;
        auto* d = new rd::TAreaDBase(o);
        d->SetVData();
        return d;
    }();
    return *db;
}

// Gives an index into cities that callers may pass straight to Rec(). A failed lookup aborts, so
// no benchmark runs with c still at -1.
int Centre() {
    int c = -1;
    if (!Database().cities.Find("Portland-Vancouver-Hillsboro, Oregon", true, false, c))
        std::abort();
    return c;
}

void BM_RadiusFloorBareLoop(benchmark::State& state) {
    const auto& cities = Database().cities;
    const rd::TCityDataRec& c = *cities.Rec(Centre());
    // An arc of 50 on a sphere of radius 3959 spans 50 / 3959 = 0.01263 radians, whose cosine is
    // about 0.99992. The cosine falls as distance grows, so "within the radius" becomes "cosine at
    // or above limit", and no arc cosine is needed per area.
    const double limit = std::cos(50.0 / 3959.0);
    // Coordinates are whole hundredths of a degree: 4550 becomes 45.5 degrees, then about 0.7941
    // radians.
    const auto rad = [](std::uint16_t h) { return h / 100.0 * 3.14159 / 180.0; };
    std::vector<int> out;
    for (auto _ : state) {
        // clear() keeps the capacity, so passes after the first append without growing the vector
        // again.
        out.clear();
        const double latC = rad(c.latitude), lonC = rad(c.longitude);
        for (const int i : cities.VData()) {
            const rd::TCityDataRec& a = *cities.Rec(i);
            const double latA = rad(a.latitude), lonA = rad(a.longitude);
            if (std::cos(latA) * std::cos(latC) * std::cos(lonA - lonC) +
                    std::sin(latA) * std::sin(latC) >=
                limit)
                out.push_back(i);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["areas"] = static_cast<double>(cities.VCount());
}
BENCHMARK(BM_RadiusFloorBareLoop);

void BM_RadiusSearch(benchmark::State& state) {
    const auto& cities = Database().cities;
    // The centre and the radius of 50 must match those of the floor loop, or the ratio would
    // compare different searches.
    const rd::TCityDataRec& c = *cities.Rec(Centre());
    for (auto _ : state)
        benchmark::DoNotOptimize(rd::CitiesWithinRadius(cities, c, 50).size());
}
BENCHMARK(BM_RadiusSearch);

const std::vector<rd::TZipCodeFileRec>& Zips() {
    // Read and decoded once, then shared by the floor and the real lookup. If the file cannot be
    // opened, the stream yields no bytes and DecodeZipFile receives an empty vector.
    static const std::vector<rd::TZipCodeFileRec> zips = [] {
        std::ifstream in(kDir / "tq" / rd::kZipFileName, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return rd::DecodeZipFile(bytes);
    }();
    return zips;
}

void BM_ZipFloorBinarySearch(benchmark::State& state) {
    const auto& zips = Zips();
    // The keys are copied out before timing starts, in the order of Zips(); lower_bound relies on
    // that order being ascending.
    std::vector<std::string> keys;
    for (const auto& z : zips)
        keys.push_back(z.zip.Get());
    for (auto _ : state)
        benchmark::DoNotOptimize(std::lower_bound(keys.begin(), keys.end(), std::string("97201")));
}
BENCHMARK(BM_ZipFloorBinarySearch);

void BM_ZipSearch(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(rd::SearchZip(Database(), Zips(), "97201").index);
}
BENCHMARK(BM_ZipSearch);

// One keystroke of the input dialog: the text grows by one letter a step.
void BM_TypeAheadKeystroke(benchmark::State& state) {
    const std::string word = "PORTLAND, OR";
    std::size_t n = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            rd::AreaInputRow(Database(), Database().cities, word.substr(0, n)));
        // Cycles n through 1 to 12, the length of the word: 11 % 12 + 1 = 12, then 12 % 12 + 1 =
        // 1, so the text starts again at "P".
        n = n % word.size() + 1;
    }
}
BENCHMARK(BM_TypeAheadKeystroke);

// Every average recomputed at a new data date: 20 averages of three metro areas each.
void BM_RecomputeAverages(benchmark::State& state) {
    // The process id in the folder name keeps runs going on at the same time from overwriting each
    // other's file.
    const fs::path dir = fs::temp_directory_path() / ("avebench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / rd::kUserAveFileName;
    movra::platform::TScriptedMessages boxes;
    constexpr int kAverages = 20;
    {
        // Metro areas of the United States, three to an average.
        const auto& cities = Database().cities;
        std::vector<int> metros;
        // Stops at 60 areas, three for each of the 20 averages. If fewer qualify, metros.at()
        // below throws instead of reading past the end.
        for (int i = 0; i < cities.Count() && metros.size() < 3 * kAverages; ++i)
            if (cities.GetCountryIdx(i) == Database().countries.USCountryIdx &&
                cities.Rec(i)->CountyIdx < rd::kCountyNone && !cities.Rec(i)->userDef)
                metros.push_back(i);
        rd::TUserAves aves(Database(), {.file = file, .dataDate = 43000}, boxes);
        for (int a = 0; a < kAverages; ++a) {
            rd::TAreaLists l;
            // The list in slot 3 has to exist before the pushes through -> below.
            l[3].emplace();
            for (int k = 0; k < 3; ++k) {
                // Average a takes areas 3a to 3a + 2, so no area is shared: a = 2 with k = 1 picks
                // entry 7.
                const int i = metros.at(static_cast<std::size_t>(a * 3 + k));
                l[3]->push_back({cities.FullAreaName(i, false), i});
            }
            rd::TCityDataRec ave{};
            std::uint16_t count = 0;
            // Fills ave and count, which SaveToDisk then writes out, so the two calls must stay in
            // this order.
            if (!aves.CreateAverage("Bench " + std::to_string(a), l, ave, count))
                std::abort();
            aves.SaveToDisk("Bench " + std::to_string(a), &l, ave, count, -1, -1);
        }
    }
    // Read only after the block above has destroyed its TUserAves, to capture the file as it was
    // left on disk.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> original{std::istreambuf_iterator<char>(in), {}};
    // One past the 43000 the averages were saved under, so even the first pass loads them at a
    // different data date.
    double date = 43001;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the saved bytes back, so each pass starts from averages dated 43000. The stream is
        // a temporary, closed at the end of this statement and so before TUserAves is given the
        // file.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(original.data(), static_cast<std::streamsize>(original.size()));
        rd::TAreaDBaseOptions o;
        o.dataFolder = kDir;
        o.readSettings = false;
        o.searchSibling = false;
        // A new database for each pass, so nothing an earlier LoadData did to one carries over.
        rd::TAreaDBase db(o);
        rd::TUserAves aves(db, {.file = file, .dataDate = date++, .readOnly = true}, boxes);
        state.ResumeTiming();
        aves.LoadData();
        benchmark::DoNotOptimize(aves.Count());
    }
    // Seconds per average recomputed.
    state.counters["per_average_s"] = benchmark::Counter(
        kAverages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_RecomputeAverages)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The names must equal the registered ones, since a pair without figures for both prints no
    // ratio. Ratios divide times in each benchmark's own unit, so both halves of a pair need the
    // same Unit().
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_RadiusSearch", "BM_RadiusFloorBareLoop", "goal: within 2"},
         {"BM_ZipSearch", "BM_ZipFloorBinarySearch", "report"},
         {"BM_TypeAheadKeystroke", "BM_ZipFloorBinarySearch", "report: a keystroke"}});
}
