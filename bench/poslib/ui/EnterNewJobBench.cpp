// The Enter New Job dialog over the full sample release (12,800 positions), offscreen:
//  - opening it (the list built over every position, the dialog made and shown, its first
//    paint) against a bare QTableView of the dialog's size over a model of as many rows whose
//    cells are precomputed strings, shown and painted;
//  - one keystroke typed into its search field, up to the repainted list, against the same
//    keystroke in a bare QLineEdit whose handler searches a precomputed sorted list of titles
//    and selects, scrolls to and repaints the row of a bare QTableView;
//  - for scale, the finder's title search alone.
#include "BenchRatios.h"
#include "poslib/TEnterNewJob.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosSearch.h"
#include "poslib/ui/TEnterNewJobDialog.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace movra::poslib;
const std::filesystem::path kDir = MOVRA_RELEASE_DIR;
// Keystrokes: each one replaces the search text with one letter, so the selection jumps.
const char kKeys[] = "ACEGMPRSTW";

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_poslib_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A private runtime folder and block, loaded once.
TPosDatabase& Database() {
    static TPosDatabase* db = [] {
        App();
        std::string runtime =
            (std::filesystem::temp_directory_path() / "enternewjob-bench-XXXXXX").string();
        if (::mkdtemp(runtime.data()) == nullptr)
            std::abort();
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        auto* d = new TPosDatabase(movra::platform::Messages(),
                                   "_MovraGMemNewJobBench" + std::to_string(::getpid()));
        d->LoadMovraData(true, kDir.string(), "");
        std::atexit([] { delete &Database(); }); // the block goes with the last holder
        return d;
    }();
    return *db;
}

// The finder of the main program's Edit > Job / Position: every position, no filter.
struct TFinder {
    TPosFilterSettings filter;
    TNewJobMemory memory;
    std::unique_ptr<TEnterNewJob> job;
    std::unique_ptr<ui::TEnterNewJobDialog> dialog;

    TFinder() {
        TPosDatabase& db = Database();
        TNewJobEnv env;
        env.db = &db;
        env.filter = &filter;
        TNewJobArgs args;
        args.rec = db.Record(1);
        job = std::make_unique<TEnterNewJob>(env, memory, args);
        ui::TEnterNewJobOptions options;
        options.filterEnv.shared = &db.Shared();
        dialog = std::make_unique<ui::TEnterNewJobDialog>(*job, options);
        dialog->show();
    }
};

// The bare model: as many rows, each cell a precomputed string.
class TBareModel : public QAbstractTableModel {
public:
    explicit TBareModel(std::vector<std::array<QString, 5>> rows) : rows_(std::move(rows)) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return rows_[static_cast<std::size_t>(index.row())]
                    [static_cast<std::size_t>(index.column())];
    }
    const QString& Title(int row) const { return rows_[static_cast<std::size_t>(row)][0]; }

private:
    std::vector<std::array<QString, 5>> rows_;
};

std::vector<std::array<QString, 5>> BareRows() {
    TPosDatabase& db = Database();
    std::vector<std::array<QString, 5>> rows;
    for (std::uint16_t i = 1; i <= db.Shared().count; ++i)
        rows.push_back({QString::fromLatin1(db.Record(i).name.Get()),
                        QString::fromStdString(db.JobCodeStr(0, i, true, false)),
                        QString::fromStdString(db.JobCodeStr(1, i, false, false)),
                        QString::fromStdString(db.JobCodeStr(4, i, false, false)),
                        QStringLiteral("Yes")});
    return rows;
}

void BM_OpenEnterNewJob(benchmark::State& state) {
    Database();
    for (auto _ : state) {
        TFinder finder;
        benchmark::DoNotOptimize(finder.dialog->grab());
    }
}
BENCHMARK(BM_OpenEnterNewJob)->Unit(benchmark::kMillisecond);

// Where opening's time goes: the list built alone.
void BM_BuildListOnly(benchmark::State& state) {
    TPosDatabase& db = Database();
    TPosFilterSettings filter;
    TNewJobMemory memory;
    TNewJobEnv env;
    env.db = &db;
    env.filter = &filter;
    TNewJobArgs args;
    args.rec = db.Record(1);
    for (auto _ : state) {
        TEnterNewJob job(env, memory, args);
        benchmark::DoNotOptimize(job.RowCount());
    }
}
BENCHMARK(BM_BuildListOnly)->Unit(benchmark::kMillisecond);

void BM_OpenBareTable(benchmark::State& state) {
    const auto rows = BareRows();
    QSize size;
    {
        TFinder finder;
        size = finder.dialog->size();
    }
    for (auto _ : state) {
        TBareModel model(rows);
        QTableView view;
        view.setModel(&model);
        view.verticalHeader()->hide();
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(15);
        view.resize(size);
        view.show();
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_OpenBareTable)->Unit(benchmark::kMillisecond);

void BM_KeystrokeEnterNewJob(benchmark::State& state) {
    TFinder finder;
    QLineEdit& search = finder.dialog->SearchField();
    QTableView& list = finder.dialog->List();
    QApplication::processEvents();
    std::size_t k = 0;
    for (auto _ : state) {
        search.selectAll();
        QTest::keyClick(&search, kKeys[k++ % (sizeof kKeys - 1)]);
        list.viewport()->repaint();
        search.repaint();
    }
    state.counters["row"] = finder.job->CurrentRow();
}
BENCHMARK(BM_KeystrokeEnterNewJob)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeBare(benchmark::State& state) {
    TBareModel model(BareRows());
    std::vector<QString> upper;
    for (int r = 0; r < model.rowCount(); ++r)
        upper.push_back(model.Title(r).toUpper());
    QLineEdit search;
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(15);
    view.resize(600, 500);
    QObject::connect(&search, &QLineEdit::textEdited, [&](const QString& text) {
        const QString key = text.toUpper();
        const auto it = std::lower_bound(upper.begin(), upper.end(), key);
        if (it == upper.end() || !it->startsWith(key))
            return;
        const int row = static_cast<int>(it - upper.begin());
        view.selectionModel()->setCurrentIndex(
            model.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view.verticalScrollBar()->setValue(std::max(0, row - 5));
    });
    search.show();
    view.show();
    QApplication::processEvents();
    std::size_t k = 0;
    for (auto _ : state) {
        search.selectAll();
        QTest::keyClick(&search, kKeys[k++ % (sizeof kKeys - 1)]);
        view.viewport()->repaint();
        search.repaint();
    }
}
BENCHMARK(BM_KeystrokeBare)->Unit(benchmark::kMicrosecond);

void BM_TitleSearchOnly(benchmark::State& state) {
    TFinder finder;
    std::size_t k = 0;
    for (auto _ : state) {
        finder.job->SetSearchText(std::string(1, kKeys[k++ % (sizeof kKeys - 1)]));
        benchmark::DoNotOptimize(finder.job->CurrentRow());
    }
}
BENCHMARK(BM_TitleSearchOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    App();
    return movra::bench::RunWithRatios(
        argc, argv,
        {{"BM_OpenEnterNewJob", "BM_OpenBareTable", "goal: within 1.5"},
         {"BM_KeystrokeEnterNewJob", "BM_KeystrokeBare", "goal: within 2"},
         {"BM_KeystrokeEnterNewJob", "BM_TitleSearchOnly", "the search alone, for scale"}});
}
