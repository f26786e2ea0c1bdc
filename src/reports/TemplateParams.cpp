#include "reports/TemplateParams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace movra::reports {

bool IsBlank(char c) {
    return c == ' ';
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::optional<double> ParseNum(std::string_view text) {
    const std::string s = Trim(text);
    if (s.empty() || s.size() > 40)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return std::clamp(v, -kMaxUnits, kMaxUnits);
}

int ParseInt(std::string_view text, int fallback) {
    const auto v = ParseNum(text);
    return v ? static_cast<int>(std::nearbyint(*v)) : fallback;
}

int ClampPx(double v) {
    return static_cast<int>(std::nearbyint(
        std::clamp<double>(v, -static_cast<double>(kMaxPixels), static_cast<double>(kMaxPixels))));
}

} // namespace movra::reports
