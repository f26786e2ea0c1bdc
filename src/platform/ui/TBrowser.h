#pragma once

#include <QString>

namespace movra::platform::ui {

// Opens an http or https address in the desktop's browser; anything else is refused (false).
bool OpenInBrowser(const QString& address);

} // namespace movra::platform::ui
