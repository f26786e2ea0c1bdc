#pragma once
// The seeded sample model of the area database: countries from the public country and
// currency tables, states and provinces with their minimum wages, U.S. counties, every U.S.
// core-based statistical area with Canadian, U.K. and European cities, state and national
// averages, and ZIP codes. Described in docs/formats/sample-release.md ("Areas").

#include "Release.h"

#include <filesystem>
#include <string>

namespace movra::datakit {

// Fills release.areas from the tables of `sources`; the release date must be set. Raises
// std::runtime_error naming the table for a missing table, column or malformed value.
void BuildSampleAreas(const std::filesystem::path& sources, TReleaseData& release);

// The full name by which the area database finds an area: the name cut at its first comma,
// ", " and the parent text (the state's name, or the country's name for an area without a
// county or state or outside the United States and Canada, nothing for a national average).
// Windows-1252 in and out, as the files hold names.
std::string SampleAreaFullName(const TAreaData& data, const refdata::areas::TAreaFileRecord& area);

// A Windows-1252 name in upper case with accents folded: the order of the area lists.
std::string AreaSortKey(const std::string& name);

} // namespace movra::datakit
