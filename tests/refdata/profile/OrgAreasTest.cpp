// The organization profile over the real area database: the area found by its full name, the
// messages of a lost area, the default area of the user's country, and a profile that comes
// back the same after a save and a fresh start.
#include "refdata/profile/OrgAreas.h"

#include "OrgAreasFixture.h"
#include "platform/TMessages.h"

#include <gtest/gtest.h>

namespace movra::refdata::profile {
namespace {

using platform::TMessagesScope;
using platform::TScriptedMessages;
using test::TOrgOverAreas;

// Runs each typed name through SetCity and checks the stored name, the codes and the message boxes
// together, since a fallback has to set all of them.
TEST(OrgOverAreaDatabase, SetCityFindsTheFullNameOrFallsBack) {
    // One profile serves all cases, so each starts from the area the last one left. "Portland"
    // follows Canada Average, for example, and must bring the country from 30 back to 193.
    TOrgOverAreas t;
    struct Case {
        const char* typed;
        const char* stored;
        std::vector<std::string> texts;
        std::uint8_t country;
        std::uint16_t state;
    };
    // Matching ignores case but needs the whole name: "portland, oregon" is found and stored in
    // the database's spelling, while plain "Portland" is lost although two areas begin with it. A
    // lost user-defined average has a message of its own. The averages carry state 0.
    const std::vector<Case> cases{
        {"portland, oregon", "Portland, Oregon", {}, 193, 41},
        {"Portland, Maine", "Portland, Maine", {}, 193, 23},
        {"London, United Kingdom", "London, United Kingdom", {}, 192, 80},
        {"Canada Average", "Canada Average", {}, 30, 0},
        {"Portland", "United States Average", {LostCityText("Portland")}, 193, 0},
        {"Springfield, Illinois",
         "United States Average",
         {LostCityText("Springfield, Illinois")},
         193,
         0},
        {"Gone, User-Defined", "United States Average", {LostAverageText()}, 193, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // New boxes for each case keep the texts of an earlier fallback out of the comparison.
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        t.org->SetCity(c.typed);
        EXPECT_EQ(t.org->AreaName(), c.stored);
        EXPECT_EQ(boxes.Texts(), c.texts);
        EXPECT_EQ(t.org->CountryCode(), c.country);
        EXPECT_EQ(t.org->StateCode(), c.state);
    }
}

TEST(OrgOverAreaDatabase, IncompleteUserAverageFallsBackToTheNation) {
    TOrgOverAreas t;
    // Copying an existing record fills every field, so only the name and the user-defined mark
    // have to be changed.
    areas::TCityDataRec mix = t.db->cities.GetDataRec(0);
    mix.city.Set("Coastal Mix");
    mix.userDef = 1;
    t.db->cities.AddNewAverage(mix);
    // The hook answers true for any average, so the new one is found by name and then turned down
    // as incomplete. That is a different path from a name that is not found, and it has its own
    // text.
    t.areas->averageLacksAreas = [](const areas::TCityDataRec&) { return true; };
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    t.org->SetCity("Coastal Mix, User-Defined");
    EXPECT_EQ(t.org->AreaName(), "United States Average");
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{IncompleteAverageText("Coastal Mix, User-Defined")});
}

TEST(OrgOverAreaDatabase, DefaultProfileTakesTheAverageOfTheUsersCountry) {
    struct Case {
        const char* lang;
        const char* area;
        const char* sizeLabel;
        const char* symbol;
    };
    // A country without an average here, as Japan, gets the United States average with its label
    // and currency.
    const Case cases[] = {
        {"en_GB.UTF-8", "United Kingdom Average", "Turnover", "\xC2\xA3"},
        {"en_CA.UTF-8", "Canada Average", "Revenue", "C$"},
        {"ja_JP.UTF-8", "United States Average", "Revenue", "$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        TOrgOverAreas t;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are cleared; a value set on
        // the machine running the test would otherwise decide the country.
        movra::test::TEnvScope all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt),
            lang("LANG", std::string(c.lang));
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        t.org->Initialize(false);
        EXPECT_EQ(t.org->AreaName(), c.area);
        EXPECT_EQ(t.org->SizeStringCh(), c.sizeLabel);
        EXPECT_EQ(t.org->CurSymbol(), c.symbol);
        // Unlike a lost city, the fallback for a foreign country is silent.
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

TEST(OrgOverAreaDatabase, SavedProfileComesBackAfterAFreshStart) {
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    // This profile stays alive to the end of the test: the file lies in its folder, and its data
    // is compared with what the second one loads.
    TOrgOverAreas first;
    first.org->Initialize(false);
    first.org->SetCity("Portland, Oregon");
    first.org->Data.CoName.Set("Acme Savings");
    const std::string fn = first.world.Path("acme.zul");
    ASSERT_TRUE(first.org->SaveToDisk(fn));

    TOrgOverAreas second;
    // The name must be set before Initialize, which then loads this file instead of building the
    // default profile.
    second.org->FileName = fn;
    second.org->Initialize(false);
    EXPECT_EQ(second.org->AreaName(), "Portland, Oregon");
    EXPECT_EQ(second.org->Data.CoName.Get(), "Acme Savings");
    // Compares the saved data as a whole, beyond the two fields checked above.
    EXPECT_TRUE(SameOrgDiskData(second.org->Data, first.org->Data));
    EXPECT_EQ(second.told, "0000|Oregon");
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
} // namespace movra::refdata::profile
