// `movra price` run as a process over the sample release in the build's program folder. The
// figures it prints are checked against a pricing session opened in this test over the same
// release and profile.
#include "MovraRun.h"
#include "base/TShortDate.h"
#include "cli/PricingSession.h"
#include "engine/BuildAllPosDataRec.h"
#include "posnar/Posnar.h"
#include "refdata/profile/OrgFile.h"
#include "refdata/profile/PlanDate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace movra::cli {
namespace {

namespace fs = std::filesystem;
using test::RunMovra;
using test::TRun;

// A scratch folder for the run, removed at exit (kept alive past the static destructors).
const fs::path& Scratch() {
    static const fs::path* dir = [] {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's folder.
        auto* d =
            new fs::path(fs::temp_directory_path() / fmt::format("movra-cli-test-{}", ::getpid()));
        fs::create_directories(*d);
        // Registered once, while the static is being set up. The handler calls Scratch() again at
        // exit, when the path is already there. remove_all reports a failure through ec instead of
        // throwing, since an exception that leaves an exit handler ends in std::terminate.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Scratch(), ec);
        });
        return d;
    }();
    return *dir;
}

// Blank lines stay as empty strings, but the last line end adds none: "a\n\nb\n" gives "a", "" and
// "b". Tests that pick a line by its index depend on this. A carriage return would stay at the end
// of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The inner braces take the number of decimals: 1234.5678 gives "1234.57" with 2 and "1235" with
// 0.
std::string Fig(double v, int decimals) {
    return fmt::format("{:.{}f}", v, decimals);
}

std::string CsvRow(const TPricedPosition& p, int d) {
    std::string title = p.title;
    // A title with a comma or a quote is put in quotes, and each quote inside it is doubled:
    // CLERK, "A" becomes "CLERK, ""A""". Other titles stay bare. The comparison is on whole lines,
    // so needless quotes in the command's output would fail too.
    if (title.find_first_of(",\"") != std::string::npos) {
        title = "\"";
        for (char c : p.title)
            title += c == '"' ? std::string("\"\"") : std::string(1, c);
        title += "\"";
    }
    // The order is that of the CSV heading: base, incentive and total, each as low, middle and
    // high. A change of columns in the command has to be made here as well.
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{}", p.id, title, Fig(p.low.base, d),
                       Fig(p.middle.base, d), Fig(p.high.base, d), Fig(p.low.incentive, d),
                       Fig(p.middle.incentive, d), Fig(p.high.incentive, d), Fig(p.low.total, d),
                       Fig(p.middle.total, d), Fig(p.high.total, d));
}

TPricingOptions Options() {
    // The planning date is fixed so that the figures do not depend on the day of the test. A run
    // compared with a session made from these options has to be given the same area and date on
    // its command line.
    TPricingOptions o;
    o.dataFolder = MOVRA_BIN_DIR;
    o.area = "United States Average";
    o.planDate = "2019-07-01";
    return o;
}

// The first `n` titles that price in the profile's area, in id order.
std::vector<TPricedPosition> SomePriced(TPricingSession& s, std::size_t n) {
    std::vector<TPricedPosition> out;
    // Ids 1 to 1999 are tried, so the result can be shorter than n, and callers assert its size
    // before they index it.
    for (std::uint16_t id = 1; out.size() < n && id < 2000; ++id) {
        try {
            // An id that cannot be priced in this area throws EPricingError and is passed over. An
            // exception of another type ends the search and reaches the test.
            out.push_back(s.Price(id));
        } catch (const EPricingError&) {
        }
    }
    return out;
}

TEST(MovraCommand, PricesTheAccountantInTheUnitedStates) {
    // The command as an analyst would type it: the default profile in its planning date.
    const TRun r =
        RunMovra({"price", "--position", "ACCOUNTANT", "--area", "United States Average"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    // The planning date is left unset here, as it was on the command line, so the rows agree only
    // if both sides take the same default.
    TPricingOptions o;
    o.dataFolder = MOVRA_BIN_DIR;
    o.area = "United States Average";
    TPricingSession s(o);
    const TPricedPosition p = s.Price(s.FindTitle("Accountant"));
    EXPECT_GT(p.low.base, 0);
    EXPECT_LT(p.low.base, p.middle.base);
    EXPECT_LT(p.middle.base, p.high.base);
    // The total is base plus incentive, to within one currency unit.
    EXPECT_NEAR(p.middle.total - p.middle.incentive, p.middle.base, 1);

    const auto lines = Lines(r.out);
    // Finds the first line that begins with two spaces and the name; rfind with position 0 tests
    // only the start of the line. Without such a line the result is empty, which the comparisons
    // below then report.
    auto row = [&](const char* name) {
        for (const auto& l : lines)
            if (l.rfind(fmt::format("  {}", name), 0) == 0)
                return l;
        return std::string();
    };
    EXPECT_NE(r.out.find(fmt::format("{} (id {})", p.title, p.id)), std::string::npos) << r.out;
    // The name fills 10 columns on the left and each figure 14 on the right, after two spaces: 54
    // characters in all. The text is compared exactly, so a changed width fails as a changed
    // figure does.
    EXPECT_EQ(row("Base"), fmt::format("  {:<10}{:>14}{:>14}{:>14}", "Base", Fig(p.low.base, 0),
                                       Fig(p.middle.base, 0), Fig(p.high.base, 0)));
    EXPECT_EQ(row("Total"), fmt::format("  {:<10}{:>14}{:>14}{:>14}", "Total", Fig(p.low.total, 0),
                                        Fig(p.middle.total, 0), Fig(p.high.total, 0)));
}

TEST(MovraCommand, DefaultPlanningDateIsOneTheProfileDialogAccepts) {
    const TRun r = RunMovra({"price", "--position", "ACCOUNTANT", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const double dataDate = 43101; // 2018-01-01
    // The default depends on today's date, so the expected value is worked out on each run from
    // today and the data date instead of being written down.
    const auto day =
        refdata::profile::DefaultPlanDate(dataDate, base::DateToDayNumber(base::Today()));
    const auto ymd = base::DayNumberToDate(day);
    // Month and day are padded to two digits, so 5 March reads 03-05. The calendar fields have
    // types of their own and are converted to plain numbers before they are formatted.
    const std::string iso =
        fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                    static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    EXPECT_NE(r.out.find("\"planDate\": \"" + iso + "\""), std::string::npos) << r.out;
}

TEST(MovraCommand, CsvAndJsonCarryTheSessionsFigures) {
    // "period" is the word for the command line and "pp" the value for the session. Both have to
    // mean the same period, or the two sides price different things.
    struct TCase {
        const char* area;
        bool median;
        const char* period;
        engine::TPayPeriod pp;
    };
    // The areas cover several countries, and both mean and median occur. Note the last row: the
    // command's word for ppBiMonthly is "semimonthly".
    const TCase cases[] = {
        {"United States Average", false, "annual", engine::ppAnnual},
        {"Canada Average", true, "monthly", engine::ppMonthly},
        {"United Kingdom Average", false, "hourly", engine::ppHourly},
        {"Germany Average", true, "weekly", engine::ppWeekly},
        {"United States Average", true, "semimonthly", engine::ppBiMonthly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        TPricingOptions o = Options();
        o.area = c.area;
        o.median = c.median;
        o.payPeriod = c.pp;
        o.lowPercentile = 25;
        o.highPercentile = 75;
        TPricingSession s(o);
        // The positions come from the session itself, because an area need not have data for every
        // title.
        const auto priced = SomePriced(s, 2);
        ASSERT_EQ(priced.size(), 2u);
        // Hourly figures are printed with two decimals, those of the other periods in whole units.
        const int d = c.pp == engine::ppHourly ? 2 : 0;

        // One position is asked for by id and the other by title, so both ways are covered. The
        // rows are expected in the order of the arguments.
        std::vector<std::string> args = {"price",
                                         "--area",
                                         c.area,
                                         "--plan-date",
                                         "2019-07-01",
                                         "--pay-period",
                                         c.period,
                                         "--low-pct",
                                         "25",
                                         "--high-pct",
                                         "75",
                                         "--id",
                                         std::to_string(priced[0].id),
                                         "--position",
                                         priced[1].title};
        if (c.median)
            args.push_back("--median");
        // The formats are added to copies, so the CSV and the JSON run differ in nothing but
        // --format.
        auto csvArgs = args;
        csvArgs.insert(csvArgs.end(), {"--format", "csv"});
        const TRun csv = RunMovra(csvArgs);
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto lines = Lines(csv.out);
        ASSERT_EQ(lines.size(), 3u) << csv.out;
        EXPECT_EQ(lines[0], "id,title,base_low,base_middle,base_high,incentive_low,"
                            "incentive_middle,incentive_high,total_low,total_middle,total_high");
        EXPECT_EQ(lines[1], CsvRow(priced[0], d));
        EXPECT_EQ(lines[2], CsvRow(priced[1], d));

        auto jsonArgs = args;
        jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
        const TRun json = RunMovra(jsonArgs);
        ASSERT_EQ(json.status, 0) << json.err;
        const auto& p = priced[1];
        // Doubled braces stand for single ones in a fmt pattern. The object is matched as one
        // piece, so the order of the keys, the spacing and the decimals all count. Only the second
        // position is looked up here; the CSV lines above cover both.
        EXPECT_NE(json.out.find(fmt::format(
                      "{{\"id\": {}, \"title\": \"{}\", \"base\": {{\"low\": {}, \"middle\": {}, "
                      "\"high\": {}}}, \"incentive\": {{\"low\": {}, \"middle\": {}, \"high\": "
                      "{}}}, \"total\": {{\"low\": {}, \"middle\": {}, \"high\": {}}}}}",
                      p.id, p.title, Fig(p.low.base, d), Fig(p.middle.base, d), Fig(p.high.base, d),
                      Fig(p.low.incentive, d), Fig(p.middle.incentive, d), Fig(p.high.incentive, d),
                      Fig(p.low.total, d), Fig(p.middle.total, d), Fig(p.high.total, d))),
                  std::string::npos)
            << json.out;
        // "figure" has to say which kind was priced, the median or the mean, and the percentiles
        // appear as plain numbers.
        EXPECT_NE(json.out.find(fmt::format("\"figure\": \"{}\", \"payPeriod\": \"{}\", "
                                            "\"lowPercentile\": 25, \"highPercentile\": 75",
                                            c.median ? "median" : "mean", c.period)),
                  std::string::npos)
            << json.out;
        EXPECT_NE(json.out.find("\"errors\": []"), std::string::npos);
    }
}

TEST(MovraCommand, EveryProfileOptionShowsInTheHeadingAndTheFormatsAgree) {
    // Every profile option at once: the table's heading and the JSON profile say what the
    // figures were priced for, and the table prints the CSV's figures.
    const std::vector<std::string> args = {
        "price",      "--area",       "London Average, United Kingdom",
        "--industry", "2834",         "--size",
        "250",        "--plan-date",  "2019-03-01",
        "--median",   "--pay-period", "hourly",
        "--low-pct",  "25",           "--high-pct",
        "75",         "--position",   "ACCOUNTANT"};
    // Runs the same arguments in one format and returns the lines. A failed run is recorded but
    // does not stop the test, so each result's size is asserted before it is indexed.
    auto with = [&](const char* format) {
        auto a = args;
        a.insert(a.end(), {"--format", format});
        const TRun r = RunMovra(a);
        EXPECT_EQ(r.status, 0) << r.err;
        return Lines(r.out);
    };
    const auto table = with("table");
    ASSERT_GE(table.size(), 10u);
    EXPECT_EQ(table[0], "Area: London Average, United Kingdom (POUND STERLING)");
    EXPECT_EQ(table[1], "Industry: 2834  Size: 250 million  Planning date: 2019-03-01");
    EXPECT_EQ(table[2], "Median figures, hourly; low 25th, high 75th percentile");
    EXPECT_EQ(table[4], "ACCOUNTANT (id 1)");

    const auto json = with("json");
    ASSERT_GE(json.size(), 2u);
    EXPECT_EQ(json[1], "  \"profile\": {\"area\": \"London Average, United Kingdom\", "
                       "\"currency\": \"POUND STERLING\", \"industry\": \"2834\", \"size\": 250, "
                       "\"planDate\": \"2019-03-01\", \"figure\": \"median\", \"payPeriod\": "
                       "\"hourly\", \"lowPercentile\": 25, \"highPercentile\": 75},");

    const auto csv = with("csv");
    ASSERT_EQ(csv.size(), 2u);
    // Splitting at each comma is enough here, because the title ACCOUNTANT is not quoted.
    std::vector<std::string> f;
    std::istringstream row(csv[1]);
    for (std::string x; std::getline(row, x, ',');)
        f.push_back(x);
    ASSERT_EQ(f.size(), 11u);
    EXPECT_NE(f[2].find('.'), std::string::npos) << "hourly figures carry cents";
    const char* names[3] = {"Base", "Incentive", "Total"};
    // The CSV fields start with the id and the title, so group k begins at 2 + 3k: for k = 1 the
    // incentives are f[5] to f[7], printed in table[7]. The CSV text is compared as it stands, so
    // both formats have to round alike.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(table[6 + k], fmt::format("  {:<10}{:>14}{:>14}{:>14}", names[k], f[2 + 3 * k],
                                            f[3 + 3 * k], f[4 + 3 * k]));
}

TEST(MovraCommand, SizesGoThroughTheProfilesRule) {
    // The chief executive's pay follows the organization's revenue. A revenue below 1 million
    // counts as 1 million, as the profile has it everywhere else: 0.5 prices as 1 (a middle
    // base of 97,645, not 86,791) and the heading says 1; a size above 1 is used as given.
    struct TCase {
        const char* size;
        const char* shown; // in the JSON heading
    } cases[] = {{"0.5", "1"}, {"1", "1"}, {"2.5", "2.5"}};
    // Collects one CSV line for each size, in the order of the cases, to compare them with each
    // other after the loop.
    std::vector<std::string> rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::vector<std::string> args = {"price",       "--area",     "United States Average",
                                               "--plan-date", "2019-07-01", "--size",
                                               c.size,        "--id",       "1809"};
        auto csvArgs = args;
        csvArgs.insert(csvArgs.end(), {"--format", "csv"});
        const TRun csv = RunMovra(csvArgs);
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto lines = Lines(csv.out);
        ASSERT_EQ(lines.size(), 2u) << csv.out;
        // Makes sure that id 1809 is the chief executive, whose pay depends on the size. With a
        // title that ignored the size, the comparisons below would say nothing.
        EXPECT_TRUE(lines[1].starts_with("1809,CHIEF EXECUTIVE OFFICER,")) << lines[1];
        rows.push_back(lines[1]);

        auto jsonArgs = args;
        jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
        const TRun json = RunMovra(jsonArgs);
        // The comma after the number is part of the text looked for; without it, "1" would also be
        // found in 10 or 1.5.
        EXPECT_NE(json.out.find(fmt::format("\"size\": {},", c.shown)), std::string::npos)
            << json.out;
    }
    // The sizes 0.5 and 1 have to give the same line, and 2.5 a different one. The commas around
    // 97645 make it a whole field.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_NE(rows[1].find(",97645,"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2], rows[1]);
}

TEST(MovraCommand, ErrorsGoToStandardErrorWithAFailingStatus) {
    struct TCase {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 2 means that the command itself is wrong: an unknown command, no position, or a word
    // that --format or --pay-period does not take. Status 1 means that a readable request failed.
    // So "--format xml" gives 2, but "--low-pct 12", a whole number that pricing refuses, gives 1.
    // The dates 2021-01-02 and 1976-12-31 each lie one day outside the allowed range.
    const TCase cases[] = {
        {{"price", "--position", "NO SUCH POSITION ANYWHERE"},
         1,
         "Unknown position: \"NO SUCH POSITION ANYWHERE\""},
        {{"price", "--position", "ACCOUNTANT", "--area", "Atlantis Average"},
         1,
         "Unknown area: \"Atlantis Average\""},
        // An unknown area names the areas that begin with the text, or with its part before
        // the comma.
        {{"price", "--position", "ACCOUNTANT", "--area", "Toronto"},
         1,
         "Unknown area: \"Toronto\"; did you mean \"Toronto, Canada\"?"},
        {{"price", "--position", "ACCOUNTANT", "--area", "portland, oregon"},
         1,
         "did you mean \"Portland-South Portland, Maine\", \"Portland-Vancouver-Hillsboro, "
         "Oregon\"?"},
        {{"price", "--position", "ACCOUNTANT", "--industry", "12"}, 1, "Unknown industry code"},
        {{"price", "--id", "65000"}, 1, "Unknown position id: 65000"},
        {{"price", "--position", "ADHESIVE BONDING MACHINE OPERATOR", "--area", "Germany Average"},
         1,
         "No data for \"ADHESIVE BONDING MACHINE OPERATOR\" in Germany Average"},
        {{"price", "--position", "ACCOUNTANT", "--profile", "/nonexistent/a.zul"},
         1,
         "Profile file not found"},
        {{"price", "--position", "ACCOUNTANT", "--data", "/nonexistent"},
         1,
         "Data folder not found"},
        {{"price", "--position", "ACCOUNTANT", "--low-pct", "12"}, 1, "low percentile"},
        {{"price", "--position", "ACCOUNTANT", "--plan-date", "2019-02-30"},
         1,
         "Invalid Salary Planning Date.  Write it as YYYY-MM-DD"},
        // The limits of the profile dialog, with its texts (the sample data are of 2018-01-01).
        {{"price", "--position", "ACCOUNTANT", "--plan-date", "2021-01-02"},
         1,
         "Data cannot be projected beyond three years after data date.  Planning dates run from "
         "1977-01-01 to 2021-01-01"},
        {{"price", "--position", "ACCOUNTANT", "--plan-date", "1976-12-31"},
         1,
         "Invalid Salary Planning Date.  Planning dates run from 1977-01-01"},
        {{"price", "--position", "ACCOUNTANT", "--format", "xml"}, 2, "--format"},
        {{"price", "--position", "ACCOUNTANT", "--pay-period", "daily"}, 2, "--pay-period"},
        {{"price"}, 2, "No position given"},
        {{"quote"}, 2, "Unknown command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const TRun r = RunMovra(c.args);
        EXPECT_EQ(r.status, c.status);
        // The message is looked for as a part of standard error, so the table can give just its
        // telling words. Standard output has to be empty, so that a script never reads an error as
        // figures.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const TRun help = RunMovra({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--profile", "--area", "--industry", "--size", "--plan-date", "--median", "--pay-period",
          "--low-pct", "--high-pct", "--position", "--id", "--csv", "--format", "--data"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// "movra areas" lists the names --area takes: those that begin with the text (without regard
// to case or accents), else those that contain it; each of them prices.
TEST(MovraCommand, AreasListsTheNamesThatPrice) {
    // Both names begin with the text once case is ignored. As soon as a name begins with it, names
    // that merely contain it are not listed.
    const TRun starting = RunMovra({"areas", "PORTLAND"});
    EXPECT_EQ(starting.status, 0);
    EXPECT_EQ(Lines(starting.out),
              (std::vector<std::string>{"Portland-South Portland, Maine",
                                        "Portland-Vancouver-Hillsboro, Oregon"}));
    // No name begins with "hillsboro", so the search falls back to names that contain it.
    const TRun containing = RunMovra({"areas", "hillsboro"});
    EXPECT_EQ(containing.status, 0);
    EXPECT_EQ(Lines(containing.out),
              (std::vector<std::string>{"Portland-Vancouver-Hillsboro, Oregon"}));
    // Each listed name goes back to --area unchanged, commas included, as a single argument.
    for (const auto& name : Lines(starting.out)) {
        const TRun r = RunMovra({"price", "--id", "1", "--area", name, "--format", "csv"});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    }
    const TRun all = RunMovra({"areas"});
    EXPECT_EQ(all.status, 0);
    EXPECT_GT(Lines(all.out).size(), 1000u);
    // A search without a result counts as a failure: status 1, with the message on standard error
    // and nothing on standard output.
    const TRun none = RunMovra({"areas", "Atlantis"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("No area name begins with or contains \"Atlantis\""),
              std::string::npos);
}

TEST(MovraCommand, ABatchKeepsGoingPastABadRow) {
    // The session has the same area and date as the command below, so its figures can be expected
    // in the output as they are.
    TPricingSession s(Options());
    const auto priced = SomePriced(s, 2);
    ASSERT_EQ(priced.size(), 2u);
    const fs::path file = Scratch() / "titles.csv";
    {
        // The stream lives in a block of its own, so the file is flushed and closed before the
        // command reads it.
        std::ofstream f(file, std::ios::binary);
        // Four rows in different shapes: a quoted title, an unknown one, a blank row, and a title
        // that ends in a bare line feed. The second column is no part of the title. The last title
        // is quoted only if it has a comma, since it would otherwise be split there.
        f << "\"" << priced[0].title << "\",first\r\n"
          << "NOT A TITLE,second\r\n"
          << "\r\n"
          << (priced[1].title.find(',') == std::string::npos ? priced[1].title
                                                             : "\"" + priced[1].title + "\"")
          << "\n";
    }
    const TRun r = RunMovra({"price", "--area", "United States Average", "--plan-date",
                             "2019-07-01", "--csv", file.string(), "--format", "csv"});
    // One bad row makes the status 1, although both good rows are priced and printed.
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[1], CsvRow(priced[0], 0));
    EXPECT_EQ(lines[2], CsvRow(priced[1], 0));
    // The whole of standard error is compared, so the blank row may not be reported either.
    EXPECT_EQ(r.err, fmt::format("movra: row 2 of {}: Unknown position: \"NOT A TITLE\"\n",
                                 file.string()));
}

TEST(MovraCommand, PricesForASavedProfile) {
    // A profile saved by the main program: Canada, median, monthly, 20th/80th percentiles and a
    // size of 250 million. The command must price as the same changes made on the default
    // profile do.
    auto data = refdata::profile::ZeroOrgDiskData();
    // Each field has its counterpart in the options below: SalCalcType 1 is the median, LoPct 3
    // and HiPct 3 are the 20th and 80th percentiles, and a revenue of 250e6 is a size of 250
    // million. A change on one side needs the same change on the other.
    data.CoName.Set("Test Org");
    data.City.city.Set("Canada Average");
    std::memcpy(data.SicData.sic, "0000", 4);
    data.Revenue = data.Assets = data.FYBudget = 250e6;
    refdata::profile::SetRates(data, refdata::profile::kDefaultInflatRates);
    data.SalCalcType = 1;
    data.LoPct = 3;
    data.HiPct = 3;
    data.CurPayPeriod = engine::ppMonthly;
    const fs::path zul = Scratch() / "canada.zul";
    {
        // 43101 is the day number of 2018-01-01. The block closes the file before the command
        // opens it.
        const auto bytes =
            refdata::profile::EncodeZulFile(refdata::profile::kZulVersion, 43101, data);
        std::ofstream f(zul, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // Only the planning date is kept from Options(); it is passed to the command as well, beside
    // the profile.
    TPricingOptions o = Options();
    o.area = "Canada Average";
    o.median = true;
    o.payPeriod = engine::ppMonthly;
    o.lowPercentile = 20;
    o.highPercentile = 80;
    o.sizeMillions = 250;
    TPricingSession s(o);
    // Just one ordinary position is needed. The list is not const, because the executive is added
    // to it.
    auto priced = SomePriced(s, 1);
    ASSERT_EQ(priced.size(), 1u);
    // An executive too: a Canadian organization's executive curves are the Canadian ones
    // however the profile came to be in Canada.
    priced.push_back(s.Price(s.FindTitle("CHIEF EXECUTIVE OFFICER")));

    // No area, size, percentile or pay period is given here: they have to come from the saved
    // profile.
    const TRun r = RunMovra({"price", "--profile", zul.string(), "--plan-date", "2019-07-01",
                             "--id", std::to_string(priced[0].id), "--id",
                             std::to_string(priced[1].id), "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[1], CsvRow(priced[0], 0));
    EXPECT_EQ(lines[2], CsvRow(priced[1], 0));

    // A damaged profile file is refused, not priced with the defaults.
    const fs::path bad = Scratch() / "bad.zul";
    // The temporary stream is closed at the end of this statement, so the run finds the finished
    // file.
    std::ofstream(bad, std::ios::binary) << "not a profile";
    const TRun b = RunMovra({"price", "--profile", bad.string(), "--id", "1"});
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.err.find("Cannot read the profile"), std::string::npos) << b.err;
    EXPECT_EQ(b.out, "");
}

TEST(MovraCommand, NationalMeanAtTheDataDateIsTheSurveyFigure) {
    // In the United States average, for all industries, at the release's own date and at the
    // position's own experience, the mean base is the survey's middle salary.
    TPricingOptions o = Options();
    // This is the data date itself, so the figures are not projected forward and can be held
    // against the survey.
    o.planDate = "2018-01-01";
    TPricingSession s(o);
    const std::uint16_t id = s.FindTitle("ACCOUNTANT");
    // Reads the position's record straight from the release, without a pricing session, so the
    // expected figure does not pass through the code under test. The function given as
    // positionOfId looks up a position by its id.
    engine::TPosDataSources sources;
    sources.dataFolder = MOVRA_BIN_DIR;
    sources.positionOfId = [](std::uint16_t i) { return posnar::PosRecFromPosId(i); };
    engine::TAllPosDataRec rec;
    // The record is filled only when the result is Built, so the test stops here on anything else.
    ASSERT_EQ(engine::BuildAllPosDataRec(sources, id, rec), engine::TBuildResult::Built);
    const TRun r = RunMovra({"price", "--area", "United States Average", "--plan-date",
                             "2018-01-01", "--id", std::to_string(id), "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    // Splitting at each comma works because this title has no comma and is not quoted.
    std::vector<std::string> fields;
    std::istringstream row(lines[1]);
    for (std::string f; std::getline(row, f, ',');)
        fields.push_back(f);
    // Has to hold before fields[3] is read and converted; std::stod would throw on text that is no
    // number.
    ASSERT_EQ(fields.size(), 11u) << lines[1];
    EXPECT_EQ(fields[1], "ACCOUNTANT");
    // The command prints annual figures in whole units, and rounding moves a figure by at most
    // 0.5: 68123.4 would be printed as 68123, which is 0.4 away.
    EXPECT_NEAR(std::stod(fields[3]), rec.Salaries[2], 0.5); // base, middle
}

} // namespace
} // namespace movra::cli
