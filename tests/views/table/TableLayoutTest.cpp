// The table views' layout rules: the table panel's and the grid's heights and the panels' top
// for a main-window height, with the organization-data and graph panels shown and hidden, and
// the widths of a table of four-digit row numbers.
#include "views/table/TTableLayout.h"

#include <gtest/gtest.h>

namespace movra::views::table {
namespace {

TEST(TableLayout, SizesForTheMainWindowsHeight) {
    struct TCase {
        const char* design;
        const TTablePanelDesign& d;
        int mainHeight;
        bool shown;
        int panelTop, panel, grid, panelsTop;
    } cases[] = {
        // As designed until the window is taller than 475 pixels ...
        {"base", kTableBaseDesign, 400, true, 0, 194, 190, 200},
        {"base", kTableBaseDesign, 470, true, 0, 194, 190, 200},
        {"base", kTableBaseDesign, 475, false, 0, 370, 370, 200},
        {"area", kAreaListDesign, 475, true, 37, 157, 157, 200},
        {"area", kAreaListDesign, 300, false, 37, 332, 327, 200},
        // ... except the grid, which grows from 470 pixels on,
        {"base", kTableBaseDesign, 473, true, 0, 194, 193, 200},
        {"area", kAreaListDesign, 472, false, 37, 332, 329, 200},
        // then the panel and the panels' top move with the window and the grid fills its
        // panel (the table base's grid, 5 pixels ahead, would reach 1 pixel past the panel).
        {"base", kTableBaseDesign, 476, true, 0, 195, 195, 201},
        {"base", kTableBaseDesign, 700, true, 0, 419, 419, 425},
        {"base", kTableBaseDesign, 700, false, 0, 595, 595, 425},
        {"area", kAreaListDesign, 700, true, 37, 382, 382, 425},
        {"area", kAreaListDesign, 700, false, 37, 557, 557, 425},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.design << " " << c.mainHeight << " shown " << c.shown);
        const TTableLayout l = TableLayout(c.d, c.mainHeight, c.shown);
        EXPECT_EQ(l.tablePanelTop, c.panelTop);
        EXPECT_EQ(l.tablePanelHeight, c.panel);
        EXPECT_EQ(l.gridHeight, c.grid);
        EXPECT_EQ(l.panelsTop, c.panelsTop);
        EXPECT_EQ(l.panelsShown, c.shown);
    }
}

// At every height the grid stays inside its panel, and the panel ends the same distance above
// the organization-data and graph panels, so nothing overlaps and nothing is cut off.
TEST(TableLayout, TheGridNeverLeavesItsPanel) {
    for (const TTablePanelDesign& d : {kTableBaseDesign, kAreaListDesign})
        for (bool shown : {true, false})
            for (int h = 300; h <= 1600; ++h) {
                const TTableLayout l = TableLayout(d, h, shown);
                ASSERT_LE(l.gridHeight, l.tablePanelHeight) << h;
                ASSERT_GE(l.gridHeight, shown ? d.gridShown : d.gridHidden) << h;
                if (shown) {
                    ASSERT_EQ(l.tablePanelTop + l.tablePanelHeight + kPanelsGap, l.panelsTop) << h;
                }
            }
}

TEST(TableLayout, FourDigitRowNumbersWidenTheRowColumnAndTheWindow) {
    EXPECT_EQ(TableWidths(9999).rowNumberColumn, 40);
    EXPECT_EQ(TableWidths(9999).mainWindowMinWidth, 655);
    // Hybrid Jobs' nine rows keep the view's own widths.
    EXPECT_EQ(TableWidths(9).rowNumberColumn, 0);
    EXPECT_EQ(TableWidths(9).mainWindowMinWidth, 0);
}

} // namespace
} // namespace movra::views::table
