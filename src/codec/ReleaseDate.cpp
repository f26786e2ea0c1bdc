/*
 * Turns release dates from text into fields, back into text, and into a day count. Parsing hands
 * its three numbers to IsValidDate, while formatting and DayNumber take the fields as given and
 * check nothing.
 */
#include "codec/ReleaseDate.h"

#include <chrono>
#include <fmt/format.h>

namespace movra::codec {

bool IsValidDate(const TReleaseDate& d) {
    // The ranges come before the casts below, because a negative month or day would become a large
    // unsigned value. The upper end of the day is left to ok().
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    const std::chrono::year_month_day ymd{std::chrono::year{d.year},
                                          std::chrono::month{static_cast<unsigned>(d.month)},
                                          std::chrono::day{static_cast<unsigned>(d.day)}};
    // ok() knows month lengths and leap years: 02/29/2024 passes and 02/29/2023 does not.
    return ymd.ok();
}

std::optional<TReleaseDate> ParseReleaseDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    auto num = [&](std::size_t from, std::size_t n) -> int {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            // A character that is no digit, a sign or blank included, gives -1, which IsValidDate
            // refuses in each of the three fields.
            if (text[i] < '0' || text[i] > '9')
                return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    TReleaseDate d{num(6, 4), num(0, 2), num(3, 2)};
    if (!IsValidDate(d))
        return std::nullopt;
    return d;
}

std::string FormatReleaseDate(const TReleaseDate& d) {
    return fmt::format("{:02}/{:02}/{:04}", d.month, d.day, d.year);
}

double DayNumber(const TReleaseDate& d) {
    using namespace std::chrono;
    const sys_days day{year{d.year} / month{static_cast<unsigned>(d.month)} /
                       std::chrono::day{static_cast<unsigned>(d.day)}};
    // This date is day 0, so 1900-01-01 gives 2 and earlier dates give negative numbers.
    const sys_days epoch{year{1899} / December / 30};
    return static_cast<double>((day - epoch).count());
}

} // namespace movra::codec
