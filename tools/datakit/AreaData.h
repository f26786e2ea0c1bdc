#pragma once
// The area database of a release as the data kit builds it: the five area files of the data
// folder and the suite library's ZIP code file, plus the model's differentials per area so
// that later kit steps (the geographic differentials keyed by cityCode) can use them.

#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/ZipData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace movra::datakit {

struct TSampleArea {
    refdata::areas::TAreaFileRecord rec; // as written to Movra.loc (name in Windows-1252)
    // The area's pay and cost-of-living differentials at the nine national salaries of
    // refdata::kSalLevelBreakPoints, as fractions (0.05 = 5 % above the national pay); the
    // record's pay points are these times the breakpoints, rounded.
    std::array<float, refdata::areas::kSalaryLevels + 1> payDiff{};
    std::array<float, refdata::areas::kSalaryLevels + 1> colDiff{};
};

struct TAreaData {
    // Every text is Windows-1252, as the files hold it.
    refdata::areas::TCountryFile countries;            // records in list order (name order)
    std::vector<refdata::areas::TStateDataRec> states; // record 0 is a placeholder
    std::vector<refdata::areas::TCountyDataRec> counties;
    std::vector<TSampleArea> areas; // in file order (name order)
    refdata::areas::TAreaNameUpdates nameUpdates;
    std::vector<refdata::areas::TZipCodeFileRec> zips; // sorted by code
};

} // namespace movra::datakit
