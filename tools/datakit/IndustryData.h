#pragma once
// The industry files of a release in memory: the records of MovraWin.Pba in file order, the
// index MovraWinPba.Idx with its outlines, and the Canadian overlay MovraInt.pba.

#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/SicRecords.h"

#include <vector>

namespace movra::datakit {

struct TIndustryData {
    std::vector<refdata::industry::TSicDataRecord> records; // record i at byte i * 3726
    refdata::industry::TSicIndexFile index;
    std::vector<refdata::industry::TSicIntlRecord> overlay;
};

} // namespace movra::datakit
