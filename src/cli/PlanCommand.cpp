/*
 * Prints the salary planning sheet of a profile, and lists or imports pay grade tables. RunPlan
 * loads the grades, hands the session a callback that reads the profile's blocks into the plan
 * data, then prices the sheet and exports it in the chosen format. RunGrades works on the grade
 * file alone, without a pricing session. Both run inside Guarded, which turns exceptions into exit
 * statuses, and both send message boxes to an error stream. Titles are held in Windows-1252 and
 * converted from and to UTF-8 at the edges.
 */
#include "cli/PlanCommand.h"

#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "cli/Arguments.h"
#include "cli/PricingSession.h"
#include "cli/TerminalText.h"
#include "engine/TJobRemap.h"
#include "platform/Folders.h"
#include "session/TRunContext.h"
#include "views/benchmark/TBenchmarkList.h"
#include "views/experience/TIndividualPosition.h"
#include "views/geographic/TAreaTable.h"
#include "views/planning/PlanExport.h"
#include "views/planning/TPayGrades.h"
#include "views/planning/TSalPlanSheet.h"

#include <fmt/format.h>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace movra::cli {

namespace pl = movra::views::planning;
namespace bm = movra::views::benchmark;
namespace fs = std::filesystem;

const char* const kPlanHelp =
    R"(  movra plan --profile FILE.ZUL [options]
                     the salary planning sheet saved in the profile: each
                     department's employees with the survey estimate, midpoint,
                     compa ratio, planned action and increase, its totals, and
                     the totals of all departments; rows out of their grade's
                     range or below the market's low figure are flagged
  --grades DIR       the folder of ZuPayGrades.dat (default: the user's folder)
  --grade-table T    the pay grade table of the midpoints (default: Default Grades)
  --market-index     the market index instead of the compa ratio
  --flagged          only the flagged rows
  --format F         table (default), csv, json or xlsx; --out FILE as for table
  movra grades [--table TITLE] [--format table|csv|json] [--grades DIR]
                     the pay grade tables: grade, minimum, midpoint, maximum
  movra grades --import FILE [--grades DIR]
                     adds the table of an import file to ZuPayGrades.dat
)";

namespace {

// Boxes of the sheet and the tables go to standard error; questions take their default.
class TErrMessages final : public platform::TMessages {
public:
    // Keeps a reference, so the stream must outlive this object.
    explicit TErrMessages(std::ostream& err) : err_(err) {}
    // Message texts arrive in Windows-1252 and are converted before printing. Nothing waits for
    // the user: the request's default answer is returned at once.
    platform::TModalResult Show(const platform::TMessageRequest& r) override {
        err_ << "movra: " << TerminalText(base::Cp1252ToUtf8(r.text)) << "\n";
        return platform::DefaultAnswer(r);
    }

private:
    std::ostream& err_;
};

// An empty path means that the application data folder is unknown. RunPlan then goes on without
// loading tables, whereas RunGrades asks for --grades.
fs::path UserGradesFolder() {
    const std::string data = platform::AppDataFolder();
    return data.empty() ? fs::path() : fs::path(data) / "Tolvane/Quintrel";
}

int RunPlan(const std::vector<std::string>& args, const fs::path& dataFolder) {
    TPlanArguments a = ParsePlanArguments(args, dataFolder);
    CheckWorkbookTarget(a.format, a.outFile.has_value());
    TErrMessages boxes(std::cerr);
    pl::TSalPlanData data;
    const fs::path gradesFolder = a.gradesFolder ? *a.gradesFolder : UserGradesFolder();
    if (!gradesFolder.empty() && !data.grades.LoadFromFile(gradesFolder, boxes))
        throw EPricingError("The pay grade tables cannot be read");
    // The table is chosen before the midpoints are copied into the plan further down. Its title is
    // compared in Windows-1252, but the error shows it as typed.
    if (a.gradeTable) {
        const std::string title = base::Utf8ToCp1252(*a.gradeTable);
        if (!data.grades.TitleExists(title))
            throw EPricingError(fmt::format("No pay grade table titled \"{}\"", *a.gradeTable));
        data.grades.SetCurrentIdx(title);
    }
    // The callback below captures these by reference, so they are declared outside it and ahead of
    // the session that takes the callback.
    std::unique_ptr<engine::TJobRemap> remap;
    views::experience::TIndividualPosition indiv;
    // Blocks carry no lengths: every block before the planning sheet's is read so that the
    // stream reaches it (the lists themselves are not used here).
    bm::TBenchmarkList benchmarkBlock;
    std::unique_ptr<views::geographic::TAreaTable> areaBlock;
    // Assigning the callback reads nothing yet; it needs a run, which the session supplies. It
    // must be in the options before the session is built from them.
    a.options.profileBlocks = [&](session::TRunContext& run, platform::TMessages&) {
        try {
            remap = std::make_unique<engine::TJobRemap>(run.DataFolder());
        } catch (const std::exception&) {
            remap.reset(); // titles are then taken as they stand
        }
        // These calls follow the order of the blocks in the stream: benchmark, areas, individual
        // position, planning sheet. Swapping or dropping one would make the next start reading at
        // the wrong place.
        benchmarkBlock.AddProfileBlock(run, remap.get(), boxes);
        areaBlock = std::make_unique<views::geographic::TAreaTable>(run, boxes);
        areaBlock->AddProfileBlock();
        indiv.AddProfileBlock(run, remap.get(), {});
        // CheckTitle is given UTF-8, while the plan's titles are Windows-1252, hence the
        // conversion both ways. Without a remap the title is returned unchanged.
        pl::TSalPlanSheet::AddProfileBlock(
            data, run.Profile(), boxes, {},
            [&remap](const std::string& t) {
                return remap ? base::Utf8ToCp1252(remap->CheckTitle(base::Cp1252ToUtf8(t))) : t;
            },
            {});
    };
    TPricingSession session(a.options);
    session::TRunContext& run = session.Run();
    pl::TRunPlanPricer pricer(run);
    data.showCompaRatio = !a.marketIndex;
    pl::TSalPlanSheet sheet(data, pricer, run.Profile(), boxes);
    // The order matters: midpoints from the grade tables go into the department tree, then the
    // salaries are calculated, and then the export takes its figures from the sheet.
    data.root.UpdatePayGradeMidpoints(data.grades);
    sheet.CalcAllSals();
    pl::TPlanExport plan = pl::ExportPlan(sheet);
    // Filtering comes after the export and removes rows alone. The totals are not recalculated
    // here, so they still cover the unflagged employees, and a department with no flagged row
    // stays in the plan with an empty list.
    if (a.flaggedOnly)
        for (auto& d : plan.departments)
            std::erase_if(d.rows, [](const pl::TPlanExportRow& r) { return r.flag.empty(); });
    // Any format other than the three named here falls to the table text.
    std::string text = a.format == "csv"    ? pl::PlanCsv(plan)
                       : a.format == "json" ? pl::PlanJson(plan)
                       : a.format == "xlsx" ? pl::PlanXlsx(plan)
                                            : pl::PlanTableText(plan);
    // The table is passed through TerminalText on its way to standard output alone; a file
    // receives the text exactly as it was built.
    if (a.outFile)
        base::SaveFileAtomic(*a.outFile, text);
    else
        std::cout << (a.format == "table" ? TerminalText(text) : text);
    return 0;
}

// Writes one table. `first` decides the separator before it: a comma in JSON, a blank line in the
// table form. The enclosing JSON brackets belong to RunGrades, so this output is not a whole JSON
// document.
void PrintGrades(const pl::TGradeEntry& t, const std::string& format, bool first,
                 std::ostream& out) {
    const std::string title = base::Cp1252ToUtf8(t.title);
    if (format == "csv") {
        out << "Table,Grade,Minimum,Midpoint,Maximum\r\n";
        for (int g = 1; g <= pl::kGradeCount; ++g)
            out << fmt::format("\"{}\",{},{},{},{}\r\n", base::ReplaceAll(title, "\"", "\"\""), g,
                               t.grades.Value(g, pl::gvMinimum), t.grades.Value(g, pl::gvMidpoint),
                               t.grades.Value(g, pl::gvMaximum));
        return;
    }
    if (format == "json") {
        out << (first ? "" : ",") << "\n  {\"title\": " << JsonString(title) << ", \"grades\": [";
        // Grades run from 1 to kGradeCount, and each becomes an array in the order grade, minimum,
        // midpoint, maximum, such as [1, 20000, 25000, 30000].
        for (int g = 1; g <= pl::kGradeCount; ++g)
            out << fmt::format("{}[{}, {}, {}, {}]", g > 1 ? ", " : "", g,
                               t.grades.Value(g, pl::gvMinimum), t.grades.Value(g, pl::gvMidpoint),
                               t.grades.Value(g, pl::gvMaximum));
        out << "]}";
        return;
    }
    out << (first ? "" : "\n") << TerminalText(title) << "\n";
    out << fmt::format("{:>5} {:>12} {:>12} {:>12}\n", "Grade", "Minimum", "Midpoint", "Maximum");
    for (int g = 1; g <= pl::kGradeCount; ++g)
        out << fmt::format("{:>5} {:>12} {:>12} {:>12}\n", g,
                           pl::PlanNumber(t.grades.Value(g, pl::gvMinimum)),
                           pl::PlanNumber(t.grades.Value(g, pl::gvMidpoint)),
                           pl::PlanNumber(t.grades.Value(g, pl::gvMaximum)));
}

// Returns 1 without a message of its own where a grades call fails, as those calls were given
// `boxes` to report through. Other failures are thrown for Guarded to print.
int RunGrades(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const TGradesArguments a = ParseGradesArguments(args);
    const fs::path folder = a.gradesFolder ? *a.gradesFolder : UserGradesFolder();
    if (folder.empty())
        throw EPricingError("The user folder is unknown: give --grades DIR");
    TErrMessages boxes(err);
    pl::TPayGrades grades;
    if (!grades.LoadFromFile(folder, boxes))
        return 1;
    // The existing tables were loaded above, so the import is added to them and the save writes
    // the whole set back. Saving without that load would lose the tables already in the file.
    if (a.importFile) {
        if (!grades.Import(*a.importFile, boxes))
            return 1;
        // The error code is not examined: if the folder could not be made, the result of
        // SaveToFile decides the outcome.
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!grades.SaveToFile(folder, boxes))
            return 1;
        out << "Imported \"" << TerminalText(base::Cp1252ToUtf8(grades.CurrentTitle()))
            << "\" into " << (folder / pl::kPayGradesFileName).string() << "\n";
        return 0;
    }
    // Holds pointers into GradesList, so the list must not change until printing is done. Without
    // --table, all entries are shown.
    std::vector<const pl::TGradeEntry*> shown;
    for (const auto& t : grades.GradesList)
        if (!a.table || t.title == base::Utf8ToCp1252(*a.table))
            shown.push_back(&t);
    if (shown.empty())
        throw EPricingError(fmt::format("No pay grade table titled \"{}\"", *a.table));
    if (a.format == "json")
        out << "[";
    for (std::size_t i = 0; i < shown.size(); ++i)
        PrintGrades(*shown[i], a.format, i == 0, out);
    if (a.format == "json")
        out << "\n]\n";
    return 0;
}

// Runs `f` and passes its status through, so a 1 returned by RunGrades stays 1. A usage error
// gives 2 and adds the help hint; any other standard exception gives 1.
template <class F> int Guarded(F&& f, std::ostream& err) {
    try {
        return f();
    } catch (const TUsageError& u) {
        err << "movra: " << TerminalText(u.text) << "\nTry \"movra --help\".\n";
        return 2;
    } catch (const std::exception& e) {
        err << "movra: " << TerminalText(e.what()) << "\n";
        return 1;
    }
}

} // namespace

int PlanCommand(const std::vector<std::string>& args, const fs::path& dataFolder) {
    return Guarded([&] { return RunPlan(args, dataFolder); }, std::cerr);
}

// Normal output and errors both go to the caller's streams, unlike PlanCommand, which writes to
// the standard ones.
int GradesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Guarded([&] { return RunGrades(args, out, err); }, err);
}

} // namespace movra::cli
