#pragma once
// Choosing a view's position: the position library's "Enter New Job" finder, then the chosen
// position's salary record.

#include "engine/BuildAllPosDataRec.h"
#include "platform/TMessages.h"
#include "posformat/PosRecords.h"

#include <cstdint>
#include <functional>

namespace movra::session {

class TRunContext;

struct TNewPositionRequest {
    char16_t firstKey = 0; // typed into the search field first; 0: none
    bool execOnly = false;
    bool levelsOnly = false;
    std::uint8_t country = 0; // the positions offered there; 0: every position
};

// Runs the finder over `position` (the view's current one) and returns its modal result;
// `position` receives the choice. The default is the library's GetNewPosition.
using TPositionChooser =
    std::function<int(posformat::TPosDataRec& position, const TNewPositionRequest& request)>;

// True when a position was chosen and its salary record built: `position` and `rec` then hold
// it. A position without survey data shows the builder's box through `messages` and counts as
// not chosen; so does a builder error, whose message is shown. Otherwise both stay as they
// were.
bool GetNewPositionRec(const TRunContext& run, posformat::TPosDataRec& position,
                       engine::TAllPosDataRec& rec, const TNewPositionRequest& request,
                       platform::TMessages& messages, const TPositionChooser& chooser = {});

} // namespace movra::session
