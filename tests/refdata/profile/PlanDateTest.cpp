// The range of planning dates and the date a run starts with.

#include "refdata/profile/PlanDate.h"

#include "OrgTestSupport.h"
#include "base/TShortDate.h"
#include "platform/TMessages.h"

#include <chrono>
#include <gtest/gtest.h>

namespace movra::refdata::profile {
namespace {

namespace chr = std::chrono;

// Gives a calendar date as a day number. Whole numbers are the start of a day, and a fraction
// added by a test is a time of day.
double Day(int y, unsigned m, unsigned d) {
    return base::DateToDayNumber(chr::year{y} / chr::month{m} / chr::day{d});
}

// The last date keeps the day of the month where it exists, else takes the month's last day: 29
// February 2016 gives 28 February 2019. A fraction is dropped, so the result is a whole day.
TEST(PlanDate, LastDateIsThirtySixMonthsAfterTheDataDate) {
    struct Case {
        double dataDate, last;
    };
    const Case cases[] = {
        {Day(2018, 1, 1), Day(2021, 1, 1)},
        {Day(2018, 8, 31), Day(2021, 8, 31)},
        {Day(2016, 2, 29), Day(2019, 2, 28)},      // no 29 February in 2019
        {Day(2018, 1, 1) + 0.75, Day(2021, 1, 1)}, // a time of day is not a later day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataDate);
        EXPECT_EQ(LastPlanDate(c.dataDate), c.last);
    }
    EXPECT_EQ(FirstPlanDate(), Day(1977, 1, 1));
}

TEST(PlanDate, DefaultAndProblems) {
    const double data = Day(2018, 1, 1);
    // Today, unless today lies beyond what the release can be projected to.
    EXPECT_EQ(DefaultPlanDate(data, Day(2019, 6, 3)), Day(2019, 6, 3));
    EXPECT_EQ(DefaultPlanDate(data, Day(2027, 1, 4)), Day(2021, 1, 1));
    // Noon on the last day is already past the limit of 1 January 2021 and comes back as that day
    // without its fraction.
    EXPECT_EQ(DefaultPlanDate(data, Day(2021, 1, 1) + 0.5), Day(2021, 1, 1));

    struct Case {
        double planDate;
        std::optional<std::string> problem;
    };
    // Both ends of the range are allowed and one day outside is not, with a different text for
    // each side. NaN needs its own case because every ordering comparison with it is false, so
    // plain range checks would let it through.
    const Case cases[] = {
        {Day(1977, 1, 1), std::nullopt},
        {Day(2021, 1, 1), std::nullopt},
        {Day(2010, 5, 5), std::nullopt}, // before the data date: trended back
        {Day(1976, 12, 31), kInvalidPlanDateText},
        {Day(2021, 1, 2), kPlanDateBeyondText},
        {std::numeric_limits<double>::quiet_NaN(), kInvalidPlanDateText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planDate);
        EXPECT_EQ(PlanDateProblem(c.planDate, data), c.problem);
    }
}

TEST(PlanDate, AFreshRunStartsOnADateTheDialogAccepts) {
    const double today = base::DateToDayNumber(base::Today());
    // With data 30 days old, today lies well inside the 36 months, so the run starts today
    // whatever the fixed date gives.
    for (const double dataDate : {test::kDataDate, today - 30}) {
        SCOPED_TRACE(dataDate);
        test::TOrgWorld w;
        platform::TScriptedMessages boxes;
        platform::TMessagesScope scope(boxes);
        // Set before Initialize, which derives the starting date from it.
        w.dataDate.date = dataDate;
        w.org->Initialize(false);
        EXPECT_EQ(w.org->PlanDate, DefaultPlanDate(dataDate, today));
        EXPECT_EQ(PlanDateProblem(w.org->PlanDate, dataDate), std::nullopt);
    }
}

} // namespace
} // namespace movra::refdata::profile
