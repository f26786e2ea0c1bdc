#pragma once
// What every exported view table starts with: the profile lines that say what the figures are
// (position, its codes, mean or median and pay period, area and currency where the whole table
// is of one area, industry, size, planning date, and how non-annual figures were derived).
// Texts are UTF-8.

#include "views/base/TBaseView.h"

#include <string>
#include <utility>
#include <vector>

namespace movra::views::base {

using TExportLines = std::vector<std::pair<std::string, std::string>>; // caption, value

// `title`: the position's title (Windows-1252); `codes`: the position's codes as the view labels
// them ("Pelt: ...; SOC: ..."), Windows-1252; `figures`: what the figures are ("Survey Mean, Annual
// Base Salaries"), Windows-1252. `withArea`: the table is of the profile's area (the area and
// currency lines are given).
TExportLines ProfileExportLines(TBaseView& view, const std::string& title, const std::string& codes,
                                const std::string& figures, bool withArea);

} // namespace movra::views::base
