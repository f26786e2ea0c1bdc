// The parts of the view framework that need no release: the number format, the area-name
// abbreviation, the value table's displayed rows, the grid-position memory, the left-axis
// rules, the curve points and the list window's sorting.
#include "views/base/TBaseGraph.h"
#include "views/base/TGridPositions.h"
#include "views/base/TListViewModel.h"
#include "views/base/TValueTable.h"
#include "views/base/ViewText.h"

#include <gtest/gtest.h>

namespace movra::views::base {
namespace {

TEST(ViewNumber, GroupsDigitsRoundsAndKeepsTheSign) {
    struct TCase {
        double v;
        int d;
        const char* text;
    } cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {1000, 0, "1,000"},
        {1234567.5, 0, "1,234,568"},
        {-54321, 0, "-54,321"},
        {25.125, 2, "25.12"},
        {1234.5, 2, "1,234.50"},
        {-0.2, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewNumber(c.v, c.d), c.text) << c.v << " " << c.d;
    EXPECT_EQ(SalaryDecimals(engine::ppHourly), 2);
    for (auto p : {engine::ppAnnual, engine::ppMonthly, engine::ppBiMonthly, engine::ppWeekly})
        EXPECT_EQ(SalaryDecimals(p), 0);
}

TEST(AbrevCity, ShortensStepByStepUntilItFits) {
    const TTextWidth chars = [](const std::string& s) { return double(s.size()); };
    const std::string full = "Portland-Vancouver-Hillsboro, Oregon-Washington";
    const std::string own = "Portland-Vancouver-Hillsboro, OR-WA";
    struct TCase {
        double max;
        std::string want;
    } cases[] = {
        {100, full},                                  // fits as it is
        {36, "Portland-Vancouver-Hillsboro, Oregon"}, // own name cut, parent added
        {20, "Portland-..., Oregon"},                 // "..." and deletions, stopping when it fits
        {5, "Por..., Oregon"},                        // never before the fourth character
    };
    for (const auto& c : cases)
        EXPECT_EQ(AbrevCity(full, own, "Oregon", c.max, chars), c.want) << c.max;
    // A comma too early to shorten before: the cut name stays as it is.
    EXPECT_EQ(AbrevCity("Ely, Nevada, United States", "Ely, NV", "Nevada", 5, chars),
              "Ely, Nevada");
}

TEST(ValueTable, DisplayedRowsRunUpwardWhileSortedDescending) {
    TValueTable t;
    t.rows = {{20, 3, 30, 300}, {10, 2, 20, 200}, {1, 1, 10, 100}};
    EXPECT_EQ(t.RowCount(), 4);
    EXPECT_EQ(t.GridValue(vcX, 1), 20);
    EXPECT_EQ(t.GetGridValue(vcX, 1, true), 1);
    EXPECT_EQ(t.GetGridValue(vcHigh, 3, true), 300);
    EXPECT_EQ(t.GetGridValue(vcMiddle, 1, false), 30);
    EXPECT_EQ(t.GridValue(vcLow, 0), 0); // the header row
    EXPECT_EQ(t.GridValue(vcLow, 4), 0);
    EXPECT_EQ(t.GridValue(7, 1), 0);
}

TEST(GridPositions, RestoresTheTopAndAnExistingCurrentRow) {
    TGridPositions g;
    EXPECT_EQ(g.Restore(1, 10).topRow, 1);
    g.Store(2, {5, 8});
    EXPECT_EQ(g.Restore(2, 20).currentRow, 8);
    EXPECT_EQ(g.Restore(2, 20).topRow, 5);
    EXPECT_EQ(g.Restore(2, 6).currentRow, 1); // row 8 does not exist in 6 rows
    EXPECT_EQ(g.Restore(2, 6).topRow, 5);
    g.Store(3, {0, 0});
    EXPECT_EQ(g.Restore(3, 10).currentRow, 1);
    g.Store(0, {4, 4}); // no visible grid: nothing kept
    EXPECT_EQ(g.Restore(0, 10).topRow, 1);
    EXPECT_EQ(g.Restore(1, 10).topRow, 1);
}

TValueTable Rows(int n) {
    TValueTable t;
    for (int i = 1; i <= n; ++i)
        t.rows.push_back({double(i), float(1000 * i), float(2000 * i), float(3000 * i)});
    return t;
}

TEST(LeftAxis, FollowsTheGraphOptions) {
    struct TCase {
        const char* what;
        int rows;
        TGraphOptions o;
        bool exec;
        double lo, hi;
        bool hide;
        int col;
    } cases[] = {
        // Values not shown: 0.8 of the lowest, 5% headroom.
        {"default", 3, {}, false, 800, 3000 * 3 * 1.05, false, vcHigh},
        // Shown, fit all: from the lowest low to the highest high.
        {"fit all", 5, {true, true, false, false, true}, false, 1000, 15000, false, vcMiddle},
        // Shown, one column only: the other curves are hidden.
        {"middle only", 5, {true, true, false, false, false}, false, 2000, 10000, true, vcMiddle},
        {"maximum", 5, {true, false, false, true, false}, false, 3000, 15000, true, vcHigh},
        {"exec minimum", 5, {true, false, true, false, false}, true, 1000, 15000, true, vcLow},
        // Three data rows or fewer: shown values change nothing.
        {"three rows", 3, {true, true, false, false, false}, false, 800, 9450, false, vcMiddle},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        const TValueTable t = Rows(c.rows);
        const TLeftAxis a = ScaleLeftAxis(t, false, c.o, 3000.0 * c.rows, 1000, c.exec, true);
        EXPECT_DOUBLE_EQ(a.lo, c.lo);
        EXPECT_DOUBLE_EQ(a.hi, c.hi);
        EXPECT_DOUBLE_EQ(a.increment, (c.hi - c.lo) / 4);
        EXPECT_EQ(a.hideRanges, c.hide);
        EXPECT_EQ(a.graphTableCol, c.col);
        EXPECT_FALSE(a.message);
    }
}

TEST(LeftAxis, MoreThanTenRowsSwitchTheValuesOffWithTheTabsMessage) {
    for (const bool first : {true, false}) {
        TGraphOptions o;
        o.CheckYValue(vcMiddle);
        const TLeftAxis a = ScaleLeftAxis(Rows(11), false, o, 33000, 1000, false, first);
        ASSERT_TRUE(a.message);
        EXPECT_EQ(*a.message, first ? kTooManyYValuesFirstTab : kTooManyYValues);
        EXPECT_FALSE(o.showValuesOnY || o.meanMedian || o.rangeMin || o.rangeMax);
        EXPECT_TRUE(o.fitAll);
    }
    TGraphOptions o;
    o.CheckYValue(vcLow);
    EXPECT_FALSE(ScaleLeftAxis(Rows(10), false, o, 30000, 1000, false, true).message);
}

TEST(CurvePoints, HundredStepsAndOnePastTheEnd) {
    const auto xs = CurveXValues(1, 21, false);
    ASSERT_EQ(xs.size(), 102u);
    EXPECT_DOUBLE_EQ(xs.front(), 1);
    EXPECT_NEAR(xs[100], 21, 1e-9);
    EXPECT_EQ(CurveXValues(1, 21, true).size(), 12u); // a hybrid job: ten steps
    EXPECT_EQ(CurveXValues(5, 5, false).size(), 1u);  // no width: one point, no endless loop
}

TEST(ListView, EachColumnTogglesItsOwnDirection) {
    TListViewModel m;
    m.columns = {"Survey", "Year"};
    m.rows = {{"beta", "2017"}, {"Alpha", "2018"}, {"gamma", "2016"}};
    auto firsts = [&] {
        std::string s;
        for (const auto& r : m.rows)
            s += r[0] + " ";
        return s;
    };
    m.SortByColumn(0);
    EXPECT_EQ(firsts(), "Alpha beta gamma "); // without case
    EXPECT_TRUE(m.ArrowUp());
    m.SortByColumn(0);
    EXPECT_EQ(firsts(), "gamma beta Alpha ");
    EXPECT_FALSE(m.ArrowUp());
    m.SortByColumn(1); // its own first click: ascending
    EXPECT_EQ(firsts(), "gamma beta Alpha ");
    EXPECT_EQ(m.ArrowColumn(), 1);
    EXPECT_TRUE(m.ArrowUp());
    m.SortByColumn(5); // no such column
    EXPECT_EQ(m.ArrowColumn(), 1);

    const std::vector<int> widths{100, 50, 80};
    EXPECT_EQ(TListViewModel::FindCurrentColumn(0, widths), 0);
    EXPECT_EQ(TListViewModel::FindCurrentColumn(149, widths), 1);
    EXPECT_EQ(TListViewModel::FindCurrentColumn(150, widths), 2);
    EXPECT_EQ(TListViewModel::FindCurrentColumn(230, widths), -1);
    EXPECT_EQ(TListViewModel::FindCurrentColumn(-1, widths), -1);
}

} // namespace
} // namespace movra::views::base
