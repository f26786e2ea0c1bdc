// The Benchmark List with all 9999 rows over the sample release, each figure as a ratio to its
// floor measured in the same run:
// - re-pricing every row after a profile change (UpdateScreen) against the engine calls alone
//   (Init and BaseSalaryAdjDefault for each row's position); goal within 1.5 and 16 ms of CPU;
// - sorting the rows by a column against std::stable_sort of the same keys; goal within 2;
// - importing a 9999-row CSV file against reading the file and splitting it into lines and
//   fields alone: the import proper (header, title index, every line matched and its row
//   filled) with the goal within 3; apart from it what the import hands on (each row's
//   salary record read and every row priced, the re-pricing a profile change runs); and the
//   whole File > Import, both steps, as the view runs it.
#include "BenchRatios.h"
#include "ReadFile.h"
#include "codec/CountryIds.h"
#include "posnar/Posnar.h"
#include "session/TRunContext.h"
#include "views/benchmark/BenchmarkCsv.h"
#include "views/benchmark/TBenchmarkView.h"
#include "views/benchmark/TCsvImport.h"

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

// The import proper: the text viewed, the header read, the titles indexed, every line
// matched and its row filled (title, id, actual salary), into rows kept from one iteration to
// the next as the view keeps them.
void BM_ImportLines(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<std::uint8_t> bytes;
    movra::bench::ReadFileInto(f.csv, bytes);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<bm::TTableDataRec> rows(bm::kBenchmarkCapacity);
    std::string converted;
    bm::TTitleIndex titles;
    for (auto _ : state) {
        bm::TCsvImport import(*f.run, bm::CsvTextView(view, converted), titles);
        const bm::TImportFill fill = import.Fill(rows, 1);
        benchmark::DoNotOptimize(fill.imported);
        benchmark::DoNotOptimize(rows.data());
    }
}

// The title index's build, which the first import of a view pays (and an import after the
// titles changed); the others only check it against the position block.
void BM_ImportTitleIndexBuild(benchmark::State& state) {
    Fixture();
    const auto& block = *static_cast<const movra::poslib::TPosSharedData*>(::GetPosDataPointer());
    bm::TTitleIndex titles;
    for (auto _ : state) {
        titles.Build(block);
        benchmark::DoNotOptimize(titles.Hashed());
    }
}

// What the import hands on: the filled rows' salary records read (once per position, as a
// fresh import reads them) and every row priced.
void BM_ImportRecordsAndPricing(benchmark::State& state) {
    TFixture& f = Fixture();
    std::vector<std::uint8_t> bytes;
    movra::bench::ReadFileInto(f.csv, bytes);
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string converted;
    const std::string_view text = bm::CsvTextView(view, converted);
    std::vector<bm::TTableDataRec> filled(bm::kBenchmarkCapacity);
    bm::TTitleIndex titles;
    const bm::TImportFill fill = bm::TCsvImport(*f.run, text, titles).Fill(filled, 1);
    for (auto _ : state) {
        state.PauseTiming();
        f.list.rows = filled;
        auto import = std::make_unique<bm::TCsvImport>(*f.run, text, titles);
        state.ResumeTiming();
        benchmark::DoNotOptimize(import->CompleteRecords(f.list.rows, 1, fill));
        f.view->PriceAllRows();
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
BENCHMARK(BM_ImportLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTitleIndexBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRecordsAndPricing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const std::string block = "_MovraGMemBenchBenchmark" + std::to_string(::getpid());
    ::setenv("MOVRA_POS_BLOCK", block.c_str(), 0);
    const int status = movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_RepriceAllRows", "BM_FloorEngineCalls", "goal: within 1.5, 16 ms of CPU"},
         {"BM_SortByColumn/1", "BM_FloorStableSortKeys/1", "survey salary; goal: within 2"},
         {"BM_SortByColumn/3", "BM_FloorStableSortKeys/3", "market index; goal: within 2"},
         {"BM_ImportLines", "BM_FloorReadAndSplit",
          "the import: lines matched, rows filled; goal: within 3"},
         {"BM_ImportTitleIndexBuild", "BM_FloorReadAndSplit",
          "the title index's build, by a view's first import"},
         {"BM_ImportRecordsAndPricing", "BM_FloorReadAndSplit",
          "the rows' salary records read and priced"},
         {"BM_ImportRecordsAndPricing", "BM_FloorEngineCalls", "the same to the engine calls"},
         {"BM_ImportCsvAndPrice", "BM_FloorReadAndSplit", "the whole File > Import: both"}});
    std::error_code ec;
    fs::remove(Fixture().csv, ec);
    return status;
}
