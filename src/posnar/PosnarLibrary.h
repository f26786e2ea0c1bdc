#pragma once
// Inside the position library: the one position database of the process, created when the
// library is loaded, and the library's message sink. The export functions of every part of the
// library reach them here.

#include "poslib/TDesFiles.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosFilter.h"

namespace movra::posnar {

poslib::TPosDatabase& PosDatabase();
// The position filter of this process, its UseIndustry taken from the shared block.
poslib::TPosFilterSettings& PosFilterSettings();
// The cached listing of the description folder (user-modified descriptions).
poslib::TDesFolderListing& DesFolderListing();

// The library carries its own copy of the process-wide message sink (platform/TMessages.h).
// Its boxes go to the host's sink when the host has installed one (SetPosnarMessages), else to
// the library's own Qt boxes once a Qt application runs in the host (UseQtMessages, called
// when the library first shows a window), else to standard error.
void UseQtMessages();

} // namespace movra::posnar
