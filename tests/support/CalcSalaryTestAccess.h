#pragma once
// The salary engine's working state where no public operation can put it: the projected
// minimum of the high figure, and the differential table the engine has read (changed in
// place to show that a changed table is not served from the engine's cache). TCalcSalary
// names this struct its friend; nothing outside the tests uses it.

#include "engine/TCalcSalary.h"

#include <vector>

namespace movra::test {

struct TCalcSalaryTestAccess {
    static void SetMinHiSal(engine::TCalcSalary& e, float v) { e.minHiSal_ = v; }
    // The table as read; the engine must have read it (a U.S. or Canadian area priced).
    static std::vector<engine::TGeoDiffRec>& GeoDif(engine::TCalcSalary& e) {
        return e.geoDif_.value();
    }
};

} // namespace movra::test
