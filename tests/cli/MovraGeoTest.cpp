// `movra geo`, run as a process over the sample release: the rows of the Geographic List for
// the areas of a CSV file, each row's survey salary agreeing with `movra price` for its area,
// in every format; lines whose area is not found reported on standard error; wrong usage.
#include "MovraRun.h"
#include "MovraTestSupport.h"
#include "XlsxTestSupport.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

using test::RunMovra;

// Runs `movra geo` over small area files written to a temporary folder and checks what it prints,
// its messages and its exit status. The expected salaries are not fixed figures: each one comes
// from a separate `movra price` run for the same area, so both commands must be given the same
// position, date, median and pay period. The CSV output is checked first and then serves as the
// reference for the JSON and workbook checks.
constexpr const char* kAreas = "CITY,STATE,COUNTRY,SALARY\n"
                               "\"Portland-Vancouver-Hillsboro, OR\",,,55000\n"
                               "Toronto,,Canada,61000\n"
                               "London Average,,United Kingdom,\n"
                               "Paris,,France,\n";
// The areas of kAreas as the program prints them, in the same order; the typed "OR" comes out as
// "Oregon". The tests index this list by position, so reordering kAreas means reordering it too.
const char* const kNames[4] = {"Portland-Vancouver-Hillsboro, Oregon", "Toronto, Canada",
                               "London Average, United Kingdom", "Paris, France"};

struct TAreasFile {
    // `dir` must stay declared before `path`, because members are initialised in that order and
    // `path` is built from it. The temporary stream closes at the end of its statement, so the
    // text is on disk before a process reads it.
    movra::test::TTempDir dir;
    std::string path = (dir.Path() / "areas.csv").string();
    explicit TAreasFile(const std::string& text) { std::ofstream(path) << text; }
};

// Skips lines until one starts with "#", takes that as the header, then returns the cell under
// `column` in the first row whose second field is `key`. A missing row or column records a test
// failure and gives an empty string.
std::string Field(const std::string& csv, const std::string& key, const std::string& column) {
    const auto lines = movra::test::CsvLines(csv);
    std::vector<std::string> header;
    for (const auto& l : lines) {
        const auto f = movra::test::CsvFields(l);
        if (header.empty() && !f.empty() && f[0] == "#") {
            header = f;
            continue;
        }
        if (header.empty() || f.size() < 2 || f[1] != key)
            continue;
        // A row may be shorter than the header, so both lengths bound the index.
        for (std::size_t i = 0; i < header.size() && i < f.size(); ++i)
            if (header[i] == column)
                return f[i];
    }
    ADD_FAILURE() << key << " / " << column << " in\n" << csv;
    return {};
}

// Prices a single area in a process of its own and reads the value by column name: the first CSV
// line holds the names, the second the figures. A missing line makes `at` throw, which fails the
// test.
std::string PriceField(const std::string& area, const char* column) {
    const test::TRun r =
        RunMovra({"price", "--position", "ACCOUNTANT", "--area", area, "--plan-date", "2018-03-01",
                  "--median", "--pay-period", "monthly", "--format", "csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = movra::test::CsvLines(r.out);
    const auto names = movra::test::CsvFields(lines.at(0));
    const auto values = movra::test::CsvFields(lines.at(1));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == column)
            return values[i];
    return {};
}

// These options match those in PriceField; change both together or the salaries stop being
// comparable. `--areas` is left out so that the usage test can pass the list as it stands.
const std::vector<std::string> kArgs = {"geo",        "--position", "ACCOUNTANT",   "--plan-date",
                                        "2018-03-01", "--median",   "--pay-period", "monthly"};

// Works on a copy, so the shared kArgs stays unchanged between runs.
std::vector<std::string> With(const std::string& file, std::vector<std::string> more) {
    std::vector<std::string> a = kArgs;
    a.insert(a.end(), {"--areas", file});
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(MovraGeo, RowsAgreeWithPriceInEveryFormat) {
    TAreasFile areas(kAreas);
    const test::TRun csv = RunMovra(With(areas.path, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_TRUE(csv.err.empty()) << csv.err;
    const std::string salary = "Tolvane Survey Median Monthly Salary";
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Field(csv.out, name, salary), PriceField(name, "base_middle"));
        EXPECT_FALSE(Field(csv.out, name, "Tolvane Renter's Cost of Living").empty());
    }
    EXPECT_EQ(Field(csv.out, kNames[1], "Currency"), "C$");
    // The salary in the area file is yearly: 61,000 / 12 = 5083.33, shown as 5083.
    EXPECT_EQ(Field(csv.out, kNames[1], "Actual / Present Monthly Salary"), "5083"); // 61,000 / 12

    const test::TRun json = RunMovra(With(areas.path, {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    // Toronto is the second line after the header, hence row 2. The salary is the text from the
    // CSV run, so the two formats must agree digit for digit.
    EXPECT_NE(json.out.find(fmt::format("\"row\": 2, \"area\": \"{}\", \"currency\": \"C$\", "
                                        "\"available\": true, \"typedArea\": false, \"salary\": {}",
                                        kNames[1], Field(csv.out, kNames[1], salary))),
              std::string::npos)
        << json.out;

    const test::TRun table = RunMovra(With(areas.path, {}));
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Figures: Survey Median, Monthly Salaries"), std::string::npos);
    // The two bytes are the pound sign in UTF-8, expected from the London row.
    EXPECT_NE(table.out.find("\xC2\xA3 "), std::string::npos) << table.out;

    // The workbook: the same rows, the amounts as numbers.
    const std::string file = (areas.dir.Path() / "geo.xlsx").string();
    ASSERT_EQ(RunMovra(With(areas.path, {"--format", "xlsx", "--out", file})).status, 0);
    std::ifstream in(file, std::ios::binary);
    const std::string xlsx{std::istreambuf_iterator<char>(in), {}};
    const auto cells = movra::test::ReadXlsxCells(xlsx);
    const auto lines = movra::test::CsvLines(csv.out);
    // The CSV line number doubles as the sheet row, and fields 1 and 3 as its columns, all counted
    // from zero, so the workbook must keep the layout of the CSV output. Only the Paris row is
    // compared.
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const auto f = movra::test::CsvFields(lines[r]);
        if (f.size() < 4 || f[1] != kNames[3])
            continue;
        ASSERT_TRUE(cells.contains({int(r), 1}));
        EXPECT_EQ(cells.at({int(r), 1}).text, kNames[3]);
        ASSERT_TRUE(cells.contains({int(r), 3}));
        EXPECT_TRUE(cells.at({int(r), 3}).isNumber);
        EXPECT_EQ(cells.at({int(r), 3}).number, std::stod(f[3]));
    }
}

TEST(MovraGeo, BadInputIsReported) {
    // One good and one unknown area: the good row is still printed, yet the status is 1.
    TAreasFile some("CITY,COUNTRY\nToronto,Canada\nAtlantis,Nowhere\n");
    const test::TRun r = RunMovra(With(some.path, {}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Toronto, Canada"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Not found: Atlantis,Nowhere"), std::string::npos) << r.err;

    TAreasFile header("NAME\nToronto\n");
    const test::TRun h = RunMovra(With(header.path, {}));
    EXPECT_EQ(h.status, 1);
    EXPECT_NE(h.err.find("does not contain valid header information"), std::string::npos) << h.err;

    const test::TRun missing = RunMovra(With("/nonexistent/areas.csv", {}));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot open the area file"), std::string::npos) << missing.err;

    // Wrong usage gives status 2, unlike the status 1 of the unreadable or unmatched input above.
    const test::TRun noAreas = RunMovra(kArgs);
    EXPECT_EQ(noAreas.status, 2);
    EXPECT_NE(noAreas.err.find("--areas"), std::string::npos) << noAreas.err;
}

} // namespace
} // namespace movra::cli
