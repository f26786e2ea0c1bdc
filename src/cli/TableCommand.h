#pragma once
// `movra table`: the rows a view shows, printed without the window. The view is built over the
// same run and profile as `movra price` makes them, so the two agree figure for figure.
//
//   movra table --view experience|levels (--position TITLE | --id N) [--measure M]
//               [profile options] [--format table|csv|json|xlsx] [--out FILE] [--data DIR]

#include <filesystem>
#include <string>
#include <vector>

namespace movra::cli {

// The help text of the verb, for `movra --help`.
extern const char* const kTableHelp;

// Runs the verb on its arguments (after "table"); the exit status. Usage errors are reported
// on standard error with status 2, pricing errors with status 1.
int TableCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder);

} // namespace movra::cli
