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

} // namespace
} // namespace movra::cli
