#pragma once
// Commands of the drawing tools, carried out in line: the font (face, size, styles, colour),
// the pen of boxes and lines and the brush of fills.

#include "reports/ReportCommands.h"

#include <span>

namespace movra::reports {

std::span<const TReportCommand> FontCommands();

} // namespace movra::reports
