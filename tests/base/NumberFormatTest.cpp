/*
 * Table tests for rounding, guarded division, formatting and parsing of numbers. The tables show
 * where the rules part: RoundToDecimals takes exact halves away from zero, while RoundHalfEven,
 * FormatNumber and ParseWholeNumber take them to the even neighbour. The parsers differ as well:
 * ParseNumber skips foreign characters and falls back to 0, whereas ParseAmount refuses such text
 * and says so.
 */
#include "base/NumberFormat.h"

#include <gtest/gtest.h>

using namespace movra::base;

TEST(RoundToDecimals, FollowsTheFormulaInSinglePrecision) {
    struct Case {
        int d;
        double x;
        float expected;
    };
    const Case cases[] = {
        {2, 1.2423, 1.24f},
        {2, -1.2271, -1.23f},
        {2, 1.234, 1.23f}, // 23.4 + 0.001 stays
                           // below the half
        {2, 1.125, 1.13f}, // an exact half leaves zero...
        {2, -1.125, -1.13f},
        {0, 2.5, 3.0f}, // ...where plain half-to-even would give 2
        {0, -2.5, -3.0f},
        {1, 0.05, 0.1f},
        {3, 12.3456, 12.346f},
        {0, 7.0, 7.0f},
        {2, 0.0, 0.0f},
        {2, 1234.5678, 1234.57f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.x);
        // Compared as float, since the expected values are single precision; the macro also allows
        // a difference of a few last-place units.
        EXPECT_FLOAT_EQ(static_cast<float>(RoundToDecimals(c.d, c.x)), c.expected);
    }
}

TEST(SafeDivide, DividesTheSecondByTheFirstAndGuardsZero) {
    // The divisor is the first argument, so (4, 2) means 2 / 4. A zero divisor gives 0 instead of
    // infinity.
    EXPECT_EQ(SafeDivide(0, 5), 0.0);
    EXPECT_EQ(SafeDivide(4, 2), 0.5);
    EXPECT_EQ(SafeDivide(-2, 5), -2.5);
}

TEST(RoundHalfEven, RoundsHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    // Only exact halves go to the even side; 2.6 simply goes to the nearest whole number.
    EXPECT_EQ(RoundHalfEven(2.6), 3.0);
}

TEST(FormatNumber, WidthDecimalsCommasAndZeroFill) {
    struct Case {
        double value;
        int width, decimals;
        bool commas, zeroFill;
        const char* expected;
    };
    // The width is a minimum: 42 in width 1 is printed in full. Zero fill goes between the minus
    // and the digits, so -5 in width 3 is -05. A value that rounds to zero loses its minus, as
    // -0.4 does.
    const Case cases[] = {
        {1234567, 0, 0, true, false, "1,234,567"},
        {1234567, 10, 0, true, false, " 1,234,567"}, // blanks beyond the width dropped
        {1234567, 12, 0, true, false, "   1,234,567"},
        {123456, 8, 0, true, false, " 123,456"},
        {-1234.5, 0, 2, true, false, "-1,234.50"},
        {-123, 6, 0, true, false, "  -123"}, // no comma after a minus
        {999, 5, 0, true, false, "  999"},
        {-5, 3, 0, false, true, "-05"},
        {80, 4, 0, false, true, "0080"},
        {2.5, 0, 0, false, false, "2"},
        {3.5, 0, 0, false, false, "4"},
        {-0.4, 0, 0, false, false, "0"},
        {-0.001, 5, 2, false, false, " 0.00"},
        {12.345, 8, 1, false, false, "    12.3"},
        {42, 1, 0, false, false, "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " w" << c.width << " d" << c.decimals);
        EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals, c.commas, c.zeroFill), c.expected);
    }
}

TEST(ParseNumber, KeepsDigitsPointAndMinusOnly) {
    struct Case {
        const char* text;
        double expected;
    };
    // Characters are dropped first, and what remains must be a number: 1e5 loses its e and reads
    // as 15, and (12) is a plain 12, not negative. A misplaced minus or a second point gives 0.
    const Case cases[] = {
        {"$1,234.50", 1234.5},
        {"-42", -42},
        {"  7 ", 7},
        {"(12)", 12},
        {".5", 0.5},
        {"1e5", 15},
        {"abc", 0},
        {"", 0},
        {"1-2", 0},
        {"1.2.3", 0},
        {"-", 0},
        {".", 0},
        {"12-", 0},
        {"--1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected);
    }
    EXPECT_EQ(ParseWholeNumber("2.5"), 2);
    EXPECT_EQ(ParseWholeNumber("3.5"), 4);
    EXPECT_EQ(ParseWholeNumber("-2.5"), -2);
    EXPECT_EQ(ParseWholeNumber("$1,999.51"), 2000);
    // A value too large for the result gives 0, not the largest number.
    EXPECT_EQ(ParseWholeNumber("99999999999999999999999"), 0);
}

TEST(ParseAmount, ReportsWhetherTheTextIsANumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Commas and blanks are removed, and a text with nothing left is a valid 0. Exponents are
    // accepted here, unlike in ParseNumber, but one that overflows, such as 1e999, is refused.
    const Case cases[] = {
        {"1,234.56", true, 1234.56},
        {" 1 234 ", true, 1234},
        {"1.234.567", true, 1.234567}, // every point after the first goes
        {"", true, 0},
        {"   ", true, 0},
        {"-5", true, -5},
        {"+5", true, 5},
        {"1e3", true, 1000},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"$12", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that the expected 0 after a refusal proves that the function has set it.
        double v = -1;
        EXPECT_EQ(ParseAmount(c.text, v), c.ok);
        EXPECT_DOUBLE_EQ(v, c.value);
    }
}
