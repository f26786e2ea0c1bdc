// The industry browser's text search over every node of the sample release's code outline,
// against the floor of a bare scan that folds each name to capitals and looks for the text;
// and the crosswalk's translation of a NAICS code (one GetIndustryCodes per look-up) and of
// a Skarn code (which reads the industry record too), against the binary search alone.
#include "BenchRatios.h"
#include "platform/TMessages.h"
#include "refdata/industry/TIndustryCrosswalk.h"
#include "refdata/industry/TIndustryOutline.h"
#include "refdata/industry/TSicFile.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

namespace rd = movra::refdata::industry;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;
// Found in a few names, so a search walks every node.
const std::string kText = "hospital";

struct TRelease {
    rd::TIndustryOutline outline;
    rd::TIndustryCrosswalk crosswalk;
    std::vector<std::string> naics; // every key of the NAICS section
    std::vector<std::string> skarn; // every key of the Skarn section
    bool ok = false;
};

std::string Key(const std::string& line) {
    return line.substr(1, line.find('"', 1) - 1);
}

const TRelease& Release() {
    static const TRelease r = [] {
        TRelease t;
        try {
            t.outline = rd::TIndustryOutline::Read(kDir, rd::TOutlineOrder::Code);
            t.crosswalk = rd::TIndustryCrosswalk::Read(kDir);
            for (const auto& l : t.crosswalk.Lines(rd::csNaics))
                t.naics.push_back(Key(l));
            for (const auto& l : t.crosswalk.Lines(rd::csSkarn))
                t.skarn.push_back(Key(l));
            t.ok = true;
        } catch (const std::exception&) {
        }
        return t;
    }();
    return r;
}

void BM_BareNameScan(benchmark::State& state) {
    const auto& r = Release();
    if (!r.ok)
        return state.SkipWithError("sample release missing");
    std::vector<std::string> names;
    for (const auto& n : r.outline.Nodes())
        names.push_back(n.text);
    const std::string upper = rd::UpperCase1252Text(kText);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& name : names)
            hits += rd::UpperCase1252Text(name).find(upper) != std::string::npos;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["names"] = static_cast<double>(names.size());
}
BENCHMARK(BM_BareNameScan)->Unit(benchmark::kMicrosecond);

// "Search", then "Next Search" until the text is not found again: every node once.
void BM_OutlineSearch(benchmark::State& state) {
    const auto& r = Release();
    if (!r.ok)
        return state.SkipWithError("sample release missing");
    for (auto _ : state) {
        const std::string upper = rd::UpperCase1252Text(kText);
        int hits = 0;
        for (int at = r.outline.Find(upper); at >= 0;
             at = r.outline.Find(upper, static_cast<std::size_t>(at) + 1))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["names"] = static_cast<double>(r.outline.Size());
}
BENCHMARK(BM_OutlineSearch)->Unit(benchmark::kMicrosecond);

void BM_CrosswalkBinarySearch(benchmark::State& state) {
    const auto& r = Release();
    if (!r.ok)
        return state.SkipWithError("sample release missing");
    for (auto _ : state)
        for (const auto& code : r.naics)
            benchmark::DoNotOptimize(r.crosswalk.FindFirstNotBelow(rd::csNaics, code));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(r.naics.size()));
}
BENCHMARK(BM_CrosswalkBinarySearch)->Unit(benchmark::kMicrosecond);

void BM_TranslateNaics(benchmark::State& state) {
    const auto& r = Release();
    if (!r.ok)
        return state.SkipWithError("sample release missing");
    rd::TSicFile sic(kDir, movra::platform::Messages());
    for (auto _ : state)
        for (const auto& code : r.naics) {
            rd::TIndustryCodes codes;
            codes.naics = code;
            benchmark::DoNotOptimize(r.crosswalk.GetIndustryCodes(codes, rd::csNaics, sic));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(r.naics.size()));
}
BENCHMARK(BM_TranslateNaics)->Unit(benchmark::kMicrosecond);

// A Skarn code reads its industry record from the file as well; its time per look-up is
// reported (items_per_second), with no floor of its own.
void BM_TranslateSkarn(benchmark::State& state) {
    const auto& r = Release();
    if (!r.ok)
        return state.SkipWithError("sample release missing");
    rd::TSicFile sic(kDir, movra::platform::Messages());
    for (auto _ : state)
        for (const auto& code : r.skarn) {
            rd::TIndustryCodes codes;
            codes.sic = code;
            benchmark::DoNotOptimize(r.crosswalk.GetIndustryCodes(codes, rd::csSkarn, sic));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(r.skarn.size()));
}
BENCHMARK(BM_TranslateSkarn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_OutlineSearch", "BM_BareNameScan", "goal: within 2"},
         {"BM_TranslateNaics", "BM_CrosswalkBinarySearch", "per look-up: see items_per_second"}});
}
