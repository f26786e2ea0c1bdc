#pragma once
// The table views' layout as numbers: the height of the table panel and of the grid inside it
// for a main-window height and for the organization-data and graph panels shown or hidden, the
// top of those panels, and the widths a table of four-digit row numbers needs. The widgets
// apply these sizes; tests read them without drawing anything.
//
// All sizes are pixels. The main window's height is its height as the program sets it (475 at
// start-up, Qt's height() of the main window: menu bar, tabs, view and status bar).

namespace movra::views::table {

// A view's designed table panel: its height and its grid's with the organization-data and
// graph panels shown, and without them.
struct TTablePanelDesign {
    int panelShown = 0;
    int gridShown = 0;
    int panelHidden = 0;
    int gridHidden = 0;
};

// The table base's (Benchmark List, Hybrid Jobs).
inline constexpr TTablePanelDesign kTableBaseDesign{194, 190, 370, 365};
// The Geographic List's, whose table panel sits under the position's title.
inline constexpr TTablePanelDesign kAreaListDesign{157, 152, 332, 327};

// Until the main window is this tall every size stays as designed.
inline constexpr int kDesignedMainHeight = 475;
// The organization-data and graph panels' top in the designed window.
inline constexpr int kDesignedPanelsTop = 200;
// Between the table panel's bottom and the top of the organization-data and graph panels.
inline constexpr int kPanelsGap = 6;

// The sizes for one main-window height.
struct TTableLayout {
    int tablePanelTop = 0;    // the table panel's top in the view (under the view's title)
    int tablePanelHeight = 0; // the table panel, which holds the grid at its top
    int gridHeight = 0;       // the grid, header included
    int panelsTop = 0;        // the organization-data and graph panels' top, when shown
    bool panelsShown = true;
};

// The sizes of `design` for a main window `mainHeight` pixels high. Once the window is taller
// than designed the table panel and the panels' top move down with its height, and the grid
// grows with the window from 470 pixels on; the grid never grows past its panel's bottom edge,
// where its last pixel rows would be cut off.
TTableLayout TableLayout(const TTablePanelDesign& design, int mainHeight, bool panelsShown);

// The widths of a table of `capacity` rows: a table of four-digit row numbers (capacity 9999)
// has a 40-pixel row-number column and needs a main window at least 655 pixels wide; a shorter
// one keeps the view's own widths (0).
struct TTableWidths {
    int rowNumberColumn = 0;
    int mainWindowMinWidth = 0;
};
TTableWidths TableWidths(int capacity);

} // namespace movra::views::table
