#include "views/base/ViewText.h"

#include "base/NumberFormat.h"
#include "base/TShortDate.h"

namespace movra::views::base {

std::string ViewNumber(double value, int decimals) {
    return movra::base::FormatNumber(value, 0, decimals, true);
}

int SalaryDecimals(engine::TPayPeriod period) {
    return period == engine::ppHourly ? 2 : 0;
}

std::string ViewDate(double dayNumber) {
    return movra::base::LongDateText(dayNumber);
}

std::string AbrevCity(const std::string& fullName, const std::string& ownName,
                      const std::string& parentText, double maxWidth, const TTextWidth& width) {
    if (width(fullName) <= maxWidth)
        return fullName;
    std::string t = ownName.substr(0, ownName.find(','));
    if (!parentText.empty())
        t += ", " + parentText;
    const std::size_t comma = t.find(',');
    if (width(t) <= maxWidth || comma == std::string::npos || comma < 4)
        return t;
    // The comma is the fifth character or later: three characters before it give way to
    // "...", then the characters before the "..." go one by one, the first three kept.
    std::size_t dots = comma - 3;
    t.replace(dots, 3, "...");
    while (width(t) > maxWidth && dots > 3) {
        t.erase(dots - 1, 1);
        --dots;
    }
    return t;
}

} // namespace movra::views::base
