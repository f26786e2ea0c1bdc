#pragma once
// Commands that draw shapes, carried out in line: boxes with a grey fill and a centred text,
// lines, shaded areas, and the areas a caller draws itself (CUSTOM). Only a drawn page gets
// them.

#include "reports/ReportCommands.h"

#include <span>

namespace movra::reports {

std::span<const TReportCommand> ShapeCommands();

} // namespace movra::reports
