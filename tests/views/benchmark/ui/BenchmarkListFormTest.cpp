// The "Benchmark List" tab as real widgets (offscreen) over the sample release: a CSV file of
// 50 job titles with salaries imported through File > Import, every row priced with its market
// index, sorted by market index through the sort menu, the profile saved and opened again, and
// the list back as it was; then its printed page.
#include "MovraWidgetTestSupport.h"
#include "SampleRunFixture.h"
#include "TempSettings.h"
#include "codec/CountryIds.h"
#include "views/benchmark/ui/TBenchmarkListForm.h"
#include "views/table/ui/TTableGrid.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

namespace movra::views::benchmark::ui {
namespace {

namespace fs = std::filesystem;
using test::SampleRun;
using test::SetUpDefaultProfile;

// The open tab's view, whose snapshot a save refreshes (as the program's save does).
TBenchmarkView* openView = nullptr;

struct TTab {
    base::TViewRunState state;
    table::TTableRunState sorts;
    platform::TScriptedMessages boxes;
    std::unique_ptr<TBenchmarkListForm> form;

    TTab(TBenchmarkList& list, const fs::path& importFile) {
        movra::test::DialogApp();
        TBenchmarkListSeams seams;
        seams.templateFolder = MOVRA_TEMPLATES_DIR;
        seams.chooseImportFile = [importFile] {
            return std::optional<QString>(QString::fromStdString(importFile.string()));
        };
        form = std::make_unique<TBenchmarkListForm>(SampleRun(), state, sorts, list, boxes, seams);
        form->resize(800, 600);
        form->show();
        openView = &form->View();
        QApplication::processEvents();
    }
    // Every cell the grid shows, rows 1..n.
    std::vector<std::vector<QString>> Cells(int n) const {
        std::vector<std::vector<QString>> out;
        auto& model = form->Grid()->Model();
        for (int r = 0; r < n; ++r) {
            auto& row = out.emplace_back();
            for (int c = 0; c < model.columnCount(); ++c)
                row.push_back(model.index(r, c).data().toString());
        }
        return out;
    }
};

TEST(BenchmarkListForm, ImportSortSaveAndReopen) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    static TBenchmarkList list;
    static platform::TScriptedMessages blockBoxes;
    list.AddProfileBlock(SampleRun(), nullptr, blockBoxes, [] {
        if (openView)
            openView->RefreshSnapshot();
    });

    std::vector<std::string> titles;
    for (std::uint16_t id = 1; id <= SampleRun().Positions().Count() && titles.size() < 50; ++id) {
        engine::TAllPosDataRec rec{};
        if (SampleRun().Positions().InCountry(id, codec::kCountryUS) &&
            SampleRun().BuildPosRec(id, rec) == engine::TBuildResult::Built &&
            rec.name.View().find_first_of(",\"") == std::string_view::npos)
            titles.push_back(rec.name.Get());
    }
    ASSERT_EQ(titles.size(), 50u);
    const fs::path csv = settings.Root() / "jobs.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "Job Title,Annual Salary\r\n";
        for (std::size_t i = 0; i < titles.size(); ++i)
            out << titles[i] << ",\"$" << 30000 + 1700 * i << "\"\r\n";
    }

    TTab tab(list, csv);
    QAbstractItemModelTester tester(&tab.form->Grid()->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    tab.form->ImportAction()->trigger();
    EXPECT_TRUE(tab.boxes.Texts().empty());
    TBenchmarkView& v = tab.form->View();
    ASSERT_EQ(v.LastRowWithData(), 50);
    for (int row = 1; row <= 50; ++row) {
        SCOPED_TRACE(row);
        const TTableDataRec& r = v.Row(row);
        const float sal = r.sal, act = r.act, mi = r.mi;
        ASSERT_GT(sal, 0);
        EXPECT_EQ(act, 30000 + 1700 * (row - 1));
        EXPECT_FLOAT_EQ(mi, act / sal * 100);
        EXPECT_EQ(tab.form->Grid()->Model().index(row - 1, 4).data().toString().toStdString(),
                  base::ViewNumber(mi, 1));
    }

    // Options > S&ort Table > Market &Index, descending.
    QMenu* sort = tab.form->SortMenu();
    QAction* byIndex = nullptr;
    QAction* descending = nullptr;
    for (QAction* a : sort->actions()) {
        if (a->text() == QStringLiteral("Market &Index"))
            byIndex = a;
        if (a->text() == QStringLiteral("&Descending"))
            descending = a;
    }
    ASSERT_TRUE(byIndex && descending);
    descending->trigger();
    byIndex->trigger();
    for (int row = 2; row <= 50; ++row)
        EXPECT_GE(std::nearbyint(float(v.Row(row - 1).mi) * 10),
                  std::nearbyint(float(v.Row(row).mi) * 10))
            << row;
    const auto sorted = tab.Cells(52);
    EXPECT_TRUE(sorted[50][1].isEmpty());

    // Saved, the list emptied, the profile opened again: the same list in a new tab.
    const std::string fn = (settings.Root() / "acme.zul").string();
    ASSERT_TRUE(org.SaveToDisk(fn));
    EXPECT_FALSE(v.Changed()); // the save took the rows as the snapshot
    tab.form.reset();
    openView = nullptr;
    list.Clear();
    ASSERT_TRUE(org.LoadFromDisk(fn));
    EXPECT_TRUE(blockBoxes.Texts().empty());
    TTab reopened(list, csv);
    EXPECT_EQ(reopened.Cells(52), sorted);

    // The printed page: one picture at least, the template found.
    const auto pages =
        reopened.form->PrintToPng(QString::fromStdString((settings.Root() / "list.png").string()));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_GT(fs::file_size(pages[0].toStdString()), 1000u);
}

} // namespace
} // namespace movra::views::benchmark::ui
