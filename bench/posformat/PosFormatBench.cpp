// Decoding the sample release's position and salary files, as a ratio to reading the same
// files' bytes into memory (the floor, ReadFloor.h) in the same run.
#include "BenchRatios.h"
#include "ReadFloor.h"
#include "codec/ReleaseFiles.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

namespace pf = movra::posformat;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;

void BM_ReadBytes(benchmark::State& state) {
    movra::bench::ReadFloor(state, {kDir / pf::kPositionFileName, kDir / pf::kSalaryFileName});
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

// Reads both files and decodes every record the way the position loader does.
void BM_ReadAndDecode(benchmark::State& state) {
    std::size_t n = 0;
    for (auto _ : state) {
        auto pos = movra::codec::ReadWholeFile(kDir / pf::kPositionFileName);
        auto sal = movra::codec::ReadWholeFile(kDir / pf::kSalaryFileName);
        if (!pos || !sal) {
            state.SkipWithError("sample release missing");
            return;
        }
        pf::TPositionFileReader reader(*pos);
        pf::DecodeSalaryHeader(*sal);
        reader.ReadHeader();
        pf::TPosFileRecord rec;
        n = 0;
        for (std::size_t at = pf::kSalaryHeaderSize;
             n < reader.Count() && reader.Next(rec) && at + pf::kSalaryRecordSize <= sal->size();
             at += pf::kSalaryRecordSize, ++n)
            benchmark::DoNotOptimize(
                pf::DecodeSalaryRecord(std::span(*sal).subspan(at, pf::kSalaryRecordSize)).dot);
    }
    state.counters["positions"] = static_cast<double>(n);
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(argc, argv, {{"BM_ReadAndDecode", "BM_ReadBytes"}});
}
