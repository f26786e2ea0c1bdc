#pragma once
// The seeded model that turns the public occupation tables of data/sources into the sample
// release: titles with level and specialty variants, occupational codes, Pelt codes and
// salary records. The figures are sample data, not survey results. The model is described
// in docs/formats/sample-release.md; the same sources and seed give the same bytes.

#include "Release.h"

#include <filesystem>

namespace movra::datakit {

// Reads the source tables of `sources` and builds the release. Raises std::runtime_error
// naming the table for a missing table, column or malformed value.
TReleaseData BuildSampleRelease(const std::filesystem::path& sources);

} // namespace movra::datakit
