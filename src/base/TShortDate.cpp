#include "base/TShortDate.h"

#include "platform/AsciiText.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fmt/format.h>

namespace movra::base {

namespace {

std::string LocaleName(std::initializer_list<const char*> vars) {
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        if (value && *value)
            return value;
    }
    return {};
}

std::string TerritoryOf(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const auto underscore = locale.find('_');
    if (underscore == std::string::npos)
        return {};
    std::string territory;
    for (std::size_t i = underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        territory += platform::AsciiUpper(locale[i]);
    return territory;
}

constexpr std::chrono::sys_days kEpoch = std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

} // namespace

std::string LocaleTerritory() {
    return TerritoryOf(LocaleName({"LC_ALL", "LC_TIME", "LANG"}));
}

TDateOrder LocaleDateOrder() {
    static constexpr std::array kMonthFirst{"US", "PH", "BZ", "FM", "MH", "PW", "AS",
                                            "GU", "MP", "PR", "UM", "VI", "CA"};
    static constexpr std::array kYearFirst{"CN", "JP", "KR", "TW", "HU", "LT", "MN", "SE", "ZA"};
    const std::string t = LocaleTerritory();
    if (t.empty())
        return TDateOrder::MonthDayYear;
    for (const char* c : kMonthFirst)
        if (t == c)
            return TDateOrder::MonthDayYear;
    for (const char* c : kYearFirst)
        if (t == c)
            return TDateOrder::YearMonthDay;
    return TDateOrder::DayMonthYear;
}

std::optional<std::chrono::year_month_day> ParseShortDate(std::string_view text, TDateOrder order) {
    // Three numbers separated by '/', '-' or '.'; blanks around the text are ignored.
    text = platform::TrimAsciiWhitespace(text);
    std::array<int, 3> n{};
    std::array<std::size_t, 3> digits{};
    char separator = 0;
    int part = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (digits[part] >= 4)
                return std::nullopt;
            n[part] = n[part] * 10 + (c - '0');
            ++digits[part];
        } else if (c == '/' || c == '-' || c == '.') {
            if (digits[part] == 0 || part == 2 || (separator && c != separator))
                return std::nullopt;
            separator = c;
            ++part;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits[2] == 0)
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    if (separator == '-' && digits[0] == 4) {
        y = n[0], m = n[1], d = n[2];
    } else {
        switch (order) {
        case TDateOrder::MonthDayYear:
            m = n[0], d = n[1], y = n[2];
            break;
        case TDateOrder::DayMonthYear:
            d = n[0], m = n[1], y = n[2];
            break;
        case TDateOrder::YearMonthDay:
            y = n[0], m = n[1], d = n[2];
            break;
        }
        const std::size_t yearDigits = order == TDateOrder::YearMonthDay ? digits[0] : digits[2];
        if (yearDigits <= 2)
            y += y < 50 ? 2000 : 1900;
    }
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::string FormatShortDate(std::chrono::year_month_day date, TDateOrder order) {
    const int y = static_cast<int>(date.year());
    const unsigned m = static_cast<unsigned>(date.month());
    const unsigned d = static_cast<unsigned>(date.day());
    switch (order) {
    case TDateOrder::MonthDayYear:
        return fmt::format("{}/{}/{:04}", m, d, y);
    case TDateOrder::DayMonthYear:
        return fmt::format("{:02}/{:02}/{:04}", d, m, y);
    case TDateOrder::YearMonthDay:
        return fmt::format("{:04}-{:02}-{:02}", y, m, d);
    }
    return {};
}

std::chrono::year_month_day Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day DayNumberToDate(double dayNumber) {
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3'000'000.0)
        dayNumber = 0;
    return std::chrono::year_month_day{kEpoch +
                                       std::chrono::days{static_cast<long>(std::floor(dayNumber))}};
}

double DateToDayNumber(std::chrono::year_month_day date) {
    return static_cast<double>((std::chrono::sys_days{date} - kEpoch).count());
}

const char* MonthName(unsigned month) {
    static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

std::string LongDateText(double dayNumber) {
    const auto d = DayNumberToDate(dayNumber);
    return std::string(MonthName(static_cast<unsigned>(d.month()))) + " " +
           std::to_string(static_cast<unsigned>(d.day())) + ", " +
           std::to_string(static_cast<int>(d.year()));
}

} // namespace movra::base
