#pragma once
// The "Base Salary Graph" as data: its three curves, the axis ranges and the axis labels, and
// the rules of the graph options menu. The chart widget draws what it holds; the printed graph
// reads the same label lists.

#include "views/base/TValueTable.h"

#include <optional>
#include <string>
#include <vector>

namespace movra::views::base {

// The graph options menu's check marks (they live for the run, like the menu).
struct TGraphOptions {
    bool showValuesOnY = false; // "&Show Values on Y-Axis"
    bool meanMedian = false;    // "&Mean/Median"
    bool rangeMin = false;      // "Range Mi&nimum"
    bool rangeMax = false;      // "Range Ma&ximum"
    bool fitAll = true;         // "&Fit All Graphs"
    bool useLogXAxis = true;    // "&Use Logarithmic X-Axis" (executive positions only)

    // "&Default Values": the four y-axis marks cleared.
    void SetDefaultValues() { showValuesOnY = meanMedian = rangeMin = rangeMax = false; }
    // One of the three radio items chosen: it alone is checked, and so is "Show Values".
    void CheckYValue(TValueColumn which);
};

struct TGraphPoint {
    double x = 0, y = 0;
};

struct TAxisLabel {
    double value = 0; // where on the axis (x in the table's units, y in the pay period)
    std::string text;
};

struct TGraph {
    bool empty = true; // nothing drawn: no position, or a table without salaries
    std::vector<TGraphPoint> middle, low, high;
    bool rangesVisible = true; // the low and high curves
    double yMin = 0, yMax = 0, yIncrement = 0;
    double xMin = 0, xMax = 0;
    bool logX = false;
    std::string xTitle, yTitle;
    std::vector<TAxisLabel> xLabels, yLabels;
    // The axis label values met, ascending, as single-precision values, for the printed graph.
    std::vector<float> printXVals, printYVals;
};

// The left axis from the table and the options (the options may be switched off: more than 11
// table rows cannot each have a y label). `message` is the box to show when that happened.
struct TLeftAxis {
    double lo = 0, hi = 0, increment = 0;
    bool hideRanges = false;
    int graphTableCol = vcHigh;
    std::optional<std::string> message;
};
TLeftAxis ScaleLeftAxis(const TValueTable& table, bool descending, TGraphOptions& options,
                        double ymax, double ymin, bool execPos, bool firstTab);

// The texts of the message when the y-axis values were switched off.
inline constexpr const char* kTooManyYValuesFirstTab =
    "Too many values in first column of table to show on y-axis of graph.\r\rReduce number of "
    "values in first column of table to ten or less.";
inline constexpr const char* kTooManyYValues =
    "Too many values to show on y-axis of graph.  Please use \"Customize X-Axis Values\" to "
    "reduce this number to ten or less.\r\r(The graph option you selected requires the same "
    "number of y-axis values as x-axis values.)";

// The x-values at which the curves are computed: from `first` by (last - first) / 100 (or / 10
// for a hybrid job) while x <= last + step; one point when first equals last.
std::vector<double> CurveXValues(double first, double last, bool hybrid);

} // namespace movra::views::base
