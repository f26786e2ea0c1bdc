// Drawing the scatter graph's dots, as a ratio to its floor measured in the same run: the dots
// layer of the "Base Salary Graph" with 1,000 statistical dots and every observation dot of a
// position (the view-model's own dots over the sample release) painted into a pixmap of the
// graph's size, against a bare QPainter painting the same number of circles of the same sizes
// on the same size. The whole graph with and without its dots is reported beside them. Run
// with QT_QPA_PLATFORM=offscreen.
#include "BenchRatios.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/experience/TScatterGraph.h"
#include "views/experience/ui/TScatterDotsItem.h"

#include <QApplication>
#include <QChart>
#include <QPainter>
#include <QPixmap>
#include <random>

namespace {

namespace ex = movra::views::experience;

constexpr int kWidth = 700, kHeight = 520;
constexpr int kStatDots = 1000, kObservationDots = 60;

movra::views::base::TGraph Graph() {
    movra::views::base::TGraph g;
    g.empty = false;
    for (int i = 0; i <= 100; ++i) {
        const double x = 1 + 19 * i / 100.0;
        g.middle.push_back({x, 30000 + 1500 * x});
        g.low.push_back({x, 25000 + 1200 * x});
        g.high.push_back({x, 36000 + 1900 * x});
    }
    g.xMin = 1;
    g.xMax = 20;
    g.yMin = 20000;
    g.yMax = 80000;
    for (int v = 20000; v <= 80000; v += 10000)
        g.yLabels.push_back({double(v), std::to_string(v)});
    for (int x = 1; x <= 20; x += 3)
        g.xLabels.push_back({double(x), std::to_string(x)});
    return g;
}

std::vector<ex::TScatterDot> Dots() {
    std::mt19937 random(20180101);
    std::uniform_real_distribution<double> x(1, 20), y(22000, 78000);
    std::vector<ex::TScatterDot> dots;
    for (int i = 0; i < kStatDots + kObservationDots; ++i) {
        ex::TScatterDot d;
        d.x = x(random);
        d.y = y(random);
        d.radius = i < kStatDots ? 2 : 3;
        d.kind = i < kStatDots ? ex::kStatDot : 1 + i % 6;
        d.observation = i < kStatDots ? -1 : i - kStatDots;
        dots.push_back(d);
    }
    return dots;
}

struct TFixture {
    movra::views::base::ui::TBaseSalaryChart chart;
    ex::ui::TScatterDotsItem* item = nullptr;
    std::vector<ex::TScatterDot> dots = Dots();
    TFixture() {
        chart.resize(kWidth, kHeight);
        const auto g = Graph();
        chart.SetGraph(g, QStringLiteral("Base Salaries"));
        item = new ex::ui::TScatterDotsItem(chart.chart());
        item->SetDots(dots, g.xMin, g.xMax, g.yMin, g.yMax);
        chart.show();
        QPixmap warm(chart.size());
        QPainter painter(&warm);
        chart.render(&painter); // lays the chart out
    }
};

TFixture& Fixture() {
    static TFixture* f = new TFixture;
    return *f;
}

void BM_ScatterDotsLayer(benchmark::State& state) {
    TFixture& f = Fixture();
    QPixmap pixmap(kWidth, kHeight);
    for (auto _ : state) {
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        f.item->paint(&p, nullptr, nullptr);
    }
}

void BM_FloorBarePainterDots(benchmark::State& state) {
    TFixture& f = Fixture();
    QPixmap pixmap(kWidth, kHeight);
    std::mt19937 random(7);
    std::vector<QPointF> at;
    std::uniform_real_distribution<double> x(40, kWidth - 40), y(20, kHeight - 40);
    for (std::size_t i = 0; i < f.dots.size(); ++i)
        at.emplace_back(x(random), y(random));
    for (auto _ : state) {
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 128, 0));
        for (std::size_t i = 0; i < at.size(); ++i)
            p.drawEllipse(at[i], f.dots[i].radius, f.dots[i].radius);
    }
}

void BM_GraphWithDots(benchmark::State& state) {
    TFixture& f = Fixture();
    f.item->setVisible(true);
    QPixmap pixmap(f.chart.size());
    for (auto _ : state) {
        QPainter painter(&pixmap);
        f.chart.render(&painter);
    }
}

void BM_GraphWithoutDots(benchmark::State& state) {
    TFixture& f = Fixture();
    f.item->setVisible(false);
    QPixmap pixmap(f.chart.size());
    for (auto _ : state) {
        QPainter painter(&pixmap);
        f.chart.render(&painter);
    }
    f.item->setVisible(true);
}

BENCHMARK(BM_FloorBarePainterDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScatterDotsLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphWithoutDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphWithDots)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_ScatterDotsLayer", "BM_FloorBarePainterDots", "goal: within 2"},
         {"BM_GraphWithDots", "BM_GraphWithoutDots", "the dots' share of the graph"}});
}
