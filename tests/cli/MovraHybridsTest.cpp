// `movra price` of a hybrid job named by --position, from a hybrid-jobs file: its figures are
// the weighted sums of its components' figures as movra prints them, and a file or hybrid
// that cannot be priced is an error naming it.
#include "MovraRun.h"
#include "MovraTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace movra::cli {
namespace {

using test::RunMovra;

// The numbers of the CSV row movra printed for one position (id, title, then the figures).
std::vector<double> Figures(const std::string& csv) {
    std::istringstream in(csv);
    std::string header, row, f;
    std::getline(in, header);
    std::getline(in, row);
    std::vector<double> out;
    std::stringstream s(row);
    for (int k = 0; std::getline(s, f, ','); ++k)
        if (k >= 2)
            out.push_back(std::stod(f));
    return out;
}

TEST(MovraHybrids, AHybridPricesAsTheWeightedSumOfItsComponents) {
    movra::test::TTempDir dir;
    dir.Write("MovraWin.hyb", "MY HYBRID\r\nACCOUNTANT\t0\t0.600\tAUDITOR\t0\t0.400\t\r\n"
                              "BAD ONE\r\nNO SUCH JOB\t0\t1.000\t\r\n");
    const std::string file = (dir.Path() / "MovraWin.hyb").string();
    for (const char* area : {"United States Average", "United Kingdom Average"}) {
        SCOPED_TRACE(area);
        auto price = [&](const std::string& position) {
            const test::TRun r =
                RunMovra({"price", "--hybrids", file, "--position", position, "--area", area,
                          "--plan-date", "2018-03-01", "--format", "csv"});
            EXPECT_EQ(r.status, 0) << r.err;
            return Figures(r.out);
        };
        const std::vector<double> a = price("ACCOUNTANT"), b = price("AUDITOR");
        const std::vector<double> h = price("my hybrid");
        ASSERT_EQ(h.size(), 9u);
        ASSERT_EQ(a.size(), 9u);
        ASSERT_EQ(b.size(), 9u);
        // The components' printed figures are rounded: the sums agree to a unit.
        for (std::size_t k = 0; k < h.size(); ++k)
            EXPECT_NEAR(h[k], 0.6 * a[k] + 0.4 * b[k], 1.0) << k;
    }
    // The experience table of the hybrid, as the tab shows it.
    const test::TRun table = RunMovra({"table", "--view", "experience", "--hybrids", file,
                                       "--position", "MY HYBRID", "--format", "csv"});
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Position,MY HYBRID"), std::string::npos) << table.out;
    const test::TRun bad = RunMovra({"price", "--hybrids", file, "--position", "BAD ONE"});
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("\"BAD ONE\" holds a position that no longer exists"), std::string::npos)
        << bad.err;
    const test::TRun missing =
        RunMovra({"price", "--hybrids", (dir.Path() / "none.hyb").string(), "--position", "X"});
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("Hybrid jobs file not found"), std::string::npos) << missing.err;
}

// `movra hybrid` prints the rows of the "Hybrid Jobs" tab: each component's weight and salary,
// the weighted salaries adding up (after rounding) to the hybrid salary, and the labels; a
// component that no longer exists marks the hybrid in error; an unknown name is an error.
TEST(MovraHybrids, TheHybridVerbPrintsTheRowsOfTheTab) {
    movra::test::TTempDir dir;
    dir.Write("MovraWin.hyb", "MY HYBRID\r\nACCOUNTANT\t0\t0.600\tAUDITOR\t0\t0.400\t\r\n"
                              "BAD ONE\r\nACCOUNTANT\t0\t0.500\tNO SUCH JOB\t0\t0.500\t\r\n");
    const std::string file = (dir.Path() / "MovraWin.hyb").string();
    const test::TRun csv = RunMovra({"hybrid", "--hybrids", file, "--position", "my hybrid",
                                     "--plan-date", "2018-03-01", "--format", "csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream in(csv.out);
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, ',');)
            cells.push_back(f);
        rows.push_back(cells);
    }
    ASSERT_EQ(rows.size(), 2u) << csv.out;
    EXPECT_EQ(rows[0][1], "\"ACCOUNTANT\"");
    EXPECT_EQ(rows[0][2], "60.0");
    EXPECT_EQ(rows[1][2], "40.0");
    const double a = std::stod(rows[0][3]), b = std::stod(rows[1][3]);
    EXPECT_NEAR(std::stod(rows[1][4]), 0.4 * b, 1.0);
    EXPECT_NEAR(std::stod(rows[0][4]) + std::stod(rows[1][4]), 0.6 * a + 0.4 * b, 1.0);

    const test::TRun table = RunMovra({"hybrid", "--hybrids", file, "--position", "MY HYBRID"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Hybrid Name: MY HYBRID"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Weighting Total: 100.0 %   Hybrid Salary: "), std::string::npos);
    const test::TRun bad = RunMovra({"hybrid", "--hybrids", file, "--position", "BAD ONE"});
    ASSERT_EQ(bad.status, 0) << bad.err;
    EXPECT_NE(bad.out.find("(does not exist)"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Error In Hybrid"), std::string::npos) << bad.out;
    const test::TRun unknown = RunMovra({"hybrid", "--hybrids", file, "--position", "NOPE"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("No hybrid job named \"NOPE\""), std::string::npos) << unknown.err;
    EXPECT_EQ(RunMovra({"hybrid", "--hybrids", file}).status, 2);
}

} // namespace
} // namespace movra::cli
