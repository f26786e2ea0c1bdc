#pragma once
// The release file kinds of the industry data: MovraWin.Pba, MovraWinPba.Idx and MovraInt.pba
// (the crosswalk industries.dat is a kind of its own in Release.cpp).

#include "Release.h"

#include <vector>

namespace movra::datakit {

std::vector<TFileKind> IndustryFileKinds();

} // namespace movra::datakit
