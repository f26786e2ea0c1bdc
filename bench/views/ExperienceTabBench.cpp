// Switching to the "Salaries By Experience/Size" tab, as a ratio to its floor measured in the
// same run: the tab made over the run (its table filled and its graph computed through the
// engine), shown and painted, and destroyed, against the bare widgets it is made of — a
// QTableView over a plain model and a QChartView with three line series — fed with the same
// rows and points computed beforehand and painted at the same size. Run with
// QT_QPA_PLATFORM=offscreen over the sample release beside the program.
#include "BenchRatios.h"
#include "base/TShortDate.h"
#include "session/TRunContext.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/experience/ui/TIndivProfileForm.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLineSeries>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace ex = movra::views::experience;
namespace fs = std::filesystem;

constexpr int kWidth = 700, kHeight = 520;

struct TFixture {
    std::unique_ptr<movra::session::TRunContext> run;
    movra::views::base::TViewRunState state;
    ex::TIndividualPosition indiv;
    // What the bare widgets show: the grid's texts and the three curves.
    std::vector<std::array<QString, 4>> cells;
    std::array<std::vector<QPointF>, 3> curves;
};

TFixture& Fixture() {
    static TFixture* f = [] {
        auto* t = new TFixture;
        std::error_code ec;
        movra::session::TRunOptions o;
        o.dataFolder = fs::read_symlink("/proc/self/exe", ec).parent_path();
        t->run = std::make_unique<movra::session::TRunContext>(o, movra::platform::Messages());
        t->run->Profile().SetDefaults();
        t->indiv.InitAtStart(*t->run, "", nullptr, movra::platform::Messages());
        ex::TIndivProfileView v(*t->run, t->state, movra::platform::Messages(), {}, t->indiv, true);
        v.Start();
        for (int r = 1; r <= v.Table().DataRows(); ++r) {
            std::array<QString, 4> row;
            for (int c = 0; c < 4; ++c)
                row[std::size_t(c)] = QString::fromStdString(v.CellText(c, r));
            t->cells.push_back(row);
        }
        const auto& g = v.Graph();
        for (const auto& p : g.middle)
            t->curves[0].emplace_back(p.x, p.y);
        for (const auto& p : g.low)
            t->curves[1].emplace_back(p.x, p.y);
        for (const auto& p : g.high)
            t->curves[2].emplace_back(p.x, p.y);
        return t;
    }();
    return *f;
}

void Paint(QWidget& w) {
    w.resize(kWidth, kHeight);
    w.show();
    QPixmap pixmap(w.size());
    w.render(&pixmap);
    benchmark::DoNotOptimize(pixmap);
}

void BM_SwitchToExperienceTab(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        ex::ui::TIndivProfileForm form(*f.run, f.state, f.indiv, movra::platform::Messages(), {});
        Paint(form);
    }
}

// The view-model alone (table, panel strings, graph): the share of the figures in a switch.
void BM_ExperienceViewModel(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        ex::TIndivProfileView v(*f.run, f.state, movra::platform::Messages(), {}, f.indiv, true);
        v.Start();
        benchmark::DoNotOptimize(v.Graph().middle.data());
    }
}

void BM_FloorBareTableAndChart(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* model = new QStandardItemModel(int(f.cells.size()), 4, &w);
        for (int r = 0; r < int(f.cells.size()); ++r)
            for (int c = 0; c < 4; ++c)
                model->setItem(r, c, new QStandardItem(f.cells[std::size_t(r)][std::size_t(c)]));
        auto* table = new QTableView(&w);
        table->setModel(model);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        auto* chartView = new QChartView(&w);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        chartView->chart()->addAxis(x, Qt::AlignBottom);
        chartView->chart()->addAxis(y, Qt::AlignLeft);
        for (const auto& curve : f.curves) {
            auto* s = new QLineSeries;
            s->append(QList<QPointF>(curve.begin(), curve.end()));
            chartView->chart()->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        layout->addWidget(table);
        layout->addWidget(chartView);
        Paint(w);
    }
}

// The tab's chart alone against a bare chart of the same points.
void BM_SalaryChartAlone(benchmark::State& state) {
    TFixture& f = Fixture();
    ex::TIndivProfileView v(*f.run, f.state, movra::platform::Messages(), {}, f.indiv, true);
    v.Start();
    for (auto _ : state) {
        movra::views::base::ui::TBaseSalaryChart chart;
        chart.SetGraph(v.Graph(), QStringLiteral("Base Salaries"));
        Paint(chart);
    }
}

void BM_FloorChartAlone(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state) {
        QChartView chartView;
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        chartView.chart()->addAxis(x, Qt::AlignBottom);
        chartView.chart()->addAxis(y, Qt::AlignLeft);
        for (const auto& curve : f.curves) {
            auto* s = new QLineSeries;
            s->append(QList<QPointF>(curve.begin(), curve.end()));
            chartView.chart()->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        Paint(chartView);
    }
}

BENCHMARK(BM_FloorBareTableAndChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorChartAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalaryChartAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToExperienceTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExperienceViewModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A position block of the benchmark's own, never that of a running program.
    const std::string block = "_MovraGMemBenchViews" + std::to_string(::getpid());
    ::setenv("MOVRA_POS_BLOCK", block.c_str(), 0);
    QApplication app(argc, argv);
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_SwitchToExperienceTab", "BM_FloorBareTableAndChart", "goal: within 1.5"},
         {"BM_ExperienceViewModel", "BM_FloorBareTableAndChart", "the figures' share"},
         {"BM_SalaryChartAlone", "BM_FloorChartAlone", "the chart's share"}});
}
