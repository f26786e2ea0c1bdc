// The "Hybrid Jobs" tab as real widgets (offscreen) over the sample release: a new user clicks
// "New", names the hybrid in the input box, enters two positions through the position finder
// and types their weights 60 and 40 into the grid; the grid and the labels show the hybrid
// priced; the tab is closed (the list is saved), the run is made again over the same file
// (a restart) and the hybrid is back in a new tab. Then its printed page.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "SampleRunFixture.h"
#include "posformat/HybridFile.h"
#include "session/TRunContext.h"
#include "views/hybrid/ui/THybridForm.h"
#include "views/table/ui/TTableGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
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
    std::unique_ptr<THybridForm> form;

    explicit TTab(session::TRunContext& run) {
        movra::test::DialogApp();
        THybridFormSeams seams;
        seams.templateFolder = MOVRA_TEMPLATES_DIR;
        seams.view.choosePosition = [this](const TAllPosDataRec&, char, bool, std::uint8_t,
                                           bool) -> std::optional<std::uint16_t> {
            if (chosen.empty())
                return std::nullopt;
            const std::uint16_t id = chosen.front();
            chosen.pop_front();
            return id;
        };
        form = std::make_unique<THybridForm>(run, state, sorts, hstate, boxes, seams);
        form->resize(900, 500);
        form->show();
        QApplication::processEvents();
    }
    QString Cell(int row, int col) const {
        return form->Grid()->Model().index(row - 1, col).data().toString();
    }
    // Types into the weight cell of the row: the cell selected (column 2 edits on selection),
    // the text committed through the grid's model as its editor commits it.
    void TypeWeight(int row, const QString& text) {
        table::ui::TTableGrid* g = form->Grid();
        g->setFocus();
        g->setCurrentIndex(g->Model().index(row - 1, 2));
        QApplication::processEvents();
        if (!form->View().Editing())
            form->EditCell();
        ASSERT_TRUE(form->View().Editing());
        EXPECT_TRUE(g->Model().setData(g->Model().index(row - 1, 2), text, Qt::EditRole));
        form->UpdateScreen();
        QApplication::processEvents();
    }
};

TEST(HybridForm, ANewUserMakesASixtyFortyHybridThatIsBackAfterARestart) {
    test::TTempDir dir;
    const std::filesystem::path file = dir.Path() / posformat::kHybridFileName;
    platform::TScriptedMessages runBoxes;
    auto run = MakeRun(file, runBoxes);

    // Two positions on years of experience.
    std::vector<TAllPosDataRec> picks;
    for (std::uint16_t id = 1; id <= run->Positions().Count() && picks.size() < 2; ++id) {
        TAllPosDataRec rec{};
        if (run->BuildPosRec(id, rec) == engine::TBuildResult::Built && rec.dotCode != -1 &&
            rec.xAxis > 0 && rec.xAxis < 45)
            picks.push_back(rec);
    }
    ASSERT_EQ(picks.size(), 2u);

    QString shownSalary;
    {
        TTab tab(*run);
        EXPECT_EQ(tab.form->NameList()->count(), 0);
        movra::test::WhenModal([](QDialog* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->windowTitle(), QString::fromLatin1(kNewHybridTitle));
            input->setTextValue(QStringLiteral("Analyst Mix"));
            input->accept();
        });
        tab.form->NewHybrid();
        ASSERT_EQ(tab.form->NameList()->currentText(), QStringLiteral("Analyst Mix"));

        tab.chosen = {picks[0].id, picks[1].id};
        tab.form->JobPosition();
        tab.form->Grid()->setCurrentIndex(tab.form->Grid()->Model().index(1, 1));
        QApplication::processEvents();
        tab.form->JobPosition();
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
        // scripts/screenshots asks for the tab's picture and its printed page (as a PDF).
        if (const char* shots = std::getenv("MOVRA_SHOTS_DIR")) {
            const QString folder = QString::fromLocal8Bit(shots);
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

} // namespace
} // namespace movra::views::hybrid::ui
