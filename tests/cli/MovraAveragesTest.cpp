// A user-defined average named by --area: the command line reads the averages file, never
// writes it, and prices the average as the engine does in the main program.
#include "MovraRun.h"
#include "MovraTestSupport.h"
#include "cli/PricingSession.h"
#include "session/TRunContext.h"

#include <gtest/gtest.h>
#include <iterator>

namespace movra::cli {
namespace {

namespace fs = std::filesystem;
using test::RunMovra;

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MovraAverages, AnAverageFromTheAveragesFilePricesAndTheFileStaysAsItWas) {
    movra::test::TTempDir dir{"movra-averages"};
    const fs::path file = dir.Path() / "MOVRA.USR";
    {
        // The main program's way of making one: three U.S. metro areas.
        session::TRunOptions o;
        o.dataFolder = MOVRA_BIN_DIR;
        o.userAveragesFile = file;
        platform::TScriptedMessages boxes;
        session::TRunContext run(o, boxes);
        const auto& cities = run.AreaDBase().cities;
        refdata::areas::TAreaLists lists;
        lists[3].emplace();
        for (const char* name : {"Portland-Vancouver-Hillsboro, Oregon",
                                 "Seattle-Tacoma-Bellevue, Washington", "Boise City, Idaho"}) {
            int i = -1;
            ASSERT_TRUE(cities.Find(name, true, false, i)) << name;
            lists[3]->push_back({name, i});
        }
        int idx = -1;
        ASSERT_TRUE(run.UserAverages()->AddNewAverage("Northwest Offices", lists, idx));
    }
    const auto before = Bytes(file);

    const auto r = RunMovra({"price", "--id", "1", "--averages", file.string(), "--area",
                             "Northwest Offices, User-Defined", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    TPricingOptions o;
    o.dataFolder = MOVRA_BIN_DIR;
    o.averagesFile = file;
    o.area = "Northwest Offices, User-Defined";
    TPricingSession s(o);
    const TPricedPosition p = s.Price(1);
    EXPECT_NE(r.out.find(fmt::format("{:.0f}", p.middle.base)), std::string::npos) << r.out;
    EXPECT_EQ(Bytes(file), before);

    // In the United States an area's figure is the national one times its geographic factor,
    // and an average's factor is the mean of its members': the average's figures are the
    // mean of its members' figures, percentile by percentile (no floor applies here).
    double low = 0, middle = 0, high = 0;
    for (const char* name : {"Portland-Vancouver-Hillsboro, Oregon",
                             "Seattle-Tacoma-Bellevue, Washington", "Boise City, Idaho"}) {
        TPricingOptions m = o;
        m.area = name;
        TPricingSession member(m);
        const TPricedPosition q = member.Price(member.FindTitle("Accountant"));
        low += q.low.base / 3;
        middle += q.middle.base / 3;
        high += q.high.base / 3;
    }
    const TPricedPosition avg = s.Price(s.FindTitle("Accountant"));
    EXPECT_NEAR(avg.low.base, low, 1e-4 * low);
    EXPECT_NEAR(avg.middle.base, middle, 1e-4 * middle);
    EXPECT_NEAR(avg.high.base, high, 1e-4 * high);

    // The average is no area without its file; a file that is not there is an error.
    const auto missing =
        RunMovra({"price", "--id", "1", "--averages", (dir.Path() / "none.usr").string(), "--area",
                  "Northwest Offices, User-Defined"});
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("User-defined averages file not found"), std::string::npos)
        << missing.err;
}

} // namespace
} // namespace movra::cli
