/*
 * Bounds salary planning dates by a fixed first day and a calendar limit after the data date, with
 * PlanDateProblem testing against both and DefaultPlanDate capping today at the upper one.
 */
#include "refdata/profile/PlanDate.h"

#include "base/TShortDate.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace movra::refdata::profile {

namespace chr = std::chrono;

double FirstPlanDate() {
    return base::DateToDayNumber(chr::year{1977} / chr::January / 1);
}

double LastPlanDate(double dataDate) {
    const chr::year_month_day d = base::DayNumberToDate(std::floor(dataDate));
    chr::year_month_day last = d + chr::months{36};
    if (!last.ok())
        last = chr::year_month_day_last(last.year(), chr::month_day_last(last.month()));
    return base::DateToDayNumber(last);
}

double DefaultPlanDate(double dataDate, double today) {
    return std::min(std::floor(today), LastPlanDate(dataDate));
}

std::optional<std::string> PlanDateProblem(double planDate, double dataDate) {
    // The finite test is needed because comparisons with NaN are false and would let it through.
    if (!std::isfinite(planDate) || planDate < FirstPlanDate())
        return kInvalidPlanDateText;
    // The fraction is dropped, so any time on the last day still passes.
    if (std::floor(planDate) > LastPlanDate(dataDate))
        return kPlanDateBeyondText;
    return std::nullopt;
}

} // namespace movra::refdata::profile
