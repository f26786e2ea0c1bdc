#pragma once
// The seeded model of the sample industries: records, index and outlines, Canadian overlay
// and the full crosswalk, from the SIC 1987 table and its NAICS 2022, NTEE and NACE
// companions in data/sources. Described in docs/formats/sample-release.md.

#include "Release.h"

#include <filesystem>

namespace movra::datakit {

// Fills release.industryData and release.industries. Reads the positions already in
// `release` for the position numbers of each industry. Raises std::runtime_error naming the
// table for a missing table, column or malformed value. Without industry_major_groups.csv in
// `sources` nothing is filled (the industry files are written empty).
void BuildSampleIndustries(const std::filesystem::path& sources, TReleaseData& release);

} // namespace movra::datakit
