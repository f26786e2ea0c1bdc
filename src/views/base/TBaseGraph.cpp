#include "views/base/TBaseGraph.h"

namespace movra::views::base {

void TGraphOptions::CheckYValue(TValueColumn which) {
    meanMedian = which == vcMiddle;
    rangeMin = which == vcLow;
    rangeMax = which == vcHigh;
    showValuesOnY = true;
}

TLeftAxis ScaleLeftAxis(const TValueTable& table, bool descending, TGraphOptions& o, double ymax,
                        double ymin, bool execPos, bool firstTab) {
    TLeftAxis a;
    if (table.RowCount() > 11 && o.showValuesOnY) {
        o.SetDefaultValues();
        a.message = firstTab ? kTooManyYValuesFirstTab : kTooManyYValues;
    }
    a.graphTableCol = o.meanMedian ? vcMiddle : o.rangeMin ? vcLow : vcHigh;
    const int last = table.DataRows();
    auto at = [&](int col, int row) { return table.GetGridValue(col, row, descending); };
    double lo;
    if (!o.showValuesOnY || table.DataRows() <= 3) {
        lo = ymin * 0.8;
        if (lo > 10)
            ymax *= 1.05;
        else
            lo = at(vcLow, 1);
    } else if (o.fitAll) {
        lo = at(vcLow, 1);
        ymax = at(vcHigh, last);
    } else {
        a.hideRanges = true;
        lo = at(a.graphTableCol, 1);
        ymax = at(a.graphTableCol, last);
    }
    if (o.rangeMax)
        ymax = at(a.graphTableCol, last);
    if (execPos && o.rangeMin) {
        lo = at(a.graphTableCol, 1);
        ymax = at(vcHigh, last);
    }
    if (lo > ymax)
        ymax = lo;
    a.lo = lo;
    a.hi = ymax;
    a.increment = (ymax - lo) / 4;
    return a;
}

std::vector<double> CurveXValues(double first, double last, bool hybrid) {
    const double step = (last - first) / (hybrid ? 10 : 100);
    if (!(step > 0))
        return {first};
    std::vector<double> xs;
    // Counted, not accumulated, so that rounding cannot add or drop the last point.
    const double end = last + step * (1 + 1e-9);
    for (int i = 0;; ++i) {
        const double x = first + i * step;
        if (x > end)
            break;
        xs.push_back(x);
    }
    return xs;
}

} // namespace movra::views::base
