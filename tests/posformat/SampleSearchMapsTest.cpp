#include "Release.h"
#include "SampleModel.h"
#include "SampleReleaseData.h"
#include "posformat/IndustryMaps.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace movra::datakit {
namespace {

namespace pf = movra::posformat;

class SampleSearchMaps : public ::testing::Test {
protected:
    static const TReleaseData& R() { return test::SampleReleaseData(); }
    static pf::TIndustryMaps Maps() {
        return pf::TIndustryMaps(R().jobIndustryMap, R().stateMatrix);
    }
    // Whether some title of the SOC occupation is typical of the industry.
    static bool Employs(std::uint16_t industry, std::int32_t soc) {
        const auto maps = Maps();
        return std::any_of(R().positions.records.begin(), R().positions.records.end(),
                           [&](const auto& p) {
                               return p.soc == soc && p.dot > 0 &&
                                      maps.Typical(industry, static_cast<std::uint32_t>(p.dot));
                           });
    }
};

TEST_F(SampleSearchMaps, IndustriesEmployTheirTypicalOccupations) {
    EXPECT_TRUE(Employs(8062, 291141)) << "a hospital employs registered nurses";
    EXPECT_TRUE(Employs(6021, 433071)) << "a bank employs tellers";
    EXPECT_FALSE(Employs(6021, 291141)) << "a bank employs no registered nurses";
    EXPECT_FALSE(Employs(8062, 433071)) << "a hospital employs no tellers";
}

TEST_F(SampleSearchMaps, EveryEntryNamesARealPositionAndIndustry) {
    std::set<std::uint32_t> pelts;
    for (const auto& p : R().positions.records)
        pelts.insert(static_cast<std::uint32_t>(p.dot));
    // The industry code is the first four characters of sic, taken by length without relying on a
    // terminator. Records whose code is not four digits are left out of the set.
    std::set<std::uint16_t> industries;
    for (const auto& r : R().industryData.records)
        if (auto code = pf::ParseIndustryCode(std::string_view(r.sic, 4)))
            industries.insert(*code);
    for (const auto& e : R().jobIndustryMap) {
        ASSERT_TRUE(pelts.contains(e.pelt)) << e.pelt;
        ASSERT_TRUE(industries.contains(e.industry)) << e.industry;
    }
    // The optional is tested for presence and not for its number, so even a line with number 0 for
    // industry 0000 would fail.
    EXPECT_FALSE(industries.contains(0) && Maps().StateCount('C', 'A', 0))
        << "no line for all industries";
}

TEST_F(SampleSearchMaps, MatrixHasZeroEntriesAndFilesRoundTrip) {
    const auto zeros = std::count_if(R().stateMatrix.begin(), R().stateMatrix.end(),
                                     [](const auto& e) { return e.count == 0; });
    EXPECT_GT(zeros, 0);
    // Zero entries must exist but stay below half of the table, rounded down.
    EXPECT_LT(static_cast<std::size_t>(zeros), R().stateMatrix.size() / 2);
    const auto map = pf::DecodeJobIndustryMap(pf::EncodeJobIndustryMap(R().jobIndustryMap));
    // Only sizes are compared, because encoding sorts the lines and the decoded order may differ
    // from that of the release.
    EXPECT_EQ(map.size(), R().jobIndustryMap.size());
    EXPECT_EQ(pf::DecodeStateMatrix(pf::EncodeStateMatrix(R().stateMatrix)).size(),
              R().stateMatrix.size());

    const auto* kind = FindFileKind("stateskarnmatrix.dat");
    // Stops the test before the pointer is used if the lower-case name finds no kind.
    ASSERT_NE(kind, nullptr);
    std::ostringstream dump;
    const std::vector<pf::TStateMatrixEntry> one{{{'O', 'H'}, 8062, 0}};
    // The dump works on encoded bytes, not on a file, and must print the number 0 rather than
    // leave the field blank.
    kind->dump(pf::EncodeStateMatrix(one), dump);
    EXPECT_EQ(dump.str(), "state,industry,number\nOH,8062,0\n");
}

} // namespace
} // namespace movra::datakit
