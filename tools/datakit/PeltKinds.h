#pragma once
// The Pelt code browser's outline "MOVRADOT.OUT" and its index "MOVRADOT.IDX" as release file
// kinds, and their sample model (docs/formats/pelt-outline.md, "What the sample release
// holds").

#include "Release.h"

#include <filesystem>
#include <vector>

namespace movra::datakit {

std::vector<TFileKind> PeltFileKinds();

// Fills release.peltOutline from the SOC 2018 tables of `sources`: the groups of the Pelt
// codes the positions carry. A source folder without soc2018_all.csv gives an empty outline.
void BuildSamplePeltOutline(const std::filesystem::path& sources, TReleaseData& release);

} // namespace movra::datakit
