#pragma once
// Inside the position library: the one position database of the process, created when the
// library is loaded. The export functions of every part of the library reach it here.

#include "poslib/TDesFiles.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosFilter.h"

namespace movra::posnar {

poslib::TPosDatabase& PosDatabase();
// The position filter of this process, its UseIndustry taken from the shared block.
poslib::TPosFilterSettings& PosFilterSettings();
// The cached listing of the description folder (user-modified descriptions).
poslib::TDesFolderListing& DesFolderListing();

} // namespace movra::posnar
