#pragma once
// Commands of the page layout: margins, line spacing, alignment, wrapping and justification,
// indents, units, box line width, columns, and (in line) the current position and the
// adjustment added to drawing positions.

#include "reports/ReportCommands.h"

#include <span>

namespace movra::reports {

std::span<const TReportCommand> LayoutCommands();

} // namespace movra::reports
