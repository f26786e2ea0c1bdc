// The salary planning sheet, as ratios to floors measured in the same run, over the sample
// release beside the program: 9,999 employees in 100 departments.
//
//  - Recomputing every row after a profile change (the sheet's CalcAllSals: each title looked
//    up, its salary record built, priced by the engine, the ratios and increases) against the
//    engine calls alone: TCalcSalary::Init and BaseSalaryAdjDefault for each employee, on
//    salary records built beforehand. Goal: within 1.5. Two staffs: every title different (the
//    worst case), and 400 titles shared by the employees (a usual organization). The market's
//    low figure, an engine call of its own, is priced only for the rows it can flag (a salary
//    in its grade's range); "low unpriced" counts the rows left without it.
//  - The totals strip after one edit (both rows, the flags counted) against summing one column
//    over the same records. Goal: within 2.
#include "BenchRatios.h"
#include "base/NumberFormat.h"
#include "codec/CountryIds.h"
#include "posnar/Posnar.h"
#include "session/TRunContext.h"
#include "views/planning/TSalPlanSheet.h"

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
namespace pl = movra::views::planning;
using movra::engine::TAllPosDataRec;

constexpr int kDepartments = 100;

struct TStaff {
    pl::TSalPlanData data;
    std::vector<TAllPosDataRec> positions; // of each employee, for the floor
};

struct TFixture {
    std::unique_ptr<movra::session::TRunContext> run;
    std::vector<std::pair<std::string, TAllPosDataRec>> titles;
    std::unique_ptr<TStaff> distinct, shared;
};

void Fill(TFixture& f, TStaff& staff, std::size_t titleCount) {
    staff.data.root.Data.clear();
    for (int d = 0; d < kDepartments; ++d)
        staff.data.root.Append("Department " + std::to_string(d + 1));
    staff.data.selected = staff.data.root.Data[0].get();
    for (int i = 0; i < pl::kMaxPlanRecords; ++i) {
        const std::string& title = f.titles[static_cast<std::size_t>(i) % titleCount].first;
        auto rec = std::make_unique<pl::TSPDeptRec>();
        rec->EmpName = "Employee " + std::to_string(i);
        rec->TolvaneTitle = title;
        rec->PayGrade = std::to_string(1 + i % 40);
        rec->PresentSal = 30000 + i % 70000;
        rec->PlannedAction = 1000 + i % 3000;
        rec->NewSal = rec->PresentSal + rec->PlannedAction;
        staff.data.root.Data[static_cast<std::size_t>(i % kDepartments)]->Data.push_back(
            std::move(rec));
    }
    // The floor prices the same positions in the order the sheet meets them.
    for (int d = 0; d < kDepartments; ++d)
        for (int i = d; i < pl::kMaxPlanRecords; i += kDepartments)
            staff.positions.push_back(f.titles[static_cast<std::size_t>(i) % titleCount].second);
    staff.data.root.UpdatePayGradeMidpoints(staff.data.grades);
}

TFixture& Fixture() {
    static TFixture* f = [] {
        auto* t = new TFixture;
        std::error_code ec;
        movra::session::TRunOptions o;
        o.dataFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
        t->run = std::make_unique<movra::session::TRunContext>(o, movra::platform::Messages());
        t->run->Profile().SetDefaults();
        auto& positions = t->run->Positions();
        for (std::uint16_t id = 1; id <= positions.Count() && t->titles.size() < 9999; ++id) {
            TAllPosDataRec rec{};
            if (positions.InCountry(id, movra::codec::kCountryUS) &&
                t->run->BuildPosRec(id, rec) == movra::engine::TBuildResult::Built)
                t->titles.emplace_back(movra::posnar::PositionName(id, false, false, true), rec);
        }
        t->distinct = std::make_unique<TStaff>();
        t->shared = std::make_unique<TStaff>();
        Fill(*t, *t->distinct, t->titles.size());
        Fill(*t, *t->shared, 400);
        return t;
    }();
    return *f;
}

void Recompute(benchmark::State& state, TStaff& staff) {
    TFixture& f = Fixture();
    pl::TRunPlanPricer pricer(*f.run);
    movra::platform::TScriptedMessages boxes;
    pl::TSalPlanSheet sheet(staff.data, pricer, f.run->Profile(), boxes);
    // The titles are looked up and their salary records built by the first recomputation of
    // the run, as the floor's records are built beforehand; a later one is measured.
    sheet.CalcAllSals();
    for (auto _ : state) {
        sheet.CalcAllSals();
        benchmark::DoNotOptimize(sheet.Totals(1).v[0]);
    }
    state.counters["titles"] = static_cast<double>(staff.positions.size());
    // The rows whose low figure could not decide the flag and was left unpriced.
    double unpriced = 0;
    staff.data.root.ForEachRecord([&unpriced](pl::TSPDept&, pl::TSPDeptRec& r) {
        unpriced += r.MarketLow == pl::kLowNotPriced ? 1 : 0;
    });
    state.counters["low unpriced"] = unpriced;
    state.counters["release titles"] = static_cast<double>(f.titles.size());
}

void BM_RecomputeDistinctTitles(benchmark::State& state) {
    Recompute(state, *Fixture().distinct);
}
void BM_RecomputeSharedTitles(benchmark::State& state) {
    Recompute(state, *Fixture().shared);
}

void BM_FloorEngineCalls(benchmark::State& state) {
    TFixture& f = Fixture();
    movra::engine::TCalcSalary& e = f.run->EngineForProfile();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (auto pos : f.distinct->positions) {
            auto area = f.run->Profile().Data.City;
            e.Init(pos, area, true);
            sum +=
                static_cast<std::int64_t>(movra::base::RoundHalfEven(e.BaseSalaryAdjDefault(true)));
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The engine calls of the sheet's figures: the estimate and the low figure the range flag
// compares with.
void BM_FloorEngineCallsWithLow(benchmark::State& state) {
    TFixture& f = Fixture();
    movra::engine::TCalcSalary& e = f.run->EngineForProfile();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (auto pos : f.distinct->positions) {
            auto area = f.run->Profile().Data.City;
            e.Init(pos, area, true);
            sum +=
                static_cast<std::int64_t>(movra::base::RoundHalfEven(e.BaseSalaryAdjDefault(true)));
            e.SetPercentileCalc(movra::engine::pcLoRange);
            const double param = pos.xAxis >= 91 ? e.Profile.sizeMillions * 1e6 : pos.xAxis;
            sum += static_cast<std::int64_t>(
                movra::base::RoundHalfEven(e.BaseSalaryAdj(param, 0, true, true)));
            e.SetPercentileCalc(movra::engine::pcMiddle);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_TotalsAfterEdit(benchmark::State& state) {
    TFixture& f = Fixture();
    pl::TRunPlanPricer pricer(*f.run);
    movra::platform::TScriptedMessages boxes;
    pl::TSalPlanSheet sheet(f.shared->data, pricer, f.run->Profile(), boxes);
    int i = 0;
    for (auto _ : state) {
        f.shared->data.selected->Data[0]->PresentSal = 40000 + (i++ & 1023);
        sheet.UpdateTotals();
        benchmark::DoNotOptimize(sheet.Totals(1).v[2]);
    }
}

void SumLevel(const pl::TSPDepartments& level, std::int64_t& sum) {
    for (const auto& d : level.Data) {
        for (const auto& r : d->Data)
            sum += r->PresentSal;
        if (d->Subs)
            SumLevel(*d->Subs, sum);
    }
}

void BM_FloorSumColumn(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        std::int64_t sum = 0;
        SumLevel(f.shared->data.root, sum);
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_RecomputeDistinctTitles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeSharedTitles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorEngineCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorEngineCallsWithLow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalsAfterEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorSumColumn)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_RecomputeDistinctTitles", "BM_FloorEngineCalls", "goal: within 1.5"},
         {"BM_RecomputeSharedTitles", "BM_FloorEngineCalls", "goal: within 1.5"},
         {"BM_RecomputeDistinctTitles", "BM_FloorEngineCallsWithLow",
          "the estimate and the low figure"},
         {"BM_TotalsAfterEdit", "BM_FloorSumColumn", "goal: within 2"}});
}
