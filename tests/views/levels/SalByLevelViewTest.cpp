// The "Salaries By Level" view-model over the sample release. Its rows are held against the
// level formulas evaluated here from the engine's own figures, for positions of each layout
// and for a table of profiles (areas, percentiles, mean or median, pay periods); then the
// texts of the rows, hints, clipboard and printed page, and the exported table.
#include "SampleRunFixture.h"
#include "base/TextEncoding.h"
#include "codec/CountryIds.h"
#include "posnar/Posnar.h"
#include "views/levels/LevelsExport.h"
#include "views/levels/TSalByLevelView.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>

namespace movra::views::levels {
namespace {

using base::vcHigh;
using base::vcLow;
using base::vcMiddle;
using base::vcX;
using test::SampleRun;
using test::SetUpDefaultProfile;

// An area of another country than the U.S., as the area list offers it.
const refdata::areas::TCityDataRec& ForeignArea() {
    // Besides lying outside the U.S., an area must be found again by its own full name, so that an
    // entry of the data which the area list cannot resolve is passed over.
    session::TRunContext& run = SampleRun();
    for (const auto& a : run.AreaDBase().cities.data)
        if (run.ProfileAreas().CountryId(a) != codec::kCountryUS &&
            run.ProfileAreas().FindArea(run.ProfileAreas().FullAreaName(a)))
            return a;
    ADD_FAILURE() << "no foreign area in the sample release";
    // ADD_FAILURE records the failure without leaving the function, so a reference still has to be
    // returned. The first city stands in, and the test that asked is already marked as failed.
    return *run.AreaDBase().cities.data.begin();
}

// The first U.S. position with survey data whose file record has layout byte `sblByte`
// (executive or not), offered in the country of ForeignArea too when `abroad`; 0 when there
// is none.
std::uint16_t FindWithLayout(int sblByte, bool exec, bool abroad) {
    session::TRunContext& run = SampleRun();
    const std::uint8_t country = run.ProfileAreas().CountryId(ForeignArea());
    // Position ids run from 1 to Count() inclusive, which leaves 0 free to mean that no position
    // was found.
    for (std::uint16_t id = 1; id <= run.Positions().Count(); ++id) {
        engine::TAllPosDataRec rec{};
        // BuildPosRec stands last in the chain because it fills rec. The xAxis test below is
        // reached only after a successful build, so it does not read the zeroed record.
        if (!run.Positions().InCountry(id, codec::kCountryUS) ||
            (abroad && !run.Positions().InCountry(id, country)) ||
            posnar::PosRecFromPosId(id).SBLScreenVer != sblByte ||
            run.BuildPosRec(id, rec) != engine::TBuildResult::Built)
            continue;
        // An xAxis from 91 to 96 marks an executive position. Comparing the range test with `exec`
        // serves both searches: an xAxis of 93 is returned for exec = true, while for exec = false
        // the search goes on.
        if ((rec.xAxis >= 91 && rec.xAxis <= 96) == exec)
            return id;
    }
    return 0;
}

// Wraps FindWithLayout for U.S. positions that the tests count on. A missing one is recorded as a
// failure, and id 1 is returned so that the caller still has a position to build.
std::uint16_t PositionWithLayout(int sblByte, bool exec = false) {
    const std::uint16_t id = FindWithLayout(sblByte, exec, false);
    EXPECT_NE(id, 0) << "no position of layout byte " << sblByte << " in the sample release";
    return id ? id : 1;
}

// Holds a view together with what it is constructed from. The view is declared last and is
// therefore destroyed first, before the state, the message boxes and the position handed to it.
struct TView {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    experience::TIndividualPosition indiv;
    std::unique_ptr<TSalByLevelView> view;

    // The position record is built first, since the view receives indiv in its constructor, and
    // Start comes once the view exists. Fatal assertions cannot be used in a constructor, so a
    // failed build is recorded and the construction continues.
    explicit TView(std::uint16_t id) {
        EXPECT_EQ(SampleRun().BuildPosRec(id, indiv.rec), engine::TBuildResult::Built);
        view = std::make_unique<TSalByLevelView>(SampleRun(), state, boxes, base::TViewSeams{},
                                                 indiv, true);
        view->Start();
    }
};

// Turns percentiles into the stored steps of 5, counted up from 5 for the low one and down from 95
// for the high one. 10 and 90 both give 1, 25 and 75 give 4, 45 and 55 give 8. The division is on
// integers, so pass multiples of 5 between 5 and 95. A view that is already open shows the change
// after UpdateScreen.
void SetCalc(int lowPct, int highPct, engine::TPayPeriod period, bool median) {
    auto calc = SampleRun().Profile().CalcValues();
    calc.LoPct = static_cast<std::uint8_t>((lowPct - 5) / 5);
    calc.HiPct = static_cast<std::uint8_t>((95 - highPct) / 5);
    calc.CurPayPeriod = period;
    calc.SalCalcType = median ? 1 : 0;
    // The changes were made on a copy of the calculation values, so they take effect with this
    // call. Fields not set above keep what the profile had.
    SampleRun().Profile().SetCalcValues(calc);
}

// The rows as the level formulas give them from the engine's figures for the view's position
// (annual, before SalPerPeriod), one array of low, middle, high per row.
std::vector<std::array<float, 3>> ExpectedRows(TSalByLevelView& view, int screenVer) {
    engine::TCalcSalary& e = SampleRun().Engine();
    const double x = view.ThePosition.xAxis, size = SampleRun().Profile().SizeParam();
    std::vector<std::array<float, 3>> rows;
    // The engine is shared through SampleRun(), so the view's own preparation has to run before
    // any figure is read from it here.
    view.InitCalcSalary();
    constexpr engine::TPercentileCalc kCols[3] = {engine::pcLoRange, engine::pcMiddle,
                                                  engine::pcHiRange};
    for (int r = 1; r <= (screenVer == 1 ? 6 : 3); ++r) {
        std::array<float, 3> row{};
        for (int c = 0; c < 3; ++c) {
            // The percentile is a setting of the engine rather than an argument, so it must be set
            // before the salary calls of this column.
            e.SetPercentileCalc(kCols[c]);
            // The level rows rest on three points with fixed sizes: experience 1 at size 10, x at
            // size 100 and 2x at size 1000. The organization's own size enters only the incentive,
            // the total and the all-incumbent base salary.
            const double b1 = e.BaseSalaryAdj(1, 10, true, true);
            const double bx = e.BaseSalaryAdj(x, 100, true, true);
            const double b2x = e.BaseSalaryAdj(2 * x, 1000, true, true);
            double incentive = 0, total = 0;
            e.IncentiveAndTotalAdj(float(x), float(size), incentive, total, true);
            double v = 0;
            // The shift lines up both layouts on the same cases. In version 1, rows 1 to 6 become
            // -2 to 3, levels first. In version 0, rows 1 to 3 stay 1 to 3 and so reach the
            // all-incumbent formulas directly.
            switch (r - 3 * screenVer) {
            case -2:
                // Level 1 lies 79.5% of the way down from bx to b1. With b1 = 20000 and bx = 60000
                // it is 60000 - 0.795 * 40000 = 28200.
                v = bx - 0.795 * (bx - b1);
                break;
            case -1:
                // Level 2 lies a quarter of the way down: with the same figures, 60000 - 0.25 *
                // 40000 = 50000.
                v = bx - 0.25 * (bx - b1);
                break;
            case 0:
                // Level 3 lies above bx by half the sum of the two half-gaps. With b1 = 20000, bx
                // = 60000 and b2x = 80000 that is 60000 + (20000 + 10000) * 0.5 = 75000.
                v = bx + ((bx - b1) * 0.5 + (b2x - bx) * 0.5) * 0.5;
                break;
            case 1:
                v = e.BaseSalaryAdj(x, size, true, true);
                break;
            case 2:
                v = incentive;
                break;
            default:
                v = total;
                break;
            }
            // The conversion comes last: the formulas above work on annual amounts, and the
            // finished row holds amounts per pay period, as GridValue gives them.
            row[std::size_t(c)] = e.SalPerPeriod(float(v));
        }
        rows.push_back(row);
    }
    // The loop ends on pcHiRange, so the shared engine is put back on the middle percentile for
    // whoever uses it next.
    e.SetPercentileCalc(engine::pcMiddle);
    return rows;
}

TEST(SalByLevelView, RowsFollowTheLevelFormulasOfTheEngine) {
    struct TPos {
        int sblByte;
        bool exec;
    };
    // Layout byte 2 is listed to show that it is handled as version 0, like byte 0. The last entry
    // repeats byte 0 with an executive position.
    const TPos positions[] = {{1, false}, {0, false}, {2, false}, {0, true}};
    struct TProfile {
        bool foreign;
        int low, high;
        engine::TPayPeriod period;
        bool median;
    };
    const TProfile profiles[] = {
        {false, 10, 90, engine::ppAnnual, false},   {false, 25, 75, engine::ppMonthly, true},
        {true, 45, 55, engine::ppWeekly, false},    {false, 10, 90, engine::ppHourly, true},
        {true, 15, 85, engine::ppBiMonthly, false},
    };
    // Combinations without a position abroad are skipped below, so this count proves that the
    // foreign branch really ran. One position found under both foreign profiles is enough to reach
    // the 2 asked for at the end.
    int abroadChecked = 0;
    for (const TPos& p : positions) {
        for (const TProfile& pr : profiles) {
            // Abroad, a position of the layout that is offered there, when there is one.
            const std::uint16_t id = pr.foreign ? FindWithLayout(p.sblByte, p.exec, true)
                                                : PositionWithLayout(p.sblByte, p.exec);
            if (id == 0)
                continue;
            abroadChecked += pr.foreign;
            SCOPED_TRACE(fmt::format("id {} (layout byte {}), {} {}th/{}th period {} {}", id,
                                     p.sblByte, pr.foreign ? "abroad" : "U.S.", pr.low, pr.high,
                                     int(pr.period), pr.median ? "median" : "mean"));
            // The order counts: the default profile first, then the area, then the calculation
            // values, and the view last so that it starts from the finished profile. A U.S. pass
            // that follows a foreign one relies on this call to bring the default area back.
            auto& org = SetUpDefaultProfile();
            if (pr.foreign)
                org.Data.City = ForeignArea();
            SetCalc(pr.low, pr.high, pr.period, pr.median);
            TView v(id);
            TSalByLevelView& view = *v.view;
            const int ver = p.sblByte == 1 ? 1 : 0;
            // These are fatal because the expected rows are worked out for this position and
            // version; with another one the comparisons below would say nothing.
            ASSERT_EQ(view.ThePosition.id, id);
            ASSERT_EQ(view.ScreenVer(), ver);
            EXPECT_EQ(view.DefinitionOfLevelsVisible(), ver == 1);
            const auto expected = ExpectedRows(view, ver);
            // Guards the loop below, which uses the view's row count to index `expected`.
            ASSERT_EQ(view.Table().DataRows(), int(expected.size()));
            for (int r = 1; r <= view.Table().DataRows(); ++r) {
                const auto& want = expected[std::size_t(r - 1)];
                EXPECT_FLOAT_EQ(view.GridValue(vcLow, r), want[0]) << "row " << r;
                EXPECT_FLOAT_EQ(view.GridValue(vcMiddle, r), want[1]) << "row " << r;
                EXPECT_FLOAT_EQ(view.GridValue(vcHigh, r), want[2]) << "row " << r;
                // The shown text is held against the same figure, with two decimals for hourly pay
                // and none for the other periods.
                EXPECT_EQ(view.CellText(vcMiddle, r),
                          base::ViewNumber(want[1], pr.period == engine::ppHourly ? 2 : 0));
                EXPECT_EQ(view.CellText(vcX, r), LevelRowLabel(ver, r));
            }
        }
    }
    EXPECT_GE(abroadChecked, 2) << "no position priced abroad";
}

TEST(SalByLevelView, LevelsRiseAndLevelTwoLiesAQuarterBelowTheExperiencePoint) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppAnnual, false);
    TView v(PositionWithLayout(1));
    TSalByLevelView& view = *v.view;
    view.InitCalcSalary();
    engine::TCalcSalary& e = SampleRun().Engine();
    const double x = view.ThePosition.xAxis;
    const double b1 = e.BaseSalaryAdj(1, 10, true, true), bx = e.BaseSalaryAdj(x, 100, true, true),
                 b2x = e.BaseSalaryAdj(2 * x, 1000, true, true);
    // The order b1 < bx < b2x is what makes the levels rise, since levels 1 and 2 lie below bx and
    // level 3 above it. It also keeps the divisor bx - b1 further down from being zero.
    ASSERT_LT(b1, bx);
    ASSERT_LT(bx, b2x);
    const double l1 = view.GridValue(vcMiddle, 1), l2 = view.GridValue(vcMiddle, 2),
                 l3 = view.GridValue(vcMiddle, 3);
    EXPECT_LT(l1, l2);
    EXPECT_LT(l2, l3);
    // Measures how far level 2 lies below bx as a share of the gap: (60000 - 50000) / (60000 -
    // 20000) = 0.25. This needs annual pay, because l2 comes from the grid per pay period while bx
    // and b1 are annual.
    EXPECT_NEAR((bx - l2) / (bx - b1), 0.25, 1e-4);
    // The level rows do not depend on the organization's size; the all-incumbent rows may.
    EXPECT_EQ(view.LineUnder(3), true);
    EXPECT_EQ(view.LineUnder(4), false);
}

TEST(SalByLevelView, LabelsCaptionsAndPanel) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppAnnual, false);
    TView levelled(PositionWithLayout(1));
    TSalByLevelView& view = *levelled.view;
    const char* labels[] = {"Level 1 Base Salaries",   "Level 2 Base Salaries",
                            "Level 3 Base Salaries",   "Levels 1,2,3 Base Salaries",
                            "Levels 1,2,3 Incentives", "Levels 1,2,3 Total Comp."};
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(view.RowLabel(r), labels[r - 1]);
    EXPECT_EQ(view.Table().header[0], "All Incumbents");
    EXPECT_EQ(view.PayPeriodCaption(), "Annual Salaries By Level");
    EXPECT_EQ(view.Panel().sizeCaption, "Size: ");
    EXPECT_EQ(view.Panel().sizeValue, "(See Salaries by Experience/Size)");
    EXPECT_FALSE(view.Panel().sizeValueBold);
    EXPECT_TRUE(view.Graph().empty);
    // The same view is kept here: changing the profile is followed by UpdateScreen, which has to
    // bring the caption up to date.
    SetCalc(10, 90, engine::ppHourly, false);
    view.UpdateScreen();
    EXPECT_EQ(view.PayPeriodCaption(), "Hourly Salaries By Level");

    // Layout byte 2 counts as 0: the three all-incumbent rows only.
    TView plain(PositionWithLayout(2));
    EXPECT_EQ(plain.view->ScreenVer(), 0);
    EXPECT_EQ(plain.view->Table().DataRows(), 3);
    EXPECT_EQ(plain.view->RowLabel(1), "Base Salaries");
    EXPECT_EQ(plain.view->RowLabel(2), "Incentives");
    EXPECT_EQ(plain.view->RowLabel(3), "Total Compensation");
    // The same cell, first column of row 1, stands for level 1 in the other layout; without levels
    // it must give 0, meaning no hint.
    EXPECT_EQ(plain.view->HintLevelAt(0, 1), 0);
}

TEST(SalByLevelView, HintsJoinTheLevelAndTheJobClass) {
    EXPECT_EQ(JobClassText("E5"), "Highest Executive");
    // An unknown code and an empty one must give the same fallback text as "Z1". The last
    // comparison shows that "S4" has a text of its own and is not caught by the fallback.
    EXPECT_EQ(JobClassText("??"), JobClassText("Z1"));
    EXPECT_EQ(JobClassText(""), JobClassText("Z1"));
    EXPECT_NE(JobClassText("S4"), JobClassText("Z1"));
    SetUpDefaultProfile();
    TView v(PositionWithLayout(1));
    TSalByLevelView& view = *v.view;
    // Column 0 of the level rows only.
    const std::pair<std::pair<int, int>, int> cells[] = {
        {{0, 1}, 1}, {{0, 3}, 3}, {{0, 4}, 0}, {{1, 1}, 0}, {{0, 0}, 0}};
    for (const auto& [cell, level] : cells)
        EXPECT_EQ(view.HintLevelAt(cell.first, cell.second), level)
            << cell.first << "," << cell.second;
    const std::string code = posnar::PosRecFromPosId(view.ThePosition.id).C3.Get();
    EXPECT_EQ(view.ClassCode(), code);
    EXPECT_EQ(view.SalByLevelText(2), LevelDescription(2) + " " + JobClassText(code));
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix. The next check accepts its phrase anywhere in the text.
    EXPECT_EQ(LevelDescription(1).rfind("Employees in this first (1st) level", 0), 0u);
    EXPECT_NE(LevelDescription(3).find("senior level."), std::string::npos);
}

TEST(SalByLevelView, ClipboardAndReportAnswers) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppAnnual, false);
    TView v(PositionWithLayout(1));
    TSalByLevelView& view = *v.view;
    const std::string copy = view.CopyText('\t');
    const std::uint16_t id = view.ThePosition.id;
    EXPECT_NE(copy.find("Annual Salaries By Level (Values in " + view.CurrencyName() + ")"),
              std::string::npos);
    // The position's line is recognised by the carriage return before its name; the two job codes
    // follow in the same line, parted by the separator passed to CopyText.
    EXPECT_NE(copy.find("\r" + std::string(view.ThePosition.name.Get()) +
                        "\tPelt: " + posnar::JobCodeStr(0, id, true, true) +
                        "\tSOC: " + posnar::JobCodeStr(1, id, true, true)),
              std::string::npos);
    EXPECT_NE(copy.find("All Incumbents\t"), std::string::npos);
    EXPECT_NE(copy.find("Levels 1,2,3 Total Comp.\t" + view.CellText(1, 6) + "\t" +
                        view.CellText(2, 6) + "\t" + view.CellText(3, 6)),
              std::string::npos);

    // Asks for one report variable. `loop` carries the row and `arg` the column where the variable
    // uses them; the fixed answers below are asked with both left at 0.
    auto answer = [&](int n, int loop = 0, double arg = 0) {
        return view.ReportVariable({n, loop, arg, "", "ZuIndivProf2.prt", false});
    };
    const std::map<int, std::string> fixed = {
        {2, "Annual Salaries by Level"},
        {12, "L25"},
        {104, "N/A"},
        {507, " "},
        {511, "Individual Position Profile - Salaries by Level"},
        {512, "T"},
        {513, "1955"},
        {514, "2900"},
        {520, LevelDescription(1)},
        {521, LevelDescription(2)},
        {522, LevelDescription(3)},
    };
    for (const auto& [n, text] : fixed)
        EXPECT_EQ(answer(n), text) << n;
    // Variable 10 reads the table: column 0 gives the row label, column 2 the middle figure, and
    // row 0 the header.
    EXPECT_EQ(answer(10, 4, 0), "Levels 1,2,3 Base Salaries");
    EXPECT_EQ(answer(10, 4, 2), view.CellText(2, 4));
    EXPECT_EQ(answer(10, 0, 0), "All Incumbents");
    // Variable 15 sets row 3 apart from row 2, the row that LineUnder marks in this layout. In the
    // layout without levels, row 3 gives the plain answer "1", as checked below.
    EXPECT_EQ(answer(15, 3), "4");
    EXPECT_EQ(answer(15, 2), "1");

    TView plain(PositionWithLayout(0));
    EXPECT_EQ(plain.view->ReportVariable({512, 0, 0, "", "", false}), "F");
    EXPECT_EQ(plain.view->ReportVariable({513, 0, 0, "", "", false}), "1655");
    EXPECT_EQ(plain.view->ReportVariable({15, 3, 0, "", "", false}), "1");
}

TEST(SalByLevelView, ExportedTableCarriesTheRowLabels) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppHourly, false);
    TView v(PositionWithLayout(1));
    const base::TExportTable t = ExportTable(*v.view);
    // Both sizes are checked fatally before rowLabels[5] and rows[1][1] are read.
    ASSERT_EQ(t.rows.size(), 6u);
    ASSERT_EQ(t.rowLabels.size(), 6u);
    EXPECT_EQ(t.rowLabels[5], "Levels 1,2,3 Total Comp.");
    EXPECT_EQ(t.decimals, 2);
    const std::string csv = base::TableCsv(t);
    // The caption contains a comma, so it has to be quoted to remain a single CSV field. It says
    // "Survey Mean" because SetCalc was called with median = false.
    EXPECT_NE(csv.find("Figures,\"Survey Mean, Hourly Salaries By Level\""), std::string::npos)
        << csv;
    // The leading line break ties the label to the start of its line. Rows count from 0 here, so
    // rows[1] is level 2, and its element 1 must be the figure right after the label.
    EXPECT_NE(csv.find("\r\nLevel 2 Base Salaries," + fmt::format("{:.2f}", t.rows[1][1])),
              std::string::npos)
        << csv;
    // The size line gives the organization's size, not the panel's pointer to the other view.
    for (const auto& [caption, value] : t.profileLines)
        if (caption == "Size") {
            EXPECT_EQ(value.find("See Salaries"), std::string::npos);
        }
}

} // namespace
} // namespace movra::views::levels
