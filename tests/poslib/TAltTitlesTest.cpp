#include "poslib/TAltTitles.h"

#include "DescriptionTestSupport.h"

#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

using Strings = std::vector<std::string>;

class TAltTitlesTest : public test::TDescriptionFixture {
protected:
    void SetUp() override {
        // Index order is title order; three titles share one Pelt code, one only in country 30.
        Load({{"AUDITOR", 160167054},
              {"BOOKKEEPER", 210382014},
              {"EXAMINER", 160167054, 0, 30},
              {"INTERNAL AUDITOR", 160167054},
              {"TAX EXAMINER", 160167054}});
        db.AddToPositionsData("HYBRID BLEND", 9001);
        db.AddToPositionsData("HYBRID MIX", 9002);
    }
};

TEST_F(TAltTitlesTest, TextListsOtherTitlesOfTheCodeAvailableInTheCountry) {
    db.Shared().country = 1; // EXAMINER has no data there
    EXPECT_EQ(AltTitlesText(db, 1), "INTERNAL AUDITOR; TAX EXAMINER");
    db.Shared().country = 0; // no country: every position counts
    EXPECT_EQ(AltTitlesText(db, 1), "EXAMINER; INTERNAL AUDITOR; TAX EXAMINER");
    EXPECT_EQ(AltTitlesText(db, 7), "AUDITOR; EXAMINER; INTERNAL AUDITOR"); // TAX EXAMINER
}

TEST_F(TAltTitlesTest, TextIsNoneForALoneCodeAndForHybridJobs) {
    db.Shared().country = 0;
    EXPECT_EQ(AltTitlesText(db, 2), "(none)"); // BOOKKEEPER
    EXPECT_EQ(db.Record(5).name.Get(), "HYBRID MIX");
    EXPECT_EQ(AltTitlesText(db, 5), "(none)"); // other hybrids share dot -1 but do not count
}

TEST_F(TAltTitlesTest, RetrieveSkipsTheGivenTitleIgnoresCountryAndStopsAtHigh) {
    db.Shared().country = 1;
    EXPECT_EQ(RetrieveAltTitles(db, 10, "AUDITOR", 160167054),
              (Strings{"EXAMINER", "INTERNAL AUDITOR", "TAX EXAMINER"}));
    // High is the last place of the caller's array: High + 1 titles at most.
    EXPECT_EQ(RetrieveAltTitles(db, 1, "AUDITOR", 160167054),
              (Strings{"EXAMINER", "INTERNAL AUDITOR"}));
    EXPECT_EQ(RetrieveAltTitles(db, -1, "AUDITOR", 160167054), Strings{});
    // A title of another code is no reason to leave any out; the comparison is exact.
    EXPECT_EQ(RetrieveAltTitles(db, 10, "auditor", 160167054).size(), 4u);
    EXPECT_EQ(RetrieveAltTitles(db, 10, "X", 123), Strings{});
}

} // namespace
} // namespace movra::poslib
