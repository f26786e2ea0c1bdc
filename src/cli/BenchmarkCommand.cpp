/*
 * Runs the benchmark view-model without a window and writes its rows as a table, CSV, JSON or a
 * workbook. Run reads the options, opens a pricing session, starts the view over the session's
 * run, imports the CSV file if one is given, and exports the view once for Print. The hook that
 * reads the list from the profile must be in the options before the session is made.
 * BenchmarkCommand turns whatever is thrown into a message on standard error and an exit status.
 */
#include "cli/BenchmarkCommand.h"

#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "cli/Arguments.h"
#include "cli/PricingSession.h"
#include "cli/TerminalText.h"
#include "session/TRunContext.h"
#include "views/base/ViewText.h"
#include "views/benchmark/BenchmarkExport.h"
#include "views/benchmark/TBenchmarkView.h"

#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace movra::cli {

namespace bm = movra::views::benchmark;

const char* const kBenchmarkHelp =
    R"(  movra benchmark (--profile P.ZUL | --csv FILE) [options]
                     the "Benchmark List" of a profile file, or of a CSV file
                     imported as the view imports it (a header naming the JOB,
                     POSITION or TITLE column and optionally the SALARY or
                     INCOME column): each position's survey salary, the actual
                     salary and the market index
  --format F         table (default), csv, json or xlsx (with --out FILE)
  --out FILE         write to FILE (replaced whole) instead of standard output
  (the profile options of "movra price" apply)
)";

namespace {

// Writes to any stream, so standard output and the text collected for --out get the same bytes.
void Print(std::ostream& os, const bm::TBenchmarkExport& t, const std::string& format) {
    using views::base::ViewNumber;
    if (format == "xlsx") {
        os << bm::BenchmarkXlsx(t);
        return;
    }
    if (format == "csv") {
        os << bm::BenchmarkCsv(t);
        return;
    }
    // In the table a zero amount shows as an empty cell; the JSON rows below write it as a number.
    auto num = [&](double v, int d) { return v == 0 ? std::string() : ViewNumber(v, d); };
    if (format == "json") {
        std::string out = "{\n  \"profile\": {";
        // The separator goes before each entry but the first, so no comma is left at the end.
        for (std::size_t i = 0; i < t.profileLines.size(); ++i)
            out += fmt::format("{}{}: {}", i ? ", " : "", JsonString(t.profileLines[i].first),
                               JsonString(t.profileLines[i].second));
        out += "},\n  \"rows\": [";
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            const auto& x = t.rows[r];
            // The inner braces take the precision from the next argument: with 2 decimals, 51234.5
            // becomes 51234.50. The market index keeps one decimal whatever the profile uses.
            out += fmt::format("{}\n    {{\"row\": {}, \"position\": {}, \"survey\": {:.{}f}, "
                               "\"actual\": {:.{}f}, \"marketIndex\": {:.1f}, \"pelt\": {}}}",
                               r ? "," : "", x.row, JsonString(x.title), x.sal, t.decimals, x.act,
                               t.decimals, x.mi, JsonString(x.pelt));
        }
        // Without rows the bracket closes at once, giving "[]".
        out += t.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
        os << out;
        return;
    }
    for (const auto& [caption, value] : t.profileLines)
        os << caption << ": " << value << "\n";
    os << "\n"
       << fmt::format("{:>5}  {:<40}{:>18}{:>18}{:>10}  {}\n", "#", "Position", "Survey", "Actual",
                      "Index", "Pelt #");
    for (const auto& x : t.rows)
        os << fmt::format("{:>5}  {:<40}{:>18}{:>18}{:>10}  {}\n", x.row, x.title,
                          num(x.sal, t.decimals), num(x.act, t.decimals), num(x.mi, 1), x.pelt);
}

int Run(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
    TPricingOptions options;
    options.dataFolder = dataFolder;
    std::optional<std::string> csvFile, outFile;
    std::string format = "table";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--csv")
            csvFile = value();
        else if (ReadProfileOption(args, i, options)) {
            // --profile, --area, --industry, --size, ... as movra price reads them
        } else if (ReadOutputOption(args, i, format, outFile)) {
            // --format, --out
        } else
            throw TUsageError{fmt::format("Unknown option \"{}\"", a)};
    }
    // The usage checks come before the session, so a wrong command line is reported without
    // loading any data.
    CheckIndustryGivenOnce(options);
    if (!csvFile && !options.profileFile)
        throw TUsageError{"Give a list: --profile P.ZUL or --csv FILE"};
    CheckWorkbookTarget(format, outFile.has_value());

    // The list the profile file holds; read with the profile, so a damaged block is an error.
    static bm::TBenchmarkList list;
    // The lambda names `list` without capturing it, which works only because the list is static.
    options.profileBlocks = [](session::TRunContext& run, platform::TMessages& boxes) {
        list.AddProfileBlock(run, nullptr, boxes);
    };
    TPricingSession session(options);
    session::TRunContext& run = session.Run();

    TTerminalMessages boxes;
    views::base::TViewRunState state;
    views::table::TTableRunState sorts;
    bm::TBenchmarkSeams seams;
    // Lines that could not be used go to standard error, so they never mix with the rows on
    // standard output.
    seams.showNotFound = [](const std::string& file, const std::vector<std::string>& lines) {
        for (const std::string& l : lines)
            std::cerr << "movra: " << TerminalText(file)
                      << ": not imported: " << TerminalText(AsUtf8(l)) << "\n";
    };
    bm::TBenchmarkView v(run, state, boxes, {}, sorts, {}, list, seams);
    v.Start();
    if (csvFile) {
        // Binary mode hands the file's bytes, line breaks included, to the import unchanged.
        std::ifstream in(*csvFile, std::ios::binary);
        if (!in)
            throw EPricingError(fmt::format("Cannot open the CSV file {}", *csvFile));
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const bm::TImportResult r =
            v.ImportCsv(*csvFile, bytes.view(), bm::TImportStart::Overwrite);
        // Nothing imported ends the command here: no rows are printed and a file named by --out is
        // not touched.
        if (r.imported == 0)
            return 1;
    }
    const bm::TBenchmarkExport t = bm::ExportBenchmark(v);
    if (!outFile) {
        Print(std::cout, t, format);
        return 0;
    }
    // Rendered completely in memory first, so an error while formatting leaves an existing file as
    // it was.
    std::ostringstream text;
    Print(text, t, format);
    movra::base::SaveFileAtomic(*outFile, text.view());
    return 0;
}

} // namespace

int BenchmarkCommand(const std::vector<std::string>& args,
                     const std::filesystem::path& dataFolder) {
    // TUsageError does not derive from std::exception and needs its own handler; it alone gives
    // status 2 and the hint about --help.
    try {
        return Run(args, dataFolder);
    } catch (const TUsageError& u) {
        std::cerr << "movra: " << u.text << "\nTry \"movra --help\".\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "movra: " << TerminalText(e.what()) << "\n";
        return 1;
    }
}

} // namespace movra::cli
