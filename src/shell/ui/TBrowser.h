#pragma once

#include <QString>

namespace movra::shell::ui {

// Opens an http or https address in the desktop's browser; anything else is refused (false).
bool OpenInBrowser(const QString& address);

} // namespace movra::shell::ui
