#pragma once
// The range of salary planning dates, shared by the profile, its dialogs and the command line:
// from 1 January 1977 to 36 months after the data date of the position database. Day numbers
// count whole days from 1899-12-30.

#include <optional>
#include <string>

namespace movra::refdata::profile {

inline constexpr const char* kInvalidPlanDateText = "Invalid Salary Planning Date.";
inline constexpr const char* kPlanDateBeyondText =
    "Data cannot be projected beyond three years after data date.";

// 1 January 1977.
double FirstPlanDate();
// The data date plus 36 months; a day the month lacks becomes its last day (31 August plus 36
// months is 31 August, 29 February 2016 plus 36 months is 28 February 2019).
double LastPlanDate(double dataDate);
// The planning date a run starts with: today, or the last allowed date when today lies beyond
// it (a release older than three years).
double DefaultPlanDate(double dataDate, double today);
// The text of the box for a planning date outside the range, nullopt for an allowed one: a day
// before the first is no planning date at all, a day beyond the last cannot be projected.
std::optional<std::string> PlanDateProblem(double planDate, double dataDate);

} // namespace movra::refdata::profile
