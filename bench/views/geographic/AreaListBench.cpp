// Re-pricing a full Geographic List: one position in 9,999 area rows of the sample release
// (every area that offers it, U.S., Canadian, U.K. and euro areas in database order, taken
// again from the first until the rows are full), each row's survey salary and cost of living,
// as the view computes them (TAreaTableView::CalcAllRows), against the floor: the engine calls
// each row needs, made directly (preparing the engine for the area, the two base salaries and
// the planning-date step). Goals: within 1.5 times the floor, and the whole list within one
// screen refresh (16 ms).
//
// The run loads the positions into the position library's block; MOVRA_POS_BLOCK names a block
// of the benchmark's own when another release may be loaded.
#include "BenchRatios.h"
#include "platform/TMessages.h"
#include "posnar/Posnar.h"
#include "session/TRunContext.h"
#include "views/geographic/TAreaTableView.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

namespace geo = movra::views::geographic;
using movra::engine::TAllPosDataRec;
using movra::refdata::areas::TCityDataRec;

struct TFixture {
    movra::platform::TScriptedMessages boxes;
    std::unique_ptr<movra::session::TRunContext> run;
    std::unique_ptr<geo::TAreaTable> table;
    TAllPosDataRec indiv{};
    movra::views::base::TViewRunState state;
    movra::views::table::TTableRunState sorts;
    std::unique_ptr<geo::TAreaTableView> view;

    TFixture() {
        movra::session::TRunOptions o;
        o.dataFolder = MOVRA_RELEASE_DIR;
        run = std::make_unique<movra::session::TRunContext>(o, boxes);
        run->Profile().SetDefaults();
        TPosnarString title;
        movra::posnar::ToPosnarString("ACCOUNTANT", title);
        std::uint16_t id = 0;
        if (!::FindPosition(title, &id, true, true) ||
            run->BuildPosRec(id, indiv) != movra::engine::TBuildResult::Built)
            throw std::runtime_error("the release has no ACCOUNTANT");
        table = std::make_unique<geo::TAreaTable>(*run, boxes);
        auto& e = run->EngineForProfile();
        std::vector<TCityDataRec> offered;
        for (const auto& a : run->AreaDBase().cities.data) {
            movra::engine::TIntlPosRec entries{};
            if (a.CountyIdx != movra::refdata::areas::kCountyNationalAverage &&
                e.FindInternationalEntry(indiv, a, entries) >= 0)
                offered.push_back(a);
        }
        if (offered.empty())
            throw std::runtime_error("no area offers the position");
        for (int r = 1; r <= geo::kAreaListCapacity; ++r)
            table->Row(r).Data = table->AsRowArea(offered[std::size_t(r - 1) % offered.size()]);
        view = std::make_unique<geo::TAreaTableView>(
            *run, state, boxes, movra::views::base::TViewSeams{}, *table, indiv, sorts);
        view->Start();
    }
};

TFixture& Fixture() {
    static TFixture f;
    return f;
}

void BM_RepriceAreaRows(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        f.view->CalcAllRows();
        benchmark::DoNotOptimize(f.table->Row(geo::kAreaListCapacity).Col);
    }
    state.counters["rows"] = geo::kAreaListCapacity;
}
BENCHMARK(BM_RepriceAreaRows)->Unit(benchmark::kMillisecond);

void BM_EngineCallsAlone(benchmark::State& state) {
    TFixture& f = Fixture();
    auto& e = f.run->EngineForProfile();
    e.SetAllowAnyCountry(true);
    const double planDate = f.run->Profile().PlanDate;
    for (auto _ : state) {
        double sum = 0;
        for (int r = 1; r <= geo::kAreaListCapacity; ++r) {
            TAllPosDataRec pos = f.indiv;
            TCityDataRec area = f.table->Row(r).Data;
            e.InitAreaAndDate(pos, area, planDate, false);
            sum += e.BaseSalaryAdjDefault(true);
            sum += e.AdjustByPlanningDate(e.BaseSalaryAdjDefault(false));
        }
        benchmark::DoNotOptimize(sum);
    }
    e.SetAllowAnyCountry(false);
    state.counters["rows"] = geo::kAreaListCapacity;
}
BENCHMARK(BM_EngineCallsAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    movra::bench::TRatioReporter reporter(
        {{"BM_RepriceAreaRows", "BM_EngineCallsAlone", "goal: within 1.5; 16 ms a refresh"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
