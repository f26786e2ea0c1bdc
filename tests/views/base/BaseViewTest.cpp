// The view framework's view-model over the sample release: the table filled through the
// engine, the graph as data, the panel strings, the clipboard copy in both layouts, the report
// variables and the nonprofit-executive notice.
#include "SampleRunFixture.h"
#include "codec/CountryIds.h"
#include "refdata/industry/SicRecords.h"
#include "refdata/profile/OrgFile.h"
#include "views/base/TBaseView.h"

#include <cstring>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::views::base {
namespace {

using test::SampleRun;
using test::SetUpDefaultProfile;

// The first position with survey data offered in the United States whose curve class is
// wanted.
std::uint16_t FirstPosition(bool exec) {
    // The reference is to the run shared with the fixtures, so the position found here is one the
    // views can build too.
    session::TRunContext& run = SampleRun();
    // Ids count from 1 up to and including Count(); 0 is the id of a cleared record, as the test
    // without a position shows.
    for (std::uint16_t id = 1; id <= run.Positions().Count(); ++id) {
        engine::TAllPosDataRec rec{};
        if (!run.Positions().InCountry(id, codec::kCountryUS) ||
            run.BuildPosRec(id, rec) != engine::TBuildResult::Built)
            continue;
        // An x-axis of 91 to 96 marks an executive position. An ordinary one must also lie below
        // 45, so 60 is passed over for both kinds: it is not executive, yet it fails the second
        // half of the test below.
        const bool isExec = rec.xAxis >= 91 && rec.xAxis <= 96;
        if (isExec == exec && (exec || rec.xAxis < 45))
            return id;
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so an id still has to
    // be returned and the caller goes on with position 1.
    ADD_FAILURE() << "no such position in the sample release";
    return 1;
}

// Changes a copy of the calculation values and stores it back in the shared profile. A view shows
// the new period only after its next UpdateScreen, and nothing here puts the earlier period back.
void SetPayPeriod(engine::TPayPeriod p) {
    auto calc = SampleRun().Profile().CalcValues();
    calc.CurPayPeriod = static_cast<std::uint8_t>(p);
    SampleRun().Profile().SetCalcValues(calc);
}

// Builds a view on the shared run with one position already entered. The view is declared last and
// so is destroyed first, while the state, message boxes and seams passed to it still exist.
struct TFixture {
    TViewRunState state;
    platform::TScriptedMessages boxes;
    TViewSeams seams;
    std::unique_ptr<TBaseView> view;

    explicit TFixture(std::uint16_t id) {
        SetUpDefaultProfile();
        // A fixed date in place of the clock keeps the dated strings constant, such as the "March
        // 1, 2018" in the clipboard test.
        seams.today = [] { return test::SamplePlanDate(); };
        view = std::make_unique<TBaseView>(SampleRun(), state, boxes, seams, 1, true, "Test");
        // The record is written straight into the view, without the finder, so UpdateScreen has to
        // follow to fill the table, graph and panel from it. EXPECT is used because the ASSERT
        // macros return from the function and cannot be used in a constructor.
        EXPECT_EQ(SampleRun().BuildPosRec(id, view->ThePosition), engine::TBuildResult::Built);
        view->UpdateScreen();
    }
};

// Splits on CRLF and keeps empty lines. The rest after the last break is added even when empty, so
// "a\r\n" gives "a" and "", and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (std::size_t crlf; (crlf = text.find("\r\n", at)) != std::string::npos; at = crlf + 2)
        out.push_back(text.substr(at, crlf - at));
    out.push_back(text.substr(at));
    return out;
}

TEST(BaseView, TableRowsAreTheDefaultXValuesDescendingWithRangesInOrder) {
    TFixture f(FirstPosition(false));
    const TBaseView& v = *f.view;
    const int x = v.ThePosition.xAxis;
    ASSERT_EQ(v.Table().DataRows(), 3);
    // The top row doubles the position's own years but stops at 35: 10 years give 20, while 20
    // years give 35 and not 40.
    EXPECT_EQ(v.GridValue(vcX, 1), std::min(2 * x, 35));
    EXPECT_EQ(v.GridValue(vcX, 2), x);
    EXPECT_EQ(v.GridValue(vcX, 3), 1);
    // The two getters number the rows from opposite ends while the order is descending: GridValue
    // row 1 is the highest x, GetGridValue row 1 the lowest.
    EXPECT_EQ(v.GetGridValue(vcX, 1), 1); // displayed rows run upward
    for (int r = 1; r <= 3; ++r) {
        EXPECT_LT(v.GridValue(vcLow, r), v.GridValue(vcMiddle, r)) << r;
        EXPECT_LT(v.GridValue(vcMiddle, r), v.GridValue(vcHigh, r)) << r;
    }
    EXPECT_GT(v.GridValue(vcMiddle, 1), v.GridValue(vcMiddle, 3)); // pay rises with experience
    // Ascending: the same rows the other way round.
    f.state.descending = false;
    // v refers to the same view that is refreshed next, so the figure must be saved first. It
    // moves from row 1 to row 3 when the order flips.
    const double top = v.GridValue(vcMiddle, 1);
    f.view->UpdateScreen();
    EXPECT_EQ(v.GridValue(vcX, 1), 1);
    EXPECT_EQ(v.GridValue(vcMiddle, 3), top);
}

TEST(BaseView, HourlyFiguresCarryTwoDecimalsEverywhere) {
    TFixture f(FirstPosition(false));
    const double annual = f.view->GridValue(vcMiddle, 2);
    SetPayPeriod(engine::ppHourly);
    f.view->UpdateScreen();
    const TBaseView& v = *f.view;
    // At 40 hours a week and 12 months the divisor is about 2,080, so 52,000 a year becomes about
    // 25, well under the bound of 52. The bound only has to tell hourly from annual figures.
    EXPECT_LT(v.GridValue(vcMiddle, 2), annual / 1000);
    EXPECT_EQ(v.GridValueStr(vcMiddle, 2), ViewNumber(v.GridValue(vcMiddle, 2), 2));
    EXPECT_NE(v.GridValueStr(vcMiddle, 2).find('.'), std::string::npos);
    // Without this check an empty label list would let the loop below pass without comparing
    // anything.
    ASSERT_FALSE(v.Graph().yLabels.empty());
    for (const auto& l : v.Graph().yLabels)
        EXPECT_EQ(l.text, ViewNumber(l.value, 2));
    // The x column holds years, not pay, so it stays a whole number in the hourly period.
    EXPECT_EQ(v.GridValueStr(vcX, 2), std::to_string(int(v.ThePosition.xAxis)));
}

TEST(BaseView, GraphHoldsTheCurvesAndTheAxes) {
    TFixture f(FirstPosition(false));
    const TBaseView& v = *f.view;
    const TGraph& g = v.Graph();
    ASSERT_FALSE(g.empty);
    EXPECT_EQ(g.middle.size(), 102u);
    EXPECT_EQ(g.low.size(), 102u);
    // The curves pass through the table's own cells.
    EXPECT_NEAR(g.middle.front().y, v.GetGridValue(vcMiddle, 1), 0.5);
    // Point 0 belongs to the lowest table row and point 100 to the highest. The curve has one more
    // point, index 101, so back() would not be the point to compare here.
    EXPECT_NEAR(g.high[100].y, v.GetGridValue(vcHigh, 3), 0.5);
    EXPECT_EQ(g.xTitle, "Years Of Experience");
    ASSERT_EQ(g.xLabels.size(), 3u);
    EXPECT_EQ(g.xLabels[0].text, "1");
    EXPECT_EQ(g.xLabels[1].value, v.ThePosition.xAxis);
    EXPECT_EQ(g.yLabels.size(), 5u);
    // The axis starts at 80 percent of the low figure in the lowest row: 50,000 there gives a
    // minimum of 40,000.
    EXPECT_DOUBLE_EQ(g.yMin, v.GetGridValue(vcLow, 1) * 0.8);
    EXPECT_TRUE(std::is_sorted(g.printYVals.begin(), g.printYVals.end()));
}

TEST(BaseView, NoPositionEmptiesTheTableAndDisablesTheGraphOptions) {
    TFixture f(FirstPosition(false));
    // Only the name is emptied and the id is left as it was. UpdateScreen takes the empty name as
    // no position and clears the rest of the record, which the id check at the end confirms.
    f.view->ThePosition.name.Set("");
    f.view->UpdateScreen();
    EXPECT_EQ(f.view->Table().DataRows(), 0);
    EXPECT_TRUE(f.view->Graph().empty);
    EXPECT_FALSE(f.view->GraphOptionsEnabled());
    EXPECT_FALSE(f.view->AltTitlesEnabled());
    EXPECT_EQ(f.view->ThePosition.id, 0); // cleared completely
}

TEST(BaseView, PanelStringsOfAnOrdinaryAndAnExecutivePosition) {
    TFixture f(FirstPosition(false));
    const TOrgDataPanel& p = f.view->Panel();
    EXPECT_EQ(p.area, "United States Average");
    EXPECT_EQ(p.sizeCaption, "Size: ");
    EXPECT_EQ(p.sizeValue, "(Data reported by years of experience)");
    EXPECT_EQ(p.planningDate, "March 1, 2018");
    EXPECT_TRUE(p.trendEnabled);
    EXPECT_EQ(p.trendColor, TLabelColor::Navy); // the default trend
    EXPECT_EQ(p.trend.back(), '%');
    EXPECT_TRUE(p.adjustment.starts_with("(Adjustment: "));

    // This fixture sets up the shared profile again, so the checks on the ordinary position are
    // finished before it is created.
    TFixture e(FirstPosition(true));
    const TOrgDataPanel& q = e.view->Panel();
    EXPECT_EQ(q.sizeCaption, "Size (" + SampleRun().Profile().SizeString() + "):");
    // An executive position shows the organization's size without decimals, where an ordinary one
    // shows the text about years of experience.
    EXPECT_EQ(q.sizeValue, ViewNumber(SampleRun().Profile().Size(true), 0));
    EXPECT_FALSE(q.trendEnabled);
}

TEST(BaseView, IndustryCodesWithNaicsInTheUnitedStatesAndZerosShortened) {
    TFixture f(FirstPosition(false));
    // The reference matters: a copy would leave the profile that the panel reads unchanged.
    auto& sic = SampleRun().Profile().Data.SicData;
    // Exactly six characters are copied, with no terminating zero. The panel shortens these six
    // zeros to "00", while the other two codes appear as FieldText gives them.
    std::memcpy(sic.naic, "000000", 6);
    f.view->ThePosition.SicMethod = 'B'; // the breakout applies
    // This refreshes the panel alone; the table and graph do not need rebuilding for a change of
    // industry.
    f.view->UpdateOrgDataPanel();
    const TOrgDataPanel& p = f.view->Panel();
    EXPECT_TRUE(p.industryBold);
    EXPECT_EQ(p.industry, sic.des.Get());
    EXPECT_EQ(p.codes, "Skarn: " + refdata::industry::FieldText(sic.sic) +
                           ", NAICS: 00, usSEC: " + refdata::industry::FieldText(sic.sec));
}

TEST(BaseView, ClipboardInBothLayouts) {
    TFixture f(FirstPosition(false));
    // The separator selects the layout: a tab gives the sheet form with unpadded cells, a space
    // the text form with padded columns.
    const std::string sheet = f.view->CopyText('\t');
    const auto s = Lines(sheet);
    ASSERT_GT(s.size(), 10u);
    EXPECT_EQ(s[0], "Tolvane's Quintrel");
    EXPECT_EQ(s[1], "Today's Date: \tMarch 1, 2018");
    EXPECT_EQ(s[2], "");
    // The base view has no header lines: the rows follow, unpadded.
    EXPECT_EQ(s[3],
              fmt::format("{}\t{}\t{}\t{}", f.view->GridValueStr(0, 1), f.view->GridValueStr(1, 1),
                          f.view->GridValueStr(2, 1), f.view->GridValueStr(3, 1)));
    EXPECT_EQ(s[7], "ORGANIZATION DATA:");
    EXPECT_EQ(s[8], "Area: \tUnited States Average");
    EXPECT_EQ(s[12], "Planning Date: \tMarch 1, 2018");
    EXPECT_EQ(s[15], "Data as of: \tJanuary 1, 2018");
    EXPECT_NE(sheet.find("2018"), std::string::npos);

    // Text files: every cell but the last of a line padded to its width, 25 when none is set.
    f.view->ClipboardColWidths[1] = 12;
    const auto t = Lines(f.view->CopyText(' '));
    std::string want = f.view->GridValueStr(0, 1);
    // resize pads with blanks up to the column width, so a six-character cell gains 19. The
    // separator is added after the padding, not counted in it.
    want.resize(25, ' ');
    std::string low = f.view->GridValueStr(1, 1);
    low.resize(12, ' ');
    std::string mid = f.view->GridValueStr(2, 1);
    mid.resize(25, ' ');
    std::string high = f.view->GridValueStr(3, 1);
    // The fourth figure is padded to 25 as well, so the expected row ends in blanks.
    high.resize(25, ' ');
    EXPECT_EQ(t[3], want + " " + low + " " + mid + " " + high);
    // There are two blanks because the caption ends in one of its own and the separator adds
    // another, just as the sheet form has a blank before its tab.
    EXPECT_EQ(t[1], "Today's Date:  March 1, 2018");
}

TEST(BaseView, ClipboardStatesTheAnnualizationBasisOutsideAnnualFigures) {
    TFixture f(FirstPosition(false));
    EXPECT_EQ(f.view->CopyText('\t').find("Pay Period Basis"), std::string::npos);
    EXPECT_EQ(f.view->AnnualizationBasis(), "");
    // An area with a state: the state's hours and months.
    session::TRunContext& run = SampleRun();
    const refdata::areas::TCityDataRec* withState = nullptr;
    // The loop variable is a reference, so the saved address points into the area table and stays
    // valid after the loop.
    for (const auto& a : run.AreaDBase().cities.data)
        if (a.StateIdx > 0 && run.Lookups().StateOf(a)) {
            withState = &a;
            break;
        }
    ASSERT_NE(withState, nullptr);
    // The city has to be in the profile before the refresh, because both the basis text and the
    // hourly divisor come from its state.
    run.Profile().Data.City = *withState;
    const auto st = *run.Lookups().StateOf(*withState);
    SetPayPeriod(engine::ppHourly);
    f.view->UpdateScreen();
    const std::string basis = f.view->AnnualizationBasis();
    // A state with zero hours falls back to 40 a week; the check at the end does the same with 12
    // months.
    EXPECT_NE(basis.find(fmt::format("{} hours a week", int(st.hpw ? st.hpw : 40))),
              std::string::npos)
        << basis;
    EXPECT_NE(basis.find(st.name.Get()), std::string::npos) << basis;
    EXPECT_NE(f.view->CopyText('\t').find("Pay Period Basis: \t" + basis), std::string::npos);
    // The table's hourly figure is the annual one on that basis.
    const double hours = st.hpw ? st.hpw : 40, months = st.mpy ? st.mpy : 12;
    // The hourly figure is saved before the period goes back to annual, since the refresh
    // overwrites the cell.
    const double hourly = f.view->GridValue(vcMiddle, 2);
    SetPayPeriod(engine::ppAnnual);
    f.view->UpdateScreen();
    // 52,000 a year over 12 months, 4.33333 weeks and 40 hours is about 25.00 an hour. The
    // tolerance of one cent allows for rounding.
    EXPECT_NEAR(hourly, f.view->GridValue(vcMiddle, 2) / months / 4.33333 / hours, 0.01);
}

TEST(BaseView, ReportVariables) {
    TFixture f(FirstPosition(false));
    TBaseView& v = *f.view;
    // Fills the request in its field order: number, loop counter, argument and name. The last flag
    // stays false here; setting it to true changes the font answer of variable 998 below.
    auto answer = [&](int n, int loop = 0, double arg = 0, std::string name = {}) {
        return v.ReportVariable({n, loop, arg, std::move(name), "", false});
    };
    EXPECT_EQ(answer(1), v.ThePosition.name.Get());
    EXPECT_EQ(answer(2), "Estimated Survey Mean Annual Salary Range");
    EXPECT_EQ(answer(3), "Years Of Experience");
    EXPECT_EQ(answer(7), "Survey Mean");
    EXPECT_EQ(answer(10, 2, 2), v.GridValueStr(2, 2));
    // The answer turns from "T" to "F" between loop counters 3 and 4, in step with a table of
    // three rows.
    EXPECT_EQ(answer(11, 3), "T");
    EXPECT_EQ(answer(11, 4), "F");
    EXPECT_EQ(answer(14, 3), "F");
    EXPECT_EQ(answer(12), "C271");
    EXPECT_EQ(answer(21), "Annual");
    EXPECT_EQ(answer(22), "");
    EXPECT_EQ(answer(104), "(Data reported by years of experience)");
    EXPECT_EQ(answer(105), "March 1, 2018");
    EXPECT_EQ(answer(150), "January 1, 2018");
    EXPECT_EQ(answer(996), "2018");
    EXPECT_EQ(answer(998), "Times New Roman");
    EXPECT_EQ(v.ReportVariable({998, 0, 0, "", "", true}), "Arial Narrow");
    EXPECT_EQ(answer(501), "Pelt");
    EXPECT_EQ(answer(502), "F");
    EXPECT_EQ(answer(999), "");

    // Personal details: the product name until the user stores details of his own.
    EXPECT_EQ(answer(200), "QUINTREL");
    EXPECT_EQ(answer(220), "T");
    // With the name "NB" the answer is a flag and not the text; it is "F" for an empty field, here
    // and for the empty Fax further down.
    EXPECT_EQ(answer(202, 0, 0, "NB"), "F");
    // The numbers checked from 201 up read the field at number minus 201, so 207 gives fields[6],
    // "OH". Number 200 gives the company in fields[3]. The blanks around " Lee " show that the
    // answer is trimmed before its comma is added.
    f.state.personal.fields = {"Ann", " Lee ", "Analyst",        "Acme", "1 Main St",      "Dayton",
                               "OH",  "45402", "(937) 555-0100", "",     "ann@example.com"};
    f.state.personal.defaultFile = false;
    EXPECT_EQ(answer(200), "Acme");
    EXPECT_EQ(answer(201), "Ann");
    EXPECT_EQ(answer(202), "Lee,");
    EXPECT_EQ(answer(207), "OH");
    EXPECT_EQ(answer(209), "(937) 555-0100,");
    EXPECT_EQ(answer(210, 0, 0, "NB"), "F");
    EXPECT_EQ(answer(211), "ann@example.com");
    EXPECT_EQ(answer(220), "F");
}

TEST(BaseView, NonprofitNoticeOncePerRun) {
    TFixture f(FirstPosition(true));
    // The code is set after the fixture is built, because the constructor sets up the profile
    // again and could overwrite it.
    std::memcpy(SampleRun().Profile().Data.SicData.sic, "8300", 4);
    f.view->NewPosEntered();
    f.view->NewPosEntered();
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].request.text, kNonprofitNotice);

    // The first call sets the flag even when the industry is not a nonprofit one.
    TFixture g(FirstPosition(true));
    std::memcpy(SampleRun().Profile().Data.SicData.sic, "2834", 4);
    g.view->NewPosEntered();
    std::memcpy(SampleRun().Profile().Data.SicData.sic, "8699", 4);
    g.view->NewPosEntered();
    EXPECT_TRUE(g.boxes.shown.empty());
}

TEST(BaseView, EnteringAPositionThroughTheFinder) {
    TFixture f(FirstPosition(false));
    const std::uint16_t exec = FirstPosition(true);
    std::vector<std::string> posted;
    char letter = 0;
    // Stands in for the finder: it notes the letter it was opened with and returns the executive
    // id, which GetPos then enters.
    f.seams.choosePosition = [&](const engine::TAllPosDataRec&, char first, bool, std::uint8_t,
                                 bool) -> std::optional<std::uint16_t> {
        letter = first;
        return exec;
    };
    f.seams.postActivity = [&](const std::string& k, const std::string&, bool) {
        posted.push_back(k);
    };
    // A new view is created so that it receives the seams assigned above; f.view was built before
    // they were set.
    TBaseView v(SampleRun(), f.state, f.boxes, f.seams, 1, true, "Test");
    EXPECT_EQ(v.GetPos('C'), platform::mrOk);
    EXPECT_EQ(letter, 'C');
    EXPECT_EQ(v.ThePosition.id, exec);
    EXPECT_TRUE(v.ExecPos());
    EXPECT_EQ(v.Table().DataRows(), 3);
    // The whole list is compared, so the order of the posts counts and an extra or missing one
    // fails.
    EXPECT_EQ(posted, (std::vector<std::string>{"JobTitle", "JobId", "pelt", "Trend"}));

    // A cancelled finder changes nothing.
    f.seams.choosePosition = [](const engine::TAllPosDataRec&, char, bool, std::uint8_t, bool) {
        return std::optional<std::uint16_t>{};
    };
    TBaseView w(SampleRun(), f.state, f.boxes, f.seams, 1, true, "Test");
    // The view gets a real position first, so that the id check after the cancel can tell an
    // untouched record from an empty one.
    w.ThePosition = v.ThePosition;
    EXPECT_EQ(w.GetPos(0), platform::mrCancel);
    EXPECT_EQ(w.ThePosition.id, exec);
    // No finder at all: Cancel.
    TBaseView none(SampleRun(), f.state, f.boxes, {}, 1, true, "Test");
    EXPECT_EQ(none.GetPos(0), platform::mrCancel);
}

TEST(BaseView, AHybridJobNoLongerListedBecomesTheAccountant) {
    TFixture f(FirstPosition(false));
    // A dotCode of -1 marks a hybrid job. Unlike an empty name, which clears the table, it makes
    // UpdateScreen put another position in its place and fill three rows.
    f.view->ThePosition.dotCode = -1; // this run lists no hybrid jobs
    f.view->UpdateScreen();
    EXPECT_EQ(f.view->ThePosition.name.Get(), "ACCOUNTANT");
    EXPECT_EQ(f.view->Table().DataRows(), 3);
}

TEST(BaseView, AlternateTitlesReenterThePosition) {
    TFixture f(FirstPosition(false));
    const std::uint16_t id = f.view->ThePosition.id;
    int calls = 0;
    // The lambda captures this by reference, so changing it later turns the same dialog from
    // Cancel to OK.
    platform::TModalResult answer = platform::mrCancel;
    f.seams.showAltTitles = [&](std::string& title, int maxLen, std::uint16_t&, int) {
        ++calls;
        EXPECT_EQ(maxLen, 70);
        // The title is written even when the answer is Cancel, so the first click shows that the
        // view drops the text of a cancelled dialog.
        title = "AN ALTERNATE TITLE";
        return answer;
    };
    TBaseView v(SampleRun(), f.state, f.boxes, f.seams, 1, true, "Test");
    v.ThePosition = f.view->ThePosition;
    v.AltTitlesClick(); // cancelled: nothing changes
    EXPECT_EQ(v.ThePosition.name.Get(), f.view->ThePosition.name.Get());
    answer = platform::mrOk;
    v.AltTitlesClick();
    EXPECT_EQ(v.ThePosition.name.Get(), "AN ALTERNATE TITLE");
    // Only the title changes; the id still names the same position, and the table is filled again
    // for it.
    EXPECT_EQ(v.ThePosition.id, id);
    EXPECT_FALSE(v.AlternateTitleEntered);
    EXPECT_EQ(v.Table().DataRows(), 3);
    // A hybrid job has none: the message, and no dialog.
    v.ThePosition.dotCode = -1;
    v.AltTitlesClick();
    // The count is still 2, from the cancelled and the accepted click, so the third click did not
    // open the dialog.
    EXPECT_EQ(calls, 2);
    ASSERT_FALSE(f.boxes.shown.empty());
    EXPECT_EQ(f.boxes.shown.back().request.text, kNoAltTitlesForHybrids);
}

} // namespace
} // namespace movra::views::base
