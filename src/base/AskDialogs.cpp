/*
 * Both functions pack their arguments into one message request, hand it to the sink the caller
 * passes in and return that sink's modal result unchanged. They keep no state and draw nothing
 * themselves. The two requests differ only in the button captions and the centring.
 */
#include "base/AskDialogs.h"

namespace movra::base {

platform::TModalResult AskWithButtons(platform::TMessages& messages, const std::string& caption,
                                      const std::string& message, platform::TMsgDlgType kind,
                                      int helpContext, platform::TModalResult defaultResult,
                                      platform::TMsgDlgButtons buttons) {
    return messages.Show({.caption = caption,
                          .text = message,
                          .kind = kind,
                          .buttons = buttons,
                          .defaultResult = defaultResult,
                          .buttonCaptions = {},
                          .helpContext = helpContext,
                          .centerOnScreen = false});
}

// helpContext comes last here but before defaultResult in AskWithButtons, so switching a call from
// one function to the other means reordering its arguments.
platform::TModalResult AskWithCaptions(platform::TMessages& messages, const std::string& caption,
                                       const std::string& message, platform::TMsgDlgType kind,
                                       const std::vector<std::string>& buttonCaptions,
                                       platform::TModalResult defaultResult,
                                       platform::TMsgDlgButtons buttons, int helpContext) {
    // With two buttons and one caption, the first button is relabelled and the second keeps its
    // standard text.
    return messages.Show({.caption = caption,
                          .text = message,
                          .kind = kind,
                          .buttons = buttons,
                          .defaultResult = defaultResult,
                          .buttonCaptions = buttonCaptions,
                          .helpContext = helpContext,
                          .centerOnScreen = true});
}

} // namespace movra::base
