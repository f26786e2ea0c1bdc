#pragma once
// Texts of the view-models (Windows-1252, as the release holds them) for the widgets.

#include "base/TextEncoding.h"

#include <QString>
#include <string>

namespace movra::views::base::ui {

inline QString Q(const std::string& cp1252) {
    return QString::fromStdString(movra::base::Cp1252ToUtf8(cp1252));
}

} // namespace movra::views::base::ui
