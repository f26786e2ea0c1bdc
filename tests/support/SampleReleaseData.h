#pragma once
// The full sample release as the build writes it into the program folder, made from
// data/sources once a test process (under the sanitizers that takes half a minute) and shared
// by every test of the process that only reads it. Needs MOVRA_SOURCES_DIR.

#include "SampleModel.h"

namespace movra::test {

inline const datakit::TReleaseData& SampleReleaseData() {
    static const datakit::TReleaseData release = datakit::BuildSampleRelease(MOVRA_SOURCES_DIR);
    return release;
}

} // namespace movra::test
