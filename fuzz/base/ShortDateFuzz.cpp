// Dates as users type them (and as the settings keep them) through the parser, in every order
// of day, month and year: a date or nothing, never a crash. A date that is taken is a real
// calendar day, written back it reads as the same day, and it survives the day-number
// conversion of the data files.
#include "base/TShortDate.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::base;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const TDateOrder order :
         {TDateOrder::MonthDayYear, TDateOrder::DayMonthYear, TDateOrder::YearMonthDay}) {
        const auto date = ParseShortDate(text, order);
        if (!date)
            continue;
        if (!date->ok())
            std::abort();
        const auto again = ParseShortDate(FormatShortDate(*date, order), order);
        if (!again || *again != *date)
            std::abort();
        if (DayNumberToDate(DateToDayNumber(*date)) != *date)
            std::abort();
        (void)LongDateText(DateToDayNumber(*date));
    }
    return 0;
}
