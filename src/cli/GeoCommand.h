#pragma once
// `movra geo`: the rows the "Geographic List" shows for one position across the areas of a
// CSV file (read as the view's File > Import reads it: CITY, STATE, ZIP, COUNTRY, SALARY),
// with each row's cost of living and currency, printed without the window. The view is built
// over the same run and profile as `movra price` makes them, so the two agree figure for
// figure.
//
//   movra geo (--position TITLE | --id N) --areas FILE.csv [profile options]
//             [--format table|csv|json|xlsx] [--out FILE] [--data DIR]

#include <filesystem>
#include <string>
#include <vector>

namespace movra::cli {

extern const char* const kGeoHelp;

// Runs the verb on its arguments (after "geo"); the exit status: 0 when every line of the
// file was entered, 1 when some were not (each reported on standard error) or pricing failed,
// 2 for wrong usage.
int GeoCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder);

} // namespace movra::cli
