// The arguments of movra price and movra areas, read without starting the program.

#include "cli/Arguments.h"

#include <gtest/gtest.h>

namespace movra::cli {
namespace {

// Checks how the words after "price" become requests and options, and which values are refused, by
// calling ParsePriceArguments in this process. UsageError turns a refusal into its text and an
// accepted list into "(taken)", so the table of bad numbers compares plain strings and a value
// taken by mistake shows as a mismatch. The second test passes one full argument list, reads back
// what was stored, and then parses an empty list to see that the release folder is the default.
std::string UsageError(const std::vector<std::string>& args) {
    try {
        ParsePriceArguments(args, "/release");
    } catch (const TUsageError& e) {
        return e.text;
    }
    return "(taken)";
}

TEST(PriceArguments, NumbersThatAreNoWholeValueAreWrongUsage) {
    struct TCase {
        std::vector<std::string> args;
        const char* error;
    };
    // 65536 is one past the largest std::uint16_t; cut to 16 bits it would become id 0. 75.9 is a
    // number but not a whole one, so its text differs from that for "ten".
    const TCase cases[] = {
        {{"--low-pct", "1e300"}, "--low-pct needs a whole number: got \"1e300\""},
        {{"--high-pct", "-3e10"}, "--high-pct needs a whole number: got \"-3e10\""},
        {{"--low-pct", "nan"}, "--low-pct needs a whole number: got \"nan\""},
        {{"--high-pct", "inf"}, "--high-pct needs a whole number: got \"inf\""},
        // Not cut down to 75 and taken.
        {{"--high-pct", "75.9"}, "--high-pct needs a whole number: got \"75.9\""},
        {{"--low-pct", "ten"}, "--low-pct needs a number: got \"ten\""},
        {{"--id", "nan"}, "--id needs a position id: got \"nan\""},
        {{"--id", "1e300"}, "--id needs a position id: got \"1e300\""},
        {{"--id", "65536"}, "--id needs a position id: got \"65536\""},
        {{"--id", "7.5"}, "--id needs a position id: got \"7.5\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageError(c.args), c.error) << c.args[1];
}

TEST(PriceArguments, TakeWhatTheHelpTextOffers) {
    const TPriceArguments p =
        ParsePriceArguments({"--position", "ACCOUNTANT", "--id", "65535", "--low-pct", "25",
                             "--high-pct", "75.0", "--size", "2.5", "--median", "--pay-period",
                             "hourly", "--format", "json", "--data", "/other"},
                            "/release");
    // Requests keep the order of the arguments.
    ASSERT_EQ(p.requests.size(), 2u);
    EXPECT_EQ(std::get<std::string>(p.requests[0].what), "ACCOUNTANT");
    EXPECT_EQ(std::get<std::uint16_t>(p.requests[1].what), 65535);
    EXPECT_EQ(p.options.lowPercentile, 25);
    EXPECT_EQ(p.options.highPercentile, 75);
    EXPECT_EQ(p.options.sizeMillions, 2.5);
    EXPECT_EQ(p.options.median, true);
    EXPECT_EQ(p.options.payPeriod, engine::ppHourly);
    EXPECT_EQ(p.format, "json");
    EXPECT_EQ(p.options.dataFolder, "/other");
    EXPECT_EQ(ParsePriceArguments({}, "/release").options.dataFolder, "/release");
}

} // namespace
} // namespace movra::cli
