#pragma once
// The occupational-survey part of a release as the data kit builds it: the survey area list
// and the survey list of the data folder, the population text template, and the suite
// library's survey files (written into the library's folder, not the release's).

#include "refdata/survey/SurveyFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace movra::datakit {

struct TSurveyRelease {
    std::vector<refdata::survey::TOesAreaRec> areas; // sorted by country id, then key
    std::vector<refdata::survey::TOesDataRec> records;
    std::vector<refdata::survey::TReliabRec> reliab;    // sorted by country, code, SOC
    std::vector<refdata::survey::TSurvPopRec> survPop;  // sorted the same way
    std::vector<refdata::survey::TGraphPtRec> graphPts; // sorted by code, country, area, sic
    // movrawin.sva as written; the state records' surveySeek/surveyLen address its blocks.
    std::vector<std::uint8_t> svaFile;
    std::string populationTemplate; // ZuSurvPop.rtf
};

} // namespace movra::datakit
