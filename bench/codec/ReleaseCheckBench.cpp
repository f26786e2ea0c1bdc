// The release check over the sample release: reading every listed file and its digest, as a
// ratio to reading the same bytes (the floor, ReadFloor.h) in the same run; and a start whose
// record says the release is unchanged, which reads no listed file.
#include "BenchRatios.h"
#include "ReadFloor.h"
#include "codec/ReleaseCheck.h"
#include "codec/ReleaseFiles.h"
#include "codec/ReleaseManifest.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

namespace codec = movra::codec;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;

std::vector<std::filesystem::path> ListedFiles() {
    std::vector<std::filesystem::path> files;
    const auto text = codec::ReadWholeFile(kDir / codec::kReleaseManifestName);
    if (text)
        for (const auto& e : codec::ParseReleaseManifest(
                 {reinterpret_cast<const char*>(text->data()), text->size()}))
            files.push_back(kDir / e.path);
    return files;
}

void BM_ReadBytes(benchmark::State& state) {
    movra::bench::ReadFloor(state, ListedFiles());
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_CheckEveryFile(benchmark::State& state) {
    for (auto _ : state)
        if (codec::CheckRelease(kDir) != codec::TReleaseCheck::Read) {
            state.SkipWithError("the sample release has no manifest");
            return;
        }
}
BENCHMARK(BM_CheckEveryFile)->Unit(benchmark::kMillisecond);

// A later start: the record of a first check says every file is the same file.
void BM_CheckUnchanged(benchmark::State& state) {
    char dir[] = "/tmp/quintrel-bench-XXXXXX";
    if (::mkdtemp(dir) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const codec::TReleaseCheckOptions o{dir, std::chrono::nanoseconds(0)};
    codec::CheckRelease(kDir, o);
    for (auto _ : state)
        if (codec::CheckRelease(kDir, o) != codec::TReleaseCheck::Unchanged) {
            state.SkipWithError("the record was not taken");
            break;
        }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_CheckUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(argc, argv, {{"BM_CheckEveryFile", "BM_ReadBytes"}});
}
