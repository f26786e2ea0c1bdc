#pragma once
// Dates as the user writes them ("the user's short date format"). The order of day, month and
// year follows the locale's territory (LC_ALL, LC_TIME, LANG): month first for the United
// States and a few others, year first for ISO-style territories, day first elsewhere. ISO
// "yyyy-mm-dd" is always accepted as well.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace movra::base {

enum class TDateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The territory of the user's locale ("US", "GB", ...); empty for the C/POSIX locale.
std::string LocaleTerritory();
TDateOrder LocaleDateOrder();

std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text, TDateOrder order);
std::string FormatShortDate(std::chrono::year_month_day date, TDateOrder order);

std::chrono::year_month_day Today();

// Day numbers counted from 1899-12-30 (the data files' dates) to calendar dates and back.
std::chrono::year_month_day DayNumberToDate(double dayNumber);
double DateToDayNumber(std::chrono::year_month_day date);

// "January" ... "December" for months 1..12 (an empty text for any other number).
const char* MonthName(unsigned month);
// A day number as "mmmm d, yyyy", e.g. "January 1, 2018".
std::string LongDateText(double dayNumber);

} // namespace movra::base
