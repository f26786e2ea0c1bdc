// The View menu's survey windows of the "Salaries By Experience/Size" tab as real widgets over
// the sample release and its suite library (beside the program folder): the figures shown are
// the library's records for the position and area, the refusals say why, and the surveys list
// sorts and opens its addresses.
#include "refdata/survey/ui/SurveyWindows.h"

#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "base/TextEncoding.h"
#include "codec/ReleaseFiles.h"
#include "refdata/survey/TSurveyData.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/experience/ui/TIndivProfileForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace movra::views::experience::ui {
namespace {

namespace rs = movra::refdata::survey;
using test::SampleRun;
using test::SetUpDefaultProfile;

// The program's application (the other tests of this program may have made it).
void App() {
    static int argc = 1;
    static char name[] = "views_experience_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv); // kept for the process
}

// The suite library, one level above the program folder. The reliability test also reads its file
// from here, to have a source apart from the package.
const std::filesystem::path kLibrary = std::filesystem::path(MOVRA_BIN_DIR).parent_path();

// The run's package as the main window's library check leaves it.
rs::TSurveyData& Package() {
    static rs::TSurveyData* data = [] {
        auto* d = new rs::TSurveyData;
        d->LoadAreaList(std::filesystem::path(MOVRA_BIN_DIR) / rs::kOesAreasFileName);
        d->SetLibraryFolder(kLibrary);
        return d;
    }();
    return *data;
}

// The tab with its windows and its web addresses redirected to the test. Unlike the fixture of the
// form tests it never shows the form, so visibility cannot be tested with it. Set the area before
// building one, since the form starts from the profile.
struct TTab {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    std::unique_ptr<TIndivProfileForm> form;
    // Inspects the next window and is then used up, so each expected window needs its own
    // assignment.
    std::function<void(QDialog&)> look;
    std::vector<QString> opened;

    TTab() {
        App();
        indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
        TIndivProfileSeams seams;
        seams.surveyData = &Package();
        // Runs in place of the modal loop. With no look set the window counts as unexpected and
        // fails the test; clearing it afterwards makes a second window from the same command fail
        // as well.
        seams.showModal = [this](QDialog& w) {
            ASSERT_TRUE(look) << "a window opened: " << w.objectName().toStdString();
            look(w);
            look = nullptr;
        };
        // Collects the addresses instead of handing them to the desktop's browser.
        seams.surveyWindows.openAddress = [this](const QString& a) { opened.push_back(a); };
        form = std::make_unique<TIndivProfileForm>(SampleRun(), state, indiv, boxes, seams);
        form->resize(700, 520);
    }
};

// Resets the profile and moves it to the named area. The assertion catches a name the area list
// did not resolve; it leaves only this function, so the calling test goes on.
void SetArea(const char* fullName) {
    auto& org = SetUpDefaultProfile();
    org.SetCity(fullName);
    ASSERT_EQ(SampleRun().ProfileAreas().FullAreaName(org.Data.City), fullName);
}

TEST(SurveyWindows, ReliabilityShowsTheLibrarysRecordForThePositionAndArea) {
    // One area in the United States and one in Canada, because the link in the window is expected
    // only for the first.
    for (const char* area : {"Akron, Ohio", "Toronto, Canada"}) {
        SCOPED_TRACE(area);
        SetArea(area);
        TTab t;
        const auto& city = SampleRun().Profile().Data.City;
        // From the profile's city to the library's area in three steps: the city gives a key, the
        // key an index, and the index the record whose code and country are searched for below.
        const int i = Package().SurveyAreaOf(rs::SurveyAreaKeyOf(SampleRun().AreaDBase(), city));
        const auto a = Package().AreaRec(i);
        // The record, read from the file here and not through the package.
        const auto bytes = codec::ReadWholeFile(kLibrary / "tq" / rs::kReliabFileName);
        ASSERT_TRUE(bytes);
        // Stays empty if the file has no record for this area, country and occupation; that
        // decides below which outcome is right.
        std::optional<rs::TReliabRec> want;
        for (const auto& r : rs::DecodeReliab(*bytes))
            if (r.code == a.code && r.country == a.country &&
                r.soc == t.form->View().ThePosition.Soc)
                want = r;
        bool shown = false;
        t.look = [&](QDialog& w) {
            auto* f = qobject_cast<rs::ui::TReliabilityForm*>(&w);
            ASSERT_TRUE(f);
            shown = true;
            // The window may group the digits with commas, so they are removed before the
            // comparison: 1,234 is compared as 1234.
            EXPECT_EQ(f->Value(QStringLiteral("Observations:"))->text().remove(QLatin1Char(',')),
                      QString::number(want->observations));
            EXPECT_EQ(f->Value(QStringLiteral("Compensation Standard Error:"))->text(),
                      QString::fromStdString(rs::StandardErrorText(want->compError)));
            EXPECT_EQ(f->Value(QStringLiteral("City:"))->text(), QString::fromUtf8(area));
            EXPECT_EQ(f->UsLink() != nullptr, std::string(area) == "Akron, Ohio");
        };
        t.form->ReliabilityStatistics();
        // Whether a record exists depends on the library's data. Either the window opens and there
        // is no message, or there is exactly this message and no window.
        if (want) {
            EXPECT_TRUE(shown);
            EXPECT_TRUE(t.boxes.Texts().empty());
        } else {
            EXPECT_FALSE(shown);
            EXPECT_EQ(t.boxes.Texts(),
                      std::vector<std::string>{"Reliability statistics not available for this "
                                               "specific job in this geographic area."});
        }
    }
}

TEST(SurveyWindows, AreasOutsideTheServedCountriesAreRefused) {
    SetArea("Paris, France");
    TTab t;
    // Three commands on one tab, each of which must add a single message, in this order. No look
    // is set, so a window opening here would fail the test.
    t.form->ReliabilityStatistics();
    t.form->CalcSurveyPopulation();
    t.form->SalarySurveys();
    EXPECT_EQ(t.boxes.Texts(),
              (std::vector<std::string>{
                  "Reliability statistics not available - only available for United States, "
                  "Canadian and United Kingdom areas.",
                  "Survey Populations are available only for United States, Canadian and United "
                  "Kingdom areas.",
                  "Surveys currently available for U.S., Canadian and U.K. cities only."}));
}

// The refusals of the reliability lookup, in the wording of the window and of the scatter
// graph.
TEST(SurveyWindows, ReliabilityRefusesUserDefinedAveragesAndAreasWithoutAState) {
    SetArea("Akron, Ohio");
    TTab t;
    auto& db = SampleRun().AreaDBase();
    // Copies of the profile's city, each with one condition broken, so the shared profile is
    // untouched. The second is made from the first and has to set userDef back to 0, or the
    // user-defined refusal could hide the one for the missing state.
    refdata::areas::TCityDataRec userAverage = SampleRun().Profile().Data.City;
    userAverage.userDef = 1;
    refdata::areas::TCityDataRec noState = userAverage;
    noState.userDef = 0;
    noState.StateIdx = -1;
    // The cities are held by pointer, so the two records above must outlive the list.
    struct TCase {
        const refdata::areas::TCityDataRec* city;
        rs::TReliabKind kind;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {&userAverage, rs::TReliabKind::Window,
         "Reliability statistics not available for User-Defined Averages."},
        {&userAverage, rs::TReliabKind::Scatter,
         "No scattering of dots/plots available for User-Defined Averages."},
        {&noState, rs::TReliabKind::Window,
         "Reliability statistics not available for the selected area: Akron"},
    };
    // New message boxes for each case, so that the count of one belongs to this call alone.
    for (const auto& c : cases) {
        platform::TScriptedMessages boxes;
        // Calls the lookup directly, because the scatter wording cannot be reached through the
        // reliability window.
        EXPECT_FALSE(rs::ReliabilityOf(Package(), db, *c.city, t.form->View().ThePosition.Soc,
                                       c.kind, boxes));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // Compares only as many characters as the expected text has, so the message may go on
        // after it, for instance after "Akron".
        EXPECT_EQ(boxes.Texts()[0].substr(0, c.message.size()), c.message);
    }
}

TEST(SurveyWindows, PopulationTextNamesThePositionAndItsRange) {
    SetArea("Akron, Ohio");
    TTab t;
    // Copied out while the window is open, since the form is not available once the command
    // returns.
    QString text;
    t.look = [&](QDialog& w) {
        auto* f = qobject_cast<rs::ui::TSurveyPopulationForm*>(&w);
        ASSERT_TRUE(f);
        text = f->Text()->toPlainText();
    };
    t.form->CalcSurveyPopulation();
    // The title is in code page 1252 and QString expects UTF-8, so it is converted first; an
    // accented letter would otherwise not match.
    const QString title =
        QString::fromStdString(movra::base::Cp1252ToUtf8(t.form->View().PositionTitle()));
    EXPECT_TRUE(text.contains(title)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("surveyed employees"))) << text.toStdString();
    // No doubled asterisks may be left standing in the text the user reads.
    EXPECT_FALSE(text.contains(QStringLiteral("**"))) << text.toStdString();
}

TEST(SurveyWindows, AvailableSurveysListSortsAndOpensAddresses) {
    // An average for a whole state, so the window's title names the state and not a city.
    SetArea("Ohio Average, United States");
    TTab t;
    t.look = [&](QDialog& w) {
        auto* f = qobject_cast<base::ui::TBaseListViewForm*>(&w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Surveys for the State of Ohio"));
        QTreeWidget* list = f->List();
        ASSERT_GT(list->topLevelItemCount(), 0);
        EXPECT_EQ(f->BottomText()->text(),
                  QStringLiteral("Total Salary Surveys = %1").arg(list->topLevelItemCount()));
        // Tolvane's own surveys first; the others by source.
        bool others = false;
        // Once a row from another source has been seen, a Tolvane row is out of order: own, own,
        // other passes, while own, other, own fails at r = 2.
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const bool tolvane =
                list->topLevelItem(r)->text(1).startsWith(QStringLiteral("Tolvane "));
            EXPECT_FALSE(tolvane && others) << r;
            others = others || !tolvane;
        }
        // Sorts by the first column without regard to case. Neighbours may be equal, hence the
        // test for at most 0.
        f->SortByColumn(0);
        for (int r = 1; r < list->topLevelItemCount(); ++r)
            EXPECT_LE(list->topLevelItem(r - 1)->text(0).compare(list->topLevelItem(r)->text(0),
                                                                 Qt::CaseInsensitive),
                      0);
        // A click on an address opens it; on another column, nothing.
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QString address = list->topLevelItem(r)->text(2);
            // Column 1 holds no address, so the click must report false; the count of opened
            // addresses below confirms that it opened nothing.
            EXPECT_FALSE(f->ClickCell(r, 1));
            // ClickCell reports whether something was opened, which for column 2 depends on the
            // row having an address.
            EXPECT_EQ(f->ClickCell(r, 2), !address.isEmpty());
            if (address.isEmpty())
                continue;
            // Exactly one, although two cells of this row were clicked and rows without an address
            // may have come before. The loop then stops, so the count never has to allow for
            // earlier rows.
            ASSERT_EQ(t.opened.size(), 1u);
            EXPECT_EQ(t.opened[0], address);
            EXPECT_TRUE(address.contains(QStringLiteral(".example.")));
            break;
        }
    };
    // The window's checks above run inside this call.
    t.form->SalarySurveys();
    EXPECT_TRUE(t.boxes.Texts().empty());
}

} // namespace
} // namespace movra::views::experience::ui
