#pragma once
// The area database files as release file kinds: MovraWin.cry, MovraWin.sts, MOVRA.CTY,
// Movra.loc and AreaNameUpdates.txt in the data folder, and the suite library's ZIP code
// file, written as tq/zipdata.dat below the release folder (the library's own layout); and a
// sample folder of the sibling geographic program, LombaWin/ below the release folder, with
// its area files LOMBA.DAT and LOMBA.CTY made from the same sample areas and a stand-in for
// its program file, so that the program can be pointed at it ("Lomba Dir") and then offers
// what needs the sibling's files (the ZIP code search, counties in user-defined averages).

#include "Release.h"

#include <vector>

namespace movra::datakit {

// Where the sample release puts the suite library's ZIP code file, relative to its folder.
inline constexpr const char* kReleaseZipPath = "tq/zipdata.dat";

// The sample sibling folder, relative to the release folder.
inline constexpr const char* kReleaseSiblingFolder = "LombaWin";

std::vector<TFileKind> AreaFileKinds();

} // namespace movra::datakit
