#pragma once
// Reading a command's parameters: blanks, capitals and numbers as the template language has
// them. Absurd numbers are clamped rather than refused, so that a hostile template cannot
// overflow a coordinate.
//
// These differ on purpose from the text helpers of base: only the blank (not TAB or another
// control character) is trimmed, and only the ASCII letters are raised, because the template
// words were read that way when the templates were written.

#include <optional>
#include <string>
#include <string_view>

namespace movra::reports {

inline constexpr double kMaxUnits = 1e6;     // template numbers are clamped to this
inline constexpr long long kMaxPixels = 1e8; // and pixel values to this

bool IsBlank(char c);
// Without blanks at either end.
std::string Trim(std::string_view s);
// The ASCII letters raised; every other byte kept.
std::string Upper(std::string s);

// A number (after trimming) clamped to +-kMaxUnits; nullopt for anything else, empty text
// or more than 40 characters included.
std::optional<double> ParseNum(std::string_view text);
// ParseNum rounded to the nearest integer, `fallback` when it is not a number.
int ParseInt(std::string_view text, int fallback = 0);
// A pixel value rounded and clamped to +-kMaxPixels.
int ClampPx(double v);

} // namespace movra::reports
