// `movra table --view experience`, run as a process over the sample release: the rows the view
// shows, its profile lines and their annualization basis, in every format, and its own row
// agreeing with `movra price` for the same profile; the XLSX workbook read back and held
// against the CSV.
#include "MovraRun.h"
#include "MovraTestSupport.h"
#include "XlsxTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

using test::RunMovra;

// getline drops the separator, so a text that ends in one gives no empty piece after it:
// "a\r\nb\r\n" split at '\n' gives "a" and "b", and an empty text gives no pieces at all. One CR
// is cut from the end of each piece, which turns CR LF lines into bare ones. Quotes mean nothing
// here: a row whose label holds a comma needs CsvFields or a search in the text.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string f;
    for (std::stringstream in(s); std::getline(in, f, sep);)
        out.push_back(f.ends_with('\r') ? f.substr(0, f.size() - 1) : f);
    return out;
}

// The figures are compared as text, so rounding and number format must agree between the two
// commands as well as the values. Each measure is paired with another pay period, so three runs of
// each command cover all three measures and all three periods.
TEST(MovraTable, CsvRowsAndProfileLinesAgreeWithPrice) {
    struct TCase {
        const char* measure;
        const char* priceColumn; // the first of low, middle, high in price's CSV
        const char* period;
        // Whether the profile lines must show the annualization basis: expected for the monthly
        // and hourly figures, and expected to be absent for the annual ones.
        bool basis;
    } cases[] = {
        {"base", "base_low", "annual", false},
        {"total", "total_low", "monthly", true},
        {"incentive", "incentive_low", "hourly", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.measure, c.period));
        // Both commands get this same list, so a difference in their figures cannot come from the
        // options. The low percentile of 25 comes back in the table's header as "25th Percentile".
        const std::vector<std::string> profile{
            "--position", "ACCOUNTANT", "--plan-date", "2018-03-01", "--pay-period",
            c.period,     "--low-pct",  "25",          "--format",   "csv"};
        std::vector<std::string> table{"table", "--view", "experience", "--measure", c.measure};
        table.insert(table.end(), profile.begin(), profile.end());
        std::vector<std::string> price{"price"};
        price.insert(price.end(), profile.begin(), profile.end());
        // RunMovra names its file for standard error by the process id alone, so two runs of one
        // test process share that name. They must follow one another, as the two initializers here
        // do.
        const test::TRun t = RunMovra(table), p = RunMovra(price);
        ASSERT_EQ(t.status, 0) << t.err;
        ASSERT_EQ(p.status, 0) << p.err;

        const auto lines = Split(t.out, '\n');
        // An assertion that ends the test, since the lines are indexed from here on.
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[0], "Position,ACCOUNTANT");
        EXPECT_EQ(t.out.find("Pay Period Basis,") != std::string::npos, c.basis);
        std::size_t header = 0;
        while (header < lines.size() && !lines[header].empty())
            ++header;
        ++header; // the empty line
        ASSERT_LT(header + 3, lines.size());
        EXPECT_EQ(Split(lines[header], ',')[1], "25th Percentile");
        // Three rows; the second is the position's own experience.
        const auto own = Split(lines[header + 2], ',');
        // A label and the low, middle and high figures.
        ASSERT_EQ(own.size(), 4u);

        const auto priceLines = Split(p.out, '\n');
        const auto names = Split(priceLines[0], ',');
        const auto figures = Split(priceLines[1], ',');
        std::size_t at = 0;
        // Only the low column is looked up by name; the middle and high ones must follow it
        // directly. If base_low is column 5, own[1], own[2] and own[3] are held against figures 5,
        // 6 and 7. A name that is not found leaves the index at the end of the names, which the
        // assertion below catches when both lines have the same number of fields.
        while (at < names.size() && names[at] != c.priceColumn)
            ++at;
        ASSERT_LT(at + 2, figures.size());
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(own[k + 1], figures[at + k]) << names[at + k];
    }
}

// None of --measure, --pay-period and --format is given in the first run, so it pins the defaults:
// base salaries, annual, as a table to read. Annual figures are also why no basis line may appear.
TEST(MovraTable, TableAndJsonFormats) {
    const test::TRun t = RunMovra(
        {"table", "--view", "experience", "--position", "ACCOUNTANT", "--plan-date", "2018-03-01"});
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_NE(t.out.find("Figures: Survey Mean, Annual Base Salaries"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("Years Of Experience"), std::string::npos);
    EXPECT_EQ(t.out.find("Pay Period Basis"), std::string::npos);

    const test::TRun j = RunMovra({"table", "--view", "experience", "--position", "ACCOUNTANT",
                                   "--plan-date", "2018-03-01", "--format", "json"});
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_NE(j.out.find("\"header\": [\"Years Of Experience\""), std::string::npos) << j.out;
    // The line break and the four spaces are part of the match, so the indentation of the JSON is
    // held as well as its keys.
    EXPECT_NE(j.out.find("\"rows\": [\n    ["), std::string::npos);
}

// Binary mode and the raw buffer iterators keep every byte, which a workbook needs and which lets
// a CSV file be compared byte for byte. A file that cannot be opened gives an empty string and no
// error of its own.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line after the empty line that ends the profile lines: the first row of figures.
std::size_t FirstFigureLine(const std::string& csv) {
    const auto lines = movra::test::CsvLines(csv);
    std::size_t at = 0;
    while (at < lines.size() && !lines[at].empty())
        ++at;
    // The header row stands between the empty line and the figures, hence 2: an empty line at
    // index 5 gives 7. Without an empty line the result lies past the end, so a caller that
    // indexes with it must compare it with the number of lines first.
    return at + 2;
}

// The order matters: the workbook test below cuts off the last four entries to get the same table
// without a pay period and a measure. An option that both tables need must stand before them.
const std::vector<std::string> kHourly{"table",      "--view",      "experience", "--position",
                                       "ACCOUNTANT", "--plan-date", "2018-03-01", "--pay-period",
                                       "hourly",     "--measure",   "total"};

// The list is taken by value, so the shared kHourly stays as it is and the added options come
// last.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The levels view's all-incumbent rows are the figures `movra price` prints for the position
// at its own experience and the organization's size; the level rows come first when there
// are six rows.
TEST(MovraTable, LevelsRowsAgreeWithPrice) {
    for (const char* period : {"annual", "hourly"}) {
        SCOPED_TRACE(period);
        const std::vector<std::string> profile{"--position", "ACCOUNTANT",   "--plan-date",
                                               "2018-03-01", "--pay-period", period,
                                               "--format",   "csv"};
        const test::TRun t = RunMovra(With({"table", "--view", "levels"}, profile));
        const test::TRun p = RunMovra(With({"price"}, profile));
        ASSERT_EQ(t.status, 0) << t.err;
        ASSERT_EQ(p.status, 0) << p.err;
        EXPECT_NE(t.out.find("All Incumbents,"), std::string::npos) << t.out;
        const auto names = Split(Split(p.out, '\n')[0], ',');
        const auto figures = Split(Split(p.out, '\n')[1], ',');
        // An ASSERT macro returns no value and cannot stand in a lambda that returns a string. A
        // missing column is therefore recorded as a failure and gives an empty text, and the loop
        // goes on to the other rows.
        auto priced = [&](const std::string& column) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == column)
                    return figures[i];
            ADD_FAILURE() << "no column " << column;
            return std::string();
        };
        // Either form of the view is accepted: a "Level 1" row tells that the position has levels,
        // and the rows for all incumbents then carry the longer labels.
        const bool levelled = t.out.find("Level 1 Base Salaries,") != std::string::npos;
        // The labels are written as the CSV has them. "Levels 1,2,3" holds commas and so stands in
        // quotes, and the comma after each label belongs to the match, so that only the figures
        // are left behind it.
        const std::pair<const char*, const char*> rows[] = {
            {levelled ? "\"Levels 1,2,3 Base Salaries\"," : "Base Salaries,", "base"},
            {levelled ? "\"Levels 1,2,3 Incentives\"," : "Incentives,", "incentive"},
            {levelled ? "\"Levels 1,2,3 Total Comp.\"," : "Total Compensation,", "total"}};
        for (const auto& [label, measure] : rows) {
            // The line feed ties the label to the beginning of a line. Without it "Base Salaries,"
            // could also be found at the end of a longer label.
            const auto at = t.out.find(std::string("\n") + label);
            ASSERT_NE(at, std::string::npos) << label << "\n" << t.out;
            // The index is that of the line feed, and the figures run from behind the label up to
            // the CR. For "\nIncentives,1,2,3\r" with the line feed at 0, the label has 11
            // characters, the figures begin at 12 and the CR is at 17, so the length is 17 - 0 - 1
            // - 11 = 5.
            const std::string line =
                t.out.substr(at + 1 + std::strlen(label),
                             t.out.find('\r', at + 1) - at - 1 - std::strlen(label));
            EXPECT_EQ(line, fmt::format("{},{},{}", priced(std::string(measure) + "_low"),
                                        priced(std::string(measure) + "_middle"),
                                        priced(std::string(measure) + "_high")))
                << label;
        }
    }
    const test::TRun j =
        RunMovra({"table", "--view", "levels", "--position", "ACCOUNTANT", "--format", "json"});
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_NE(j.out.find("\"header\": [\"All Incumbents\""), std::string::npos) << j.out;
    // The quote after the bracket shows that a row begins with its label as a JSON string.
    EXPECT_NE(j.out.find("\"rows\": [\n    [\""), std::string::npos) << j.out;
    const test::TRun table = RunMovra({"table", "--view", "levels", "--position", "ACCOUNTANT"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Figures: Survey Mean, Annual Salaries By Level"), std::string::npos)
        << table.out;
}

TEST(MovraTable, XlsxHoldsTheCsvsLinesWithNumbers) {
    movra::test::TTempDir dir;
    // Two tables: all 11 arguments of kHourly, and the first 7, which leave pay period and measure
    // to their defaults. The number of arguments in the trace tells which one failed.
    for (const auto& args :
         {With(kHourly, {}), std::vector<std::string>(kHourly.begin(), kHourly.end() - 4)}) {
        SCOPED_TRACE(fmt::format("{} arguments", args.size()));
        const test::TRun csv = RunMovra(With(args, {"--format", "csv"}));
        ASSERT_EQ(csv.status, 0) << csv.err;
        const std::string file = (dir.Path() / "table.xlsx").string();
        const test::TRun x = RunMovra(With(args, {"--format", "xlsx", "--out", file}));
        ASSERT_EQ(x.status, 0) << x.err;
        EXPECT_TRUE(x.out.empty());
        movra::test::ExpectWorkbookHoldsCsv(ReadFile(file), csv.out, FirstFigureLine(csv.out));

        // To a redirected standard output; --out takes the other formats too.
        const test::TRun piped = RunMovra(With(args, {"--format", "xlsx"}));
        ASSERT_EQ(piped.status, 0) << piped.err;
        // RunMovra reads a pipe, which is no terminal, and appends by byte count, so the NUL bytes
        // of a workbook reach the string unharmed.
        movra::test::ExpectWorkbookHoldsCsv(piped.out, csv.out, FirstFigureLine(csv.out));
        const std::string csvFile = (dir.Path() / "table.csv").string();
        // Both passes use the same file names, so the second one also shows that --out replaces
        // the contents of an earlier file.
        ASSERT_EQ(RunMovra(With(args, {"--format", "csv", "--out", csvFile})).status, 0);
        EXPECT_EQ(ReadFile(csvFile), csv.out);
    }
}

// The levels workbook: the row labels are texts, the figures numbers, as the CSV has them.
TEST(MovraTable, LevelsWorkbookHoldsLabelsAndFigures) {
    movra::test::TTempDir dir;
    const std::vector<std::string> args{"table",      "--view",      "levels",
                                        "--position", "ACCOUNTANT",  "--pay-period",
                                        "hourly",     "--plan-date", "2018-03-01"};
    const test::TRun csv = RunMovra(With(args, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::string file = (dir.Path() / "levels.xlsx").string();
    ASSERT_EQ(RunMovra(With(args, {"--format", "xlsx", "--out", file})).status, 0);
    // The cells are keyed by row and column from 0. A row of the sheet is therefore the CSV line
    // with the same index, profile lines included.
    const auto cells = movra::test::ReadXlsxCells(ReadFile(file));
    const auto lines = movra::test::CsvLines(csv.out);
    const std::size_t first = FirstFigureLine(csv.out);
    ASSERT_LT(first, lines.size());
    for (std::size_t r = first; r < lines.size(); ++r) {
        const auto fields = movra::test::CsvFields(lines[r]);
        // CsvFields takes the quotes into account, so a label such as "Levels 1,2,3 Incentives"
        // counts as one field and a row has four.
        ASSERT_EQ(fields.size(), 4u) << lines[r];
        const auto label = cells.find({int(r), 0});
        ASSERT_TRUE(label != cells.end());
        EXPECT_FALSE(label->second.isNumber);
        EXPECT_EQ(label->second.text, fields[0]);
        for (int c = 1; c < 4; ++c) {
            const auto it = cells.find({int(r), c});
            ASSERT_TRUE(it != cells.end());
            EXPECT_TRUE(it->second.isNumber);
            // Compared without a tolerance: the workbook must hold the very number that the CSV
            // text reads as.
            EXPECT_EQ(it->second.number, std::stod(fields[std::size_t(c)])) << lines[r];
        }
    }
}

TEST(MovraTable, XlsxNeverGoesToATerminalAndABadFileIsReported) {
    movra::test::TTempDir dir;
    // A pseudo-terminal as standard output.
    const std::string cmd =
        "script -qec " +
        test::Quote(test::Quote(MOVRA_CLI_PATH) + " table --view experience --id 1 --format xlsx") +
        " /dev/null > " + test::Quote((dir.Path() / "tty.out").string());
    // GTEST_SKIP leaves the test at once, so the checks of unwritable files further down run only
    // where script is installed.
    if (std::system("command -v script > /dev/null") != 0)
        GTEST_SKIP() << "script (util-linux) is not installed: no pseudo-terminal to write to";
    // script runs the program on a pseudo-terminal and, with -e, ends with the program's own exit
    // status, which is how the 2 can be seen here. Its log goes to /dev/null and what the terminal
    // showed goes to tty.out. The command is quoted twice because two shells read it: the one
    // std::system starts and the one script starts.
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string tty = ReadFile(dir.Path() / "tty.out");
    // Standard error is the same pseudo-terminal, so the message arrives in tty.out too.
    EXPECT_NE(tty.find("--format xlsx writes a binary workbook: give --out FILE"),
              std::string::npos)
        << tty;
    // An XLSX file is a ZIP archive and begins with the letters PK, so their absence shows that
    // the refusal came before any of the workbook was written.
    EXPECT_EQ(tty.find("PK"), std::string::npos);

    // A file that cannot be written is named.
    const std::string missing = (dir.Path() / "missing" / "t.xlsx").string();
    // The parent folder does not exist, so the file cannot be created. That is status 1, a run
    // that failed, where the terminal case above is status 2, a command refused as given.
    const test::TRun r = RunMovra(With(kHourly, {"--format", "xlsx", "--out", missing}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    // A folder in the way: reported, and the folder left as it was.
    const std::filesystem::path folder = dir.Path() / "folder.xlsx";
    // The inner folder is the witness: it would be gone if the program cleared its target away to
    // make room for the workbook.
    std::filesystem::create_directories(folder / "inside");
    const test::TRun blocked =
        RunMovra(With(kHourly, {"--format", "xlsx", "--out", folder.string()}));
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("folder.xlsx"), std::string::npos) << blocked.err;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
}

// LibreOffice, an independent reader, turns the workbook back into the CSV.
TEST(MovraTable, LibreOfficeReadsTheWorkbookAsTheCsv) {
#ifndef MOVRA_SOFFICE
    // MOVRA_SOFFICE is a macro, so whether the conversion is tested is settled when the test is
    // compiled.
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: the workbook is not converted back";
#else
    movra::test::TTempDir dir;
    const test::TRun csv = RunMovra(With(kHourly, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::filesystem::path book = dir.Path() / "table.xlsx";
    ASSERT_EQ(RunMovra(With(kHourly, {"--format", "xlsx", "--out", book.string()})).status, 0);
    // A user profile inside the temporary folder keeps the conversion apart from a LibreOffice
    // that is already open. The filter text must be quoted because the shell would act on its
    // spaces and parentheses. The result takes the workbook's base name, hence table.csv.
    const std::string cmd =
        fmt::format("{} -env:UserInstallation=file://{} --headless --convert-to {} --outdir {} {} "
                    "> /dev/null 2>&1",
                    test::Quote(MOVRA_SOFFICE), (dir.Path() / "profile").string(),
                    test::Quote("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                    test::Quote(dir.Path().string()), test::Quote(book.string()));
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // LibreOffice ends lines with LF and fills each line out to the widest row with commas.
    auto lines = movra::test::CsvLines(ReadFile(dir.Path() / "table.csv"));
    // In a table four columns wide, "Position,ACCOUNTANT" comes back as "Position,ACCOUNTANT,,"
    // and the empty line as ",,,". Only the converted side is stripped, so the comparison needs a
    // CSV in which no line ends in an empty field.
    for (auto& line : lines)
        while (line.ends_with(','))
            line.pop_back();
    EXPECT_EQ(lines, movra::test::CsvLines(csv.out));
#endif
}

// Status 2 stands for a command line that is refused, status 1 for a well-formed one whose
// position does not exist. Naming no position and naming two give the same message.
TEST(MovraTable, UsageAndPricingErrors) {
    struct TCase {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"table", "--position", "ACCOUNTANT"},
         2,
         "No view given (use --view experience or --view levels)"},
        {{"table", "--view", "benchmark", "--position", "ACCOUNTANT"},
         2,
         "--view must be experience or levels: got \"benchmark\""},
        {{"table", "--view", "levels", "--id", "1", "--measure", "total"},
         2,
         "--measure is for --view experience"},
        {{"table", "--view", "experience"}, 2, "Give one position"},
        {{"table", "--view", "experience", "--id", "1", "--position", "ACCOUNTANT"},
         2,
         "Give one position"},
        {{"table", "--view", "experience", "--id", "1", "--measure", "bonus"},
         2,
         "--measure must be base, total or incentive: got \"bonus\""},
        {{"table", "--view", "experience", "--id", "1", "--format", "xls"},
         2,
         "--format must be table, csv, json or xlsx: got \"xls\""},
        {{"table", "--view", "experience", "--id", "1", "--out"}, 2, "--out needs a value"},
        {{"table", "--view", "experience", "--position", "NO SUCH JOB"},
         1,
         "Unknown position: \"NO SUCH JOB\""},
        // The profile options are read as movra price reads them.
        {{"table", "--view", "experience", "--id", "1", "--low-pct", "nan"},
         2,
         "--low-pct needs a whole number: got \"nan\""},
        {{"table", "--view", "experience", "--id", "nan"}, 2, "--id needs a position id"},
        {{"table", "--view", "experience", "--id", "1", "--industry", "8062", "--naics", "622110"},
         2,
         "Give the industry once"},
    };
    for (const auto& c : cases) {
        const test::TRun r = RunMovra(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A run that fails leaves standard output empty, so a redirected file never holds part of
        // a result beside the error.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

} // namespace
} // namespace movra::cli
