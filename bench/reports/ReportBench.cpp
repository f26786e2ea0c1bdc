// A long report to PDF through the whole engine (counting pass, layout, painting), as a ratio
// to the floor: the same text runs drawn at the same positions with plain QPainter::drawText
// calls into a QPdfWriter, measured in the same run. Run with QT_QPA_PLATFORM=offscreen.

#include "BenchRatios.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TQtTextMeasurer.h"
#include "reports/ui/TReportOutput.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace movra::reports;
using namespace movra::reports::ui;

namespace {

constexpr int kRowsPerPage = 43; // rows of the sample template's table on a letter page

// Sets up the sample report with `rows` table rows. The callback holds its own copy of `rows`,
// since it is called long after this function has returned.
void AnswerSample(TReportProcessor& proc, int rows) {
    proc.TxtFileName = std::string(MOVRA_TEMPLATES_DIR) + "/Sample.prt";
    proc.Title = "Benchmark report";
    proc.OnVariable = [rows](const TVariable& v, TVariableAnswer& a) {
        // The answers depend only on the row number, so a report of a given length has the same
        // text in every run and the floor's recording matches it. Row 5 gives 40050, 50050 and
        // 60050. ROWS turns to "F" once the row passes `rows`, and a name not listed leaves the
        // answer untouched.
        const int row = v.loopIdx[0];
        if (v.name == "TITLE")
            a.text = "Salaries By Level";
        else if (v.name == "ORG")
            a.text = "Organization: Example Works";
        else if (v.name == "DATE")
            a.text = "Planning date 2026-12-14";
        else if (v.name == "INTRO")
            a.text = "This report lists base salaries at the low, middle and high points of the "
                     "range for each position, adjusted for industry, area and planning date.";
        else if (v.name == "ROWS")
            a.text = row <= rows ? "T" : "F";
        else if (v.name == "ODD")
            a.text = row % 2 ? "T" : "F";
        else if (v.name == "NAME")
            a.text = "Position " + std::to_string(row);
        else if (v.name == "LOW")
            a.text = std::to_string(40000 + row * 10);
        else if (v.name == "MID")
            a.text = std::to_string(50000 + row * 10);
        else if (v.name == "HIGH")
            a.text = std::to_string(60000 + row * 10);
        else if (v.name == "NOTE")
            a.text = "Sample data.";
        else if (v.name == "GRAPH")
            a.text = "F";
    };
}

// The first two numbers in statm are the total and the resident size, counted in pages. With pages
// of 4,096 bytes, 25,600 resident pages come to 100 MB.
double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

QString OutFile(const char* name) {
    // One folder for the whole run, deleted with its files when the static is destroyed at exit.
    // Asking for the same name again gives the same path, so each pass writes over the last one's
    // file.
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The laid-out text of a report: what the floor draws.
struct TRecorded {
    std::vector<TPage> pages;
    std::vector<TFontSpec> fonts;
};

TRecorded Record(int rows) {
    TReportProcessor proc;
    AnswerSample(proc, rows);
    proc.CalcTotalPages = true;
    QPdfWriter writer(OutFile("probe.pdf"));
    // The resolution is set before the measurer is made from the writer and has to equal the
    // device's dpi, or text would be measured on one scale and placed on another.
    writer.setResolution(600);
    TQtTextMeasurer measurer(&writer);
    TDeviceInfo device;
    device.dpiX = device.dpiY = 600;
    // A letter page at 600 dots per inch: 8.5 * 600 = 5100 by 11 * 600 = 6600.
    device.pageWidth = 5100;
    device.pageHeight = 6600;
    TPageCollector sink;
    proc.Run(device, measurer, sink);
    TRecorded r{{}, sink.fonts};
    for (auto& page : sink.pages) {
        // Keeps the text runs in their order and drops everything else. A page without text still
        // counts, so the floor writes as many pages as the report has.
        TPage textOnly;
        for (auto& op : page.ops)
            if (std::holds_alternative<TTextOp>(op))
                textOnly.ops.push_back(op);
        r.pages.push_back(std::move(textOnly));
    }
    return r;
}

void BM_FloorDrawText(benchmark::State& state) {
    const TRecorded rec = Record(static_cast<int>(state.range(0)) * kRowsPerPage);
    std::vector<QFont> fonts;
    std::vector<QColor> colors;
    for (const auto& f : rec.fonts) {
        fonts.push_back(MakeFont(f));
        // The lowest byte is red, then green, then blue: 0xC08040 gives red 64, green 128 and blue
        // 192. Fonts and colors are filled in step, so one index serves both.
        colors.push_back(QColor(static_cast<int>(f.color & 0xFF),
                                static_cast<int>((f.color >> 8) & 0xFF),
                                static_cast<int>((f.color >> 16) & 0xFF)));
    }
    // strings converted outside the timing, as a caller holding QStrings would
    std::vector<std::vector<std::tuple<QPointF, int, QString>>> pages;
    for (const auto& page : rec.pages) {
        auto& out = pages.emplace_back();
        for (const auto& op : page.ops) {
            // Cannot throw here, because Record kept nothing but text runs.
            const auto& t = std::get<TTextOp>(op);
            out.emplace_back(QPointF(t.x, t.y), t.font, QString::fromStdString(t.text));
        }
    }
    for (auto _ : state) {
        // Opening the writer and finishing the PDF are both inside the timed pass, as they are for
        // the whole report.
        QPdfWriter writer(OutFile("floor.pdf"));
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // Without margins the origin is the corner of the page, so the recorded positions need no
        // shift.
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        bool first = true;
        for (const auto& page : pages) {
            // The writer starts out on its first page. Asking for a new one before it would leave
            // an empty page in front.
            if (!first)
                writer.newPage();
            first = false;
            // No font has this index, so the first run of every page sets its font and pen. After
            // that they are set only when the font changes.
            int current = -1;
            for (const auto& [pos, font, text] : page) {
                if (font != current) {
                    painter.setFont(fonts[static_cast<std::size_t>(font)]);
                    painter.setPen(colors[static_cast<std::size_t>(font)]);
                    current = font;
                }
                painter.drawText(pos, text);
            }
        }
        painter.end();
    }
    state.counters["pages"] = static_cast<double>(pages.size());
}

void BM_ReportToPdf(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)) * kRowsPerPage;
    double growth = 0;
    int pages = 0;
    for (auto _ : state) {
        TReportProcessor proc;
        AnswerSample(proc, rows);
        const double before = ResidentMB();
        // Starts from the level before the report, so the growth cannot come out below zero.
        double peak = before;
        // resident memory sampled at every page: it must not grow with the page count
        proc.OnNewPage = [&] { peak = std::max(peak, ResidentMB()); };
        PrintToPDF(proc, OutFile("report.pdf"), QStringLiteral("Tolvane Halvorn"),
                   QStringLiteral("Quintrel"));
        // Keeps the worst pass, not the last.
        growth = std::max(growth, peak - before);
        pages = proc.TotalPages();
    }
    state.counters["pages"] = pages;
    state.counters["peak_growth_MB"] = growth;
}

// The engine's share: both passes laid out with real fonts, nothing painted.
void BM_LayoutOnly(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)) * kRowsPerPage;
    // Only gives the measurer a device with real font metrics. No painter is ever opened on it.
    QPdfWriter writer(OutFile("layout.pdf"));
    writer.setResolution(600);
    TDeviceInfo device;
    device.dpiX = device.dpiY = 600;
    device.pageWidth = 5100;
    device.pageHeight = 6600;
    for (auto _ : state) {
        TReportProcessor proc;
        AnswerSample(proc, rows);
        proc.CalcTotalPages = true;
        TQtTextMeasurer measurer(&writer);
        struct : IPageSink {
            // Discards each finished page, so neither painting nor storing pages adds to the time.
            void PageDone(const TPage&, std::span<const TFontSpec>) override {}
        } sink;
        proc.Run(device, measurer, sink);
    }
}

BENCHMARK(BM_LayoutOnly)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorDrawText)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToPdf)->Arg(250)->Unit(benchmark::kMillisecond);
// The shorter report, 50 * 43 = 2,150 rows against 10,750, shows whether the ratio holds as the
// length changes.
BENCHMARK(BM_FloorDrawText)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToPdf)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must exist before any font or painter is used. It also takes Qt's own options out of argc
    // and argv, so the benchmark library sees only what is left.
    QApplication app(argc, argv);
    // BM_LayoutOnly has no pair here, so it appears only in the usual console output.
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_ReportToPdf/250", "BM_FloorDrawText/250", "goal: within 1.5"},
         {"BM_ReportToPdf/50", "BM_FloorDrawText/50"}});
}
