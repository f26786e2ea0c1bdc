// The rules of "Customize Table": what the list opens with, the checks of a cell, the buttons,
// and what OK stores or refuses.

#include "refdata/profile/TCustomizeTable.h"

#include "OrgTestSupport.h"
#include "refdata/profile/TOrgData.h"

#include <gtest/gtest.h>

namespace movra::refdata::profile {
namespace {

using test::TOrgWorld;
using Cells = std::vector<std::string>;

// The braces zero the record, so xAxis is the one field a test sets. The cast keeps values up to
// 127; the largest used here is 95.
posformat::TAllPosDataRec Position(int xAxis) {
    posformat::TAllPosDataRec p{};
    p.xAxis = static_cast<std::int8_t>(xAxis);
    return p;
}

// The first n cells.
Cells Head(const TCustomizeTable& t, std::size_t n) {
    // n must not exceed the number of cells, as the range is not checked.
    return {t.Cells().begin(), t.Cells().begin() + static_cast<std::ptrdiff_t>(n)};
}

// w comes before vals because members are constructed in order and vals needs w.org. The modified
// flag is cleared last, so a later true comes from the table.
struct Fixture {
    Fixture() {
        w.org->SetDefaults();
        w.org->SetModified(false);
    }
    // The industry decides what size position 95 shows: "0000" gives revenue, "8211" the budget.
    void Industry(const char* code) {
        w.sic->ReadSicData(code, industry::indSIC, w.org->Data.SicData, industry::kCountryUS);
    }
    TOrgWorld w;
    TCustomVals vals{*w.org};
};

TEST(CustomizeTable, OrdinaryPositionEditedAndStored) {
    Fixture f;
    f.vals.all = true;
    TCustomizeTable t(f.vals, Position(10));
    EXPECT_FALSE(f.vals.all); // opening clears "Show All"
    EXPECT_EQ(t.RowCount(), 20);
    EXPECT_TRUE(t.ShowAllVisible());
    EXPECT_EQ(t.Instruction(), "Enter new Years of Experience values for each row of table.");
    EXPECT_EQ(Head(t, 4), (Cells{"20", "10", "1", ""}));
    EXPECT_EQ(t.FirstRow(2), 2);
    EXPECT_EQ(t.FirstRow(7), 0); // beyond the list
    EXPECT_EQ(TCustomizeTable::TopRow(14), 5);

    struct Case {
        const char* what;
        int row;
        const char* typed;
        std::optional<std::string> box;
        Cells cells;
    };
    // The cases share one table and run in order, so each list builds on the one before: emptying
    // row 1 of 20, 10, 1, 5 leaves 20, 1, 5, and row 3 is then free for the 12. A refused entry
    // changes nothing.
    const Case cases[] = {
        {"a value", 3, "5", std::nullopt, {"20", "10", "1", "5", ""}},
        {"above the range",
         0,
         "21",
         "Expecting an integer between 1 and 20.",
         {"20", "10", "1", "5", ""}},
        {"no number",
         1,
         "ten",
         "Expecting an integer between 1 and 20.",
         {"20", "10", "1", "5", ""}},
        {"emptied: the rest closes up", 1, "", std::nullopt, {"20", "1", "5", "", ""}},
        {"separators are left out", 3, "1.2", std::nullopt, {"20", "1", "5", "12", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(t.LeaveCell(c.row, c.typed), c.box);
        EXPECT_EQ(Head(t, 5), c.cells);
    }
    // Four values fill rows 0 to 3, so row 4 can take the next one, while row 5 would leave a gap.
    EXPECT_TRUE(t.CanSelect(4));  // below the last value
    EXPECT_FALSE(t.CanSelect(5)); // two rows below
    t.InsertRow(1);
    EXPECT_EQ(Head(t, 6), (Cells{"20", "", "1", "5", "12", ""}));
    t.InsertRow(9); // an empty row: nothing moves
    EXPECT_EQ(Head(t, 6), (Cells{"20", "", "1", "5", "12", ""}));
    // Accept also takes what is typed in the cell, here 7 for the inserted blank row. The years
    // are stored ascending whatever their order in the list, with 0 behind the last.
    EXPECT_EQ(t.Accept(1, "7"), std::nullopt);
    EXPECT_EQ(f.vals.years[0], 1);
    EXPECT_EQ((std::vector<double>(f.vals.years.begin(), f.vals.years.begin() + 6)),
              (std::vector<double>{1, 5, 7, 12, 20, 0}));
    EXPECT_TRUE(f.w.org->Modified());
}

TEST(CustomizeTable, ButtonsAndRefusals) {
    Fixture f;
    f.vals.years = {3, 6, 9};
    {
        TCustomizeTable t(f.vals, Position(10));
        t.ShowAll();
        EXPECT_TRUE(f.vals.all);
        EXPECT_EQ(Head(t, 3), (Cells{"20", "19", "18"}));
        t.Reset(); // the user's years are gone: the defaults
        EXPECT_EQ(Head(t, 4), (Cells{"20", "10", "1", ""}));
        EXPECT_EQ(f.vals.years[0], 0);
        t.ClearAll();
        // The 4 is the only value after ClearAll, and fewer than three are refused.
        EXPECT_EQ(t.Accept(0, "4"), std::string(kMinimumThreeText));
        t.Cancel();
    }
    // Cancel gives the view its column and "Show All" back.
    f.vals.all = true;
    // The column is filled for position 4 while the table opens at 10, so the comparison below
    // tells whether the view's own column came back.
    f.vals.FillCol0(Position(4));
    const TValsArray col0 = f.vals.BaseTableCol0Vals;
    {
        TCustomizeTable t(f.vals, Position(10));
        t.ClearAll();
        t.Cancel();
    }
    EXPECT_TRUE(f.vals.all);
    EXPECT_EQ(f.vals.BaseTableCol0Vals, col0);

    // Sizes: 35 rows, no "Show All", and a spread of at least 500,000 unless the budget.
    f.Industry("0000");
    TCustomizeTable t(f.vals, Position(95));
    EXPECT_EQ(t.RowCount(), 35);
    EXPECT_FALSE(t.ShowAllVisible());
    EXPECT_EQ(t.Instruction(), "Enter new Revenue values for each row of table.");
    EXPECT_EQ(Head(t, 4), (Cells{"1,000,000,000", "100,000,000", "10,000,000", ""}));
    t.ClearAll();
    t.LeaveCell(0, "1,000,000");
    t.LeaveCell(1, "1,200,000");
    EXPECT_EQ(t.LeaveCell(2, "999"), "Expecting an integer between 1,000,000 and 30,000,000,000.");
    // The spread runs from the smallest to the largest value: 1,400,000 less 1,000,000 is 400,000
    // and refused, while 1,500,000 gives exactly 500,000.
    EXPECT_EQ(t.Accept(2, "1,400,000"), std::string(kSpreadText));
    EXPECT_EQ(t.Accept(2, "1,500,000"), std::nullopt);
    EXPECT_EQ(f.vals.revs[2], 1500000);
    t.Reset();
    EXPECT_EQ(Head(t, 3), (Cells{"1,000,000,000", "100,000,000", "10,000,000"}));
}

TEST(CustomizeTable, BudgetShownAsEmployees) {
    Fixture f;
    f.Industry("8211");
    f.w.org->ShowEmps = true;
    f.w.org->Data.FYBudget = 5000000; // 25 employees
    TCustomizeTable t(f.vals, Position(95));
    EXPECT_EQ(t.Instruction(), "Enter new # of Employees values for each row of table.");
    EXPECT_EQ(Head(t, 3), (Cells{"250", "25", "10"}));
    EXPECT_EQ(t.LeaveCell(0, "20,000"), "Expecting an integer between 10 and 10,000.");
    // Employees are no amounts: no spread is asked for.
    EXPECT_EQ(t.Accept(0, "11"), std::nullopt);
    EXPECT_EQ((std::vector<double>(f.vals.emps.begin(), f.vals.emps.begin() + 3)),
              (std::vector<double>{2000000, 2200000, 5000000}));
}

} // namespace
} // namespace movra::refdata::profile
