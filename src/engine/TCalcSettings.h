#pragma once
// The two calculation settings every view reads: the mean/median choice and the pay period,
// one each for the run (the organization profile sets them when it loads; the settings list
// writes their ordinals as "SalCalcType" and "CurPayPeriod" when the program closes). Also
// the percentile kinds the engine computes.

#include <cstdint>
#include <string>
#include <string_view>

namespace movra::base {
class TSettingsLists;
}

namespace movra::engine {

enum TSalCalcType : std::uint8_t { sctMean = 0, sctMedian = 1 };
enum TPayPeriod : std::uint8_t { ppAnnual = 0, ppMonthly, ppBiMonthly, ppWeekly, ppHourly };
enum TPercentileCalc : std::uint8_t { pcMiddle = 0, pcLoRange, pcHiRange };

// "Survey Mean", "Survey Median".
std::string SalCalcTypeName(TSalCalcType t);
// "Annual", "Monthly", "Semi-Monthly", "Weekly", "Hourly".
std::string PayPeriodName(TPayPeriod p);

// A stored ordinal as a setting: values above sctMedian read as the mean, values above
// ppHourly as annual.
TSalCalcType SalCalcTypeFromOrdinal(std::uint8_t ordinal);
TPayPeriod PayPeriodFromOrdinal(std::uint8_t ordinal);

class TCalcSettings {
public:
    TSalCalcType SalCalcType = sctMean;
    TPayPeriod CurPayPeriod = ppAnnual;

    void ToggleSalCalcType() { SalCalcType = SalCalcType == sctMean ? sctMedian : sctMean; }
    // 2 for hourly pay, else 0.
    int PayPeriodDecimals() const { return CurPayPeriod == ppHourly ? 2 : 0; }
    // The pay-period name followed by " Base Salaries".
    std::string PayPeriodCaption() const;
    // "All Incumbent " + "Median"/"Average" + ": " + currency symbol + the amount (already in
    // the pay period) with thousands separators and PayPeriodDecimals() decimals. The caller
    // passes "$" as the symbol for U.S. areas.
    std::string AllIncumbentCaption(std::string_view currencySymbol, double amountInPeriod) const;

    // Makes the settings list write this object's ordinals at close. The object must outlive
    // the list's use.
    void Install(base::TSettingsLists& lists);
};

} // namespace movra::engine
