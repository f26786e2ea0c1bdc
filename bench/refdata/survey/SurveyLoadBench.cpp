// Loading one survey area's records from the suite library's survey file, as a ratio to its
// floor measured in the same run: the plain read of the same bytes (the area's records at its
// offset) by one pread into a kept buffer. Two areas alternate so that every load reads.
// Run over the sample release: its library lies beside the program folder.
#include "BenchRatios.h"
#include "refdata/survey/TSurveyData.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace rs = movra::refdata::survey;
namespace fs = std::filesystem;

const fs::path kBin = MOVRA_RELEASE_DIR;

struct TFixture {
    rs::TSurveyData data;
    int a = -1, b = -1; // the two largest areas
};

TFixture& Fixture() {
    static TFixture* f = [] {
        auto* t = new TFixture;
        t->data.LoadAreaList(kBin / rs::kOesAreasFileName);
        t->data.SetLibraryFolder(kBin.parent_path());
        std::vector<int> order(t->data.AreaList().size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [t](int x, int y) {
            return t->data.AreaList()[std::size_t(x)].count >
                   t->data.AreaList()[std::size_t(y)].count;
        });
        t->a = order.at(0);
        t->b = order.at(1);
        return t;
    }();
    return *f;
}

void BM_LoadAreaRecords(benchmark::State& state) {
    TFixture& f = Fixture();
    int which = 0;
    std::size_t records = 0;
    for (auto _ : state) {
        const int area = (which++ % 2) ? f.b : f.a;
        if (!f.data.LoadAreaData(area)) {
            state.SkipWithError("the area's records did not load");
            return;
        }
        records = f.data.LoadedRecords().size();
        benchmark::DoNotOptimize(f.data.LoadedRecords().data());
    }
    state.counters["records"] = static_cast<double>(records);
}

void BM_FloorReadAreaBytes(benchmark::State& state) {
    TFixture& f = Fixture();
    const auto path = f.data.LibraryFile(rs::kOesDataFileName);
    std::vector<std::uint8_t> buffer;
    int which = 0;
    for (auto _ : state) {
        const auto& area = f.data.AreaList()[std::size_t((which++ % 2) ? f.b : f.a)];
        const std::size_t n = std::size_t(area.count) * rs::kOesDataRecSize;
        buffer.resize(n);
        const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::pread(fd, buffer.data(), n, area.offset) != static_cast<ssize_t>(n)) {
            state.SkipWithError("cannot read the survey file");
            return;
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK(BM_FloorReadAreaBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAreaRecords)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv, {{"BM_LoadAreaRecords", "BM_FloorReadAreaBytes", "goal: within 3"}});
}
