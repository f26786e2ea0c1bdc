// Re-pricing a position list: base, incentive and total at the low, middle and high figures
// (nine figures a position) for 13,000 positions of every curve class, in a U.S. area (area
// factor from a full-size differential table), a Canadian area and a euro area (equation swap),
// as a ratio to preparing the engine alone (the floor). Goal: the whole list within one screen
// refresh, 16 ms. Instructions per position of the sample release itself: scripts/bench-callgrind
// (callgrind_pricing under callgrind).
#include "BenchRatios.h"
#include "codec/CountryIds.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace movra::engine;
using movra::refdata::areas::TCityDataRec;

// The list's length is also the divisor of us_per_position, and position ids are 16-bit and start
// at 1, so it must stay at or below 65,535.
constexpr int kPositions = 13000;
constexpr std::uint8_t kGermany = 83;

TCityDataRec Area(const char* name, std::uint8_t country, std::uint16_t code, float coef,
                  float intr) {
    TCityDataRec a{};
    a.city.Set(name);
    a.cntryIdx = country;
    a.StateIdx = -1;
    a.cityCode = code;
    for (auto& e : a.salEq)
        e = {coef, intr};
    return a;
}

// Everything is worked out from the index alone, so each run prices the same list and its figures
// can be compared with those of another run.
TAllPosDataRec Position(int i) {
    TAllPosDataRec p{};
    p.id = static_cast<std::uint16_t>(i + 1);
    p.dotCode = 100000000 + i;
    const int cls = i % 10;
    // Six positions in ten get a small xAxis of 2 to 16, three get one between 60 and 89, and one
    // gets one above 90. For example, i = 3 gives 5, i = 16 gives 76 and i = 19 gives 92. All of
    // them fit in the signed 8-bit field.
    p.xAxis = static_cast<std::int8_t>(cls < 6 ? 2 + i % 15 : cls < 9 ? 60 + i % 30 : 91 + i % 6);
    p.SicMethod = 'A';
    p.vStdDev = static_cast<std::uint8_t>(12 + i % 15);
    p.Soc = 110000 + (i * 37) % 420000;
    const double base = 30000 + (i % 97) * 700;
    // Five rising figures around base: i = 0 gives 24000, 27000, 30000, 37500 and 45000. CanSal
    // below is taken from the middle one.
    const std::int32_t sal[5] = {
        static_cast<std::int32_t>(base * 0.8), static_cast<std::int32_t>(base * 0.9),
        static_cast<std::int32_t>(base), static_cast<std::int32_t>(base * 1.25),
        static_cast<std::int32_t>(base * 1.5)};
    // The figures are copied as raw bytes at the member's offset, with no conversion, so the
    // element width and count here must match the record's layout.
    std::memcpy(reinterpret_cast<char*>(&p) + offsetof(TAllPosDataRec, Salaries), sal, sizeof sal);
    p.CanSal = sal[2] + 4000;
    const std::uint16_t bonus[6] = {500, 600, 800, 1000, 1300, 0};
    std::memcpy(reinterpret_cast<char*>(&p) + offsetof(TAllPosDataRec, BonusPcts), bonus,
                sizeof bonus);
    p.LoLine = {0.5f, 1.4f, 0.1f};
    p.HiLine = {4.2f, 2.3f, 0.05f};
    return p;
}

// The fixture the benchmarks share: it makes the positions, writes the two data files they need
// into a scratch folder, and serves as the source of the engine's lookups. An engine gets dir,
// lookups and boxes from it, so the World must outlive the engine. The destructor deletes the
// folder.
struct World {
    std::filesystem::path dir;
    std::vector<TAllPosDataRec> positions;
    TCityDataRec us = Area("Springfield, IL", movra::codec::kCountryUS, 500, 1, 0);
    TCityDataRec can = Area("Toronto, ON", movra::codec::kCountryCanada, 2500, 1, 0);
    TCityDataRec eur = Area("Munich", kGermany, 3000, 1.1f, 500);
    TCityDataRec gerAvg = Area("Germany Average", kGermany, 3001, 0.9f, 1000);

    World() {
        char tmpl[] = "/tmp/quintrel-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        std::vector<TIntlPosRec> intl;
        for (int i = 0; i < kPositions; ++i) {
            positions.push_back(Position(i));
            TIntlPosRec r;
            r.key = positions.back().dotCode;
            // The record has the same key as its position and one entry for each country priced
            // here, so every position is offered in all three.
            r.entries[0] = {movra::codec::kCountryUS, 50000, 0};
            r.entries[1] = {movra::codec::kCountryCanada, 55000, 0};
            r.entries[2] = {kGermany, 42000, 0.01};
            intl.push_back(r);
        }
        std::vector<TGeoDiffRec> geo; // 3,000 areas x 95 groups, as large as a full release
        for (std::uint16_t city = 1; city <= 3000; ++city)
            for (std::uint16_t g = 110; g < 535; g += 4) {
                TGeoDiffRec r;
                r.cityCode = city;
                r.socGroup = g;
                // City 7 gives 0.014 at the first point and 0.001 less at each later one. City
                // codes divisible by 50, such as 500 and 2500 used above, start at 0.
                for (std::size_t k = 0; k < kGeoDiffPoints; ++k)
                    r.d[k] =
                        0.002f * static_cast<float>(city % 50) - 0.001f * static_cast<float>(k);
                geo.push_back(r);
            }
        Write(kIntlPosFileName, EncodeIntlPosFile(intl));
        Write(kGeoDiffFileName, EncodeGeoDiffFile(geo));
    }
    ~World() { std::filesystem::remove_all(dir); }

    void Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
        FILE* f = std::fopen((dir / name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // The world's lookups: an area's country index is its country's id; German areas share
    // one national average, the others are their own; no states, no position records.
    struct TLookups final : TCalcLookups {
        // Refers back to the World that holds it, so a World must not be copied: the copy's
        // lookups would still answer from the first one.
        const World& w;
        explicit TLookups(const World& world) : w(world) {}
        std::uint8_t CountryId(const TCityDataRec& a) const override { return a.cntryIdx; }
        double ExchangeRate(const TCityDataRec& a) const override {
            return a.cntryIdx == kGermany                       ? 0.83
                   : a.cntryIdx == movra::codec::kCountryCanada ? 1.26
                                                                : 1.0;
        }
        TCityDataRec NationalAverage(const TCityDataRec& a) const override {
            // Munich thus has a national average with other equations than its own, while the U.S.
            // and Canadian areas are compared with themselves.
            return a.cntryIdx == kGermany ? w.gerAvg : a;
        }
        TCityDataRec USNational() const override { return w.us; }
        std::optional<TStateDataRec> StateOf(const TCityDataRec&) const override { return {}; }
        std::optional<TPosDataRec> PositionOfId(std::uint16_t) const override { return {}; }
        std::uint16_t PositionCount() const override { return 0; }
        bool PosInCountry(std::uint16_t, std::uint8_t) const override { return true; }
        bool BuildPosRec(std::uint16_t, TAllPosDataRec&) const override { return false; }
    } lookups{*this};
    movra::platform::TScriptedMessages boxes; // none is expected

    // The profile belongs to each engine, so every new engine must be wired before PriceOne, which
    // takes the plan date from it.
    void Wire(TCalcSalary& e) const {
        e.Profile.dataDate = 45000;
        e.Profile.planDate = 45100;
        auto& ind = e.Profile.industry;
        ind.sicBreakPt = 100000;
        for (auto& b : ind.sicModData.band)
            b = {1.02f, 150.0f};
        for (auto& c : ind.execCompData.eqs[0].cls)
            c.base = {{90000, 140000, 210000, 320000, 480000, 700000}}, c.stdErr = 20;
        for (auto& c : ind.execCompData.eqs[1].cls)
            c.base = {{50000, 80000, 120000, 180000, 260000, 380000}}, c.stdErr = 15;
    }
};

// Built at the first call, and the benchmarks call it ahead of their timed loops, so making the
// files is not timed.
World& TheWorld() {
    static World w;
    return w;
}

const TCityDataRec& AreaOf(int which) {
    auto& w = TheWorld();
    return which == 0 ? w.us : which == 1 ? w.can : w.eur;
}

// Nine figures of one position: base, incentive and total at low, middle and high.
double PriceOne(TCalcSalary& e, TAllPosDataRec rec, TCityDataRec area) {
    // This comes first because the position read back on the next line is the one it sets. Both
    // records are the function's own copies, so the shared list stays as it was.
    e.InitAreaAndDate(rec, area, e.Profile.planDate, false);
    // A small xAxis is passed as it is, so 5 gives 5; the classes from 60 up get 250 million
    // instead.
    const float param = e.Pos().xAxis < 45 ? static_cast<float>(e.Pos().xAxis) : 250e6f;
    double sum = 0;
    for (auto pc : {pcLoRange, pcMiddle, pcHiRange}) {
        e.SetPercentileCalc(pc);
        double I = 0, T = 0;
        e.IncentiveAndTotalAdj(param, 0, I, T, true);
        // Base is total less incentive: T = 110 and I = 10 add 100 + 10 + 110 = 220. Summing all
        // nine figures gives the caller one result to keep alive.
        sum += (T - I) + I + T;
    }
    return sum;
}

void BM_PriceList(benchmark::State& state) {
    auto& w = TheWorld();
    TCalcSalary e(w.dir, w.lookups, w.boxes);
    w.Wire(e);
    const auto& area = AreaOf(static_cast<int>(state.range(0)));
    PriceOne(e, w.positions[0], area); // the files are read once, before timing
    for (auto _ : state) {
        double sum = 0;
        for (const auto& p : w.positions)
            sum += PriceOne(e, p, area);
        benchmark::DoNotOptimize(sum);
    }
    // The rate is positions per second, and inverting it gives seconds per position: a list that
    // takes 13 ms comes out as 1e-6, one microsecond.
    state.counters["us_per_position"] = benchmark::Counter(
        static_cast<double>(kPositions),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PriceList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor: preparing the engine for every position without asking for a figure.
void BM_PrepareOnly(benchmark::State& state) {
    auto& w = TheWorld();
    TCalcSalary e(w.dir, w.lookups, w.boxes);
    w.Wire(e);
    // Pricing once reads the files ahead of the loop, as in BM_PriceList, so the floor holds no
    // file reading.
    PriceOne(e, w.positions[0], w.us);
    for (auto _ : state)
        for (auto p : w.positions) {
            // PriceOne takes its records by value, so the floor copies both for each position too.
            auto area = w.us;
            e.InitAreaAndDate(p, area, e.Profile.planDate, false);
            benchmark::DoNotOptimize(e.NatSal());
        }
}
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMillisecond);

// One position across 3,000 U.S. areas.
void BM_OnePositionEveryArea(benchmark::State& state) {
    auto& w = TheWorld();
    TCalcSalary e(w.dir, w.lookups, w.boxes);
    w.Wire(e);
    PriceOne(e, w.positions[0], w.us);
    for (auto _ : state) {
        double sum = 0;
        // These are the city codes the World wrote to the differential file, so each area has its
        // own records there.
        for (std::uint16_t c = 1; c <= 3000; ++c) {
            auto area = w.us;
            area.cityCode = c;
            area.city.Set("Area " + std::to_string(c));
            sum += PriceOne(e, w.positions[3], area);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OnePositionEveryArea)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The names must match the registered ones with their argument: /0 is the U.S. list and /2 the
    // euro one. The last pair sets 3,000 pricings against 13,000 preparations, so its ratio is not
    // per position.
    return movra::bench::RunWithRatios(argc, argv,
                                       {{"BM_PriceList/0", "BM_PrepareOnly", "goal: 16 ms a list"},
                                        {"BM_PriceList/2", "BM_PrepareOnly"},
                                        {"BM_OnePositionEveryArea", "BM_PrepareOnly"}});
}
