// The area database over a generated release the size of a full one (7,000 areas, 3,200
// counties, every country with international data), and over the sample release when it
// holds the area files:
//  - loading the whole database, as a ratio to reading the files' bytes: a later start from
//    the cache (goal: within 3), the first start decoding the files (goal: within 10) and
//    the same with the cache written (reported);
//  - rebuilding the visible lists on a filter change, as a ratio to copying the visible
//    entries' pointers (goal: within 2);
//  - Find as the user types: one search per keystroke over typed prefixes of area names.
#include "BenchRatios.h"
#include "ReadFloor.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace rd = movra::refdata;
namespace fs = std::filesystem;

// The national averages come on top of this count: with 14 countries the generated area file holds
// 7,014 records. City codes run from 1000 to 7999, so they fit their 16 bits.
constexpr int kAreas = 7000;
// Keep this a multiple of 50. Areas and counties both take their state from their number modulo
// 50, and an area's state agrees with its county's state only while that holds.
constexpr int kCounties = 3200;

// The floor reads all five of these. The decoding benchmarks read fewer: BM_DecodeAreaFiles leaves
// out the name updates, and BM_DecodeAreaRecords takes just the area and county files.
const char* const kAreaFiles[] = {rd::areas::kCountryFileName, rd::areas::kStateFileName,
                                  rd::areas::kCountyFileName, rd::areas::kAreaFileName,
                                  rd::areas::kAreaNameUpdatesFileName};

// Replaces any file already there. Binary mode keeps the encoded bytes unchanged, and the
// temporary stream is flushed and closed when the statement ends, so the file is complete on
// return.
void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Changes ASCII letters only, whatever the locale, so the sort of the generated areas does not
// depend on the machine's settings.
std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// A seeded release: countries with the ids of the international data, 60 states and
// provinces, counties and areas with made-up names in name order.
fs::path GeneratedRelease() {
    // The lambda runs on the first call only. Later calls get the same folder back, so the
    // benchmarks, their cache folders and the cleanup all work on one release.
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "quintrel-areabench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real folder
        // name only after this call.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const fs::path d = pattern;
        // The fixed seed makes each run generate the same release with the same standard library,
        // so timings of different runs can be compared. Adding or removing a draw from `rng`
        // changes all the data drawn after it.
        std::mt19937 rng(2019);

        rd::areas::TCountryFile cry;
        cry.dataFileDate = "06/30/2019";
        // The order matters: records are written in this order, and states, counties and areas
        // refer to a country by its position here, not by its id.
        const std::uint8_t ids[] = {30, 11, 16, 45, 58, 67, 89, 107, 130, 149, 150, 192, 193, 100};
        for (const std::uint8_t id : ids)
            cry.records.push_back({"Country " + std::to_string(id),
                                   "CUR",
                                   "CURS",
                                   'C',
                                   {"6/28/2019", 1.0},
                                   {"6/1/2019", 2.0},
                                   1.0,
                                   id});
        WriteFile(d / rd::areas::kCountryFileName, rd::areas::EncodeCountryFile(cry));
        const int nCountries = static_cast<int>(std::size(ids));
        // Positions in `ids`, not ids: 12 is the country with id 193 and 0 the one with id 30.
        // Reordering `ids` means changing these, and the 11 used for the United Kingdom average
        // below.
        const int us = 12, can = 0;

        std::vector<rd::areas::TStateDataRec> states(60);
        for (int i = 0; i < 60; ++i) {
            auto& s = states[i];
            s = {};
            s.name.Set("State " + std::to_string(i));
            // Two letters counted in base 26, so all 60 differ: state 0 is AA, state 27 is BB and
            // state 59 is CH.
            s.abrev.Set(std::string{char('A' + i / 26), char('A' + i % 26)});
            // The first two states get codes of their own. The others run from 102 to 159, so no
            // code occurs twice.
            s.code = static_cast<std::uint16_t>(i == 0 ? 70 : i == 1 ? 69 : 100 + i);
            // States 0 to 51 belong to the U.S. and the last eight, 52 to 59, to Canada. The
            // `canada` flag has to follow the same split.
            s.CountryIdx = static_cast<std::uint8_t>(i < 52 ? us : can);
            s.canada = i >= 52;
        }
        WriteFile(d / rd::areas::kStateFileName, rd::areas::EncodeStateFile(states));

        std::vector<rd::areas::TCountyDataRec> counties(kCounties);
        for (int i = 0; i < kCounties; ++i) {
            auto& c = counties[i];
            c = {};
            c.name.Set("County " + std::to_string(i));
            c.code = static_cast<std::uint16_t>(i);
            // Gives states 2 to 51, all of them U.S. states, in agreement with the country set on
            // the next line. States 0 and 1 get no counties.
            c.StateIdx = static_cast<std::int16_t>(2 + i % 50);
            c.CountryIdx = us;
        }
        WriteFile(d / rd::areas::kCountyFileName, rd::areas::EncodeCountyFile(counties));

        static const char* const kSyl[] = {"an",  "ber",  "ca",   "dor", "el", "fon", "gra",
                                           "hil", "is",   "jen",  "ka",  "lo", "mar", "nor",
                                           "or",  "port", "quin", "ros", "st", "ton", "val"};
        // Both bounds are inclusive, hence the size less one: 21 syllables give 0 to 20.
        std::uniform_int_distribution<int> syl(0, static_cast<int>(std::size(kSyl)) - 1);
        std::vector<rd::areas::TAreaFileRecord> areas;
        for (int i = 0; i < kAreas; ++i) {
            rd::areas::TAreaFileRecord r;
            std::string name;
            // Two to four syllables: a draw of 20 gives 2 + 20 % 3 = 4. `n` is drawn once, before
            // the loop, so the length does not change while the name is built.
            for (int k = 0, n = 2 + syl(rng) % 3; k < n; ++k)
                name += kSyl[syl(rng)];
            // Works because each syllable starts with a lower-case ASCII letter.
            name[0] = static_cast<char>(name[0] - 32);
            if (i % 9 == 0)
                name += "-" + std::string(kSyl[syl(rng)]) + "ville";
            r.name = name;
            // Seven areas in ten are in the U.S. The other three draw from all 14 countries, the
            // U.S. among them, so its real share is a little higher.
            const int c = i % 10 < 7 ? us : static_cast<int>(rng() % nCountries);
            r.cntryIdx = static_cast<std::uint8_t>(c);
            r.StateIdx = static_cast<std::int16_t>(c == us ? 2 + i % 50 : -1);
            // State and county agree with the county file because 3,200 is a multiple of 50. Area
            // 3256 gets state 2 + 6 = 8 and county 56, and county 56 was itself given state 2 + 6
            // = 8. Areas abroad have neither.
            r.CountyIdx =
                static_cast<std::int16_t>(c == us ? i % kCounties : rd::areas::kCountyNone);
            for (std::size_t k = 0; k < r.salPoints.size(); ++k) {
                // The cast comes before the subtraction because `rng()` is unsigned and would wrap
                // below zero. Values run from -2500 to 2499.
                r.salPoints[k] = static_cast<std::int32_t>(rng() % 5000) - 2500;
                r.colPoints[k] = static_cast<std::int32_t>(rng() % 5000) - 2500;
            }
            r.cityCode = static_cast<std::uint16_t>(1000 + i);
            areas.push_back(std::move(r));
        }
        // Adds one average for each country, marked by its special county index. They are appended
        // before the sort, so they end up among the other areas by name.
        for (int c = 0; c < nCountries; ++c) {
            rd::areas::TAreaFileRecord r;
            r.name = c == us    ? "United States Average"
                     : c == can ? "Canada Average"
                     : c == 11  ? "United Kingdom Average"
                                : "Country " + std::to_string(ids[c]) + " Average";
            r.cntryIdx = static_cast<std::uint8_t>(c);
            r.CountyIdx = rd::areas::kCountyNationalAverage;
            areas.push_back(std::move(r));
        }
        // Areas refer to countries, states and counties by index but nothing refers to an area by
        // position, so sorting breaks no link. Names that come up twice keep the order they were
        // generated in.
        std::stable_sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) {
            return Upper(a.name) < Upper(b.name);
        });
        WriteFile(d / rd::areas::kAreaFileName, rd::areas::EncodeAreaFile(areas));

        rd::areas::TAreaNameUpdates upd;
        // Takes every 30th area of the sorted list, up to 5970, so the new names exist in the area
        // file and are spread over the alphabet.
        for (int i = 0; i < 200; ++i)
            upd.areas.push_back({"Former " + std::to_string(i), areas[i * 30].name, "AC"});
        const std::string text = rd::areas::FormatAreaNameUpdates(upd);
        WriteFile(d / rd::areas::kAreaNameUpdatesFileName,
                  std::vector<std::uint8_t>(text.begin(), text.end()));
        return d;
    }();
    return dir;
}

// Also removes the caches, since those benchmarks keep them inside the generated folder. The error
// code keeps a failed removal from throwing out of the destructor.
struct TCleanup {
    ~TCleanup() {
        std::error_code ec;
        fs::remove_all(GeneratedRelease(), ec);
    }
};

// `which` is the benchmark's argument and ends up in its name: /0 is the generated release, /1 the
// sample one.
fs::path Release(int which) {
    return which == 0 ? GeneratedRelease() : fs::path(MOVRA_RELEASE_DIR);
}

// Checks two of the files as a sign of the whole set. A path that cannot be examined counts as
// absent, so the benchmark is skipped instead of ending the program with an exception.
bool HasAreaFiles(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / rd::areas::kAreaFileName, ec) &&
           fs::exists(dir / rd::areas::kCountryFileName, ec);
}

// Sets no cache folder. The two cache benchmarks add one to their own copy; the other loads run
// without it.
rd::areas::TAreaDBaseOptions Options(const fs::path& dir) {
    rd::areas::TAreaDBaseOptions o;
    o.dataFolder = dir;
    o.readSettings = false;
    o.searchSibling = false;
    return o;
}

// A file's bytes into `bytes` (resized to what was read; empty when it cannot be read), read
// as the floor reads them, so that the decoding benchmarks' ratios are their own.
void ReadFileInto(const fs::path& file, std::vector<std::uint8_t>& bytes) {
    // A negative result means a failed read and becomes 0, since as a size it would be enormous.
    // The call needs its full qualification, or it would name this function.
    bytes.resize(std::max<std::ptrdiff_t>(movra::bench::ReadFileInto(file, bytes), 0));
}

// Floor: the files' bytes into memory, nothing decoded.
void BM_ReadAreaFileBytes(benchmark::State& state) {
    const fs::path dir = Release(static_cast<int>(state.range(0)));
    if (!HasAreaFiles(dir)) {
        state.SkipWithError("no area files in the release");
        return;
    }
    std::vector<fs::path> files;
    for (const char* name : kAreaFiles)
        files.push_back(dir / name);
    movra::bench::ReadFloor(state, files);
}
BENCHMARK(BM_ReadAreaFileBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// For comparison: reading and decoding the files (unscrambling the areas) without building
// the database.
void BM_DecodeAreaFiles(benchmark::State& state) {
    const fs::path dir = Release(static_cast<int>(state.range(0)));
    if (!HasAreaFiles(dir)) {
        state.SkipWithError("no area files in the release");
        return;
    }
    // Read as the floor reads them, so the ratio is the decoding's own.
    const auto read = [&](const char* name) {
        std::vector<std::uint8_t> bytes;
        ReadFileInto(dir / name, bytes);
        return bytes;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(rd::areas::DecodeCountryFile(read(rd::areas::kCountryFileName)));
        benchmark::DoNotOptimize(rd::areas::DecodeStateFile(read(rd::areas::kStateFileName)));
        benchmark::DoNotOptimize(rd::areas::DecodeCountyFile(read(rd::areas::kCountyFileName)));
        benchmark::DoNotOptimize(rd::areas::DecodeAreaFile(read(rd::areas::kAreaFileName)));
    }
}
BENCHMARK(BM_DecodeAreaFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The part of the load that is decoding: the area file straight into the in-memory records
// (with their equations) and the county file, read as the floor reads them.
void BM_DecodeAreaRecords(benchmark::State& state) {
    const fs::path dir = Release(static_cast<int>(state.range(0)));
    if (!HasAreaFiles(dir)) {
        state.SkipWithError("no area files in the release");
        return;
    }
    std::vector<std::uint8_t> bytes;
    // The return type is written out because the lambda would otherwise return a copy of the
    // vector. Each call overwrites the one shared buffer, so a result must be finished with before
    // the next read, as it is below.
    const auto read = [&](const char* name) -> const std::vector<std::uint8_t>& {
        ReadFileInto(dir / name, bytes);
        return bytes;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(rd::areas::DecodeCityFile(read(rd::areas::kAreaFileName)));
        benchmark::DoNotOptimize(rd::areas::DecodeCountyFile(read(rd::areas::kCountyFileName)));
    }
}
BENCHMARK(BM_DecodeAreaRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadAreaDBase(benchmark::State& state) {
    const fs::path dir = Release(static_cast<int>(state.range(0)));
    if (!HasAreaFiles(dir)) {
        state.SkipWithError("no area files in the release");
        return;
    }
    int areas = 0;
    // The database is built and destroyed in each pass, so the time includes releasing it.
    for (auto _ : state) {
        rd::areas::TAreaDBase db(Options(dir));
        areas = db.cities.Count();
        benchmark::DoNotOptimize(areas);
    }
    state.counters["areas"] = areas;
}
BENCHMARK(BM_LoadAreaDBase)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first start as the program makes it: the files decoded and the cache written for the
// starts after it (the cache removed before each run, outside the timing).
void BM_LoadAreaDBaseFirstStart(benchmark::State& state) {
    const fs::path dir = Release(static_cast<int>(state.range(0)));
    if (!HasAreaFiles(dir)) {
        state.SkipWithError("no area files in the release");
        return;
    }
    // The cache lies in the generated folder for the sample release too, so nothing is written
    // beside the sample files. The argument in the name keeps the two releases' caches apart.
    const fs::path cache = GeneratedRelease() / ("first-" + std::to_string(state.range(0)));
    rd::areas::TAreaDBaseOptions options = Options(dir);
    options.cacheFolder = cache;
    options.cacheSettle = {};
    std::error_code ec;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache, ec);
        state.ResumeTiming();
        rd::areas::TAreaDBase db(options);
        benchmark::DoNotOptimize(db.cities.Count());
    }
    // A missing folder makes is_empty return false and set `ec`, so both parts of the test are
    // needed to catch a cache that was never written.
    if (fs::is_empty(cache, ec) || ec)
        state.SkipWithError("no cache was written");
}
BENCHMARK(BM_LoadAreaDBaseFirstStart)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A start after the first: the database comes from the cache the first start made.
void BM_LoadAreaDBaseCached(benchmark::State& state) {
    const fs::path dir = Release(static_cast<int>(state.range(0)));
    if (!HasAreaFiles(dir)) {
        state.SkipWithError("no area files in the release");
        return;
    }
    // A first database, built and dropped before the loop, fills this cache outside the timing.
    const fs::path cache = GeneratedRelease() / ("cache-" + std::to_string(state.range(0)));
    rd::areas::TAreaDBaseOptions options = Options(dir);
    options.cacheFolder = cache;
    options.cacheSettle = {};
    { rd::areas::TAreaDBase first(options); }
    int areas = 0;
    for (auto _ : state) {
        rd::areas::TAreaDBase db(options);
        // Without this check a rejected cache would go unnoticed, and the time of decoding the
        // files would be reported as that of a cached start.
        if (!db.LoadedFromCache()) {
            state.SkipWithError("the cache was not used");
            break;
        }
        areas = db.cities.Count();
        benchmark::DoNotOptimize(areas);
    }
    state.counters["areas"] = areas;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(cache, ec))
        state.counters["cache_bytes"] = static_cast<double>(f.file_size(ec));
}
BENCHMARK(BM_LoadAreaDBaseCached)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Shared by the filter and search benchmarks. The filter stays as the last one left it, so each
// sets its own before relying on the lists.
rd::areas::TAreaDBase& Generated() {
    static rd::areas::TAreaDBase db(Options(GeneratedRelease()));
    return db;
}

// Floor: copying the pointers of every visible entry (all four kinds) for the filter.
void BM_CopyVisiblePointers(benchmark::State& state) {
    auto& db = Generated();
    db.SetVDataFilter(static_cast<rd::areas::TVDataFilter>(state.range(0)));
    std::vector<const void*> src, dst;
    // VData holds indices into the kind's `data`, so each is turned into the address of its entry.
    // The source list is gathered before the timing starts.
    const auto add = [&](const rd::areas::TArea& a, const auto& data) {
        for (int i : a.VData())
            src.push_back(&data[static_cast<std::size_t>(i)]);
    };
    add(db.countries, db.countries.data);
    add(db.states, db.states.data);
    add(db.counties, db.counties.data);
    add(db.cities, db.cities.data);
    for (auto _ : state) {
        // After the first pass `dst` already has the room, so what is timed is the copying and not
        // an allocation.
        dst = src;
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["visible"] = static_cast<double>(src.size());
}
// The arguments are the enum's values, and main names these runs /0 and /6. If the enum's
// numbering changes, the names there must change too.
BENCHMARK(BM_CopyVisiblePointers)
    ->Arg(static_cast<int>(rd::areas::TVDataFilter::vdfUS))
    ->Arg(static_cast<int>(rd::areas::TVDataFilter::vdfAll))
    ->Unit(benchmark::kMicrosecond);

void BM_FilterChange(benchmark::State& state) {
    auto& db = Generated();
    const auto filter = static_cast<rd::areas::TVDataFilter>(state.range(0));
    // Each pass sets the same filter again, so the figure stands for a rebuild only while
    // SetVDataFilter does the work for an unchanged filter as well.
    for (auto _ : state) {
        db.SetVDataFilter(filter);
        benchmark::DoNotOptimize(db.cities.VData().data());
        benchmark::ClobberMemory();
    }
    state.counters["visible"] =
        db.countries.VCount() + db.states.VCount() + db.counties.VCount() + db.cities.VCount();
}
BENCHMARK(BM_FilterChange)
    ->Arg(static_cast<int>(rd::areas::TVDataFilter::vdfUS))
    ->Arg(static_cast<int>(rd::areas::TVDataFilter::vdfAll))
    ->Unit(benchmark::kMicrosecond);

// Every prefix of 200 area names, as typed, plus a few that match nothing and retries.
void BM_FindAsTyped(benchmark::State& state) {
    auto& db = Generated();
    db.SetVDataFilter(rd::areas::TVDataFilter::vdfAll);
    std::vector<std::string> typed;
    for (int i = 0; i < 200; ++i) {
        // The highest index is 199 * 35 = 6965, within the 7,000 generated areas.
        const std::string full = db.cities.FullAreaName(i * 35, false);
        for (std::size_t n = 1; n <= full.size(); ++n)
            typed.push_back(full.substr(0, n));
    }
    typed.push_back("ST PORTVAL");
    typed.push_back("XYZ NOWHERE");
    for (auto _ : state)
        for (const auto& t : typed) {
            int found = -1;
            benchmark::DoNotOptimize(db.cities.Find_Alt(t, false, true, found));
        }
    state.counters["keystrokes"] = static_cast<double>(typed.size());
    // The rate multiplies the searches of one pass by the passes and divides by the time;
    // inverting it gives seconds per search. 4,000 prefixes taking 2 ms a pass would show as 0.5
    // microseconds.
    state.counters["seconds_per_keystroke"] = benchmark::Counter(
        static_cast<double>(typed.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindAsTyped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Declared first so that it is destroyed last, after the message scope and the object it
    // refers to. The folder therefore exists for the whole run.
    TCleanup cleanup;
    movra::platform::TScriptedMessages quiet;
    movra::platform::TMessagesScope scope(quiet);
    // Each pair is found by name, so it must match the registered function and its argument
    // exactly, such as /0 for the generated release.
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_LoadAreaDBaseCached/0", "BM_ReadAreaFileBytes/0",
          "generated release, a later start; goal: within 3"},
         {"BM_LoadAreaDBaseCached/1", "BM_ReadAreaFileBytes/1",
          "sample release, a later start; goal: within 3"},
         {"BM_LoadAreaDBase/0", "BM_ReadAreaFileBytes/0",
          "generated release, the first start (no cache yet); goal: within 10"},
         {"BM_LoadAreaDBaseFirstStart/0", "BM_ReadAreaFileBytes/0",
          "generated release, the first start writing the cache; report"},
         {"BM_LoadAreaDBaseFirstStart/1", "BM_ReadAreaFileBytes/1",
          "sample release, the first start writing the cache; report"},
         {"BM_DecodeAreaFiles/0", "BM_ReadAreaFileBytes/0", "decoding alone, generated"},
         {"BM_DecodeAreaFiles/1", "BM_ReadAreaFileBytes/1", "decoding alone, sample"},
         {"BM_DecodeAreaRecords/0", "BM_ReadAreaFileBytes/0",
          "the load's decoding of areas and counties, generated"},
         {"BM_DecodeAreaRecords/1", "BM_ReadAreaFileBytes/1",
          "the load's decoding of areas and counties, sample"},
         {"BM_LoadAreaDBase/1", "BM_ReadAreaFileBytes/1",
          "sample release, the first start (no cache yet); goal: within 10"},
         {"BM_FilterChange/0", "BM_CopyVisiblePointers/0", "U.S. areas; goal: within 2"},
         {"BM_FilterChange/6", "BM_CopyVisiblePointers/6", "all areas; goal: within 2"}});
}
