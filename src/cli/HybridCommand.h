#pragma once
// `movra hybrid`: the "Hybrid Jobs" tab without the window. The hybrid job of that name in the
// hybrid-jobs file (the user's own, or --hybrids FILE), each component with its weight, its
// salary and its weighted salary (row 1 carrying the rounding correction), then the weight
// total and the hybrid salary, priced by the view-model over the same run and profile as
// `movra price` makes them.
//
//   movra hybrid --position NAME [profile options] [--format table|csv] [--data DIR]

#include <filesystem>
#include <string>
#include <vector>

namespace movra::cli {

extern const char* const kHybridHelp;

// Runs the verb on its arguments (after "hybrid"); the exit status: 0, 2 for usage errors, 1
// for pricing errors and for an unknown hybrid name.
int HybridCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder);

} // namespace movra::cli
