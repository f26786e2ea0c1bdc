// movra: the salary engine for analysts and scripts.
//
//   movra price [profile options] (--position TITLE | --id N | --csv FILE)... [--format F]
//   movra areas [TEXT]
//
// Figures go to standard output; errors go to standard error and make the exit status
// non-zero (1: a position, area or file could not be priced or read; 2: wrong usage). A batch
// of titles keeps going past a bad row and reports each bad row.
#include "cli/Arguments.h"
#include "cli/PricingSession.h"
#include "cli/TitleList.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace movra::cli;
namespace fs = std::filesystem;

constexpr const char* kHelp = R"(Usage:
  movra price [options] --position TITLE [--position TITLE ...]
  movra price [options] --id N [--id N ...]
  movra price [options] --csv FILE
  movra areas [TEXT] [--data DIR]
  movra --help

Prices positions for an organization profile: base salary, incentive and total
compensation at the low percentile, the middle figure (mean or median) and the
high percentile.

Positions (any mix, priced in the order given):
  --position TITLE   a position by its exact title (letters compared without case)
  --id N             a position by its id
  --csv FILE         a file of titles, one a row (the first field of each row; a
                     field in double quotes may hold commas). A bad row is reported
                     on standard error and the rest are still priced.

Profile (the default profile unless --profile; the options below change it):
  --profile FILE.ZUL an organization profile saved by the main program
  --area NAME        the area by its full name ("United States Average",
                     "Portland-Vancouver-Hillsboro, Oregon", "Toronto, Canada");
                     "movra areas" lists them
  --industry CODE    the industry code ("0000" for all industries)
  --size MILLIONS    the organization's size in millions of the area's currency
  --plan-date DATE   the planning date, YYYY-MM-DD (default: the profile's, else today)
  --median           median figures (default: mean)
  --mean             mean figures
  --pay-period P     annual, monthly, semimonthly, weekly or hourly
  --low-pct P        the low percentile: 10, 15, ..., 50
  --high-pct P       the high percentile: 50, 55, ..., 90

Output:
  --format F         table (default), csv or json
  --data DIR         the folder of the data release (default: the program's folder)

Areas:
  movra areas TEXT   the full names of the areas that begin with TEXT (letters
                     compared without case or accents), one a line; when none
                     begins so, those that contain it; every area without TEXT.
                     Exit status 1 when none matches.

Exit status: 0 when every position was priced; 1 when something could not be
priced or read (unknown position, unknown area, no data for the country, a bad
row of a batch); 2 for wrong usage.
)";

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\')
            out += fmt::format("\\{}", static_cast<char>(c));
        else if (c < 0x20)
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

fs::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(argv0, ec).parent_path();
}

int Areas(const std::vector<std::string>& args, const char* argv0) {
    const TAreasArguments parsed = ParseAreasArguments(args, ProgramFolder(argv0));
    const fs::path& folder = parsed.dataFolder;
    const std::string& text = parsed.text;
    const auto names = MatchingAreas(folder, text);
    for (const auto& n : names)
        std::cout << n << "\n";
    if (names.empty()) {
        std::cerr << fmt::format("movra: No area name begins with or contains \"{}\"\n", text);
        return 1;
    }
    return 0;
}

int Price(const std::vector<std::string>& args, const char* argv0) {
    TPriceArguments parsed = ParsePriceArguments(args, ProgramFolder(argv0));
    const TPricingOptions& options = parsed.options;
    std::vector<TRequest>& requests = parsed.requests;
    const std::vector<std::string>& csvFiles = parsed.csvFiles;
    const std::string& format = parsed.format;
    for (const auto& file : csvFiles) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "movra: Cannot open the position file " << file << "\n";
            return 1;
        }
        for (auto& r : ReadTitleRows(in))
            requests.push_back({std::move(r.title), fmt::format("row {} of {}", r.row, file)});
    }
    if (requests.empty())
        throw TUsageError{"No position given (use --position, --id or --csv)"};

    TPricingSession session(options);
    const TProfileSummary& s = session.Summary();
    const int decimals = s.payPeriod == movra::engine::ppHourly ? 2 : 0;
    auto num = [decimals](double v) { return fmt::format("{:.{}f}", v, decimals); };

    std::vector<TPricedPosition> priced;
    std::vector<std::pair<std::string, std::string>> errors; // where, message
    for (const auto& r : requests) {
        try {
            const std::uint16_t id = std::holds_alternative<std::uint16_t>(r.what)
                                         ? std::get<std::uint16_t>(r.what)
                                         : session.FindTitle(std::get<std::string>(r.what));
            priced.push_back(session.Price(id));
        } catch (const EPricingError& e) {
            errors.emplace_back(r.where, e.what());
            std::cerr << "movra: " << (r.where.empty() ? "" : r.where + ": ") << e.what() << "\n";
        }
    }

    if (format == "json") {
        std::string out = "{\n  \"profile\": {";
        out += fmt::format(
            "\"area\": {}, \"currency\": {}, \"industry\": {}, \"size\": {}, "
            "\"planDate\": {}, \"figure\": {}, \"payPeriod\": {}, "
            "\"lowPercentile\": {}, \"highPercentile\": {}}},\n",
            JsonString(s.area), JsonString(s.currency), JsonString(s.industry), s.sizeMillions,
            JsonString(s.planDate), JsonString(s.median ? "median" : "mean"),
            JsonString(PayPeriodKeyword(s.payPeriod)), s.lowPercentile, s.highPercentile);
        out += "  \"positions\": [";
        for (std::size_t i = 0; i < priced.size(); ++i) {
            const auto& p = priced[i];
            auto trio = [&](double TPayFigures::*f) {
                return fmt::format("{{\"low\": {}, \"middle\": {}, \"high\": {}}}", num(p.low.*f),
                                   num(p.middle.*f), num(p.high.*f));
            };
            out +=
                fmt::format("{}\n    {{\"id\": {}, \"title\": {}, \"base\": {}, \"incentive\": {}, "
                            "\"total\": {}}}",
                            i ? "," : "", p.id, JsonString(p.title), trio(&TPayFigures::base),
                            trio(&TPayFigures::incentive), trio(&TPayFigures::total));
        }
        out += priced.empty() ? "],\n" : "\n  ],\n";
        out += "  \"errors\": [";
        for (std::size_t i = 0; i < errors.size(); ++i)
            out += fmt::format("{}\n    {{\"where\": {}, \"message\": {}}}", i ? "," : "",
                               JsonString(errors[i].first), JsonString(errors[i].second));
        out += errors.empty() ? "]\n}\n" : "\n  ]\n}\n";
        std::cout << out;
    } else if (format == "csv") {
        std::cout << "id,title,base_low,base_middle,base_high,incentive_low,incentive_middle,"
                     "incentive_high,total_low,total_middle,total_high\n";
        for (const auto& p : priced)
            std::cout << fmt::format(
                "{},{},{},{},{},{},{},{},{},{},{}\n", p.id, CsvField(p.title), num(p.low.base),
                num(p.middle.base), num(p.high.base), num(p.low.incentive), num(p.middle.incentive),
                num(p.high.incentive), num(p.low.total), num(p.middle.total), num(p.high.total));
    } else if (!priced.empty()) {
        std::cout << fmt::format("Area: {} ({})\nIndustry: {}  Size: {} million  Planning date: "
                                 "{}\n{} figures, {}; low {}th, high {}th percentile\n\n",
                                 s.area, s.currency, s.industry, s.sizeMillions, s.planDate,
                                 s.median ? "Median" : "Mean", PayPeriodKeyword(s.payPeriod),
                                 s.lowPercentile, s.highPercentile);
        const char* rows[3] = {"Base", "Incentive", "Total"};
        double TPayFigures::*fields[3] = {&TPayFigures::base, &TPayFigures::incentive,
                                          &TPayFigures::total};
        for (const auto& p : priced) {
            std::cout << fmt::format("{} (id {})\n", p.title, p.id);
            std::cout << fmt::format("  {:<10}{:>14}{:>14}{:>14}\n", "", "Low", "Middle", "High");
            for (int k = 0; k < 3; ++k)
                std::cout << fmt::format("  {:<10}{:>14}{:>14}{:>14}\n", rows[k],
                                         num(p.low.*fields[k]), num(p.middle.*fields[k]),
                                         num(p.high.*fields[k]));
            std::cout << "\n";
        }
    }
    return errors.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kHelp;
        return args.empty() ? 2 : 0;
    }
    try {
        const std::string command = args[0];
        if (command != "price" && command != "areas")
            throw TUsageError{fmt::format("Unknown command \"{}\"", command)};
        args.erase(args.begin());
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << kHelp;
            return 0;
        }
        return command == "areas" ? Areas(args, argv[0]) : Price(args, argv[0]);
    } catch (const TUsageError& e) {
        std::cerr << "movra: " << e.text << "\nTry \"movra --help\".\n";
        return 2;
    } catch (const EPricingError& e) {
        std::cerr << "movra: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "movra: " << e.what() << "\n";
        return 1;
    }
}
