#pragma once
// Column 0 of the salary-by-experience tables: the x-values a position is tabulated at.
// Ordinary positions are tabulated by years of experience, executive positions (xAxis above
// 90) by organization size in the engine's internal units (currency units).

#include "posformat/PosRecords.h"
#include "refdata/profile/TOrgData.h"

#include <vector>

namespace movra::views::base {

// The user's own lists ("Customize Table"), when the run has them.
class TXValueSource {
public:
    virtual ~TXValueSource() = default;
    // The customized x-values for the position, in internal units and in any order; empty
    // when the position gets the defaults.
    virtual std::vector<double> Customized(const posformat::TAllPosDataRec& pos) = 0;
};

// The three default x-values. Ordinary position: 1, xAxis, min(2 x xAxis, 35). Executive
// position: s, the organization's size held to its measure's range [min, max]; first
// max(s / 10, min), third min(s x 10, max), second s (s x 5 when s is the minimum, s / 5 when
// it is the maximum).
std::vector<double> DefaultXValues(const posformat::TAllPosDataRec& pos,
                                   const refdata::profile::TOrgData& org);

// Sorted ascending or descending; zeros are dropped.
void SortXValues(std::vector<double>& values, bool descending);

inline bool IsExecPos(const posformat::TAllPosDataRec& pos) {
    return pos.xAxis > 90;
}

} // namespace movra::views::base
