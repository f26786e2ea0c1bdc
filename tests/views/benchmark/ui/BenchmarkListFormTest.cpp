// The "Benchmark List" tab as real widgets (offscreen) over the sample release: a CSV file of
// 50 job titles with salaries imported through File > Import, every row priced with its market
// index, sorted by market index through the sort menu, the profile saved and opened again, and
// the list back as it was; then its printed page, and File > Print through the "Benchmark
// Printer Setup" dialog.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "SampleRunFixture.h"
#include "TempSettings.h"
#include "codec/CountryIds.h"
#include "views/base/ui/TPrinterSetupDialog.h"
#include "views/benchmark/ui/TBenchmarkListForm.h"
#include "views/table/ui/TTableGrid.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QStatusBar>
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

    TTab(TBenchmarkList& list, const fs::path& importFile,
         const std::function<void(TBenchmarkListSeams&)>& adjust = {}) {
        movra::test::DialogApp();
        TBenchmarkListSeams seams;
        seams.templateFolder = MOVRA_TEMPLATES_DIR;
        seams.chooseImportFile = [importFile] {
            return std::optional<QString>(QString::fromStdString(importFile.string()));
        };
        if (adjust)
            adjust(seams);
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

// File > Print: the dialog as the user drives it, its choices on the PDF printer. Each report
// is its own print job and the PDF printer keeps the last one: the list's pages are portrait,
// the individual profile's landscape and titled with the current row's position.
// The tab in a main window: the table panel with the grid and the organization-data and graph
// panels take the places of the table base's layout rules for the window's height, with the
// panels shown and hidden, and the window stays wide enough for four-digit row numbers.
TEST(BenchmarkListForm, LaysItselfOutByTheMainWindowsHeight) {
    movra::test::DialogApp();
    SetUpDefaultProfile();
    TBenchmarkList list;
    base::TViewRunState state;
    table::TTableRunState sorts;
    platform::TScriptedMessages boxes;
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&File"));
    main.statusBar()->showMessage(QStringLiteral("Data as of"));
    auto* form = new TBenchmarkListForm(SampleRun(), state, sorts, list, boxes, {}, &main);
    main.setCentralWidget(form);
    main.resize(700, 475);
    main.show();
    struct TCase {
        int height;
        bool shown;
        int panel, grid, panelsTop;
    } cases[] = {
        {475, true, 194, 194, 200}, {476, true, 195, 195, 201}, {700, true, 419, 419, 425},
        {700, false, 595, 595, 0},  {475, false, 370, 370, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " shown " << c.shown);
        form->OnShowOrgDataAndGraph(c.shown);
        main.resize(700, c.height);
        QApplication::processEvents();
        ASSERT_EQ(main.height(), c.height);
        const QWidget* panel = form->TablePanel();
        EXPECT_EQ(panel->geometry().top(), 0);
        EXPECT_EQ(panel->height(), c.panel);
        EXPECT_EQ(form->Grid()->geometry(), QRect(0, 0, panel->width(), c.grid));
        EXPECT_EQ(form->Panels()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(form->Panels()->geometry().top(), c.panelsTop);
            EXPECT_LT(form->Panels()->geometry().bottom(), form->height());
            EXPECT_GT(form->Panels()->height(), 150);
        }
    }
    EXPECT_EQ(form->Grid()->columnWidth(0), 40);
    main.resize(500, 475);
    QApplication::processEvents();
    EXPECT_GE(main.minimumWidth(), 655);
    EXPECT_GE(main.width(), 655);
}

TEST(BenchmarkListForm, PrintSetupChoosesWhatIsPrinted) {
    using base::TPrintBox;
    SetUpDefaultProfile();
    movra::test::TTempDir dir;
    std::vector<std::string> titles;
    for (std::uint16_t id = 1; id <= SampleRun().Positions().Count() && titles.size() < 3; ++id) {
        engine::TAllPosDataRec rec{};
        if (SampleRun().Positions().InCountry(id, codec::kCountryUS) &&
            SampleRun().BuildPosRec(id, rec) == engine::TBuildResult::Built &&
            rec.name.View().find_first_of(",\"") == std::string_view::npos)
            titles.push_back(rec.name.Get());
    }
    ASSERT_EQ(titles.size(), 3u);
    const fs::path csv = dir.Path() / "jobs.csv";
    {
        std::ofstream out(csv, std::ios::binary);
        out << "JOB,SALARY\r\n";
        for (const std::string& t : titles)
            out << t << ",50000\r\n";
    }
    std::vector<std::pair<bool, bool>> descriptions;
    std::function<void(base::ui::TPrinterSetupDialog&)> onDialog;
    int result = QDialog::Accepted;
    base::TDescriptionState description{};
    static TBenchmarkList list;
    list.Clear();
    TTab tab(list, csv, [&](TBenchmarkListSeams& s) {
        s.print.descriptionState = [&description] { return description; };
        s.print.printDescriptions = [&descriptions](bool original, bool modified, QPrinter&) {
            descriptions.emplace_back(original, modified);
        };
        s.print.runPrintSetup = [&](base::ui::TPrinterSetupDialog& d) {
            d.show();
            onDialog(d);
            d.done(result);
            return result;
        };
    });
    const fs::path pdf = dir.Path() / "printed.pdf";
    tab.form->Printer().setOutputFormat(QPrinter::PdfFormat);
    tab.form->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    // What the last job printed: its page count, whether it is landscape, its text.
    struct TPrinted {
        int pages = 0;
        bool landscape = false;
        QString text;
    };
    auto printed = [&pdf] {
        QPdfDocument doc;
        TPrinted p;
        if (doc.load(QString::fromStdString(pdf.string())) != QPdfDocument::Error::None)
            return p;
        p.pages = doc.pageCount();
        const QSizeF size = doc.pagePointSize(0);
        p.landscape = size.width() > size.height();
        for (int i = 0; i < p.pages; ++i)
            p.text += doc.getAllText(i).text();
        return p;
    };

    // Nothing to print yet.
    onDialog = [](base::ui::TPrinterSetupDialog&) { ADD_FAILURE() << "dialog opened"; };
    tab.form->PrintScreen();
    EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{"Please select a position first."});

    tab.form->ImportAction()->trigger();
    TBenchmarkView& v = tab.form->View();
    ASSERT_EQ(v.LastRowWithData(), 3);
    v.CheckRowChange(2, true);
    ASSERT_EQ(v.ThePosition.name.Get(), titles[1]);

    // First opening: the boxes as they start; OK prints the list and the description.
    onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Benchmark Printer Setup"));
        EXPECT_TRUE(d.PrinterLabel()->text().startsWith(QStringLiteral("Printer:  ")));
        const std::pair<TPrintBox, bool> start[] = {
            {TPrintBox::BenchmarkList, true},       {TPrintBox::IndividualProfile, false},
            {TPrintBox::PositionDescription, true}, {TPrintBox::ModifiedDescription, false},
            {TPrintBox::ScreenSnapshot, false},     {TPrintBox::Methodology, false}};
        for (const auto& [box, checked] : start) {
            ASSERT_TRUE(d.Box(box)) << int(box);
            EXPECT_EQ(d.Box(box)->isChecked(), checked) << int(box);
            EXPECT_EQ(d.Box(box)->text().toStdString(), base::PrintBoxCaption(box));
        }
        EXPECT_FALSE(d.Box(TPrintBox::ModifiedDescription)->isEnabled());
        EXPECT_EQ(d.Box(TPrintBox::SalsByLevel), nullptr);
        EXPECT_EQ(d.Box(TPrintBox::ProfileWithoutGraph), nullptr);
    };
    tab.form->PrintScreen();
    TPrinted p = printed();
    ASSERT_GE(p.pages, 1);
    EXPECT_FALSE(p.landscape);
    for (const std::string& t : titles)
        EXPECT_TRUE(p.text.contains(QString::fromStdString(t), Qt::CaseInsensitive)) << t;
    EXPECT_EQ(descriptions, (std::vector<std::pair<bool, bool>>{{true, false}}));

    // The list off, the individual profile on, the modified description shown (so checked)
    // and then unchecked: the profile of the current row's position alone; the benchmark
    // dialog leaves the touched flag alone.
    fs::remove(pdf);
    description = {true, true};
    onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_TRUE(d.Box(TPrintBox::ModifiedDescription)->isEnabled());
        EXPECT_TRUE(d.Box(TPrintBox::ModifiedDescription)->isChecked());
        d.Box(TPrintBox::ModifiedDescription)->click();
        d.Box(TPrintBox::BenchmarkList)->click();
        d.Box(TPrintBox::IndividualProfile)->click();
        d.Box(TPrintBox::PositionDescription)->click();
    };
    tab.form->PrintScreen();
    p = printed();
    ASSERT_GE(p.pages, 1);
    EXPECT_TRUE(p.landscape);
    const QStringList lines = p.text.split(QRegularExpression(QStringLiteral("[\r\n]+")));
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Individual Position Profile"));
    EXPECT_EQ(lines[1].trimmed().toStdString(), titles[1]);
    EXPECT_EQ(descriptions.size(), 1u);
    const base::TPrintRunOptions& o = tab.state.print;
    EXPECT_FALSE(o.benchmarkList);
    EXPECT_TRUE(o.benchmarkIndividualProfile);
    EXPECT_FALSE(o.list.positionDescription);
    EXPECT_FALSE(o.list.touched);
    EXPECT_TRUE(o.indiv.individualProfile); // the experience view's own box is untouched

    // Cancel prints nothing, and the next opening shows the boxes as left.
    fs::remove(pdf);
    result = QDialog::Rejected;
    onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_FALSE(d.Box(TPrintBox::BenchmarkList)->isChecked());
        EXPECT_TRUE(d.Box(TPrintBox::IndividualProfile)->isChecked());
        d.Box(TPrintBox::BenchmarkList)->click();
    };
    tab.form->PrintScreen();
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(o.benchmarkList);
}

} // namespace
} // namespace movra::views::benchmark::ui
