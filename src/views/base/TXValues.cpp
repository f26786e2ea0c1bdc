/*
 * Derives the three x-values a position starts with and puts lists of x-values in table order.
 */
#include "views/base/TXValues.h"

#include <algorithm>
#include <functional>

namespace movra::views::base {

std::vector<double> DefaultXValues(const posformat::TAllPosDataRec& pos,
                                   const refdata::profile::TOrgData& org) {
    if (!IsExecPos(pos)) {
        const double x = pos.xAxis;
        return {1, x, std::min(2 * x, 35.0)};
    }
    const auto [lo, hi] = org.SizeMinMax(false);
    const double s = std::clamp(org.Size(false), lo, hi);
    // At a bound, s itself would repeat the first or third value: with lo 10, hi 1000 and s 10 the
    // result is 10, 50, 100.
    const double second = s == lo ? s * 5 : s == hi ? s / 5 : s;
    return {std::max(s / 10, lo), second, std::min(s * 10, hi)};
}

void SortXValues(std::vector<double>& values, bool descending) {
    std::erase(values, 0.0);
    if (descending)
        std::sort(values.begin(), values.end(), std::greater<>());
    else
        std::sort(values.begin(), values.end());
}

} // namespace movra::views::base
