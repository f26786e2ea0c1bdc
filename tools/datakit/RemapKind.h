#pragma once
// The job-title remap file "JobRemap.txt" as a release file kind, and its sample table.

#include "Release.h"

#include <filesystem>
#include <vector>

namespace movra::datakit {

std::vector<TFileKind> RemapFileKinds();

// Reads data/sources/job_remap.csv (columns old_title, new_title) into release.jobRemap. Every
// new title must be a position title of the release and no old title may be one (either would
// send a stored title nowhere or hide a current position): std::runtime_error naming the row.
// Without the table the remap is empty.
void BuildSampleJobRemap(const std::filesystem::path& sources, TReleaseData& release);

} // namespace movra::datakit
