// The Benchmark List with all 9999 rows over the sample release, each figure as a ratio to its
// floor measured in the same run:
// - re-pricing every row after a profile change (UpdateScreen) against the engine calls alone
//   (Init and BaseSalaryAdjDefault for each row's position); goal within 1.5 and 16 ms of CPU;
// - sorting the rows by a column against std::stable_sort of the same keys; goal within 2;
// - importing a 9999-row CSV file (header detection, title lookup, the rows built and priced,
//   as the view's import does) against reading the file and splitting it into lines and
//   fields alone; goal within 3. The import without its pricing (the same lines split, each
//   title looked up and its position built, as the import does before it prices the rows) is
//   measured against the same floor, to tell the pricing's share.
#include "BenchRatios.h"
#include "ReadFile.h"
#include "codec/CountryIds.h"
#include "posnar/Posnar.h"
#include "session/TRunContext.h"
#include "views/benchmark/BenchmarkCsv.h"
#include "views/benchmark/TBenchmarkView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

namespace bm = movra::views::benchmark;
namespace fs = std::filesystem;

struct TFixture {
    std::unique_ptr<movra::session::TRunContext> run;
    movra::views::base::TViewRunState state;
    movra::views::table::TTableRunState sorts;
    bm::TBenchmarkList list;
    std::unique_ptr<bm::TBenchmarkView> view;
    std::vector<bm::TTableDataRec> shuffled; // the rows in no order, with actual salaries
    fs::path csv;
};

TFixture& Fixture() {
    static TFixture* f = [] {
        auto* t = new TFixture;
        std::error_code ec;
        movra::session::TRunOptions o;
        o.dataFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
        t->run = std::make_unique<movra::session::TRunContext>(o, movra::platform::Messages());
        t->run->Profile().SetDefaults();
        std::vector<movra::engine::TAllPosDataRec> positions;
        for (std::uint16_t id = 1; id <= t->run->Positions().Count(); ++id) {
            movra::engine::TAllPosDataRec rec{};
            if (t->run->Positions().InCountry(id, movra::codec::kCountryUS) &&
                t->run->BuildPosRec(id, rec) == movra::engine::TBuildResult::Built &&
                rec.dotCode != -1)
                positions.push_back(rec);
        }
        std::mt19937 rng(7);
        std::shuffle(positions.begin(), positions.end(), rng);
        t->csv =
            fs::temp_directory_path() / ("quintrel-bench-" + std::to_string(::getpid()) + ".csv");
        std::ofstream out(t->csv, std::ios::binary);
        out << "Job Title,Annual Salary\r\n";
        for (int r = 0; r < bm::kBenchmarkCapacity; ++r) {
            const auto& p = positions[std::size_t(r) % positions.size()];
            bm::TTableDataRec& row = t->list.rows[std::size_t(r)];
            row.data = p;
            row.act = float(30000 + (r * 37) % 90000);
            out << '"' << p.name.Get() << "\"," << row.act << "\r\n";
        }
        t->view = std::make_unique<bm::TBenchmarkView>(
            *t->run, t->state, movra::platform::Messages(), movra::views::base::TViewSeams{},
            t->sorts, movra::views::table::TTableSeams{}, t->list);
        t->view->Start();
        t->shuffled = t->list.rows;
        return t;
    }();
    return *f;
}

void ChangeProfile(TFixture& f, int i) {
    f.run->Profile().PlanDate = f.run->Profile().DataDate() + 30 + i % 300;
}

void BM_RepriceAllRows(benchmark::State& state) {
    TFixture& f = Fixture();
    int i = 0;
    for (auto _ : state) {
        ChangeProfile(f, ++i);
        f.view->UpdateScreen();
    }
}

void BM_FloorEngineCalls(benchmark::State& state) {
    TFixture& f = Fixture();
    int i = 0;
    for (auto _ : state) {
        ChangeProfile(f, ++i);
        movra::engine::TCalcSalary& e = f.run->EngineForProfile();
        float sum = 0;
        for (bm::TTableDataRec& r : f.list.rows) {
            movra::refdata::areas::TCityDataRec area = f.run->Profile().Data.City;
            if (e.Init(r.data, area, false))
                sum += e.BaseSalaryAdjDefault(true);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_SortByColumn(benchmark::State& state) {
    TFixture& f = Fixture();
    const int item = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        f.list.rows = f.shuffled;
        state.ResumeTiming();
        f.view->SortTheTable(item, false);
    }
}

void BM_FloorStableSortKeys(benchmark::State& state) {
    TFixture& f = Fixture();
    const int col = f.view->SortItems()[std::size_t(state.range(0))].column;
    f.list.rows = f.shuffled;
    std::vector<std::string> keys;
    for (int r = 1; r <= bm::kBenchmarkCapacity; ++r)
        keys.push_back(f.view->SortGetGridData(col, r));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> k = keys;
        state.ResumeTiming();
        std::stable_sort(k.begin(), k.end());
        benchmark::DoNotOptimize(k.data());
    }
}

void BM_ImportCsvAndPrice(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<std::uint8_t> bytes;
    movra::bench::ReadFileInto(f.csv, bytes);
    for (auto _ : state) {
        const auto r = f.view->ImportCsv(
            "bench.csv",
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            bm::TImportStart::Overwrite);
        benchmark::DoNotOptimize(r.imported);
    }
}

void BM_ImportWithoutPricing(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<std::uint8_t> bytes;
    movra::bench::ReadFileInto(f.csv, bytes);
    const std::uint8_t country = f.run->Profile().CountryCode();
    for (auto _ : state) {
        const std::string text = bm::CsvTextAsCp1252(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const std::vector<bm::TCsvRecord> records = bm::SplitCsvRecords(text);
        std::vector<bm::TTableDataRec> rows(bm::kBenchmarkCapacity);
        std::size_t next = 0;
        for (std::size_t at = 1; at < records.size() && next < rows.size(); ++at) {
            const std::vector<std::string> fields = bm::SplitCsvFields(records[at].text);
            if (fields.empty() || fields[0].size() > 70)
                continue;
            TPosnarString buffer;
            movra::posnar::ToPosnarString(fields[0], buffer);
            std::uint16_t id = 0;
            if (::FindPosition(buffer, &id, true, true) &&
                f.run->Positions().InCountry(id, country))
                f.run->BuildPosRec(id, rows[next++].data);
        }
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_FloorReadAndSplit(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        const std::ptrdiff_t n = movra::bench::ReadFileInto(f.csv, buffer);
        std::vector<std::string_view> fields;
        fields.reserve(2 * bm::kBenchmarkCapacity + 2);
        const char* s = reinterpret_cast<const char*>(buffer.data());
        std::size_t start = 0;
        for (std::ptrdiff_t i = 0; i < n; ++i)
            if (s[i] == ',' || s[i] == '\n') {
                fields.emplace_back(s + start, std::size_t(i) - start);
                start = std::size_t(i) + 1;
            }
        benchmark::DoNotOptimize(fields.data());
    }
}

BENCHMARK(BM_FloorEngineCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepriceAllRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorStableSortKeys)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByColumn)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCsvAndPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportWithoutPricing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const std::string block = "_MovraGMemBenchBenchmark" + std::to_string(::getpid());
    ::setenv("MOVRA_POS_BLOCK", block.c_str(), 0);
    const int status = movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_RepriceAllRows", "BM_FloorEngineCalls", "goal: within 1.5, 16 ms of CPU"},
         {"BM_SortByColumn/1", "BM_FloorStableSortKeys/1", "survey salary; goal: within 2"},
         {"BM_SortByColumn/3", "BM_FloorStableSortKeys/3", "market index; goal: within 2"},
         {"BM_ImportCsvAndPrice", "BM_FloorReadAndSplit", "goal: within 3"},
         {"BM_ImportWithoutPricing", "BM_FloorReadAndSplit", "the import's lookups alone"}});
    std::error_code ec;
    fs::remove(Fixture().csv, ec);
    return status;
}
