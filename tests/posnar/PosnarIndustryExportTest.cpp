// GetIndustryCodes of libPosnar.so as a host program calls it: the results cut to the
// caller's capacities, and the fields an unknown code leaves alone.
#include "DescriptionTestSupport.h"
#include "IndustryCodesFixture.h"

#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

class PosnarIndustryExportTest : public ::testing::Test {
protected:
    void SetUp() override { refdata::test::WriteHealthRelease(release); }
    std::string Probe(const std::vector<std::string>& args) {
        std::vector<std::string> all{release.Str()};
        all.insert(all.end(), args.begin(), args.end());
        return test::RunProbe("posnar_industry_probe", out, all);
    }

    test::TPrivateBlock block;
    movra::test::TTempDir release;
    movra::test::TTempDir scratch;
    std::filesystem::path out = scratch.Path() / "probe.txt";
};

TEST_F(PosnarIndustryExportTest, TranslatesIntoTheCallersBuffers) {
    EXPECT_EQ(Probe({"1", "x", "622110", "x", "x", "x", "x"}),
              "1|8062|622110|8062||E22|GENERAL ME");
    EXPECT_EQ(Probe({"0", "8062", "", "", "", "", ""}), "1|8062|622110|8062|861000|E22|General Me");
    // Unknown: nothing the translation did not reach changes.
    EXPECT_EQ(Probe({"1", "x", "999999", "x", "x", "x", "x"}), "0|x|999999|x|x|x|x");
    // A folder without the crosswalk: the error reaches the host.
    std::filesystem::remove(release.Path() / "industries.dat");
    EXPECT_EQ(Probe({"0", "8062", "", "", "", "", ""}).substr(0, 6), "error|");
}

} // namespace
} // namespace movra::poslib
