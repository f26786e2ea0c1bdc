// ReadSicData for every industry of the sample release, cold (a new TSicFile per lookup, so
// the index is read each time) and warm (one TSicFile, the index kept), as ratios to the
// floor: reading each record's bytes at its offset with plain stdio, nothing decoded.
#include "BenchRatios.h"
#include "platform/TMessages.h"
#include "refdata/industry/TSicFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

namespace rd = movra::refdata;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;

// Parallel vectors: codes[i] and offsets[i] describe the same industry, so they must grow
// together.
struct TCodes {
    std::vector<std::string> codes;
    std::vector<std::int32_t> offsets;
};

// Collected once, outside any timed loop. An exception while reading is swallowed, and when
// nothing was gathered the empty codes list makes each benchmark skip with an error.
const TCodes& Codes() {
    static const TCodes codes = [] {
        TCodes c;
        try {
            rd::industry::TSicFile file(kDir, movra::platform::Messages());
            for (const auto& e : file.PrimaryIndex()) {
                // An offset of -1 ends the part of the index used here; entries after it are not
                // looked at.
                if (e.offset == -1)
                    break;
                c.codes.push_back(rd::industry::IndexCodeText(e.code));
                c.offsets.push_back(e.offset);
            }
        } catch (const std::exception&) {
        }
        return c;
    }();
    return codes;
}

void BM_ReadRecordBytes(benchmark::State& state) {
    const auto& c = Codes();
    if (c.codes.empty()) {
        state.SkipWithError("sample release missing");
        return;
    }
    // Holds one record and is reused for each read, so the floor does not pay for an allocation
    // per record.
    std::vector<char> buf(rd::industry::kSicRecordSize);
    for (auto _ : state)
        for (auto offset : c.offsets) {
            // Opened and closed again for each record, so the floor's time covers open, seek and
            // read together. A record cut short by the end of the file fails the size check below.
            std::FILE* f = std::fopen((kDir / rd::industry::kSicRecordFileName).c_str(), "rb");
            if (!f || std::fseek(f, offset, SEEK_SET) != 0 ||
                std::fread(buf.data(), 1, buf.size(), f) != buf.size()) {
                state.SkipWithError("read failed");
                return;
            }
            std::fclose(f);
            benchmark::DoNotOptimize(buf.data());
        }
    // One iteration covers the whole list, so dividing its time by this counter gives the time per
    // industry: 5 ms over 1000 industries is 5 microseconds each.
    state.counters["industries"] = static_cast<double>(c.codes.size());
}
// The reporter divides times as expressed in each benchmark's unit, so the benchmarks compared
// with this floor must keep milliseconds too.
BENCHMARK(BM_ReadRecordBytes)->Unit(benchmark::kMillisecond);

void BM_ReadSicDataWarm(benchmark::State& state) {
    const auto& c = Codes();
    if (c.codes.empty()) {
        state.SkipWithError("sample release missing");
        return;
    }
    // Constructed before the loop, which leaves the constructor's reading of the index out of the
    // measured time.
    rd::industry::TSicFile file(kDir, movra::platform::Messages());
    rd::industry::TSicDataRecord data;
    for (auto _ : state)
        for (const auto& code : c.codes)
            benchmark::DoNotOptimize(
                file.ReadSicData(code, rd::industry::indSIC, data, rd::industry::kCountryUS));
    state.counters["industries"] = static_cast<double>(c.codes.size());
}
BENCHMARK(BM_ReadSicDataWarm)->Unit(benchmark::kMillisecond);

void BM_ReadSicDataCold(benchmark::State& state) {
    const auto& c = Codes();
    if (c.codes.empty()) {
        state.SkipWithError("sample release missing");
        return;
    }
    rd::industry::TSicDataRecord data;
    for (auto _ : state)
        for (const auto& code : c.codes) {
            // Must stay inside the inner loop: moved out, it would turn this into the warm case.
            rd::industry::TSicFile file(
                kDir, movra::platform::Messages()); // reads the index and the national record
            benchmark::DoNotOptimize(
                file.ReadSicData(code, rd::industry::indSIC, data, rd::industry::kCountryUS));
        }
    state.counters["industries"] = static_cast<double>(c.codes.size());
}
BENCHMARK(BM_ReadSicDataCold)->Unit(benchmark::kMillisecond);

// Canadian organizations: the overlay file is searched on every lookup.
void BM_ReadSicDataWarmCanada(benchmark::State& state) {
    const auto& c = Codes();
    if (c.codes.empty()) {
        state.SkipWithError("sample release missing");
        return;
    }
    // Declared before file, which is given a reference to it, so it is destroyed after file.
    movra::platform::TScriptedMessages quiet; // public administration has no Canadian data
    rd::industry::TSicFile file(kDir, quiet);
    rd::industry::TSicDataRecord data;
    for (auto _ : state) {
        for (const auto& code : c.codes)
            benchmark::DoNotOptimize(
                file.ReadSicData(code, rd::industry::indSIC, data, rd::industry::kCountryCanada));
        // Messages pile up in shown during a pass; emptying it stops the list from growing with
        // the number of iterations.
        quiet.shown.clear();
    }
    state.counters["industries"] = static_cast<double>(c.codes.size());
}
BENCHMARK(BM_ReadSicDataWarmCanada)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // All three figures share one floor: a warm pass of 6 ms over a floor of 4 ms prints 1.50.
    // With no note given, the line ends after the CPU ratio.
    return movra::bench::RunWithRatios(argc, argv,
                                       {{"BM_ReadSicDataWarm", "BM_ReadRecordBytes"},
                                        {"BM_ReadSicDataCold", "BM_ReadRecordBytes"},
                                        {"BM_ReadSicDataWarmCanada", "BM_ReadRecordBytes"}});
}
