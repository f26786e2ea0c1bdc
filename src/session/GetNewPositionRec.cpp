/*
 * Runs the finder and then the salary record builder on local copies, so that the caller's
 * position and record change together or not at all.
 */
#include "session/GetNewPositionRec.h"

#include "posnar/PosnarDialogs.h"
#include "session/TRunContext.h"

namespace movra::session {

bool GetNewPositionRec(const TRunContext& run, posformat::TPosDataRec& position,
                       engine::TAllPosDataRec& rec, const TNewPositionRequest& request,
                       platform::TMessages& messages, const TPositionChooser& chooser) {
    posformat::TPosDataRec chosen = position;
    const int result = chooser ? chooser(chosen, request)
                               : posnar::GetNewPosition(chosen, request.firstKey, request.execOnly,
                                                        request.levelsOnly, request.country);
    if (result != platform::mrOk)
        return false;
    // A chosen position can still fail here. A result other than Built and a caught exception both
    // return before the two assignments below, so the view keeps its old pair.
    engine::TAllPosDataRec built{};
    try {
        if (engine::BuildAllPosDataRec(run.SalarySources(), chosen.id, built, messages) !=
            engine::TBuildResult::Built)
            return false;
    } catch (const std::exception& e) {
        messages.Error(e.what());
        return false;
    }
    position = chosen;
    rec = built;
    return true;
}

} // namespace movra::session
