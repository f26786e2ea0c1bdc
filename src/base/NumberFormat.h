#pragma once
// Numeric helpers shared by the engine, the views and the reports: rounding to decimals,
// the guarded division, fixed-width number text and the two lenient number readers.
//
// Whole-number rounding is half to even throughout; RoundToDecimals is the one rounding to
// decimals and deliberately differs (see below).

#include <cstdint>
#include <string>
#include <string_view>

namespace movra::base {

// x rounded to `d` decimals (d is taken in 0..8), computed in single precision as
//   F = 10^d; g = 1 / (10 F), negated for x < 0; f = fractional part of x;
//   result = (x - f) + RoundHalfEven(f F + g) / F.
// g moves a value lying exactly on a half of the last place away from zero, and nudges
// values just below a half up to it: 1.125 gives 1.13, 1.234 gives 1.23, -1.2271 gives -1.23.
double RoundToDecimals(int d, double x);

// b / a, or 0 when a is 0. Note the order: the first argument is the divisor.
double SafeDivide(double a, double b);

// Whole-number rounding, half to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double x);

// The number right-aligned in at least `width` characters with `decimals` decimals (rounded
// half to even on the exact binary value). With `commas` a "," goes before every third digit
// left of the decimal point unless a "-" or a blank stands before it, and leading blanks beyond
// `width` are dropped. With `zeroFill` leading blanks become "0" and a "-" moves to the front
// (FormatNumber(80, 4, 0, false, true) is "0080"). A value that rounds to zero never shows a
// minus sign.
std::string FormatNumber(double value, int width = 0, int decimals = 0, bool commas = false,
                         bool zeroFill = false);

// Keeps only "-", "." and the digits of `text` and reads the rest as a decimal number
// (an optional leading "-", digits, at most one "."); anything that does not read so, or
// does not fit a double, gives 0. "$1,234.50" gives 1234.5; "1-2" and "" give 0.
double ParseNumber(std::string_view text);
// ParseNumber rounded half to even to a whole number; 0 where it does not fit 64 bits.
std::int64_t ParseWholeNumber(std::string_view text);

// Removes blanks (space, tab), every "," and every "." after the first, then reads a decimal
// number (optional sign, digits with at most one ".", optional exponent). An empty text gives
// 0 and true. Otherwise the result tells whether the text read as a finite number; `value` is
// 0 when it did not.
bool ParseAmount(std::string_view text, double& value);

} // namespace movra::base
