#pragma once
// The industry files of a release in memory: the records of MovraWin.Pba in file order, the
// index MovraWinPba.Idx with its outlines, and the Canadian overlay MovraInt.pba.

#include "refdata/IndustryFiles.h"
#include "refdata/SicRecords.h"

#include <vector>

namespace movra::datakit {

struct TIndustryData {
    std::vector<refdata::TSicDataRecord> records; // record i at byte i * 3726
    refdata::TSicIndexFile index;
    std::vector<refdata::TSicIntlRecord> overlay;
};

} // namespace movra::datakit
