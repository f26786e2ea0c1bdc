/*
 * Turns the mean/median choice and the pay period into caption text, and converts the two settings
 * to and from the ordinals in which they are stored.
 */
#include "engine/TCalcSettings.h"

#include "base/NumberFormat.h"
#include "base/TSettingsLists.h"

namespace movra::engine {

std::string SalCalcTypeName(TSalCalcType t) {
    return t == sctMedian ? "Survey Median" : "Survey Mean";
}

std::string PayPeriodName(TPayPeriod p) {
    switch (p) {
    case ppMonthly:
        return "Monthly";
    case ppBiMonthly:
        return "Semi-Monthly";
    case ppWeekly:
        return "Weekly";
    case ppHourly:
        return "Hourly";
    case ppAnnual:
    default:
        return "Annual";
    }
}

TSalCalcType SalCalcTypeFromOrdinal(std::uint8_t ordinal) {
    return ordinal == sctMedian ? sctMedian : sctMean;
}

TPayPeriod PayPeriodFromOrdinal(std::uint8_t ordinal) {
    // The bound relies on ppHourly, 4, being the last enumerator: 4 reads as hourly, 5 as annual.
    // A period added after it needs the bound moved.
    return ordinal <= ppHourly ? static_cast<TPayPeriod>(ordinal) : ppAnnual;
}

std::string TCalcSettings::PayPeriodCaption() const {
    return PayPeriodName(CurPayPeriod) + " Base Salaries";
}

std::string TCalcSettings::AllIncumbentCaption(std::string_view currencySymbol,
                                               double amountInPeriod) const {
    return std::string("All Incumbent ") + (SalCalcType == sctMedian ? "Median" : "Average") +
           ": " + std::string(currencySymbol) +
           base::FormatNumber(amountInPeriod, 0, PayPeriodDecimals(), true, false);
}

void TCalcSettings::Install(base::TSettingsLists& lists) {
    // The lambda captures the object, not its values, so the ordinals are read when the list asks
    // for them and a change made after Install is included.
    lists.CalcOrdinals = [this] {
        return std::pair<std::uint8_t, std::uint8_t>{static_cast<std::uint8_t>(SalCalcType),
                                                     static_cast<std::uint8_t>(CurPayPeriod)};
    };
}

} // namespace movra::engine
