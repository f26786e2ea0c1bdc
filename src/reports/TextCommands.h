#pragma once
// Commands of the text itself: joining template lines, tab stops, discarding the line being
// built, and the texts a command inserts (page numbers, a character by its code).

#include "reports/ReportCommands.h"

#include <span>

namespace movra::reports {

std::span<const TReportCommand> TextCommands();

} // namespace movra::reports
