#pragma once
// Commands of the page: the end of a paragraph, new pages (in line), and the header and
// footer recorded from the body and replayed on every page.

#include "reports/ReportCommands.h"

#include <span>

namespace movra::reports {

std::span<const TReportCommand> PageCommands();

} // namespace movra::reports
