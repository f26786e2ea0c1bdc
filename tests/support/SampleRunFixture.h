#pragma once
// One run over the sample release beside the programs, for the tests of a process that only
// read it; its profile is set up anew by each test (SetUpDefaultProfile).
#include "base/TShortDate.h"
#include "platform/TMessages.h"
#include "session/TRunContext.h"

#include <chrono>

namespace movra::test {

inline platform::TScriptedMessages& SampleRunBoxes() {
    static platform::TScriptedMessages boxes;
    return boxes;
}

inline session::TRunContext& SampleRun() {
    static session::TRunContext* run = [] {
        session::TRunOptions o;
        o.dataFolder = MOVRA_BIN_DIR;
        return new session::TRunContext(o, SampleRunBoxes()); // kept, like the library
    }();
    return *run;
}

// The planning date the tests price at: March 1, 2018 (the sample release is of January 1,
// 2018).
inline double SamplePlanDate() {
    using namespace std::chrono;
    return base::DateToDayNumber(year_month_day{year(2018), month(3), day(1)});
}

// The default profile at the tests' planning date.
inline refdata::profile::TOrgData& SetUpDefaultProfile() {
    refdata::profile::TOrgData& org = SampleRun().Profile();
    org.SetDefaults();
    org.PlanDate = SamplePlanDate();
    return org;
}

} // namespace movra::test
