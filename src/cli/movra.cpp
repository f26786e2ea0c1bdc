// movra: the salary engine for analysts and scripts.
//
//   movra price [profile options] (--position TITLE | --id N | --csv FILE)... [--format F]
//   movra areas [TEXT]
//   movra positions [TEXT]
//   movra industries TEXT
//   movra table ..., movra geo ... (TableCommand.h, GeoCommand.h)
//   movra plan --profile P.ZUL, movra grades
//
// Figures go to standard output; errors go to standard error and make the exit status
// non-zero (1: a position, area or file could not be priced or read; 2: wrong usage). A batch
// of titles keeps going past a bad row and reports each bad row.
#include "cli/Arguments.h"
#include "cli/BenchmarkCommand.h"
#include "cli/GeoCommand.h"
#include "cli/HybridCommand.h"
#include "cli/IndustryCodes.h"
#include "cli/PlanCommand.h"
#include "cli/PositionSearch.h"
#include "cli/PriceRun.h"
#include "cli/PricingSession.h"
#include "cli/TableCommand.h"
#include "cli/TerminalText.h"
#include "cli/TitleList.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace movra::cli;
namespace fs = std::filesystem;

// Printed for a call without arguments and for every help request, always followed by the help
// texts of the other commands. Two of its figures are written out by hand and have to follow the
// code: the 65536 bytes of a row is kMaxRowBytes (64 * 1024), and the 25 miles of --near is the
// fallback in Areas.
constexpr const char* kHelp = R"(Usage:
  movra price [options] --position TITLE [--position TITLE ...]
  movra price [options] --id N [--id N ...]
  movra price [options] --csv FILE
  movra areas [TEXT] [--data DIR]
  movra areas --zip CODE [--data DIR]
  movra areas --near AREA [--radius 25mi] [--data DIR]
  movra positions [TEXT] [--codes] [--data DIR]
  movra industries TEXT [--data DIR]
  movra --help

Prices positions for an organization profile: base salary, incentive and total
compensation at the low percentile, the middle figure (mean or median) and the
high percentile.

Positions (any mix, priced in the order given):
  --position TITLE   a position by its exact title (letters compared without case;
                     an unknown title gets the titles it may mean)
  --id N             a position by its id
  --csv FILE         a file of titles, one a row (the first field of each row; a
                     field in double quotes may hold commas). A bad row is reported
                     on standard error and the rest are still priced. Rows are UTF-8
                     (a row that is not is read as Windows-1252) of at most 65536
                     bytes; a longer row is skipped.

Profile (the default profile unless --profile; the options below change it):
  --profile FILE.ZUL an organization profile saved by the main program; it is only
                     read, and one that cannot be priced as saved (its area or
                     industry is no longer in the data) is an error
  --area NAME        the area by its full name ("United States Average",
                     "Portland-Vancouver-Hillsboro, Oregon", "Toronto, Canada");
                     "movra areas" lists them; a user-defined average by its
                     name ("Our Offices, User-Defined")
  --averages FILE    the user-defined averages file (default: the user's own
                     MOVRA.USR, when there is one); it is only read
  --hybrids FILE     the hybrid jobs file that --position may name (default: the
                     user's own MovraWin.hyb, when there is one); it is only read
  --industry CODE    the industry code ("0000" for all industries)
  --naics CODE       the industry by its NAICS code (outside the United States and
                     Canada: a NACE code); "movra industries" lists the codes
  --nace CODE        the industry by its NACE code
  --ntee CODE        the industry by its NTEE code
  --size MILLIONS    the organization's size in millions of the area's currency
  --plan-date DATE   the planning date, YYYY-MM-DD, from 1977-01-01 to three
                     years after the data date (default: today, or that last
                     date when today lies beyond it)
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
  movra areas --zip CODE
                     the area a ZIP or postal code closest matches, and its post
                     office, as the ZIP code search finds them
  movra areas --near AREA --radius R
                     the areas within R of AREA (its full name), as the radius
                     dialog lists them; R in miles ("50", "50mi") or kilometres
                     ("80km"), 25 miles by default, at most 1,000 miles

Positions:
  movra positions TEXT
                     the titles TEXT finds, one a line, as the position finder
                     finds them: titles that begin with TEXT (without case); for
                     a code (Pelt "160.162-010", SOC or survey code) the positions
                     with it; else titles that sound like TEXT, else those that
                     hold each of its words. --codes adds each one's Pelt, SOC and survey
                     codes after tabs. Exit status 1 when none matches.
Industries:
  movra industries TEXT  the industries whose names hold TEXT (letters compared
                     without case), or whose industry, NAICS or SEC code begins
                     with it: industry code, NAICS, SEC and name, one a line.
                     Exit status 1 when none matches.

Exit status: 0 when every position was priced; 1 when something could not be
priced or read (unknown position, unknown area, no data for the country, a bad
row of a batch); 2 for wrong usage.
)";

// The data folder handed to each command that reads the release, as the default behind --data. The
// link /proc/self/exe names the running binary itself, so a start through PATH or a symbolic link
// still leads to the folder the program lies in: /opt/movra/bin/movra gives /opt/movra/bin.
fs::path ProgramFolder(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    // Without that link, argv0 is resolved against the current directory: "bin/movra" started in
    // /opt gives /opt/bin. The error_code overloads keep both steps from throwing, which matters
    // because a failure here would otherwise hide the command's own message.
    return fs::absolute(argv0, ec).parent_path();
}

// Runs one of three searches, tested in the order --zip, --near, text, and returns the exit
// status. Errors of the parser and of the searches are not handled here; they travel as exceptions
// to main, which turns them into a message and a status.
int Areas(const std::vector<std::string>& args, const char* argv0) {
    const TAreasArguments parsed = ParseAreasArguments(args, ProgramFolder(argv0));
    const fs::path& folder = parsed.dataFolder;
    const std::string& text = parsed.text;
    // The result is printed without a test, so this branch either gives one line, area and post
    // office parted by a tab, or leaves by an exception.
    if (parsed.zip) {
        const TZipArea a = AreaOfZip(folder, *parsed.zip);
        std::cout << a.area << "\t" << a.postOffice << "\n";
        return 0;
    }
    if (parsed.near) {
        // The radius is already in miles here, whichever unit was typed; without --radius it is
        // 25.
        const auto within =
            AreasWithinRadius(folder, *parsed.near, parsed.radiusMiles.value_or(25));
        for (const auto& n : within)
            std::cout << n << "\n";
        // An empty circle is no error: nothing goes to standard error, and only the status 1 tells
        // a script that no area was found.
        return within.empty() ? 1 : 0;
    }
    const auto names = MatchingAreas(folder, text);
    for (const auto& n : names)
        std::cout << n << "\n";
    // The loop above has printed nothing in this case, so standard output stays empty and a script
    // reading it sees no stray line. The typed text goes through EchoText before it is repeated in
    // the message.
    if (names.empty()) {
        std::cerr << fmt::format("movra: No area name begins with or contains \"{}\"\n",
                                 EchoText(text));
        return 1;
    }
    return 0;
}

// Turns the arguments into a queue of positions and hands it to PricePositions, whose result
// becomes the exit status. The checks in between run before any figure is printed, so a call that
// fails here leaves standard output empty.
int Price(const std::vector<std::string>& args, const char* argv0) {
    // Not const, because the requests are moved out of it below. The two references that follow
    // point into it, so it has to live until PricePositions returns.
    TPriceArguments parsed = ParsePriceArguments(args, ProgramFolder(argv0));
    const TPricingOptions& options = parsed.options;
    const std::string& format = parsed.format;
    // Only the requests are moved from; options and format are other members and stay valid.
    TPositionQueue queue(std::move(parsed.requests), parsed.csvFiles);
    // Tested before the empty queue, so a file that cannot be opened is reported by its name with
    // status 1 and not as a call without positions, which would be status 2.
    if (queue.Unopened()) {
        std::cerr << "movra: Cannot open the position file " << TerminalText(*queue.Unopened())
                  << "\n";
        return 1;
    }
    if (queue.Empty())
        throw TUsageError{"No position given (use --position, --id or --csv)"};
    // Only "json" and "csv" are told apart here; any other word ends as the table without an
    // error, so a new format needs a branch here as well as in the parser.
    const TOutputFormat f = format == "json"  ? TOutputFormat::Json
                            : format == "csv" ? TOutputFormat::Csv
                                              : TOutputFormat::Table;
    return PricePositions(options, queue, f, std::cout, std::cerr);
}

} // namespace

// Picks the command, runs it and maps every outcome to an exit status. Help is answered first,
// then the command word is checked and taken off, then the commands are tried one by one; what
// they throw as TUsageError ends as 2, other standard exceptions as 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A call without arguments gets the same text as --help but status 2, since a script that lost
    // its arguments should not take it for success.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kHelp << "\n"
                  << kTableHelp << kBenchmarkHelp << kHybridHelp << kGeoHelp << kPlanHelp;
        return args.empty() ? 2 : 0;
    }
    try {
        // A copy, not a reference: the erase below moves the next argument into args[0], and a
        // reference would then name that one.
        const std::string command = args[0];
        // Every command word has to stand in this list and have a branch below. The last return
        // takes whatever is not "areas" for "price", so a word added only here would be run as a
        // pricing call.
        if (command != "price" && command != "areas" && command != "positions" &&
            command != "table" && command != "industries" && command != "benchmark" &&
            command != "geo" && command != "plan" && command != "grades" && command != "hybrid")
            throw TUsageError{fmt::format("Unknown command \"{}\"", command)};
        // The commands see only their own arguments: "price --id 5" leaves "--id" and "5".
        args.erase(args.begin());
        // The negated part lets "movra table --help" pass this line and reach the shared help
        // below; the next five commands do the same. Only the first argument counts, so in "movra
        // table x --help" the word goes to TableCommand.
        if (command == "table" && !(!args.empty() && (args[0] == "--help" || args[0] == "-h")))
            return TableCommand(args, ProgramFolder(argv[0]));
        if (command == "benchmark" && !(!args.empty() && (args[0] == "--help" || args[0] == "-h")))
            return BenchmarkCommand(args, ProgramFolder(argv[0]));
        if (command == "hybrid" && !(!args.empty() && (args[0] == "--help" || args[0] == "-h")))
            return HybridCommand(args, ProgramFolder(argv[0]));
        if (command == "geo" && !(!args.empty() && (args[0] == "--help" || args[0] == "-h")))
            return GeoCommand(args, ProgramFolder(argv[0]));
        if (command == "plan" && !(!args.empty() && (args[0] == "--help" || args[0] == "-h")))
            return PlanCommand(args, ProgramFolder(argv[0]));
        // The one command here that gets no program folder.
        if (command == "grades" && !(!args.empty() && (args[0] == "--help" || args[0] == "-h")))
            return GradesCommand(args, std::cout, std::cerr);
        // Reached with --help after any command word, including those whose branches above stepped
        // aside for it. It stands before the remaining commands so that their parsers do not get
        // the word.
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << kHelp << "\n"
                      << kTableHelp << kBenchmarkHelp << kHybridHelp << kGeoHelp << kPlanHelp;
            return 0;
        }
        if (command == "positions") {
            // The search has a usage exception of its own. Thrown again as TUsageError inside the
            // outer try, it reaches the handler below, so a wrong "positions" call ends with the
            // hint and status 2 like the others.
            try {
                return PositionsCommand(args, ProgramFolder(argv[0]), std::cout, std::cerr);
            } catch (const EPositionsUsage& e) {
                throw TUsageError{e.what()};
            }
        }
        if (command == "industries")
            return Industries(args, ProgramFolder(argv[0]));
        // Only "areas" and "price" are left at this point.
        return command == "areas" ? Areas(args, argv[0]) : Price(args, argv[0]);
    } catch (const TUsageError& e) {
        // This type carries its message in a field, not in what(). The text may repeat what was
        // typed, as with an unknown command, so it passes through TerminalText before it is
        // printed.
        std::cerr << "movra: " << TerminalText(e.text) << "\nTry \"movra --help\".\n";
        return 2;
    } catch (const EPricingError& e) {
        std::cerr << "movra: " << TerminalText(e.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        // The last stop for standard exceptions, such as a failed allocation or a file system
        // error: one line and status 1 instead of an abort.
        std::cerr << "movra: " << TerminalText(e.what()) << "\n";
        return 1;
    }
}
