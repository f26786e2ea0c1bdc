#include "EngineTestSupport.h"
#include "base/TSettingsLists.h"
#include "engine/TCalcSettings.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

using namespace movra;
using namespace movra::engine;

TEST(TCalcSettings, NamesAndCaptions) {
    EXPECT_EQ(SalCalcTypeName(sctMean), "Survey Mean");
    EXPECT_EQ(SalCalcTypeName(sctMedian), "Survey Median");
    const char* names[] = {"Annual", "Monthly", "Semi-Monthly", "Weekly", "Hourly"};
    // Relies on the pay periods being numbered from 0 without gaps, in the order of names.
    for (int p = ppAnnual; p <= ppHourly; ++p)
        EXPECT_EQ(PayPeriodName(static_cast<TPayPeriod>(p)), names[p]);

    TCalcSettings s;
    EXPECT_EQ(s.PayPeriodCaption(), "Annual Base Salaries");
    EXPECT_EQ(s.PayPeriodDecimals(), 0);
    // The literal is split after the pound sign because a hex escape takes every hex digit that
    // follows, so the 1 would be read as part of it.
    EXPECT_EQ(s.AllIncumbentCaption("\xC2\xA3", 1234567.4), "All Incumbent Average: \xC2\xA3"
                                                            "1,234,567");
    s.ToggleSalCalcType();
    s.CurPayPeriod = ppHourly;
    EXPECT_EQ(s.SalCalcType, sctMedian);
    EXPECT_EQ(s.PayPeriodDecimals(), 2);
    EXPECT_EQ(s.PayPeriodCaption(), "Hourly Base Salaries");
    EXPECT_EQ(s.AllIncumbentCaption("$", 23.456), "All Incumbent Median: $23.46");
    s.ToggleSalCalcType();
    EXPECT_EQ(s.SalCalcType, sctMean);
}

TEST(TCalcSettings, StoredOrdinalsOutOfRangeFallBack) {
    EXPECT_EQ(SalCalcTypeFromOrdinal(1), sctMedian);
    // Only 0 and 1 are known types, so 7 gives the mean, the same value a new object starts with.
    EXPECT_EQ(SalCalcTypeFromOrdinal(7), sctMean);
    EXPECT_EQ(PayPeriodFromOrdinal(3), ppWeekly);
    EXPECT_EQ(PayPeriodFromOrdinal(5), ppAnnual);
}

TEST(TCalcSettings, SettingsListWritesTheCurrentOrdinalsAtClose) {
    movra::test::TTempFolder folder;
    movra::test::TEnvScope settingsDir{"QUINTREL_SETTINGS_DIR", folder.Path().string()};
    TCalcSettings settings;
    movra::base::TSettingsLists lists;
    settings.Install(lists);
    settings.SalCalcType = sctMedian;
    settings.CurPayPeriod = ppBiMonthly; // changed after installing: the value at close counts
    EXPECT_TRUE(lists.SaveSettings());
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(movra::base::kSettingsKey));
    EXPECT_EQ(reg.ReadByte("SalCalcType"), 1);
    EXPECT_EQ(reg.ReadByte("CurPayPeriod"), 2);
}
