#pragma once
// `movra benchmark`: the Benchmark List without the window. The list of a profile file (its
// block 2), or a CSV file imported exactly as the view's File > Import does (the same header
// detection, the same messages for the lines it cannot use), each row priced by the view-model
// over the same run and profile as `movra price` makes them.
//
//   movra benchmark (--profile P.ZUL | --csv FILE) [profile options]
//                   [--format table|csv|json|xlsx] [--out FILE] [--data DIR]

#include <filesystem>
#include <string>
#include <vector>

namespace movra::cli {

extern const char* const kBenchmarkHelp;

// Runs the verb on its arguments (after "benchmark"); the exit status: 0, 2 for usage errors,
// 1 for pricing errors and for a CSV file without one recognizable job.
int BenchmarkCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder);

} // namespace movra::cli
