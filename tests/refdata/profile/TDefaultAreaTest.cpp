/*
 * Checks how the default area is chosen and how its stored name is scrambled and read back. The
 * choosing test writes a scrambled name to the registry, sets LC_ALL and asks a TKnownAreas, whose
 * set of names takes the place of the area data. Locale and settings are shared by the whole
 * process, so each case sets its own and the tests remove LC_ALL at the end.
 */
#include "refdata/profile/TDefaultArea.h"

#include "TempSettings.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>
#include <set>

using namespace movra;
using namespace movra::refdata::profile;

namespace {

class TKnownAreas : public TDefaultArea {
public:
    explicit TKnownAreas(std::set<std::string> areas) : areas_(std::move(areas)) {}
    bool AreaOk(const std::string& area) override { return areas_.contains(area); }
    std::string ExpandState(const std::string& state) override { return state; }

private:
    std::set<std::string> areas_;
};

// ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
void StoreAreaInit(const std::string& area) {
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("software\\Tolvane\\Movra", true));
    reg.WriteString("AreaInit", ScrambleAreaInit(area));
}

} // namespace

TEST(TDefaultArea, AreaInitScrambleRoundTripsAndIsNotPlainText) {
    for (const std::string area : {"", "BOSTON, MASSACHUSETTS", "Zürich", "SÃO PAULO, BRAZIL"}) {
        const std::string stored = ScrambleAreaInit(area);
        // An empty text is found at position 0 of any string, so the empty name is checked with a
        // character that must not occur instead.
        EXPECT_EQ(stored.find(area.empty() ? "\x01" : area), std::string::npos);
        EXPECT_EQ(UnscrambleAreaInit(stored), area);
    }
    EXPECT_EQ(UnscrambleAreaInit("XYZ"), ""); // not a stored value
    EXPECT_EQ(UnscrambleAreaInit("00G1"), "");
}

TEST(TDefaultArea, ChoosesStoredAreaThenLocaleCountryThenFallbacks) {
    struct Case {
        const char* locale;
        std::string stored; // empty: no "AreaInit"
        std::set<std::string> known;
        std::string expected;
    };
    // The order tried is the stored area, the locale's country, then the United States. The last
    // case knows no area at all and still expects "United Kingdom Average", so that final fallback
    // is returned without being looked up.
    const Case cases[] = {
        {"en_US.UTF-8",
         "BOSTON, MASSACHUSETTS",
         {"BOSTON, MASSACHUSETTS", "United States Average"},
         "BOSTON, MASSACHUSETTS"},
        // the stored area is gone from the data: the locale's country is used
        {"en_GB.UTF-8",
         "LEEDS, UK",
         {"United Kingdom Average", "United States Average"},
         "United Kingdom Average"},
        // a territory outside the table gives the United States average when it exists
        {"en_AU.UTF-8", "", {"United States Average"}, "United States Average"},
        {"de_DE.UTF-8", "", {"Germany Average", "United States Average"}, "Germany Average"},
        {"de_DE.UTF-8", "", {"United States Average"}, "United States Average"},
        {"C", "", {}, "United Kingdom Average"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.stored);
        // Must exist before StoreAreaInit writes, and is new for each case so that no stored area
        // carries over.
        test::TTempSettings settings;
        ::setenv("LC_ALL", c.locale, 1);
        if (!c.stored.empty())
            StoreAreaInit(c.stored);
        TKnownAreas areas(c.known);
        EXPECT_EQ(areas.GetDefault("Movra"), c.expected);
    }
    ::unsetenv("LC_ALL");
}

TEST(TDefaultArea, LocaleCountryCodes) {
    struct Case {
        const char* locale;
        int code;
        const char* name;
    };
    for (const auto& c :
         {Case{"en_GB.UTF-8", 44, "United Kingdom"}, Case{"fr_CA", 2, "Canada"},
          Case{"pt_PT@euro", 351, "Portugal"}, Case{"en_AU.UTF-8", 0, ""}, Case{"C", 0, ""}}) {
        ::setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(LocaleCountryCode(), c.code) << c.locale;
        EXPECT_EQ(CountryNameOfCode(c.code), c.name);
    }
    ::unsetenv("LC_ALL");
}
