#pragma once
// The seeded survey model of the sample release (docs/formats/sample-release.md, "Survey
// evidence"): survey areas from the release's U.S., Canadian and U.K. areas, reliability and
// population figures that grow with an area's size, observations scattered around each
// position's curve, and a survey list per state. Needs the areas and the positions built.

#include "Release.h"

namespace movra::datakit {

void BuildSampleSurvey(TReleaseData& release);

} // namespace movra::datakit
