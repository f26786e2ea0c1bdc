// The "Salaries By Experience/Size" tab as real widgets (offscreen) over the sample release:
// the grid's cells are the view-model's and agree with `movra price`, the chart draws the
// model's curves and labels, and the sub-tabs, the mean/median header and the pay period
// reach the view-model.
#include "../../../cli/MovraRun.h"
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "XlsxTestSupport.h"
#include "online/TBrevmarkActivityRecorder.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/experience/TableExport.h"
#include "views/experience/ui/TIndivProfileForm.h"
#include "views/experience/ui/TIndivProfileModel.h"
#include "views/experience/ui/TIndivProfileReport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sstream>

namespace movra::views::experience::ui {
namespace {

using test::SampleRun;
using test::SetUpDefaultProfile;

QApplication& App() {
    // Static because QApplication keeps referring to argc and argv for as long as it lives, which
    // here is the rest of the process.
    static int argc = 1;
    static char name[] = "views_experience_ui_tests";
    static char* argv[] = {name, nullptr};
    // The e-mail tests of this program may have made it first.
    static QApplication* app = QApplication::instance()
                                   ? qobject_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

// One tab built on the shared sample run. The form is built over state, boxes and indiv and is
// declared after them, so it is destroyed first; a test may also reset it early and still read
// what it left in indiv or state.
struct TTab {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    std::unique_ptr<TIndivProfileForm> form;

    TTab() {
        // Must come before the form, since Qt allows no widget without an application object.
        App();
        indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
        // The seams stay at their defaults, so this fixture suits tests that open no dialog; the
        // others build a form of their own with the seams filled in.
        form = std::make_unique<TIndivProfileForm>(SampleRun(), state, indiv, boxes,
                                                   TIndivProfileSeams{});
        form->resize(700, 520);
        // Needed even offscreen: isVisible() is true for a child only while its window is shown,
        // and the check of the basis label depends on that.
        form->show();
    }
    // Reads a cell as the grid would display it, through the Qt model. Row and column count from 0
    // and leave the header out, so row r here is row r + 1 in the view-model's CellText.
    QString Cell(int row, int col) const { return form->Model().index(row, col).data().toString(); }
};

// Changes the pay period alone by reading all calculation values, replacing one and writing them
// back. The profile belongs to the run that the tests share, and no form is told of the change:
// call this before building a form, or follow it with UpdateScreen.
void SetPayPeriod(engine::TPayPeriod p) {
    auto calc = SampleRun().Profile().CalcValues();
    calc.CurPayPeriod = p;
    SampleRun().Profile().SetCalcValues(calc);
}

TEST(IndivProfileForm, GridCellsAgreeWithMovraForEveryPayPeriod) {
    SetUpDefaultProfile();
    TTab t;
    // Watches the model through the updates below and checks that its signals and indexes are
    // consistent. In Warning mode a breach is logged and does not fail the test. It is declared
    // after the tab and so goes away before the model does.
    QAbstractItemModelTester tester(&t.form->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    TIndivProfileView& view = t.form->View();
    // The last round leaves the shared profile on hourly figures, which is why the tests here
    // begin with SetUpDefaultProfile.
    for (const auto& [period, keyword] : {std::pair{engine::ppAnnual, "annual"},
                                          {engine::ppWeekly, "weekly"},
                                          {engine::ppHourly, "hourly"}}) {
        SCOPED_TRACE(keyword);
        SetPayPeriod(period);
        // The period was changed in the profile, behind the form's back, so the table has to be
        // rebuilt before it is read.
        t.form->UpdateScreen();
        // Column 0 holds the row's x value and columns 1 to 3 the low, middle and high figures.
        // Asserted, because the cells are read by fixed positions below.
        ASSERT_EQ(t.form->Model().rowCount(), 3);
        ASSERT_EQ(t.form->Model().columnCount(), 4);
        // The command-line program prices the same position independently of the form. Position,
        // plan date and pay period are passed explicitly, so the two can agree only while these
        // match what the profile holds.
        const cli::test::TRun r = cli::test::RunMovra(
            {"price", "--id", std::to_string(view.ThePosition.id), "--plan-date", "2018-03-01",
             "--pay-period", keyword, "--format", "csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The first line is the header and is dropped; only the first line of figures is used.
        std::istringstream in(r.out);
        std::string header, row;
        std::getline(in, header);
        std::getline(in, row);
        std::vector<std::string> f;
        // The stream takes its copy of the line before the loop starts, so row can serve again as
        // the buffer for each field. Fields are split at plain commas.
        for (std::stringstream s(row); std::getline(s, row, ',');)
            f.push_back(row);
        // The loop below reads up to f[4], so a shorter line has to stop the test here.
        ASSERT_GE(f.size(), 5u);
        // The middle row is the organization's own size or the position's own experience.
        const int decimals = period == engine::ppHourly ? 2 : 0;
        // Grid column col is compared with CSV field 1 + col: column 1 with f[2], column 2 with
        // f[3], column 3 with f[4]. The number goes through the view's own formatter, with two
        // decimals for hourly figures and none otherwise, so that the texts can be compared
        // exactly.
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(t.Cell(1, col).toStdString(),
                      base::ViewNumber(std::stod(f[std::size_t(1 + col)]), decimals))
                << col;
        // The annualization basis is shown exactly for non-annual figures.
        auto* basis = t.form->findChild<QLabel*>(QStringLiteral("annualizationBasis"));
        ASSERT_NE(basis, nullptr);
        EXPECT_EQ(basis->isVisible(), period != engine::ppAnnual);
    }
}

TEST(IndivProfileForm, ChartDrawsTheModelsCurvesAndLabels) {
    SetUpDefaultProfile();
    TTab t;
    const base::TGraph& g = t.form->View().Graph();
    base::ui::TBaseSalaryChart* chart = t.form->Chart();
    // The middle curve's number of points is the measure for all three series, so the low and high
    // curves must have a point at each of its positions too.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(chart->PointCount(s), static_cast<int>(g.middle.size())) << s;
    EXPECT_EQ(chart->VisibleSeries(), 3);
    QStringList want;
    // The x labels are compared by text and order, the y labels further down only by number.
    for (const auto& l : g.xLabels)
        want << QString::fromStdString(l.text);
    EXPECT_EQ(chart->XLabels(), want);
    EXPECT_EQ(chart->YLabels().size(), static_cast<int>(g.yLabels.size()));
}

TEST(IndivProfileForm, SubTabsAndTheMeanMedianHeader) {
    SetUpDefaultProfile();
    TTab t;
    // Kept from the first sub-tab, so that the switch can be shown to change the figure and not
    // only to keep grid and view-model in step.
    const QString base = t.Cell(1, 2);
    auto* title = t.form->findChild<QPushButton*>(QStringLiteral("positionTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().toStdString(), t.form->View().ThePosition.name.Get());
    // The enumerator serves directly as the tab bar's index, so the order of the tabs and of the
    // enumeration must stay the same.
    t.form->SubTabs()->setCurrentIndex(stTotal);
    EXPECT_EQ(t.form->View().SubTab(), stTotal);
    // The same cell in both countings: row 1 of the Qt model is row 2 of the view-model.
    EXPECT_EQ(t.Cell(1, 2).toStdString(), t.form->View().CellText(2, 2));
    EXPECT_NE(t.Cell(1, 2), base);
    auto header = [&](int col) {
        return t.form->Model().headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(header(2), QStringLiteral("Survey Mean \u25BC"));
    // Emitting the header's signal takes the same path as a mouse click without needing pixel
    // positions. Each click on column 2 flips between mean and median, so two clicks come back to
    // the start.
    emit t.form->Grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(header(2), QStringLiteral("Survey Median \u25BC"));
    emit t.form->Grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(header(2), QStringLiteral("Survey Mean \u25BC"));

    // The copy reaches the clipboard as the view-model wrote it.
    t.form->CopyToClipboard(QChar(9));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Tolvane's")));
    // The sub-tab outlives the tab.
    t.form.reset();
    // The selection is kept in the position object, which the fixture still owns after the form is
    // gone.
    EXPECT_EQ(t.indiv.subTab, stTotal);
}

TEST(IndivProfileForm, SavesTheTableAsCsvOrWorkbookAndSaysWhenItCannot) {
    SetUpDefaultProfile();
    test::TTempDir dir;
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    App();
    indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
    // Stands for the answer of the file dialog. The seam captures it by reference, so assigning it
    // changes what the next SaveTable gets; while it is empty the dialog counts as cancelled.
    std::optional<QString> target;
    TIndivProfileSeams seams;
    seams.chooseTableFile = [&] { return target; };
    TIndivProfileForm form(SampleRun(), state, indiv, boxes, seams);

    EXPECT_FALSE(form.SaveTable()); // cancelled
    // The expected text is made once from the view-model, and each saved file is measured against
    // it.
    const std::string csv = ExportCsv(ExportTable(form.View()));
    // Guards against an export without the table, which would still equal a file saved the same
    // way.
    EXPECT_NE(csv.find(form.View().Table().header[2]), std::string::npos);
    // The line after the empty one holds the headers; the figures follow.
    const std::size_t figures = test::CsvLines(csv).size() - form.View().Table().DataRows();
    // The last extension decides the format, whatever its case: table.XLSX becomes a workbook,
    // while table.xlsx.csv is still plain CSV.
    for (const char* name : {"table.csv", "table.XLSX", "table.xlsx.csv"}) {
        SCOPED_TRACE(name);
        target = QString::fromStdString((dir.Path() / name).string());
        ASSERT_TRUE(form.SaveTable());
        // Binary, so that line ends are compared as they were written and not as the platform
        // translates them.
        std::ifstream in(target->toStdString(), std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), {});
        if (std::string_view(name).ends_with(".XLSX"))
            test::ExpectWorkbookHoldsCsv(saved, csv, figures);
        else
            EXPECT_EQ(saved, csv);
    }

    // The folder "missing" is never created, so both writers fail on opening the file. Each
    // attempt must return false and show a single message that names the file.
    for (const char* name : {"table.csv", "table.xlsx"}) {
        SCOPED_TRACE(name);
        // Cleared for each round, since the count below is for this attempt alone.
        boxes.shown.clear();
        target = QString::fromStdString((dir.Path() / "missing" / name).string());
        EXPECT_FALSE(form.SaveTable());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].request.text.find(name), std::string::npos)
            << boxes.shown[0].request.text;
    }
}

// Runs a shell command and returns what it wrote to standard output. Error output and the exit
// status are not returned, and a command that cannot be started gives an empty string, so a
// missing tool shows up as a failed text search in the caller. Callers must quote their paths
// themselves.
std::string Command(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        // Appends by count because fread puts no terminator after the data; a count of 0 means the
        // end of the output or a read error.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(IndivProfileForm, PdfPageHasTheTableTheGraphAndTheBasis) {
    SetUpDefaultProfile();
    // Set before the tab is built, so that the form starts on weekly figures and needs no
    // UpdateScreen.
    SetPayPeriod(engine::ppWeekly);
    test::TTempDir dir;
    TTab t;
    TIndivProfileView& view = t.form->View();
    TIndivProfileReport report(view, MOVRA_TEMPLATES_DIR);
    const QString pdf = QString::fromStdString((dir.Path() / "profile.pdf").string());
    report.ToPdf(pdf);
    EXPECT_EQ(report.GraphsDrawn(), 1);

    const std::string info = Command("pdfinfo '" + pdf.toStdString() + "'");
    // PDF sizes are in points, 72 to the inch: 11 x 72 = 792 wide and 8.5 x 72 = 612 high, a
    // letter page lying on its side.
    EXPECT_NE(info.find("792 x 612 pts"), std::string::npos) << info; // 11 x 8.5 inches
    // The final dash sends the text to standard output, where Command picks it up, and -layout
    // keeps the cells of a table row on one line.
    const std::string text = Command("pdftotext -layout '" + pdf.toStdString() + "' -");
    // Name and cells come from the view-model and the headings are fixed, so this checks both that
    // the sections are there and that they carry the tab's own values.
    for (const std::string& want :
         {std::string("Individual Position Profile"), view.ThePosition.name.Get(),
          std::string("Estimated Survey Mean Weekly Base Salaries"), view.CellText(2, 1),
          view.CellText(3, 3), view.CellText(1, 0), std::string("Data That Affect Salaries"),
          std::string("Weekly figures: annual figures divided by"),
          std::string("Weekly Base Salaries Graph")})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    const QStringList png =
        report.ToPng(QString::fromStdString((dir.Path() / "page.png").string()));
    // ToPng returns the files it made, and the one-page report must give exactly one.
    ASSERT_EQ(png.size(), 1);
    // Still 1 after the second output, so the count does not add up across the PDF and the image.
    EXPECT_EQ(report.GraphsDrawn(), 1);
    // Puts the shared profile back before the next form is built on it.
    SetPayPeriod(engine::ppAnnual);

    // The tab's own command, with the file chosen and with a folder that is not there.
    std::optional<QString> target = QString::fromStdString((dir.Path() / "tab.pdf").string());
    TIndivProfileSeams seams;
    seams.templateFolder = MOVRA_TEMPLATES_DIR;
    seams.choosePdfFile = [&] { return target; };
    // A second form over the first one's state, position and message boxes; only the seams differ.
    // The refusal of the last export is therefore looked for in t.boxes.
    TIndivProfileForm form(SampleRun(), t.state, t.indiv, t.boxes, seams);
    EXPECT_TRUE(form.ExportPdf());
    EXPECT_TRUE(std::filesystem::exists(target->toStdString()));
    target = QString::fromStdString((dir.Path() / "none" / "tab.pdf").string());
    EXPECT_FALSE(form.ExportPdf());
    EXPECT_FALSE(t.boxes.shown.empty());
}

// Options > Customize Table, the graph menu's item and a click on the first column open the
// dialog for the position; once it stores values the table stands on them.
TEST(IndivProfileForm, CustomizeTableRebuildsTheTableOnTheStoredValues) {
    SetUpDefaultProfile();
    // Supplies fixed x values whatever the position. They ascend on purpose, so that the
    // descending order expected at the end shows the table doing its own sorting.
    struct TFixed final : base::TXValueSource {
        std::vector<double> Customized(const posformat::TAllPosDataRec&) override {
            return {5, 10, 15};
        }
    } fixed;
    base::TViewRunState state;
    // The state keeps only a pointer, so the source is declared first and outlives both state and
    // form.
    state.customValues = &fixed;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    App();
    indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
    std::vector<int> startRows;
    TIndivProfileSeams seams;
    // Stands for the dialog: true means that values were stored, false that the user cancelled.
    // The first call makes the list one long, 1 > 1 is false, and it counts as cancelled; the
    // second gives 2 > 1 and counts as stored.
    seams.customizeTable = [&](const engine::TAllPosDataRec&, int startRow) {
        startRows.push_back(startRow);
        return startRows.size() > 1; // the first time cancelled
    };
    TIndivProfileForm form(SampleRun(), state, indiv, boxes, seams);
    // Copies the x values in table order, so an earlier result stays valid after the table is
    // rebuilt.
    const auto rowsX = [&] {
        std::vector<double> xs;
        for (const auto& r : form.View().Table().rows)
            xs.push_back(r.x);
        return xs;
    };
    const auto before = rowsX();
    // The cancelled round: neither the rows nor the customized-axis flag may change.
    form.CustomizeTable(0);
    EXPECT_EQ(rowsX(), before);
    EXPECT_FALSE(state.customizedXAxis);
    // A click in column 0 is the other way in, and the clicked row is passed on as the row to
    // start at. Hence the 2 after the 0 of the direct call.
    form.CellClicked(form.Model().index(2, 0));
    EXPECT_EQ(startRows, (std::vector<int>{0, 2}));
    EXPECT_TRUE(state.customizedXAxis);
    EXPECT_EQ(rowsX(), (std::vector<double>{15, 10, 5})); // descending, the default order
}

// The graph options menu is made once; every tick shows the state as it is when the menu
// opens, whatever changed it since (another tab's menu over the shared options, Customize
// Table turning the customized axis on).
TEST(IndivProfileForm, GraphOptionsMenuTicksFollowTheStateWhenItOpens) {
    SetUpDefaultProfile();
    struct TFixed final : base::TXValueSource {
        std::vector<double> Customized(const posformat::TAllPosDataRec&) override {
            return {5, 10, 15};
        }
    } fixed;
    base::TViewRunState state;
    state.customValues = &fixed;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    App();
    indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
    TIndivProfileSeams seams;
    // Each call counts as stored, so a single CustomizeTable is enough to turn the customized axis
    // on.
    seams.customizeTable = [](const engine::TAllPosDataRec&, int) { return true; };
    TIndivProfileForm form(SampleRun(), state, indiv, boxes, seams);
    // Fetched once and used for both readings, since the point is that an existing menu catches
    // up.
    QMenu* menu = form.GraphOptionsMenu();
    const auto ticks = [&] {
        // The ticks are brought up to date on this signal, so it has to come before isChecked is
        // read; no menu needs to appear on screen.
        emit menu->aboutToShow();
        std::map<std::string, bool> on;
        // Keyed by the full text with its ampersands. Items that cannot be checked are skipped,
        // and as whole maps are compared, a checkable item added to or dropped from the menu fails
        // the test too.
        for (QAction* a : menu->actions())
            if (a->isCheckable())
                on[a->text().toStdString()] = a->isChecked();
        return on;
    };
    // Reads the state anew at each call, so the same lambda gives the expected ticks before and
    // after the changes.
    const auto expected = [&] {
        const base::TGraphOptions& g = state.graph;
        return std::map<std::string, bool>{{"&Show Values on Y-Axis", g.showValuesOnY},
                                           {"&Mean/Median", g.meanMedian},
                                           {"Range Mi&nimum", g.rangeMin},
                                           {"Range Ma&ximum", g.rangeMax},
                                           {"&Fit All Graphs", g.fitAll},
                                           {"&Use Logarithmic X-Axis", g.useLogXAxis},
                                           {"Show Customized &X-Axis", state.customizedXAxis}};
    };
    EXPECT_EQ(ticks(), expected());
    // Every option turned the other way behind the menu's back.
    base::TGraphOptions& g = state.graph;
    // Flipping each option, instead of setting it, makes its tick differ from the first reading
    // whatever the defaults are.
    for (bool* option :
         {&g.showValuesOnY, &g.meanMedian, &g.rangeMin, &g.rangeMax, &g.fitAll, &g.useLogXAxis})
        *option = !*option;
    // The axis must be off at this point, or turning it on would prove nothing about the seventh
    // tick.
    ASSERT_FALSE(state.customizedXAxis);
    form.CustomizeTable(0);
    ASSERT_TRUE(state.customizedXAxis);
    EXPECT_EQ(ticks(), expected());
}

// The records that reach the activity service.
class TActivityLog final : public online::TActivitySender {
public:
    // Takes the lock because the record may arrive on a thread other than the one that waits.
    void SaveBrevmarkActivity(const online::TBrevmarkActivity& r) override {
        std::lock_guard guard(lock_);
        records_.push_back(r);
        changed_.notify_all();
    }
    // Waits until at least n records are in, for ten seconds at most, and returns a copy of what
    // has arrived. On a timeout the list is simply shorter, so callers must check its size before
    // indexing.
    std::vector<online::TBrevmarkActivity> WaitFor(std::size_t n) {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, std::chrono::seconds(10), [&] { return records_.size() >= n; });
        return records_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<online::TBrevmarkActivity> records_;
};

// A new position chosen on the tab posts its title, reference number, Pelt code and trend to
// the activity recorder, and the trend's post sends the record.
TEST(IndivProfileForm, ANewPositionReachesTheActivityRecorder) {
    SetUpDefaultProfile();
    App();
    platform::TScriptedMessages boxes;
    // Used only to learn the id of ACCOUNTANT, which the position chooser below hands back.
    TIndividualPosition accountant;
    accountant.InitAtStart(SampleRun(), "ACCOUNTANT", nullptr, boxes);
    const std::uint16_t chosenId = accountant.rec.id;

    auto log = std::make_shared<TActivityLog>();
    online::TBrevmarkActivityRecorder recorder(log);
    recorder.SetNetAccess({"Zu", "", ""});
    base::TViewRunState state;
    TIndividualPosition indiv;
    indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
    // Otherwise the choice would be the position the tab already stands on, and no change.
    ASSERT_NE(indiv.rec.id, chosenId);
    TIndivProfileSeams seams;
    seams.view.choosePosition = [&](const engine::TAllPosDataRec&, char, bool, std::uint8_t, bool) {
        return std::optional<std::uint16_t>(chosenId);
    };
    // Forwards the tab's posts under its screen name. The flush flag has to pass through
    // unchanged: without it the record stays in the buffer and WaitFor runs into its time limit.
    seams.view.postActivity = [&](const std::string& k, const std::string& v, bool flush) {
        recorder.Post("Salaries By Experience/Size", k, v, flush);
    };
    TIndivProfileForm form(SampleRun(), state, indiv, boxes, seams);
    EXPECT_TRUE(recorder.Buffered().empty()); // building the tab posts nothing
    form.JobPosition();
    const auto& pos = form.View().ThePosition;
    ASSERT_EQ(pos.id, chosenId);
    const auto records = log->WaitFor(1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ScreenName, "Salaries By Experience/Size");
    // The comparison is exact, so an extra, missing or reordered parameter fails. The names stand
    // in byte order, capitals before small letters, which puts pelt after Trend.
    EXPECT_EQ(records[0].Parameters,
              (std::vector<std::string>{
                  "JobId=" + std::to_string(pos.tolvaneRef), "JobTitle=" + pos.name.Get(),
                  "Trend=" + form.View().Panel().trend, "pelt=" + std::to_string(pos.dotCode)}));
    // With an empty trend the "Trend=" entry above would match without showing anything.
    EXPECT_FALSE(form.View().Panel().trend.empty());
}

// Options > Percentiles offers the header pop-ups' choices: the current one checked, and a
// choice sets the engine's percentile and the column's header.
TEST(IndivProfileForm, PercentilesMenuSetsTheLowAndHighRange) {
    SetUpDefaultProfile();
    TTab t;
    QMenu* menu = t.form->PercentilesMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("P&ercentiles"));
    // One range to set: the submenu's object name, the grid column it governs, the choice counted
    // from 1, and the text of that choice.
    struct TCase {
        const char* range;
        int column;
        int index;
        const char* item;
    };
    for (const TCase& c : {TCase{"lowRangeMenu", 1, 4, "25th Percentile"},
                           TCase{"highRangeMenu", 3, 3, "80th Percentile"}}) {
        SCOPED_TRACE(c.range);
        auto* range = menu->findChild<QMenu*>(QString::fromLatin1(c.range));
        ASSERT_NE(range, nullptr);
        // Sent before the actions are read, as if the user had opened the submenu, so that the
        // check marks are current.
        emit range->aboutToShow();
        const auto items = range->actions();
        ASSERT_EQ(items.size(), 8);
        const bool low = c.column == 1;
        // Percentile choices count from 1 and the actions from 0: choice 4 of the low range is
        // items[3], "25th Percentile".
        const int before = low ? t.form->View().LoPct() : t.form->View().HiPct();
        EXPECT_TRUE(items[before - 1]->isChecked());
        EXPECT_EQ(items[c.index - 1]->text(), QString::fromLatin1(c.item));
        // The figure must move, so the choice tested has to differ from the one in force.
        const QString cellBefore = t.Cell(1, c.column);
        items[c.index - 1]->trigger();
        EXPECT_EQ(low ? t.form->View().LoPct() : t.form->View().HiPct(), c.index);
        // The engine is asked as well, since the choice must reach the calculation and not only
        // the tab's display.
        EXPECT_EQ(low ? SampleRun().Engine().LoPct() : SampleRun().Engine().HiPct(), c.index);
        EXPECT_EQ(t.form->Model().headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(c.item) + QStringLiteral(" \u25BC"));
        EXPECT_NE(t.Cell(1, c.column), cellBefore);
        emit range->aboutToShow(); // reopened: the new choice is the checked one
        // The actions are fetched again, so the check also holds if opening the menu replaces
        // them.
        EXPECT_TRUE(range->actions()[c.index - 1]->isChecked());
    }
}

} // namespace
} // namespace movra::views::experience::ui
