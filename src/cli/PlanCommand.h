#pragma once
// `movra plan` and `movra grades`: the salary planning sheet of a profile file, and the pay
// grade tables.
//
//   movra plan --profile P.ZUL [--grades DIR] [--grade-table TITLE] [--market-index]
//              [--flagged] [--format table|csv|json|xlsx] [--out FILE] [profile options]
//   movra grades [--grades DIR] [--table TITLE] [--format table|csv|json]
//   movra grades --import FILE [--grades DIR]

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace movra::cli {

extern const char* const kPlanHelp;

// The exit status: 0, 1 for a file that cannot be read or priced, 2 for wrong usage.
int PlanCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder);
int GradesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace movra::cli
