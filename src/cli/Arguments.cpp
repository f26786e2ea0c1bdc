#include "cli/Arguments.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace movra::cli {
namespace {

double NumberArg(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size())
            return v;
    } catch (const std::exception&) {
    }
    throw TUsageError{fmt::format("{} needs a number: got \"{}\"", option, text)};
}

// A whole number that fits an int. A fraction, an infinity, NaN or a number far out of range
// is wrong usage, never a value cut down to some int.
int WholeNumberArg(const std::string& option, const std::string& text) {
    const double v = NumberArg(option, text);
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
        v != std::floor(v))
        throw TUsageError{fmt::format("{} needs a whole number: got \"{}\"", option, text)};
    return static_cast<int>(v);
}

} // namespace

TPriceArguments ParsePriceArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder) {
    TPriceArguments out;
    TPricingOptions& options = out.options;
    options.dataFolder = dataFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--profile")
            options.profileFile = value();
        else if (a == "--area")
            options.area = value();
        else if (a == "--industry")
            options.industry = value();
        else if (a == "--size")
            options.sizeMillions = NumberArg(a, value());
        else if (a == "--plan-date")
            options.planDate = value();
        else if (a == "--median")
            options.median = true;
        else if (a == "--mean")
            options.median = false;
        else if (a == "--pay-period") {
            const std::string v = value();
            options.payPeriod = ParsePayPeriod(v);
            if (!options.payPeriod)
                throw TUsageError{fmt::format(
                    "--pay-period must be annual, monthly, semimonthly, weekly or hourly: got "
                    "\"{}\"",
                    v)};
        } else if (a == "--low-pct")
            options.lowPercentile = WholeNumberArg(a, value());
        else if (a == "--high-pct")
            options.highPercentile = WholeNumberArg(a, value());
        else if (a == "--position")
            out.requests.push_back({value(), {}});
        else if (a == "--id") {
            const std::string v = value();
            const double n = NumberArg(a, v);
            if (!(n >= 1 && n <= 65535) || n != std::floor(n))
                throw TUsageError{fmt::format("--id needs a position id: got \"{}\"", v)};
            out.requests.push_back({static_cast<std::uint16_t>(n), {}});
        } else if (a == "--csv")
            out.csvFiles.push_back(value());
        else if (a == "--format") {
            out.format = value();
            if (out.format != "table" && out.format != "csv" && out.format != "json")
                throw TUsageError{
                    fmt::format("--format must be table, csv or json: got \"{}\"", out.format)};
        } else if (a == "--data")
            options.dataFolder = value();
        else
            throw TUsageError{fmt::format("Unknown option \"{}\"", a)};
    }
    return out;
}

TAreasArguments ParseAreasArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder) {
    TAreasArguments out{dataFolder, {}};
    bool haveText = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data") {
            if (i + 1 >= args.size())
                throw TUsageError{"--data needs a value"};
            out.dataFolder = args[++i];
        } else if (args[i].starts_with("--") || haveText) {
            throw TUsageError{fmt::format("Unexpected argument \"{}\"", args[i])};
        } else {
            out.text = args[i];
            haveText = true;
        }
    }
    return out;
}

} // namespace movra::cli
