#include "base/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace movra::base {

double RoundToDecimals(int d, double x) {
    d = std::clamp(d, 0, 8);
    const float xs = static_cast<float>(x);
    const float F = std::nearbyintf(std::pow(10.0f, static_cast<float>(d)));
    float g = 1.0f / (10.0f * F);
    if (xs < 0.0f)
        g = -g;
    const float f = xs - std::trunc(xs);
    const float whole = xs - f;
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<double>(whole + std::nearbyintf(f * F + g) / F);
}

double SafeDivide(double a, double b) {
    return a == 0.0 ? 0.0 : b / a;
}

double RoundHalfEven(double x) {
    return std::nearbyint(x);
}

std::string FormatNumber(double value, int width, int decimals, bool commas, bool zeroFill) {
    width = std::clamp(width, 0, 255);
    decimals = std::clamp(decimals, 0, 30);
    std::string s = fmt::format("{:.{}f}", value, decimals);
    if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos)
        s.erase(0, 1);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');

    if (commas) {
        std::size_t point = s.find('.');
        if (point == std::string::npos)
            point = s.size();
        // Walk left from the decimal point over the digits, three at a time.
        std::size_t i = point;
        int digits = 0;
        while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) {
            --i;
            if (++digits % 3 == 0 && i > 0 && s[i - 1] != '-' && s[i - 1] != ' ')
                s.insert(i, 1, ',');
        }
        std::size_t blanks = 0;
        while (blanks < s.size() && s[blanks] == ' ')
            ++blanks;
        const std::size_t excess = s.size() > static_cast<std::size_t>(width)
                                       ? s.size() - static_cast<std::size_t>(width)
                                       : 0;
        s.erase(0, std::min(blanks, excess));
    }

    if (zeroFill) {
        std::size_t blanks = 0;
        while (blanks < s.size() && s[blanks] == ' ')
            s[blanks++] = '0';
        if (const auto minus = s.find('-'); minus != std::string::npos && minus > 0) {
            s.erase(minus, 1);
            s.insert(0, 1, '-');
        }
    }
    return s;
}

namespace {

// Reads the whole of `text` as a plain decimal (sign, digits, one point, optional exponent
// when allowed); false for anything else, including "inf" and "nan".
bool ReadDecimal(std::string_view text, bool allowExponent, double& value) {
    std::string_view t = text;
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || (allowExponent && t[0] == '+'))) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.'))
        return false;
    const auto fmtKind = allowExponent ? std::chars_format::general : std::chars_format::fixed;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, fmtKind);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

double ParseNumber(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c)))
            kept += c;
    double v = 0;
    return ReadDecimal(kept, false, v) ? v : 0.0;
}

std::int64_t ParseWholeNumber(std::string_view text) {
    const double v = RoundHalfEven(ParseNumber(text));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return 0;
    return static_cast<std::int64_t>(v);
}

bool ParseAmount(std::string_view text, double& value) {
    std::string kept;
    bool point = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == ',')
            continue;
        if (c == '.') {
            if (point)
                continue;
            point = true;
        }
        kept += c;
    }
    value = 0;
    if (kept.empty())
        return true;
    double v = 0;
    if (!ReadDecimal(kept, true, v))
        return false;
    value = v;
    return true;
}

} // namespace movra::base
