// The scatter graph on the "Salaries By Experience/Size" tab as real widgets over the sample
// release and its suite library: the dots button draws the statistical dots and exactly the
// position's observations inside the axes, Big Graph lets the graph fill the tab with its
// legend, and executive positions are refused.
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "codec/ReleaseFiles.h"
#include "posnar/Posnar.h"
#include "refdata/survey/TSurveyData.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/experience/ui/TIndivProfileForm.h"
#include "views/experience/ui/TScatterDotsItem.h"

#include <QApplication>
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace movra::views::experience::ui {
namespace {

namespace rs = movra::refdata::survey;
using test::SampleRun;
using test::SetUpDefaultProfile;

// Makes the application object unless an earlier test of this program has done so, since Qt allows
// only one in a process.
void App() {
    static int argc = 1;
    static char name[] = "views_experience_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv); // kept for the process
}

// The library lies one level above the program folder. Package and the direct file reading below
// both start here, so they see the same data.
const std::filesystem::path kLibrary = std::filesystem::path(MOVRA_BIN_DIR).parent_path();

// The survey data is loaded on the first call and then shared by the tests for the rest of the
// process. Changes made to it would carry over from one test to the next.
rs::TSurveyData& Package() {
    static rs::TSurveyData* data = [] {
        auto* d = new rs::TSurveyData;
        d->LoadAreaList(std::filesystem::path(MOVRA_BIN_DIR) / rs::kOesAreasFileName);
        d->SetLibraryFolder(kLibrary);
        return d;
    }();
    return *data;
}

// Finds a position by comparing its full title with each name in turn. Ids run from 1 to Count()
// inclusive, which leaves 0 free to mean that no title matched.
std::uint16_t PositionId(const std::string& title) {
    for (std::uint16_t id = 1; id <= SampleRun().Positions().Count(); ++id)
        if (posnar::PositionName(id, false, false, true) == title)
            return id;
    return 0;
}

// The tab on ACCOUNTANT, a position paid by experience.
struct TScatterTab {
    // Declared first, so the seed is in place before the form is built and remains until the form
    // is gone. Without a fixed seed the statistical dots could not be compared between two
    // drawings.
    test::TEnvScope seed{"MOVRA_SCATTER_SEED", "20180101"};
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    std::unique_ptr<TIndivProfileForm> form;
    // What a test does with a window that opens; it must be set before the command that opens one.
    std::function<void(QDialog&)> look;

    TScatterTab() {
        App();
        // The flags are shared by the whole process. They are cleared here and again in the
        // destructor, so a test that ends in big graph does not start the next one there.
        ScatterFlags() = {};
        SetUpDefaultProfile();
        indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
        TIndivProfileSeams seams;
        seams.scatter.surveyData = [] { return &Package(); };
        // Takes the place of the blocking dialog loop. A window that no test expected fails here
        // instead of waiting for a user. The lambda holds this, so the fixture must stay where it
        // was built.
        seams.showModal = [this](QDialog& w) {
            ASSERT_TRUE(look);
            look(w);
        };
        form = std::make_unique<TIndivProfileForm>(SampleRun(), state, indiv, boxes, seams);
        form->resize(900, 700);
        form->show();
        const std::uint16_t id = PositionId("ACCOUNTANT");
        // The && keeps id 0, an unknown title, from reaching EnterPosition. The country, 193, is
        // the one ObservationsInside filters by.
        EXPECT_TRUE(id != 0 && form->View().EnterPosition(id, 193));
        // The position was entered in the view-model directly, so the widgets have to be brought
        // in line.
        form->UpdateScreen();
    }
    ~TScatterTab() { ScatterFlags() = {}; }
};

// The observations of the position in the United States that lie inside the graph's axes,
// read from the file here.
std::size_t ObservationsInside(const TIndivProfileView& view) {
    const auto bytes = codec::ReadWholeFile(kLibrary / "tq" / rs::kGraphPtsFileName);
    EXPECT_TRUE(bytes);
    const auto& g = view.Graph();
    std::size_t n = 0;
    // Each record adds 1 if the whole condition holds and 0 otherwise. Experience is stored in
    // hundredths and divided before the comparison, so 250 is tested as 2.5; values exactly on an
    // axis limit count as inside.
    for (const auto& r : rs::DecodeGraphPts(*bytes))
        n += r.dotCode == view.ThePosition.dotCode && r.country == 193 && r.salary >= g.yMin &&
             r.salary <= g.yMax && r.experience100 / 100.0 >= g.xMin &&
             r.experience100 / 100.0 <= g.xMax;
    return n;
}

TEST(ScatterForm, DotsButtonDrawsTheCloudAndThePositionsObservations) {
    TScatterTab t;
    ASSERT_EQ(t.form->View().AreaFullName(), "United States Average");
    // Positions from 40 upwards are the ones refused as executive, so this one has to lie below.
    ASSERT_LT(t.form->View().ThePosition.xAxis, 40);
    EXPECT_TRUE(t.form->DotsItem()->Dots().empty());
    EXPECT_EQ(t.form->DotsButton()->text(), QStringLiteral("Show Dots"));

    t.form->DotsButton()->click();
    ASSERT_TRUE(t.boxes.Texts().empty()) << t.boxes.Texts()[0];
    const TScatterView& s = t.form->Scatter();
    EXPECT_GT(s.StatDotCount(), 0);
    const auto& dots = t.form->DotsItem()->Dots();
    // The list starts with the statistical dots and the observations follow, so what is left after
    // subtracting the first group must match the file. With 500 statistical dots in a list of 530,
    // 30 observations would be expected.
    EXPECT_EQ(dots.size() - static_cast<std::size_t>(s.StatDotCount()),
              ObservationsInside(t.form->View()));
    for (std::size_t i = static_cast<std::size_t>(s.StatDotCount()); i < dots.size(); ++i) {
        EXPECT_GE(dots[i].kind, 1);
        EXPECT_EQ(dots[i].radius, 3);
    }
    EXPECT_EQ(t.form->DotsButton()->text(), QStringLiteral("Hide Dots"));

    // The same seed draws the same cloud; the observations are the file's either way.
    const auto first = dots;
    // Draws the cloud again. The earlier list was copied, because the reference may show the new
    // dots after this.
    t.form->UpdateScreen();
    ASSERT_EQ(t.form->DotsItem()->Dots().size(), first.size());
    EXPECT_EQ(t.form->DotsItem()->Dots()[0].y, first[0].y);

    // A hint over an observation names it.
    for (std::size_t i = static_cast<std::size_t>(s.StatDotCount()); i < dots.size(); ++i) {
        // Passes over dots with a negative x. The break below ends the loop after the first usable
        // dot, so one hint is checked, or none if there is no such dot.
        if (dots[i].x < 0)
            continue;
        // The position goes from the dot to the scene and from there to the chart widget, whose
        // coordinates DotHintAt expects.
        const QPointF scene = t.form->DotsItem()->ScenePos(dots[i]);
        const QString hint = t.form->DotHintAt(t.form->Chart()->mapFromScene(scene));
        EXPECT_TRUE(hint.contains(QStringLiteral("Salary: "))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(QStringLiteral("United States Average")));
        break;
    }

    t.form->DotsButton()->click();
    EXPECT_TRUE(t.form->DotsItem()->Dots().empty());
    EXPECT_EQ(t.form->DotsButton()->text(), QStringLiteral("Show Dots"));
}

TEST(ScatterForm, BigGraphFillsTheTabWithItsLegendAndSmallGraphRestores) {
    TScatterTab t;
    // Clicked with the dots still off: big graph has to draw them by itself, as checked further
    // down.
    t.form->BigGraphButton()->click();
    ASSERT_TRUE(t.boxes.Texts().empty());
    QChart* c = t.form->Chart()->chart();
    EXPECT_TRUE(ScatterFlags().bigGraph);
    EXPECT_FALSE(t.form->Grid()->isVisible());
    EXPECT_TRUE(t.form->Chart()->isVisible());
    EXPECT_TRUE(c->legend()->isVisible());
    EXPECT_EQ(c->title(), QString::fromStdString(t.form->View().PositionTitle()));
    EXPECT_EQ(c->series()[0]->name(), QStringLiteral("Survey Mean"));
    EXPECT_FALSE(t.form->DotsItem()->LegendRect().isEmpty());
    // The dot kinds' legend lies within the chart, below the curves' legend.
    t.form->Chart()->grab(); // lays the chart out
    const QRectF dotLegend = t.form->DotsItem()->LegendRect();
    EXPECT_TRUE(c->boundingRect().contains(dotLegend));
    // The top of the dots' legend is compared with the middle of the curves' legend, so a small
    // overlap of the two frames would still pass.
    EXPECT_GT(dotLegend.top(), c->legend()->geometry().center().y());
    EXPECT_FALSE(t.form->DotsItem()->Dots().empty()); // big graph draws the dots too
    EXPECT_TRUE(t.form->SmallGraphButton()->isVisible());
    EXPECT_FALSE(t.form->BigGraphButton()->isVisible());
    EXPECT_FALSE(t.form->DotsButton()->isVisible());

    // Going back must undo each part separately: the flag, the grid, both legends and the button.
    t.form->SmallGraphButton()->click();
    EXPECT_FALSE(ScatterFlags().bigGraph);
    EXPECT_TRUE(t.form->Grid()->isVisible());
    EXPECT_FALSE(c->legend()->isVisible());
    EXPECT_TRUE(t.form->DotsItem()->LegendRect().isEmpty());
    EXPECT_TRUE(t.form->BigGraphButton()->isVisible());
}

TEST(ScatterForm, ExecutivePositionsAreRefused) {
    TScatterTab t;
    const std::uint16_t ceo = PositionId("CHIEF EXECUTIVE OFFICER");
    ASSERT_NE(ceo, 0);
    // Entering the position is allowed; it is the two scatter buttons that refuse it.
    ASSERT_TRUE(t.form->View().EnterPosition(ceo, 193));
    t.form->UpdateScreen();
    ASSERT_GE(t.form->View().ThePosition.xAxis, 40);
    t.form->DotsButton()->click();
    t.form->BigGraphButton()->click();
    // One refusal for each click, with the same wording for both buttons.
    EXPECT_EQ(t.boxes.Texts(), std::vector<std::string>(2, std::string(kExecutiveRefusal)));
    EXPECT_TRUE(t.form->DotsItem()->Dots().empty());
    EXPECT_FALSE(ScatterFlags().bigGraph);
}

TEST(ScatterForm, SurveyParticipantsListTheObservations) {
    TScatterTab t;
    // Counted from the file beforehand, so the window's rows and its total are checked against a
    // figure it did not supply.
    const std::size_t want = ObservationsInside(t.form->View());
    bool shown = false;
    t.look = [&](QDialog& w) {
        auto* f = qobject_cast<base::ui::TBaseListViewForm*>(&w);
        ASSERT_TRUE(f);
        shown = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Surveys in United States Average for ") +
                                        QString::fromStdString(t.form->View().PositionTitle()));
        EXPECT_EQ(static_cast<std::size_t>(f->List()->topLevelItemCount()), want);
        EXPECT_EQ(f->List()->headerItem()->text(0), QStringLiteral("      Data Date"));
        // The rows stand with the latest date first: as text, no row may be smaller than the one
        // after it, and equal dates are allowed.
        for (int r = 1; r < f->List()->topLevelItemCount(); ++r)
            EXPECT_GE(f->List()->topLevelItem(r - 1)->text(0), f->List()->topLevelItem(r)->text(0));
        EXPECT_EQ(f->BottomText()->text(),
                  QStringLiteral("Total Survey Participants -  %1").arg(want));
    };
    t.form->SurveyParticipants();
    // Without observations no window opens and a message says so. The test accepts either outcome,
    // as long as it fits the count from the file.
    if (want > 0) {
        EXPECT_TRUE(shown);
    } else {
        EXPECT_EQ(t.boxes.Texts(), std::vector<std::string>{kNoParticipants});
    }
}

} // namespace
} // namespace movra::views::experience::ui
