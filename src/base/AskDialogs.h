#pragma once
// Message boxes with chosen buttons, shown through the sink the caller names.

#include "platform/TMessages.h"

#include <string>
#include <vector>

namespace movra::base {

// A box of `kind` with `buttons` and `caption`; the button giving `defaultResult` is the
// default and has the focus. Returns the modal result of the button pressed.
platform::TModalResult AskWithButtons(platform::TMessages& messages, const std::string& caption,
                                      const std::string& message, platform::TMsgDlgType kind,
                                      int helpContext, platform::TModalResult defaultResult,
                                      platform::TMsgDlgButtons buttons);

// As AskWithButtons, centred on the screen; the n-th button present, counted in the standard
// order of button kinds, is relabelled with buttonCaptions[n] when there is one.
platform::TModalResult AskWithCaptions(platform::TMessages& messages, const std::string& caption,
                                       const std::string& message, platform::TMsgDlgType kind,
                                       const std::vector<std::string>& buttonCaptions,
                                       platform::TModalResult defaultResult,
                                       platform::TMsgDlgButtons buttons, int helpContext = 0);

} // namespace movra::base
