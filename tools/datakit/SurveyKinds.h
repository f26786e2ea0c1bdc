#pragma once
// The survey file kinds: in the release folder the survey area list, the survey list
// (movrawin.sva) and the population template; in the suite library's folder its program
// placeholder, counter file and survey files.

#include "Release.h"

#include <vector>

namespace movra::datakit {

std::vector<TFileKind> SurveyFileKinds();
// The suite library's files, relative to the library's folder.
std::vector<TFileKind> LibraryFileKinds();

} // namespace movra::datakit
