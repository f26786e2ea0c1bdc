/*
 * Turns the text of command parameters into trimmed strings and bounded numbers; ParseInt builds
 * on ParseNum, which trims first.
 */
#include "reports/TemplateParams.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace movra::reports {

bool IsBlank(char c) {
    return c == ' ';
}

std::string Trim(std::string_view s) {
    return std::string(platform::TrimSpaces(s));
}

std::string Upper(std::string s) {
    return platform::AsciiUpperCopy(s);
}

std::optional<double> ParseNum(std::string_view text) {
    const std::string s = Trim(text);
    if (s.empty() || s.size() > 40)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Refuses trailing characters as in "12pt", and also "inf" and "nan", which strtod accepts.
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return std::clamp(v, -kMaxUnits, kMaxUnits);
}

int ParseInt(std::string_view text, int fallback) {
    const auto v = ParseNum(text);
    // The clamp in ParseNum keeps the value within int. Halves go to the even neighbour in the
    // default rounding mode: 2.5 gives 2.
    return v ? static_cast<int>(std::nearbyint(*v)) : fallback;
}

int ClampPx(double v) {
    return static_cast<int>(std::nearbyint(
        std::clamp<double>(v, -static_cast<double>(kMaxPixels), static_cast<double>(kMaxPixels))));
}

} // namespace movra::reports
