/*
 * Prints the components of one named hybrid job, with the weight total and hybrid salary, as a
 * table or as CSV. HybridCommand wraps Run and turns its exceptions into exit statuses. Run reads
 * the options, opens a pricing session, checks the name against the session's hybrids, then starts
 * a view over the same run and reads the rows from it. The requested name has to be in the hybrids
 * object before the view starts.
 */
#include "cli/HybridCommand.h"

#include "cli/Arguments.h"
#include "cli/PricingSession.h"
#include "cli/TerminalText.h"
#include "session/TRunContext.h"
#include "views/hybrid/THybridView.h"

#include <fmt/format.h>
#include <iostream>
#include <optional>

namespace movra::cli {

namespace hy = movra::views::hybrid;

const char* const kHybridHelp =
    R"(  movra hybrid --position NAME [options]
                     the "Hybrid Jobs" tab for the hybrid job NAME: each
                     component's weight, salary and weighted salary, the
                     weighting total and the hybrid salary
  --format F         table (default) or csv
  --hybrids FILE     the hybrid jobs file (default: the user's own)
  (the profile options of "movra price" apply)
)";

namespace {

// Quotes a field for CSV and doubles the quotes inside it: Clerk "A" becomes "Clerk ""A""".
std::string CsvField(const std::string& s) {
    std::string out = "\"";
    for (const char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

int Run(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
    TPricingOptions options;
    options.dataFolder = dataFolder;
    std::optional<std::string> name;
    std::string format = "table";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop's own step then
        // passes both. `a` still refers to the option.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--position")
            name = value();
        else if (ReadProfileOption(args, i, options)) {
            // --profile, --area, --industry, --size, --hybrids, ... as movra price reads them
        } else if (a == "--format") {
            format = value();
            if (format != "table" && format != "csv")
                throw TUsageError{fmt::format("--format must be table or csv: got \"{}\"", format)};
        } else
            throw TUsageError{fmt::format("Unknown option \"{}\"", a)};
    }
    if (!name || name->empty())
        throw TUsageError{"Give the hybrid: --position NAME"};
    TPricingSession session(options);
    session::TRunContext& run = session.Run();
    engine::THybrids* hybrids = run.Hybrids();
    // A negative index from Find means the name is unknown. This ends in exit status 1, not the 2
    // of a usage error.
    if (!hybrids || hybrids->Find(*name) < 0)
        throw EPricingError(fmt::format("No hybrid job named \"{}\"", *name));
    hybrids->RequestedHybridName = *name;

    // These objects are declared ahead of the view that is built with them, so they are destroyed
    // after it.
    TTerminalMessages boxes;
    views::base::TViewRunState state;
    views::table::TTableRunState sorts;
    hy::THybridViewState hstate;
    hy::THybridView v(run, state, boxes, {}, sorts, {}, hstate);
    v.Start();
    const std::string weights = v.WeightLabel().text, salary = v.SalaryLabel().text;
    if (format == "csv") {
        std::cout << "\"#\",\"Position\",\"Weighting %\",\"Salary\",\"Weighted Salary\"\r\n";
        // Grid rows count from 1. CSV asks for the cells with `false` as the last argument, the
        // table with `true`, so the two may differ in form. Just the title is quoted here.
        for (int row = 1; row <= v.ComponentCount(); ++row)
            std::cout << row << "," << CsvField(AsUtf8(v.GetGridData(1, row, false))) << ","
                      << v.GetGridData(2, row, false) << "," << v.GetGridData(3, row, false) << ","
                      << v.GetGridData(4, row, false) << "\r\n";
    } else {
        std::cout << "Hybrid Name: " << AsUtf8(v.Selected()->Name) << "\n\n"
                  << fmt::format("{:>3}  {:<40}{:>14}{:>18}{:>18}\n", "#", "Position",
                                 "Weighting %", v.CalcTypeName(), "Weighted Salary");
        for (int row = 1; row <= v.ComponentCount(); ++row)
            std::cout << fmt::format(
                "{:>3}  {:<40}{:>14}{:>18}{:>18}\n", row, AsUtf8(v.GetGridData(1, row, true)),
                v.GetGridData(2, row, true), AsUtf8(v.GetGridData(3, row, true)),
                v.GetGridData(4, row, true));
        // The two label texts were taken after Start; the CSV form leaves them out.
        std::cout << "\n" << weights << "   " << salary << "\n";
    }
    v.Close();
    return 0;
}

} // namespace

int HybridCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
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
