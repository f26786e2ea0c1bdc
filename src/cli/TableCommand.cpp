/*
 * Prints the rows of one view for one position as text, CSV, JSON or a workbook. TableCommand
 * wraps Run and turns what it throws into a message and an exit status. Run reads the arguments,
 * refuses contradictory ones before a TPricingSession opens the release, and prices the position
 * for its checks and title alone. The figures printed come from a view built over the session's
 * run, whose exported table goes to PrintTable. With an output file the text is gathered in memory
 * and saved as the last step.
 */
#include "cli/TableCommand.h"

#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "cli/Arguments.h"
#include "cli/PricingSession.h"
#include "cli/TerminalText.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"
#include "session/TRunContext.h"
#include "views/base/ViewText.h"
#include "views/experience/TIndivProfileView.h"
#include "views/experience/TableExport.h"
#include "views/levels/LevelsExport.h"
#include "views/levels/TSalByLevelView.h"

#include <cmath>
#include <fmt/format.h>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace movra::cli {

namespace ex = movra::views::experience;
namespace lv = movra::views::levels;

// A const object at namespace scope is private to its source file by default; the extern
// declaration in the included header is what lets other sources link to this one.
const char* const kTableHelp =
    R"(  movra table --view experience (--position TITLE | --id N) [options]
                     the rows of the "Salaries By Experience/Size" view: the
                     position at each x-value (years of experience, or sizes
                     for executive positions), low percentile, middle and high
                     percentile, with the profile lines above them
  --measure M        base (default), total or incentive
  movra table --view levels (--position TITLE | --id N) [options]
                     the rows of the "Salaries By Level" view: all incumbents'
                     base salary, incentives and total compensation at the
                     organization's size, and for levelled positions the base
                     salaries of levels 1, 2 and 3 first
  --format xlsx      an XLSX workbook of the CSV's lines, the figures as
                     numbers; binary, so it goes to --out FILE or to a
                     redirected standard output, never to a terminal
  --out FILE         write to FILE (replaced whole) instead of standard output
  (the profile and output options of "movra price" apply)
)";

namespace {

// The first column: the row label, or the x-value.
std::string FirstCell(const views::base::TExportTable& t, std::size_t r) {
    // Labels may be fewer than rows: a row past the last label shows its x-value from column 0,
    // without decimals.
    return r < t.rowLabels.size() ? t.rowLabels[r] : views::base::ViewNumber(t.rows[r][0], 0);
}

// Any format other than xlsx, csv and json falls through to the aligned text table. The JSON and
// text branches index four header cells and columns 0 to 3 of each row unchecked, so a table must
// have them: column 0 is the x-value, 1 to 3 are the figures.
void PrintTable(std::ostream& os, const views::base::TExportTable& t, const std::string& format,
                const std::string& sheetName) {
    if (format == "xlsx") {
        os << views::base::TableXlsx(t, sheetName);
        return;
    }
    if (format == "csv") {
        os << views::base::TableCsv(t);
        return;
    }
    if (format == "json") {
        std::string out = "{\n  \"profile\": {";
        for (std::size_t i = 0; i < t.profileLines.size(); ++i)
            out += fmt::format("{}{}: {}", i ? ", " : "", JsonString(t.profileLines[i].first),
                               JsonString(t.profileLines[i].second));
        out += "},\n  \"header\": [";
        for (std::size_t c = 0; c < 4; ++c)
            out += (c ? ", " : "") + JsonString(t.header[c]);
        out += "],\n  \"rows\": [";
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            // A labelled row opens with a JSON string, an unlabelled one with its x-value as a
            // bare number, so readers must expect either type in the first place.
            if (r < t.rowLabels.size())
                out += fmt::format("{}\n    [{}", r ? "," : "", JsonString(t.rowLabels[r]));
            else
                out += fmt::format("{}\n    [{:.0f}", r ? "," : "", t.rows[r][0]);
            // The inner braces take the precision from t.decimals: 1234.5 with two decimals is
            // written 1234.50.
            for (std::size_t c = 1; c < 4; ++c)
                out += fmt::format(", {:.{}f}", t.rows[r][c], t.decimals);
            out += "]";
        }
        // An empty table closes its bracket at once, giving "rows": [] instead of a bracket on a
        // line of its own.
        out += t.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
        os << out;
        return;
    }
    for (const auto& [caption, value] : t.profileLines)
        os << caption << ": " << value << "\n";
    os << "\n";
    // Row labels are read from the left, x-values from the right.
    const bool labels = !t.rowLabels.empty();
    // Widths pad but never cut: a label longer than 28 characters pushes the figures of its row to
    // the right. The format is put together at run time, so fmt cannot check it while compiling
    // and needs fmt::runtime.
    const std::string first = labels ? "{:<28}" : "{:>22}";
    const std::string line = first + "{:>18}{:>18}{:>18}\n";
    os << fmt::format(fmt::runtime(line), t.header[0], t.header[1], t.header[2], t.header[3]);
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        os << fmt::format(fmt::runtime(line), FirstCell(t, r),
                          views::base::ViewNumber(t.rows[r][1], t.decimals),
                          views::base::ViewNumber(t.rows[r][2], t.decimals),
                          views::base::ViewNumber(t.rows[r][3], t.decimals));
}

// Gives 0 only when everything was printed or saved; every failure leaves as an exception for
// TableCommand to report. An option handled here that is given twice keeps its last value.
int Run(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
    TPricingOptions options;
    options.dataFolder = dataFolder;
    std::optional<std::string> view, title;
    std::optional<std::uint16_t> id;
    int measure = ex::stBase;
    bool measureGiven = false;
    std::string format = "table";
    std::optional<std::string> outFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures the loop index by reference and moves it onto the value, so the loop's own step
        // then passes it: "--view levels" at 0 and 1 goes on at 2. The next argument is taken
        // whatever it looks like, even when it starts with dashes. The reference `a` stays bound
        // to the option's name for the message.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--view")
            view = value();
        else if (a == "--position")
            title = AsUtf8(value());
        else if (a == "--id") {
            const std::string v = value();
            const double n = NumberArg(a, v);
            // The range is tested in negated form so that a NaN, which fails every comparison, is
            // refused too. It has to come before the cast, because converting a double that does
            // not fit 16 bits is undefined. 12.5 passes the range and fails the floor test.
            if (!(n >= 1 && n <= 65535) || n != std::floor(n))
                throw TUsageError{fmt::format("--id needs a position id: got \"{}\"", v)};
            id = static_cast<std::uint16_t>(n);
        } else if (a == "--measure") {
            // Remembered apart from the value, since "--measure base" leaves `measure` just as the
            // default does, and the levels view must refuse both spellings of the option alike.
            measureGiven = true;
            const std::string v = value();
            if (v == "base")
                measure = ex::stBase;
            else if (v == "total")
                measure = ex::stTotal;
            else if (v == "incentive")
                measure = ex::stIncentive;
            else
                throw TUsageError{
                    fmt::format("--measure must be base, total or incentive: got \"{}\"", v)};
        } else if (ReadProfileOption(args, i, options)) {
            // --profile, --area, --industry, --size, ... as movra price reads them
        } else if (ReadOutputOption(args, i, format, outFile)) {
            // --format, --out
        } else
            throw TUsageError{fmt::format("Unknown option \"{}\"", a)};
    }
    CheckIndustryGivenOnce(options);
    if (!view)
        throw TUsageError{"No view given (use --view experience or --view levels)"};
    if (*view != "experience" && *view != "levels")
        throw TUsageError{fmt::format("--view must be experience or levels: got \"{}\"", *view)};
    if (*view == "levels" && measureGiven)
        throw TUsageError{"--measure is for --view experience: the levels view shows all three"};
    // Equal answers mean neither or both were given, so this one test covers the two mistakes.
    // After it exactly one is set, which makes the unchecked *title below valid.
    if (title.has_value() == id.has_value())
        throw TUsageError{"Give one position (--position TITLE or --id N)"};
    // Asked before the session is built, so an unsuitable target for a workbook is refused without
    // opening the release.
    CheckWorkbookTarget(format, outFile.has_value());

    // Declared ahead of the view objects, which work on its run by reference: locals are destroyed
    // in reverse order, so the views are gone before the session ends.
    TPricingSession session(options);
    session::TRunContext& run = session.Run();
    const std::uint16_t pos = id ? *id : session.FindTitle(*title);
    // The checks of `movra price`, with its messages.
    const TPricedPosition priced = session.Price(pos);

    views::base::TViewRunState state;
    ex::TIndividualPosition indiv;
    if (run.BuildPosRec(pos, indiv.rec) != engine::TBuildResult::Built)
        throw EPricingError(fmt::format("No survey data for \"{}\"", priced.title));
    // For the levels view this is still the base measure, because --measure was refused above.
    indiv.subTab = measure;
    // Collects the output only when a file is wanted; otherwise the table goes straight to
    // standard output and this stays empty.
    std::ostringstream text;
    std::ostream& os = outFile ? static_cast<std::ostream&>(text) : std::cout;
    if (*view == "levels") {
        lv::TSalByLevelView v(run, state, platform::Messages(), {}, indiv, false);
        v.Start();
        PrintTable(os, lv::ExportTable(v), format, lv::kLevelsSheetName);
    } else {
        ex::TIndivProfileView v(run, state, platform::Messages(), {}, indiv, false);
        v.Start();
        PrintTable(os, ex::ExportTable(v), format, ex::kXlsxSheetName);
    }
    // A file that cannot be written is reported with its name; the old file stays as it was.
    if (outFile)
        movra::base::SaveFileAtomic(*outFile, text.view());
    return 0;
}

} // namespace

// Only a usage error adds the hint at --help and gives 2; a position that cannot be priced or a
// release that cannot be read ends in the second handler with its own message and 1.
int TableCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
    try {
        return Run(args, dataFolder);
    } catch (const TUsageError& u) {
        std::cerr << "movra: " << u.text << "\nTry \"movra --help\".\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "movra: " << e.what() << "\n";
        return 1;
    }
}

} // namespace movra::cli
