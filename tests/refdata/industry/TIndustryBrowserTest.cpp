// The industry outlines and the browser's behaviour over a small release: what a node shows,
// the field look-ups, the search and the order change; and the damaged outlines the reader
// refuses.
#include "refdata/industry/TIndustryBrowser.h"

#include "IndustryCodesFixture.h"
#include "codec/FormatError.h"
#include "platform/TMessages.h"
#include "refdata/industry/TSicFile.h"

#include <gtest/gtest.h>

namespace movra::refdata::industry {
namespace {

using test::TTempFolder;

TEST(IndustryOutline, DamagedOutlinesNameTheLine) {
    const TSicIndexTable table{};
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"\tAll\r\n", "MovraWinPba.Idx, code outline, line 1: the first node is not at the top "
                      "of the outline"},
        {"All\r\n\r\n\tA\r\n\t\t\tB\r\n", "MovraWinPba.Idx, code outline, line 4: the node lies "
                                          "more than one level below the node above it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            TIndustryOutline::Build(c.text, table, kSicIndexFileName, "code outline");
            ADD_FAILURE() << "no error";
        } catch (const codec::EFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    std::string tooMany;
    for (std::size_t i = 0; i <= kSicIndexEntries; ++i)
        tooMany += "n\r\n";
    EXPECT_THROW(TIndustryOutline::Build(tooMany, table, kSicIndexFileName, "name outline"),
                 codec::EFormatError);
}

TEST(IndustryOutline, TreeParentsAndSearchInCapitals) {
    const auto o = TIndustryOutline::Build("A\r\n\tb\xe9\r\n\t\tc\r\n\td\r\nE\r\n",
                                           TSicIndexTable{}, kSicIndexFileName, "code outline");
    ASSERT_EQ(o.Size(), 5u);
    const int parents[] = {-1, 0, 1, 0, -1};
    for (std::size_t i = 0; i < o.Size(); ++i)
        EXPECT_EQ(o.Node(i).parent, parents[i]) << i;
    EXPECT_TRUE(o.Node(1).hasChildren);
    EXPECT_FALSE(o.Node(3).hasChildren);
    EXPECT_EQ(o.Find("B\xc9"), 1); // é found as É
    EXPECT_EQ(o.Find("D", 4), -1);
    EXPECT_EQ(o.Find(""), -1);
    EXPECT_EQ(o.TopOf(2), 0);
}

class IndustryBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteHealthRelease(dir_);
        sic_ = std::make_unique<TSicFile>(dir_.Path(), messages_);
        xw_ = TIndustryCrosswalk::Read(dir_.Path());
    }
    TIndustryBrowser Make(std::uint8_t country = kCountryUS) {
        return TIndustryBrowser(*sic_, xw_, country);
    }
    TTempFolder dir_;
    platform::TScriptedMessages messages_;
    std::unique_ptr<TSicFile> sic_;
    TIndustryCrosswalk xw_;
};

TEST_F(IndustryBrowser, NodesShowTheirEntrysCodes) {
    auto b = Make();
    b.Open({"8062", "", ""});
    EXPECT_EQ(b.Selected(), 4);
    EXPECT_EQ(b.fields, (TBrowserCodes{"8062", "622110", "8062"}));
    b.Select(0);
    EXPECT_EQ(b.fields, (TBrowserCodes{"0000", "0000", "0000"}));
    b.Select(1); // a division node
    EXPECT_EQ(b.fields, TBrowserCodes{});
    EXPECT_FALSE(b.OkEnabled());
    EXPECT_FALSE(b.DoubleClickAccepts(1));
    EXPECT_TRUE(b.DoubleClickAccepts(2));

    // Outside North America the middle field is NACE, through the crosswalk.
    auto uk = Make(kCountryUK);
    uk.Open({"8062", "", ""});
    EXPECT_EQ(uk.MiddleLabel(), "NACE:");
    EXPECT_EQ(uk.fields, (TBrowserCodes{"8062", "861000", "8062"}));
    uk.Select(3); // 8060 has no crosswalk line of its own: its NACE code reads "00" there
    EXPECT_EQ(uk.fields.naics, "00");
    uk.Select(0);
    EXPECT_EQ(uk.fields, (TBrowserCodes{"0000", "00", "0000"}));
}

TEST_F(IndustryBrowser, FieldLookupsSelectTheIndustrysNode) {
    auto b = Make();
    b.Open({"", "", ""});
    EXPECT_EQ(b.Selected(), 0);

    b.fields.sec = "8063"; // no SEC line: refused, fields back from the selected node
    EXPECT_EQ(b.LookupField(TBrowserField::Sec), "SEC code not found.");
    EXPECT_EQ(b.fields, (TBrowserCodes{"0000", "0000", "0000"}));

    b.fields.naics = "622210";
    EXPECT_EQ(b.LookupField(TBrowserField::Naics), std::nullopt);
    EXPECT_EQ(b.Selected(), 5);

    // "80" is padded to "8000", whose first node is the division: the group after it is taken.
    b.fields.skarn = "80";
    EXPECT_EQ(b.LookupField(TBrowserField::Skarn), std::nullopt);
    EXPECT_EQ(b.Selected(), 2);
    EXPECT_EQ(b.fields.skarn, "8000");

    // The name order: the letter node repeats its industry's entry; the industry is selected.
    b.fields.skarn = "8063";
    EXPECT_EQ(b.SetOrder(TOutlineOrder::Name), std::nullopt);
    EXPECT_EQ(b.Selected(), 4);
    EXPECT_EQ(b.Outline().Node(4).text, "Psychiatric Hospitals (8063)");
    // The Skarn code of a group the name outline lacks: the box, and the first node.
    b.SetOrder(TOutlineOrder::Code);
    b.Select(2);
    EXPECT_EQ(b.SetOrder(TOutlineOrder::Name), "SIC code not found.");
    EXPECT_EQ(b.Selected(), 0);

    auto uk = Make(kCountryUK);
    uk.Open({"", "", ""});
    uk.fields.naics = "622110"; // a NAICS code is no NACE code
    EXPECT_EQ(uk.LookupField(TBrowserField::Naics), "NACE code not found.");
}

TEST_F(IndustryBrowser, SearchGoesOnFromTheLastHitAndStartsOverWhenNothingIsLeft) {
    auto b = Make();
    b.Open({"", "", ""});
    EXPECT_STREQ(b.SearchButtonText(), kSearchButton);
    EXPECT_EQ(b.Search("hospital"), std::nullopt);
    EXPECT_EQ(b.Selected(), 3);
    EXPECT_STREQ(b.SearchButtonText(), kNextSearchButton);
    EXPECT_EQ(b.Search("hospital"), std::nullopt);
    EXPECT_EQ(b.Selected(), 4);
    EXPECT_EQ(b.fields, (TBrowserCodes{"8062", "622110", "8062"}));
    EXPECT_EQ(b.Search("hospital"), std::nullopt);
    EXPECT_EQ(b.Selected(), 5);
    EXPECT_EQ(b.Search("hospital"), kSearchNotFound);
    EXPECT_STREQ(b.SearchButtonText(), kSearchButton);
    EXPECT_EQ(b.Search("HOSPITAL"), std::nullopt);
    EXPECT_EQ(b.Selected(), 3);
    b.ResetSearch();
    EXPECT_EQ(b.Search("Health"), std::nullopt);
    EXPECT_EQ(b.Selected(), 2);

    b.Select(4);
    b.CloseAllFolders();
    EXPECT_EQ(b.Selected(), 1);
    EXPECT_EQ(b.fields, TBrowserCodes{});
}

} // namespace
} // namespace movra::refdata::industry
