#pragma once
// The area database files as release file kinds: MovraWin.cry, MovraWin.sts, MOVRA.CTY,
// Movra.loc and AreaNameUpdates.txt in the data folder, and the suite library's ZIP code
// file, written as tq/zipdata.dat below the release folder (the library's own layout).

#include "Release.h"

#include <vector>

namespace movra::datakit {

// Where the sample release puts the suite library's ZIP code file, relative to its folder.
inline constexpr const char* kReleaseZipPath = "tq/zipdata.dat";

std::vector<TFileKind> AreaFileKinds();

} // namespace movra::datakit
