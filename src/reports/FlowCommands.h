#pragma once
// Commands of the flow: IF / ELSEIF / ENDIF blocks and LOOP / ENDLOOP repetitions, both
// ruled by a variable whose value "F" (any case) is false. They act even in skipped text, so
// that the blocks nest.

#include "reports/ReportCommands.h"

#include <span>

namespace movra::reports {

std::span<const TReportCommand> FlowCommands();

} // namespace movra::reports
