#pragma once
// The industry relevance files "JobIndustryMap.dat" and "StateSkarnMatrix.dat" as release file
// kinds, and their sample model (docs/formats/industry-maps.md, "What the sample release holds").

#include "Release.h"

#include <vector>

namespace movra::datakit {

std::vector<TFileKind> SearchFileKinds();

// Fills release.jobIndustryMap and release.stateMatrix from the release's positions and
// industry records (both must be built first).
void BuildSampleSearchMaps(TReleaseData& release);

} // namespace movra::datakit
