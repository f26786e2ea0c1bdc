#pragma once
// The texts every view shares: the view number format, the decimals of a pay period, long
// dates and the area-name abbreviation of the panels and reports.

#include "engine/TCalcSettings.h"

#include <functional>
#include <string>

namespace movra::views::base {

// The view number format: `value` rounded to `decimals` decimals (half to even on the exact
// value), digits left of the "." grouped in threes with ",", a leading "-" kept, no padding.
std::string ViewNumber(double value, int decimals = 0);

// Salaries carry 2 decimals in the Hourly pay period, 0 in every other.
int SalaryDecimals(engine::TPayPeriod period);

// A day number as "mmmm d, yyyy" ("March 1, 2018").
std::string ViewDate(double dayNumber);

// How wide a text is, in the caller's units (pixels of a font, report units).
using TTextWidth = std::function<double(const std::string& text)>;

// The area name made to fit `maxWidth`: the full name when it fits; else the area's own name
// cut at its first "," with ", " + the parent text added; when that is still too wide and its
// first "," lies after the fourth character, the three characters before that "," become
// "..." and characters before the "..." are deleted one by one (never the first three) until
// the text fits or none is left to delete.
std::string AbrevCity(const std::string& fullName, const std::string& ownName,
                      const std::string& parentText, double maxWidth, const TTextWidth& width);

} // namespace movra::views::base
