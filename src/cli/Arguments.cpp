/*
 * Turns the words after a command into the structure that command runs with. Each parser walks the
 * list with an index that a value-taking option moves onto its value, so the loop's own increment
 * then reaches the next option. The price and plan parsers offer each word to ReadProfileOption
 * first and handle what it declines. Rules about combinations are checked after the loop, because
 * options may come in any order. The first mistake throws TUsageError and the half-filled
 * structure is dropped.
 */
#include "cli/Arguments.h"

#include "cli/IndustryCodes.h"
#include "cli/TerminalText.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>
#include <unistd.h>

namespace movra::cli {

// The whole text must be used up: "12abc" stops after 2 of 5 characters and is refused. An empty
// text makes std::stod throw, which the empty catch turns into the same usage error. "inf" and
// "nan" do parse, so callers that need a range must test it.
double NumberArg(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size())
            return v;
    } catch (const std::exception&) {
    }
    throw TUsageError{fmt::format("{} needs a number: got \"{}\"", option, EchoText(text))};
}

int WholeNumberArg(const std::string& option, const std::string& text) {
    const double v = NumberArg(option, text);
    // The range test is a negated "inside" so that NaN, which fails both comparisons, is refused
    // as well. It has to come before the cast, because converting a double outside int's range is
    // undefined. "1e3" passes as 1000, "2.5" fails the floor test.
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
        v != std::floor(v))
        throw TUsageError{
            fmt::format("{} needs a whole number: got \"{}\"", option, EchoText(text))};
    return static_cast<int>(v);
}

bool ReadProfileOption(const std::vector<std::string>& args, std::size_t& i,
                       TPricingOptions& options) {
    // Bound to the element, not to the index, so it still names the option after value() has moved
    // i.
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
        // Checked before i moves. The next word is taken whatever it looks like, even when it
        // begins with "--".
        if (i + 1 >= args.size())
            throw TUsageError{fmt::format("{} needs a value", a)};
        return args[++i];
    };
    // An industry name and an industry code land in separate fields, so both can be set here;
    // CheckIndustryGivenOnce refuses the pair later. A repeated option overwrites its earlier
    // value.
    if (a == "--profile")
        options.profileFile = value();
    else if (a == "--averages")
        options.averagesFile = value();
    else if (a == "--hybrids")
        options.hybridsFile = value();
    else if (a == "--area")
        options.area = AsUtf8(value());
    else if (a == "--industry")
        options.industry = value();
    else if (const auto scheme = IndustryOption(a))
        options.industryEntry = TIndustryEntry{*scheme, value()};
    else if (a == "--size")
        options.sizeMillions = NumberArg(a, value());
    else if (a == "--plan-date")
        options.planDate = value();
    else if (a == "--median")
        options.median = true;
    else if (a == "--mean")
        options.median = false;
    else if (a == "--pay-period") {
        // Kept in a local because the error text needs it after ParsePayPeriod has turned it down.
        const std::string v = value();
        options.payPeriod = ParsePayPeriod(v);
        if (!options.payPeriod)
            throw TUsageError{fmt::format(
                "--pay-period must be annual, monthly, semimonthly, weekly or hourly: got \"{}\"",
                EchoText(v))};
    } else if (a == "--low-pct")
        options.lowPercentile = WholeNumberArg(a, value());
    else if (a == "--high-pct")
        options.highPercentile = WholeNumberArg(a, value());
    else if (a == "--data")
        options.dataFolder = value();
    else
        return false;
    return true;
}

bool ReadOutputOption(const std::vector<std::string>& args, std::size_t& i, std::string& format,
                      std::optional<std::string>& outFile) {
    const std::string& a = args[i];
    // Leaves before touching i, so the caller can try the same word as another option.
    if (a != "--format" && a != "--out")
        return false;
    if (i + 1 >= args.size())
        throw TUsageError{fmt::format("{} needs a value", a)};
    const std::string& v = args[++i];
    if (a == "--format") {
        if (v != "table" && v != "csv" && v != "json" && v != "xlsx")
            throw TUsageError{
                fmt::format("--format must be table, csv, json or xlsx: got \"{}\"", EchoText(v))};
        format = v;
    } else {
        // Refused while reading the options, before the caller has done the work whose result
        // would need the file.
        if (v.empty())
            throw TUsageError{"--out needs a file name"};
        outFile = v;
    }
    return true;
}

void CheckIndustryGivenOnce(const TPricingOptions& options) {
    if (options.industry && options.industryEntry)
        throw TUsageError{"Give the industry once: --industry, --naics, --nace or --ntee"};
}

void CheckWorkbookTarget(const std::string& format, bool outFileGiven) {
    // Only a terminal is refused; with standard output redirected to a file or a pipe, the
    // workbook may go there without --out.
    if (format == "xlsx" && !outFileGiven && ::isatty(STDOUT_FILENO))
        throw TUsageError{"--format xlsx writes a binary workbook: give --out FILE or redirect the "
                          "output to a file"};
}

// Positions and ids go into one list, so the requests keep the order of the command line even when
// the two kinds are mixed.
TPriceArguments ParsePriceArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder) {
    TPriceArguments out;
    out.options.dataFolder = dataFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ReadProfileOption(args, i, out.options))
            continue;
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--position") {
            out.requests.emplace_back().what = AsUtf8(value());
        } else if (a == "--id") {
            const std::string v = value();
            const double n = NumberArg(a, v);
            // Keeps the cast to 16 bits exact: without the range test 70000 would wrap to 4464 and
            // name another position.
            if (!(n >= 1 && n <= 65535) || n != std::floor(n))
                throw TUsageError{fmt::format("--id needs a position id: got \"{}\"", EchoText(v))};
            // Made in place: GCC's -O3 takes a moved variant holding an id for a string it
            // cannot see initialized.
            out.requests.emplace_back().what = static_cast<std::uint16_t>(n);
        } else if (a == "--csv") {
            out.csvFiles.push_back(value());
        } else if (a == "--format") {
            out.format = value();
            if (out.format != "table" && out.format != "csv" && out.format != "json")
                throw TUsageError{fmt::format("--format must be table, csv or json: got \"{}\"",
                                              EchoText(out.format))};
        } else {
            throw TUsageError{fmt::format("Unknown option \"{}\"", EchoText(a))};
        }
    }
    CheckIndustryGivenOnce(out.options);
    return out;
}

namespace {

// "50", "50mi" or "80km": the radius in miles.
double RadiusMiles(const std::string& text) {
    // The unit is cut off before the number is parsed: "80km" leaves "80" and gives 80 * 0.62137 =
    // 49.7096 miles, while a bare "50" counts as miles.
    std::string number = text;
    double factor = 1;
    if (number.ends_with("km")) {
        number.resize(number.size() - 2);
        factor = 0.62137;
    } else if (number.ends_with("mi")) {
        number.resize(number.size() - 2);
    }
    char* end = nullptr;
    const double v = std::strtod(number.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end pointer must reach the end of
    // the text. "50 mi" fails on the blank left behind, and "km" alone leaves nothing to parse.
    if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(v))
        throw TUsageError{fmt::format(
            "--radius takes miles or kilometres (\"50mi\", \"80km\"): got \"{}\"", EchoText(text))};
    return v * factor;
}

} // namespace

TAreasArguments ParseAreasArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder) {
    TAreasArguments out{dataFolder, {}, {}, {}, {}};
    // A separate flag, since an empty argument also counts as the one search text allowed and
    // leaves `text` empty.
    bool haveText = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", args[i])};
            return args[++i];
        };
        if (args[i] == "--data") {
            out.dataFolder = value();
        } else if (args[i] == "--zip") {
            out.zip = value();
        } else if (args[i] == "--near") {
            out.near = value();
        } else if (args[i] == "--radius") {
            out.radiusMiles = RadiusMiles(value());
        } else if (args[i].starts_with("--") || haveText) {
            throw TUsageError{fmt::format("Unexpected argument \"{}\"", EchoText(args[i]))};
        } else {
            out.text = args[i];
            haveText = true;
        }
    }
    // These tests work together: --zip with --radius passes the first two and is refused by the
    // last, because --near is then absent.
    if (out.zip && (out.near || haveText))
        throw TUsageError{"--zip takes no other search"};
    if (out.near && haveText)
        throw TUsageError{"--near takes no TEXT"};
    if (out.radiusMiles && !out.near)
        throw TUsageError{"--radius goes with --near"};
    return out;
}

// Like the price parser, but it takes xlsx and an output file, and it insists on a profile.
TPlanArguments ParsePlanArguments(const std::vector<std::string>& args,
                                  const std::filesystem::path& dataFolder) {
    TPlanArguments out;
    out.options.dataFolder = dataFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ReadProfileOption(args, i, out.options))
            continue;
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        // The branch is empty because the call itself has stored the value and moved i.
        if (ReadOutputOption(args, i, out.format, out.outFile)) {
        } else if (a == "--grades") {
            out.gradesFolder = value();
        } else if (a == "--grade-table") {
            out.gradeTable = AsUtf8(value());
        } else if (a == "--market-index") {
            out.marketIndex = true;
        } else if (a == "--flagged") {
            out.flaggedOnly = true;
        } else {
            throw TUsageError{fmt::format("Unknown option \"{}\"", EchoText(a))};
        }
    }
    // Tested after the loop, since --profile may be the last option.
    if (!out.options.profileFile)
        throw TUsageError{"movra plan needs a profile: --profile FILE.ZUL"};
    CheckIndustryGivenOnce(out.options);
    return out;
}

// Takes no profile options: the pay grade tables are read without pricing anything, so "--profile"
// is an unknown option here.
TGradesArguments ParseGradesArguments(const std::vector<std::string>& args) {
    TGradesArguments out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--grades")
            out.gradesFolder = value();
        else if (a == "--table")
            out.table = AsUtf8(value());
        else if (a == "--import")
            out.importFile = value();
        else if (a == "--format") {
            // Stored first and checked afterwards; a wrong value does no harm because the throw
            // discards `out`.
            out.format = value();
            if (out.format != "table" && out.format != "csv" && out.format != "json")
                throw TUsageError{fmt::format("--format must be table, csv or json: got \"{}\"",
                                              EchoText(out.format))};
        } else
            throw TUsageError{fmt::format("Unknown option \"{}\"", EchoText(a))};
    }
    return out;
}

} // namespace movra::cli
