#pragma once
// Inside the position library: the one position database of the process, created when the
// library is loaded. The export functions of every part of the library reach it here.

#include "poslib/TPosDatabase.h"

namespace movra::poslib {

TPosDatabase& PosDatabase();

} // namespace movra::poslib
