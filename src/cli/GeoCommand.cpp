/*
 * Prices one position in each area of a CSV file by driving the geographic view-model without a
 * window. Run checks the options, reads the area file, opens the session, builds the position's
 * record, starts the view, imports the areas and exports the rows for Print. Rows go to standard
 * output or the --out file, while everything the import has to say goes to standard error. Areas
 * that are not found do not stop the output but do change the exit status.
 */
#include "cli/GeoCommand.h"

#include "base/TMyFileStream.h"
#include "cli/Arguments.h"
#include "cli/PricingSession.h"
#include "cli/TerminalText.h"
#include "platform/TMessages.h"
#include "refdata/areas/ZipData.h"
#include "session/TRunContext.h"
#include "views/base/ViewText.h"
#include "views/geographic/AreaListExport.h"
#include "views/geographic/TAreaTableView.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace movra::cli {

namespace geo = movra::views::geographic;

const char* const kGeoHelp =
    R"(  movra geo (--position TITLE | --id N) --areas FILE.csv [options]
                     the rows of the "Geographic List" view: the position in each
                     area of the CSV file (columns CITY, STATE, ZIP, COUNTRY and
                     SALARY, as File > Import reads them), with the survey salary,
                     the actual salary and the cost of living, each in the area's
                     own currency; lines whose area is not found are reported on
                     standard error
  --format F         table (default), csv, json or xlsx (with --out FILE)
  --out FILE         write to FILE (replaced whole) instead of standard output
  (the profile options of "movra price" apply)
)";

namespace {

// Every box of the view (the import's messages) goes to standard error.
class TStderrMessages : public platform::TMessages {
public:
    // Nobody is there to answer, so a box returns its default result at once, or "no" when the
    // request names none.
    platform::TModalResult Show(const platform::TMessageRequest& r) override {
        std::string text = r.text;
        // A bare carriage return would send the terminal back to the line's start and let the next
        // words overwrite it.
        for (char& c : text)
            if (c == '\r')
                c = '\n';
        std::cerr << "movra: " << TerminalText(text) << "\n";
        return r.defaultResult == platform::mrNone ? platform::mrNo : r.defaultResult;
    }
};

std::string Json(const geo::TAreaExportTable& t) {
    std::string out = "{\n  \"profile\": {";
    for (std::size_t i = 0; i < t.profileLines.size(); ++i)
        out += fmt::format("{}{}: {}", i ? ", " : "", JsonString(t.profileLines[i].first),
                           JsonString(t.profileLines[i].second));
    out += "},\n  \"rows\": [";
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const geo::TAreaExportRow& r = t.rows[i];
        // Opens the row's object and leaves it open: the amounts may follow, and the closing brace
        // is added after them. Doubled braces are fmt's way of writing a single one.
        out +=
            fmt::format("{}\n    {{\"row\": {}, \"area\": {}, \"currency\": {}, \"available\": {}, "
                        "\"typedArea\": {}",
                        i ? "," : "", r.row, JsonString(r.area), JsonString(r.currency),
                        r.available ? "true" : "false", r.typedArea ? "true" : "false");
        // An unavailable row leaves out the three amounts, so a reader of the JSON cannot mistake
        // them for zeros.
        if (r.available)
            out +=
                fmt::format(", \"salary\": {:.{}f}, \"actual\": {:.{}f}, \"costOfLiving\": {:.{}f}",
                            r.sal, t.decimals, r.act, t.decimals, r.col, t.decimals);
        out += "}";
    }
    // The closing bracket follows directly when there are no rows, which gives "[]".
    out += t.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

void Print(std::ostream& os, const geo::TAreaExportTable& t, const std::string& format) {
    if (format == "xlsx") {
        os << geo::ExportAreaXlsx(t);
        return;
    }
    if (format == "csv") {
        os << geo::ExportAreaCsv(t);
        return;
    }
    if (format == "json") {
        os << Json(t);
        return;
    }
    for (const auto& [caption, value] : t.profileLines)
        os << caption << ": " << value << "\n";
    os << "\n";
    os << fmt::format("{:>5}  {:<44}{:>26}{:>26}{:>26}\n", t.header[0], t.header[1], "Salary",
                      "Actual", "Cost of Living");
    // Three cases: an unavailable area says so, a zero gives an empty cell, and any other value
    // follows its currency, since the currency can differ from row to row.
    auto amount = [&](const geo::TAreaExportRow& r, double v) -> std::string {
        if (!r.available)
            return "(not available)";
        return v == 0 ? std::string() : r.currency + " " + views::base::ViewNumber(v, t.decimals);
    };
    // The note for an unavailable area stands under Salary and Cost of Living; Actual stays blank
    // there.
    for (const geo::TAreaExportRow& r : t.rows)
        os << fmt::format("{:>5}  {:<44}{:>26}{:>26}{:>26}\n", r.row, r.area, amount(r, r.sal),
                          r.available ? amount(r, r.act) : "", amount(r, r.col));
}

int Run(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
    TPricingOptions options;
    options.dataFolder = dataFolder;
    std::optional<std::string> title, areasFile, outFile;
    std::optional<std::uint16_t> id;
    std::string format = "table";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw TUsageError{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--position")
            title = AsUtf8(value());
        else if (a == "--id") {
            const std::string v = value();
            const double n = NumberArg(a, v);
            // Position ids are 16 bits wide and start at 1. The negated range also refuses NaN,
            // and 12.5 fails the floor test.
            if (!(n >= 1 && n <= 65535) || n != std::floor(n))
                throw TUsageError{fmt::format("--id needs a position id: got \"{}\"", v)};
            id = static_cast<std::uint16_t>(n);
        } else if (a == "--areas") {
            areasFile = value();
        } else if (ReadProfileOption(args, i, options)) {
            // --profile, --area, --industry, --size, ... as movra price reads them
        } else if (ReadOutputOption(args, i, format, outFile)) {
            // --format, --out
        } else
            throw TUsageError{fmt::format("Unknown option \"{}\"", a)};
    }
    CheckIndustryGivenOnce(options);
    // The two flags are equal when both options are given or neither is, so one test covers both
    // mistakes.
    if (title.has_value() == id.has_value())
        throw TUsageError{"Give one position (--position TITLE or --id N)"};
    if (!areasFile)
        throw TUsageError{"No areas given (use --areas FILE.csv)"};
    CheckWorkbookTarget(format, outFile.has_value());
    // Opened before the session, so a mistyped file name is reported without loading the survey
    // data first.
    std::ifstream in(*areasFile, std::ios::binary);
    if (!in)
        throw EPricingError(fmt::format("Cannot open the area file {}", TerminalText(*areasFile)));
    std::ostringstream csv;
    csv << in.rdbuf();

    TPricingSession session(options);
    session::TRunContext& run = session.Run();
    const std::uint16_t pos = id ? *id : session.FindTitle(*title);
    views::base::TViewRunState state;
    engine::TAllPosDataRec indiv{};
    // The order matters: an id of 0 or past the last position is refused before BuildPosRec is
    // asked for it. A position that exists but cannot be built ends with the same message.
    if (pos == 0 || pos > run.Positions().Count() ||
        run.BuildPosRec(pos, indiv) != engine::TBuildResult::Built)
        throw EPricingError(fmt::format("No survey data for position {}", pos));
    TStderrMessages boxes;
    geo::TAreaTable table(run, boxes);
    views::table::TTableRunState sorts;
    geo::TAreaTableView view(run, state, boxes, {}, table, indiv, sorts);
    view.Start();
    // ZIP codes are optional: if their file cannot be read, a warning is written, the optional
    // stays empty and the import gets a null pointer instead of the table.
    std::optional<std::vector<refdata::areas::TZipCodeFileRec>> zips;
    try {
        zips = refdata::areas::ReadZipFile(run.DataFolder());
    } catch (const std::exception& e) {
        std::cerr << "movra: " << TerminalText(e.what()) << " (ZIP codes are ignored)\n";
    }
    const geo::TAreaImportResult result = view.ImportCsv(csv.view(), true, zips ? &*zips : nullptr);
    // Without a usable header there are no rows to show, so the command ends before any output is
    // written.
    if (!result.headerOk)
        return 1;
    for (const std::string& line : result.notFound)
        std::cerr << "movra: Not found: " << TerminalText(line) << "\n";
    const geo::TAreaExportTable t = geo::ExportAreaTable(view);
    if (!outFile)
        Print(std::cout, t, format);
    else {
        // Collected in memory before saving, so a failure while formatting cannot leave a
        // half-written file.
        std::ostringstream text;
        Print(text, t, format);
        movra::base::SaveFileAtomic(*outFile, text.view());
    }
    // Success needs at least one imported area and none missing. With ten lines and one not found,
    // the other rows are still written, yet the status is 1, so a script can notice the gap.
    return result.notFound.empty() && result.imported > 0 ? 0 : 1;
}

} // namespace

// Usage errors give 2 and point to the help; other exceptions, such as an area file that cannot be
// opened, give 1.
int GeoCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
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
