#include "base/AskDialogs.h"

namespace movra::base {

platform::TModalResult AskWithButtons(const std::string& caption, const std::string& message,
                                      platform::TMsgDlgType kind, int helpContext,
                                      platform::TModalResult defaultResult,
                                      platform::TMsgDlgButtons buttons) {
    return platform::Messages().Show({.caption = caption,
                                      .text = message,
                                      .kind = kind,
                                      .buttons = buttons,
                                      .defaultResult = defaultResult,
                                      .buttonCaptions = {},
                                      .helpContext = helpContext,
                                      .centerOnScreen = false});
}

platform::TModalResult AskWithCaptions(const std::string& caption, const std::string& message,
                                       platform::TMsgDlgType kind,
                                       const std::vector<std::string>& buttonCaptions,
                                       platform::TModalResult defaultResult,
                                       platform::TMsgDlgButtons buttons, int helpContext) {
    return platform::Messages().Show({.caption = caption,
                                      .text = message,
                                      .kind = kind,
                                      .buttons = buttons,
                                      .defaultResult = defaultResult,
                                      .buttonCaptions = buttonCaptions,
                                      .helpContext = helpContext,
                                      .centerOnScreen = true});
}

} // namespace movra::base
