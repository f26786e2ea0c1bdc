// The "Hybrid Jobs" tab as real widgets (offscreen) over the sample release: a new user clicks
// "New", names the hybrid in the input box, enters two positions through the position finder
// and types their weights 60 and 40 into the grid; the grid and the labels show the hybrid
// priced; the tab is closed (the list is saved), the run is made again over the same file
// (a restart) and the hybrid is back in a new tab. Then its printed page, the graph panel of
// the highlighted component, the find and go-to items, the table saved as a file, "Default"
// under the weight column, the methodology of the profile's area and the survey windows of
// the highlighted component.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "SampleRunFixture.h"
#include "posformat/HybridFile.h"
#include "refdata/survey/SurveyFiles.h"
#include "refdata/survey/TSurveyData.h"
#include "refdata/survey/ui/SurveyWindows.h"
#include "session/TRunContext.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TPrinterSetupDialog.h"
#include "views/hybrid/ui/THybridForm.h"
#include "views/table/ui/TTableGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace movra::views::hybrid::ui {
namespace {

using engine::TAllPosDataRec;

std::unique_ptr<session::TRunContext> MakeRun(const std::filesystem::path& file,
                                              platform::TMessages& boxes) {
    session::TRunOptions o;
    o.dataFolder = MOVRA_BIN_DIR;
    o.hybridsFile = file;
    o.registerHybrids = true;
    auto run = std::make_unique<session::TRunContext>(o, boxes);
    run->Profile().SetDefaults();
    run->Profile().PlanDate = test::SamplePlanDate();
    return run;
}

struct TTab {
    base::TViewRunState state;
    table::TTableRunState sorts;
    THybridViewState hstate;
    platform::TScriptedMessages boxes;
    std::deque<std::uint16_t> chosen;
    std::optional<QString> tableFile;
    int payPeriodAsked = 0;
    // What is done in the print-setup dialog before OK.
    std::function<void(base::ui::TPrinterSetupDialog&)> onPrintDialog;
    std::unique_ptr<THybridForm> form;

    explicit TTab(session::TRunContext& run, refdata::survey::TSurveyData* surveys = nullptr) {
        movra::test::DialogApp();
        THybridFormSeams seams;
        seams.surveyData = surveys;
        seams.templateFolder = MOVRA_TEMPLATES_DIR;
        seams.view.choosePosition = [this](const TAllPosDataRec&, char, bool, std::uint8_t,
                                           bool) -> std::optional<std::uint16_t> {
            if (chosen.empty())
                return std::nullopt;
            const std::uint16_t id = chosen.front();
            chosen.pop_front();
            return id;
        };
        seams.chooseTableFile = [this] { return tableFile; };
        seams.editPayPeriod = [this] {
            ++payPeriodAsked;
            return false;
        };
        seams.print.runPrintSetup = [this](base::ui::TPrinterSetupDialog& d) {
            d.show();
            if (onPrintDialog)
                onPrintDialog(d);
            d.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        };
        form = std::make_unique<THybridForm>(run, state, sorts, hstate, boxes, seams);
        form->resize(900, 640);
        form->show();
        QApplication::processEvents();
    }
    QString Cell(int row, int col) const {
        return form->Grid()->Model().index(row - 1, col).data().toString();
    }
    // Types into the weight cell of the row as the user does: the cell selected (column 2 edits
    // on selection), the text typed into the cell's editor, Enter.
    void TypeWeight(int row, const QString& text) {
        table::ui::TTableGrid* g = form->Grid();
        g->setFocus();
        const QModelIndex cell = g->Model().index(row - 1, 2);
        g->setCurrentIndex(cell);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "the weight cell edits on selection";
        // The editor writes where the cell draws its figure.
        EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g->indexWidget(cell), nullptr) << "Enter closes the editor";
        EXPECT_FALSE(form->View().Editing());
    }
    void NewHybrid(const QString& name) {
        movra::test::WhenModal([name](QDialog* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->windowTitle(), QString::fromLatin1(kNewHybridTitle));
            input->setTextValue(name);
            input->accept();
        });
        form->NewHybrid();
    }
    // The two positions entered in rows 1 and 2 through the position finder.
    void EnterTwo(const std::vector<TAllPosDataRec>& picks) {
        chosen = {picks[0].id, picks[1].id};
        form->JobPosition();
        form->Grid()->setCurrentIndex(form->Grid()->Model().index(1, 1));
        QApplication::processEvents();
        form->JobPosition();
    }
    // Shown as the event loop would leave it (the chart deletes its old axes later).
    void Settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

// Two positions on years of experience, offered in the U.S. and the U.K.
std::vector<TAllPosDataRec> TwoPositions(session::TRunContext& run) {
    const auto us = run.ProfileAreas().FindArea("United States Average");
    const auto uk = run.ProfileAreas().FindArea("United Kingdom Average");
    std::vector<TAllPosDataRec> picks;
    engine::TCalcSalary& e = run.EngineForProfile();
    for (std::uint16_t id = 1; id <= run.Positions().Count() && picks.size() < 2; ++id) {
        TAllPosDataRec rec{};
        engine::TIntlPosRec entries{};
        if (run.BuildPosRec(id, rec) == engine::TBuildResult::Built && rec.dotCode != -1 &&
            rec.xAxis > 0 && rec.xAxis < 45 && e.FindInternationalEntry(rec, *us, entries) >= 0 &&
            e.FindInternationalEntry(rec, *uk, entries) >= 0)
            picks.push_back(rec);
    }
    return picks;
}

TEST(HybridForm, ANewUserMakesASixtyFortyHybridThatIsBackAfterARestart) {
    test::TTempDir dir;
    const std::filesystem::path file = dir.Path() / posformat::kHybridFileName;
    platform::TScriptedMessages runBoxes;
    auto run = MakeRun(file, runBoxes);

    const std::vector<TAllPosDataRec> picks = TwoPositions(*run);
    ASSERT_EQ(picks.size(), 2u);

    QString shownSalary;
    {
        TTab tab(*run);
        EXPECT_EQ(tab.form->NameList()->count(), 0);
        tab.NewHybrid(QStringLiteral("Analyst Mix"));
        ASSERT_EQ(tab.form->NameList()->currentText(), QStringLiteral("Analyst Mix"));

        tab.EnterTwo(picks);
        EXPECT_EQ(tab.Cell(1, 1), QString::fromStdString(picks[0].name.Get()));
        EXPECT_EQ(tab.Cell(2, 1), QString::fromStdString(picks[1].name.Get()));
        EXPECT_EQ(tab.form->WeightLabel()->text(), QStringLiteral("Weighting Total: 0.0 %"));

        tab.TypeWeight(1, QStringLiteral("60"));
        tab.TypeWeight(2, QStringLiteral("40"));
        EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{});
        EXPECT_EQ(tab.Cell(1, 2), QStringLiteral("60.0 %"));
        EXPECT_EQ(tab.Cell(2, 2), QStringLiteral("40.0 %"));
        EXPECT_EQ(tab.form->WeightLabel()->text(), QStringLiteral("Weighting Total: 100.0 %"));
        THybridView& v = tab.form->View();
        EXPECT_GT(v.AnnualSalary(1), 0);
        EXPECT_NEAR(v.HybridSalary(), 0.6 * v.AnnualSalary(1) + 0.4 * v.AnnualSalary(2), 1e-6);
        EXPECT_FALSE(tab.Cell(1, 3).isEmpty() || tab.Cell(1, 4).isEmpty());
        shownSalary = tab.form->SalaryLabel()->text();
        EXPECT_EQ(shownSalary.toStdString(),
                  "Hybrid Salary: " + base::ViewNumber(float(v.HybridSalary()), 0));
        EXPECT_TRUE(tab.form->OkToExitChild());

        const QStringList pages =
            tab.form->PrintToPng(QString::fromStdString((dir.Path() / "hybrid.png").string()));
        EXPECT_EQ(pages.size(), 1);
        // The first row highlighted again: the graph panel shows its position.
        tab.form->Grid()->setCurrentIndex(tab.form->Grid()->Model().index(0, 1));
        QApplication::processEvents();
        EXPECT_GT(tab.form->Chart()->PointCount(0), 50);
        // scripts/screenshots asks for the tab's picture and its printed page (as a PDF).
        if (const char* shots = std::getenv("MOVRA_SHOTS_DIR")) {
            const QString folder = QString::fromLocal8Bit(shots);
            tab.Settle();
            tab.form->grab().save(folder + QStringLiteral("/hybrid-jobs-view.png"));
            tab.form->SetPdfFileChooser([folder] {
                return std::optional<QString>(folder + QStringLiteral("/hybrid-jobs.pdf"));
            });
            EXPECT_TRUE(tab.form->ExportPdf());
        }
    } // the tab closes: the list is saved
    ASSERT_TRUE(std::filesystem::exists(file));

    // A restart: a new run reads the file.
    run.reset();
    auto again = MakeRun(file, runBoxes);
    TTab tab(*again);
    EXPECT_EQ(tab.form->NameList()->currentText(), QStringLiteral("Analyst Mix"));
    EXPECT_EQ(tab.Cell(1, 1), QString::fromStdString(picks[0].name.Get()));
    EXPECT_EQ(tab.Cell(1, 2), QStringLiteral("60.0 %"));
    EXPECT_EQ(tab.Cell(2, 2), QStringLiteral("40.0 %"));
    EXPECT_EQ(tab.form->SalaryLabel()->text(), shownSalary);
}

TEST(HybridForm, GraphFindAndSaveFollowTheGridAndDefaultStaysUnderTheWeights) {
    test::TTempDir dir;
    platform::TScriptedMessages runBoxes;
    auto run = MakeRun(dir.Path() / posformat::kHybridFileName, runBoxes);
    const std::vector<TAllPosDataRec> picks = TwoPositions(*run);
    ASSERT_EQ(picks.size(), 2u);
    TTab tab(*run);
    table::ui::TTableGrid* g = tab.form->Grid();
    // No hybrid yet: nothing to save, nothing to draw.
    EXPECT_FALSE(tab.form->SaveTableAction()->isEnabled());
    EXPECT_EQ(tab.form->Chart()->PointCount(0), 0);
    tab.NewHybrid(QStringLiteral("Graph Mix"));
    tab.EnterTwo(picks);
    tab.TypeWeight(1, QStringLiteral("50"));
    tab.TypeWeight(2, QStringLiteral("50"));

    // The graph is the highlighted row's position, and nothing on a row without one.
    EXPECT_EQ(tab.form->GraphTitle()->text(), QString::fromLatin1(kGraphTitle));
    const struct {
        int row;
        bool drawn;
    } rows[] = {{1, true}, {3, false}, {2, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        g->setCurrentIndex(g->Model().index(r.row - 1, 1));
        QApplication::processEvents();
        EXPECT_EQ(tab.form->Chart()->PointCount(0) > 50, r.drawn);
        if (r.drawn) {
            EXPECT_EQ(tab.form->View().ThePosition.id, picks[std::size_t(r.row - 1)].id);
        }
    }
    tab.form->OnShowOrgDataAndGraph(false);
    EXPECT_FALSE(tab.form->GraphPanel()->isVisible());
    tab.form->OnShowOrgDataAndGraph(true);
    EXPECT_TRUE(tab.form->GraphPanel()->isVisible());

    // The find and go-to items, with their keys; "Go to Last Row" from the first row stops at
    // the last component.
    std::vector<std::string> items, keys;
    for (QAction* a : tab.form->FindMenu()->actions()) {
        items.push_back(a->text().toStdString());
        keys.push_back(a->shortcut().toString().toStdString());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Find Text", "Find Next", "Go to Row",
                                               "Go to First Row", "Go to Last Row"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+F", "F3", "Ctrl+G", "Ctrl+Home", "Ctrl+End"}));
    EXPECT_FALSE(tab.form->FindNextAction()->isEnabled());
    tab.form->FindMenu()->actions()[3]->trigger();
    tab.form->FindMenu()->actions()[4]->trigger();
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(tab.form->View().ThePosition.id, picks[1].id);
    // The grid's context menu carries them and the save.
    EXPECT_TRUE(g->actions().contains(tab.form->SaveTableAction()));

    // The table saved as CSV: the hybrid's name, its rows and its totals.
    const std::filesystem::path csv = dir.Path() / "Graph Mix.csv";
    tab.tableFile = QString::fromStdString(csv.string());
    tab.form->SaveTableAction()->trigger();
    QFile f(*tab.tableFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hybrid Name,Graph Mix\r\n"))) << text.toStdString();
    for (const auto& p : picks)
        EXPECT_TRUE(text.contains(QStringLiteral(",") + QString::fromStdString(p.name.Get()) +
                                  QStringLiteral(",50.0,")))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(",Weighting Total,100.0\r\n")));
    EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{});

    // The salary column's header: its first line switches mean and median, its second asks
    // for the pay period; the weights' header does neither.
    const QString calcType = QString::fromStdString(tab.form->View().CalcTypeName());
    auto clickHeader = [&](int col, int y) {
        QTest::mouseClick(g->Header().viewport(), Qt::LeftButton, {},
                          QPoint(g->Header().sectionViewportPosition(col) + 10, y));
        QApplication::processEvents();
    };
    clickHeader(2, 5);
    clickHeader(3, 20);
    EXPECT_EQ(tab.payPeriodAsked, 1);
    EXPECT_EQ(QString::fromStdString(tab.form->View().CalcTypeName()), calcType);
    clickHeader(3, 5);
    EXPECT_NE(QString::fromStdString(tab.form->View().CalcTypeName()), calcType);
    clickHeader(3, 5);
    EXPECT_EQ(tab.payPeriodAsked, 1);

    // "Default" stays centred under the weight column when the columns change.
    auto centred = [&] {
        QApplication::processEvents();
        const int column =
            g->viewport()
                ->mapTo(tab.form.get(),
                        QPoint(g->columnViewportPosition(2) + g->columnWidth(2) / 2, 0))
                .x();
        QPushButton* b = tab.form->DefaultButton();
        const int button = b->mapTo(tab.form.get(), QPoint(b->width() / 2, 0)).x();
        return std::abs(column - button) <= 1;
    };
    EXPECT_TRUE(centred());
    g->setColumnWidth(1, 200);
    EXPECT_TRUE(centred());
    g->setColumnWidth(2, 220);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(centred());
}

TEST(HybridForm, PrintMethodologyPrintsTheDocumentOfTheProfilesArea) {
    test::TTempDir dir;
    platform::TScriptedMessages runBoxes;
    auto run = MakeRun(dir.Path() / posformat::kHybridFileName, runBoxes);
    const std::vector<TAllPosDataRec> picks = TwoPositions(*run);
    ASSERT_EQ(picks.size(), 2u);
    const struct {
        const char* area;
        const char* message; // the release beside the tests has neither document
    } cases[] = {{"United States Average", "ZuMethodUS.pdf failed to print."},
                 {"United Kingdom Average", "ZuMethodUK.pdf failed to print."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        run->Profile().Data.City = *run->ProfileAreas().FindArea(c.area);
        TTab tab(*run);
        if (tab.form->NameList()->count() == 0) {
            tab.NewHybrid(QStringLiteral("Printed Mix"));
            tab.EnterTwo(picks);
        }
        const std::filesystem::path pdf = dir.Path() / "printed.pdf";
        std::filesystem::remove(pdf);
        tab.form->Printer().setOutputFormat(QPrinter::PdfFormat);
        tab.form->Printer().setOutputFileName(QString::fromStdString(pdf.string()));
        tab.onPrintDialog = [](base::ui::TPrinterSetupDialog& d) {
            d.Box(base::TPrintBox::Methodology)->click();
        };
        tab.boxes.shown.clear();
        tab.form->PrintScreen();
        EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(std::filesystem::exists(pdf)); // the hybrid's page was printed first
    }
}

// The run's survey data package as the main window's library check leaves it (the suite
// library stands beside the program folder).
refdata::survey::TSurveyData& SurveyPackage() {
    static refdata::survey::TSurveyData* data = [] {
        auto* d = new refdata::survey::TSurveyData;
        d->LoadAreaList(std::filesystem::path(MOVRA_BIN_DIR) / refdata::survey::kOesAreasFileName);
        d->SetLibraryFolder(std::filesystem::path(MOVRA_BIN_DIR).parent_path());
        return d;
    }();
    return *data;
}

// Runs `command`; the first modal window it opens is looked at and closed. Whether one opened.
bool WithModal(const std::function<void()>& command, const std::function<void(QDialog&)>& look) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        timer.stop();
        seen = true;
        look(*dlg);
        dlg->done(QDialog::Rejected);
    });
    timer.start();
    command();
    return seen;
}

TEST(HybridForm, TheSurveyWindowsAreTheHighlightedComponents) {
    test::TTempDir dir;
    platform::TScriptedMessages runBoxes;
    auto run = MakeRun(dir.Path() / posformat::kHybridFileName, runBoxes);
    const std::vector<TAllPosDataRec> picks = TwoPositions(*run);
    ASSERT_EQ(picks.size(), 2u);
    TTab tab(*run, &SurveyPackage());
    tab.NewHybrid(QStringLiteral("Surveyed Mix"));
    tab.EnterTwo(picks);
    table::ui::TTableGrid* g = tab.form->Grid();

    // A component: its reliability window, or the box that says the library has none.
    g->setCurrentIndex(g->Model().index(0, 1));
    QApplication::processEvents();
    tab.boxes.shown.clear();
    const bool shown =
        WithModal([&] { tab.form->ReliabilityStatistics(); },
                  [](QDialog& w) {
                      EXPECT_NE(qobject_cast<refdata::survey::ui::TReliabilityForm*>(&w), nullptr);
                  });
    EXPECT_EQ(shown, tab.boxes.Texts().empty()) << ::testing::PrintToString(tab.boxes.Texts());

    // A row without one: both survey windows say so.
    g->setCurrentIndex(g->Model().index(4, 1));
    QApplication::processEvents();
    for (void (THybridForm::*command)() :
         {&THybridForm::ReliabilityStatistics, &THybridForm::CalcSurveyPopulation}) {
        tab.boxes.shown.clear();
        EXPECT_FALSE(WithModal([&] { (tab.form.get()->*command)(); }, [](QDialog&) {}));
        EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{kSelectRowFirst});
    }
}

} // namespace
} // namespace movra::views::hybrid::ui
