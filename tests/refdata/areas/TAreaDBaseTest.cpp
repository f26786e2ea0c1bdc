/*
 * Exercises the area database from loading to saving. Tests write a small release into a temporary
 * folder, open a database on it and ask for names, searches, averages and country rules. Two kinds
 * of index run through them: a position in the data, and a row in the visible list that the
 * current filter makes from it. An insertion moves the positions behind it, so national averages,
 * second names and visible lists have to follow. Later tests damage or reorder files before
 * opening them, and the last group replaces the areas with a sibling program's, found by folder,
 * settings or search.
 */
#include "refdata/areas/TAreaDBase.h"

#include "AreaReleaseFixture.h"
#include "base/MyExceptions.h"
#include "base/TSettingsLists.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace movra::refdata::areas {
namespace {

using namespace movra::refdata::test;
namespace fs = std::filesystem;

// A database over the fixture release, settings and the sibling search left out.
class AreaDBase : public ::testing::Test {
protected:
    // Only the files are written here. Opening is left to each test, so that one can replace a
    // file first, as the county order test does.
    void SetUp() override { WriteAreaRelease(dir_.Path()); }

    std::unique_ptr<TAreaDBase> Open() {
        TAreaDBaseOptions o;
        o.dataFolder = dir_.Path();
        o.readSettings = false;
        o.searchSibling = false;
        return std::make_unique<TAreaDBase>(o);
    }

    // The visible areas' full names.
    static std::set<std::string> Visible(const TArea& a) {
        // A set compares the content whatever its order, and equal full names count once; the
        // filter test checks the order on its own.
        std::set<std::string> names;
        for (int v = 0; v < a.VCount(); ++v)
            names.insert(a.VFullAreaName(v, false));
        return names;
    }

    TTempDir dir_{"areadb"};
};

TEST_F(AreaDBase, LoadsEveryKindWithItsNationalRecords) {
    const auto db = Open();
    EXPECT_EQ(db->countries.Count(), 8);
    EXPECT_EQ(db->countries.DataFileDate, "06/30/2019");
    EXPECT_EQ(db->countries.USCountryIdx, kUsa);
    EXPECT_EQ(db->states.USStateIdx, 0); // record 0 is a real record, not "missing"
    EXPECT_EQ(db->states.CanStateIdx, sCan);
    EXPECT_EQ(db->states.UKStateIdx, sENG);
    EXPECT_EQ(db->counties.Count(), 10);
    ASSERT_EQ(db->cities.Count(), 17);
    EXPECT_EQ(db->cities.UsNatCity.city.Get(), "United States Average");
    EXPECT_EQ(db->cities.CanNatCity.city.Get(), "Canada Average");
    EXPECT_EQ(db->cities.UKNatCity.city.Get(), "United Kingdom Average");
    EXPECT_EQ(db->cities.GetAreaName(db->cities.UsNatCityIdx), "United States Average");
    EXPECT_EQ(db->cities.GetAreaName(db->cities.CanNatCityIdx), "Canada Average");
    EXPECT_TRUE(db->Complete());
    EXPECT_FALSE(db->lombaData);

    // Equations come from the pay points: at each breakpoint the area pays national + point.
    const TCityDataRec& stl = db->cities.data[12];
    ASSERT_EQ(stl.city.Get(), "St Louis");
    // The line coef * b + intr must give the expected amount at each breakpoint b. For i = 2 that
    // is b + 306 from salEq and b - 100 from colEq. The tolerance leaves room for rounding in the
    // computed coefficients.
    for (std::size_t i = 0; i < kSalaryLevels; ++i) {
        const double b = kSalLevelBreakPoints[i];
        EXPECT_NEAR(b * stl.salEq[i].coef + stl.salEq[i].intr, b + 100 * i + 106, 0.05) << i;
        EXPECT_NEAR(b * stl.colEq[i].coef + stl.colEq[i].intr, b - 50.0 * i, 0.05) << i;
    }
    EXPECT_EQ(stl.userDef, 0);

    // A second name for the hyphenated area, national averages by country.
    ASSERT_EQ(db->cities.SuburbData().size(), 1u);
    EXPECT_EQ(db->cities.SuburbData()[0].key, "ST. PAUL, MINNESOTA");
    std::vector<std::string> nat;
    // The list is in name order and isn't limited to the U.S., Canada and the U.K.: France has its
    // average in it too.
    for (int i : db->cities.NationalData())
        nat.push_back(db->cities.GetAreaName(i));
    EXPECT_EQ(nat, (std::vector<std::string>{"Canada Average", "France Average",
                                             "United Kingdom Average", "United States Average"}));
}

TEST_F(AreaDBase, FullNamesAndParentTexts) {
    const auto db = Open();
    const auto& c = db->cities;
    struct TCase {
        int i;
        const char* full;
        const char* shortParent;
    };
    // A U.S. city takes its state as parent, a city elsewhere its country, Canada included. The
    // short form turns Oregon into OR and the United States into U.S., but leaves Germany and
    // Canada written out. A national average has no parent, so its full name is its plain name.
    const TCase cases[] = {
        {0, "Berlin, Germany", "Germany"},               // outside the U.S. and Canada
        {1, "Canada Average", ""},                       // national average: no parent
        {2, "Fort Saint John, Canada", "Canada"},        // no county: the country
        {6, "Minnesota Average, United States", "U.S."}, // state average: no county
        {7, "Montr\u00E9al, Canada", "Canada"},
        {10, "Portland, Oregon", "OR"},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(c.FullAreaName(t.i, false), t.full) << t.i;
        EXPECT_EQ(c.ParentAreaStr(c.data[t.i], true), t.shortParent) << t.i;
    }
    EXPECT_EQ(c.FullAreaName(7, true), "MONTR\u00C9AL, CANADA");
    EXPECT_EQ(db->counties.FullAreaName(3, false), "Multnomah, Oregon");

    // The indexes are zero here, and zero is a real record (the U.S. state record is at 0), so the
    // user-defined mark has to win over them for the parent text to come out right. The record
    // isn't in the database; the functions work on what they are given.
    TCityDataRec ave{};
    ave.city.Set("Dallas Area");
    ave.userDef = 1;
    EXPECT_EQ(c.FullAreaNamePtr(ave, false), "Dallas Area, User-Defined");
    EXPECT_EQ(c.ParentAreaStr(ave, true), "USER DEF");
}

TEST_F(AreaDBase, FiltersShowTheirCountries) {
    const auto db = Open();
    const std::set<std::string> us{"Minneapolis-St. Paul, Minnesota",
                                   "Minnesota Average, United States",
                                   "Portland, Maine",
                                   "Portland, Oregon",
                                   "Saint Paul, Minnesota",
                                   "St Louis, Missouri",
                                   "United States Average"};
    const std::set<std::string> can{"Canada Average", "Fort Saint John, Canada",
                                    "Montr\u00E9al, Canada"};
    const std::set<std::string> eu{"Berlin, Germany", "France Average", "Paris, France",
                                   "Warsaw, Poland"};
    const std::set<std::string> uk{"London, United Kingdom", "United Kingdom Average"};
    const auto join = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // The groups have 7, 3, 4 and 2 names, so the widest filter shows 16 of the 17 records, with
    // Tokyo left out. One database goes through all the rows, so each filter must fully replace
    // the one before.
    const std::pair<TVDataFilter, std::set<std::string>> cases[] = {
        {TVDataFilter::vdfUS, us},
        {TVDataFilter::vdfCan, can},
        {TVDataFilter::vdfEU, eu},
        {TVDataFilter::vdfUK, uk},
        {TVDataFilter::vdfEU_UK, join(eu, uk)},
        {TVDataFilter::vdfUS_Can, join(us, can)},
        {TVDataFilter::vdfAll, join(join(us, can), join(eu, uk))}, // never Tokyo
    };
    for (const auto& [filter, expected] : cases) {
        db->SetVDataFilter(filter);
        EXPECT_EQ(Visible(db->cities), expected) << static_cast<int>(filter);
        // The visible list stays in data order, and MapToVData inverts it.
        for (int v = 0; v < db->cities.VCount(); ++v) {
            EXPECT_EQ(db->cities.MapToVData(db->cities.VDataIdx(v)), v);
            if (v > 0) {
                EXPECT_LT(db->cities.VDataIdx(v - 1), db->cities.VDataIdx(v));
            }
        }
    }
    EXPECT_EQ(db->cities.MapToVData(13), -1); // Tokyo

    // Countries and states are filtered too.
    db->SetVDataFilter(TVDataFilter::vdfUK);
    EXPECT_EQ(Visible(db->countries), (std::set<std::string>{"United Kingdom"}));
    EXPECT_EQ(Visible(db->states), (std::set<std::string>{"England"}));

    // Hiding averages whatever the case of "average" in the name.
    db->SetVDataFilter(TVDataFilter::vdfUS);
    // Takes effect at once on the current filter's list, with no new call of SetVDataFilter, and
    // false brings the averages back.
    db->cities.IgnoreAverages(true);
    EXPECT_EQ(
        Visible(db->cities),
        (std::set<std::string>{"Minneapolis-St. Paul, Minnesota", "Portland, Maine",
                               "Portland, Oregon", "Saint Paul, Minnesota", "St Louis, Missouri"}));
    db->cities.IgnoreAverages(false);
    EXPECT_EQ(Visible(db->cities), us);
}

TEST_F(AreaDBase, FindByPrefixExactNameAndRetries) {
    const auto db = Open();
    struct TCase {
        const char* name;
        bool exact;
        bool alt;          // Find_Alt
        const char* found; // nullptr: not found
    };
    // Find tries several readings of the text. Case and accents don't count. ST and SAINT stand
    // for each other, but "ST." with its full stop doesn't, so "ST. PAUL" needs the second names
    // that Find_Alt adds. An old name leads to the current one. A hidden area such as Tokyo isn't
    // found even by Find_Alt, and empty text isn't found by an exact search.
    const TCase cases[] = {
        {"POR", false, false, "Portland, Maine"}, // the first in order, not any of them
        {"portland", false, false, "Portland, Maine"},
        {"Portland, Oregon", true, false, "Portland, Oregon"},
        {"Portland", true, false, nullptr}, // exact wants the full name
        {"montreal", false, false, "Montr\u00E9al, Canada"},
        {"MONTR\u00C9AL, CAN\u00C1DA", true, false, "Montr\u00E9al, Canada"},
        {"United States Average", true, false, "United States Average"},
        {"ST PAUL, MINNESOTA", true, false, "Saint Paul, Minnesota"},
        {"SAINT LOUIS", false, false, "St Louis, Missouri"},
        {"FORT ST JOHN", false, false, "Fort Saint John, Canada"},
        {"old town, oregon", true, false, "Portland, Oregon"}, // renamed
        {"ST. PAUL", false, false, nullptr},
        {"ST. PAUL", false, true, "Minneapolis-St. Paul, Minnesota"}, // second name
        {"St. Paul, Minnesota", true, true, "Minneapolis-St. Paul, Minnesota"},
        {"Tokyo", false, true, nullptr}, // its country has no data
        {"ZZZ", false, true, nullptr},
        {"", true, false, nullptr},
    };
    for (const auto& t : cases) {
        // Preset to a value outside the 17 records, so the check for -1 proves that a failed
        // search writes the result itself.
        int found = 99;
        const bool ok = t.alt ? db->cities.Find_Alt(t.name, t.exact, false, found)
                              : db->cities.Find(t.name, t.exact, false, found);
        if (t.found) {
            EXPECT_TRUE(ok) << t.name;
            EXPECT_EQ(db->cities.FullAreaName(found, false), t.found) << t.name;
        } else {
            EXPECT_FALSE(ok) << t.name;
            EXPECT_EQ(found, -1) << t.name;
        }
    }
}

TEST_F(AreaDBase, FindHonoursTheFilterAndGivesTheClosestEntry) {
    const auto db = Open();
    int found = -1;
    db->SetVDataFilter(TVDataFilter::vdfUS);
    EXPECT_FALSE(db->cities.Find("London", false, false, found));
    EXPECT_FALSE(db->cities.Find("Paris", false, false, found));
    // Ended between Portland, Oregon and Saint Paul: the next visible entry.
    EXPECT_FALSE(db->cities.Find("Q", false, true, found));
    EXPECT_EQ(db->cities.FullAreaName(found, false), "Saint Paul, Minnesota");
    // Past the end: the last visible entry.
    EXPECT_FALSE(db->cities.Find("ZZZ", false, true, found));
    EXPECT_EQ(db->cities.FullAreaName(found, false), "United States Average");

    db->SetVDataFilter(TVDataFilter::vdfEU_UK);
    EXPECT_TRUE(db->cities.Find("London", false, false, found));
    EXPECT_FALSE(db->cities.Find("Portland", false, false, found));
}

TEST_F(AreaDBase, CountiesAndStatesAreFound) {
    const auto db = Open();
    int found = -1;
    // Counties retry the abbreviations and use their own renamed list.
    EXPECT_TRUE(db->counties.Find("ST LOUIS, MISSOURI", true, false, found));
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(db->counties.Find("Saint Charles", false, false, found));
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(db->counties.Find("Ramsey Old, Minnesota", true, false, found));
    EXPECT_EQ(found, 5);
    const std::pair<const char*, int> retries[] = {
        {"NW ARCTIC, OREGON", 6}, // short form to long
        {"Lake Hts, Maine", 7},   // any case
        {"PINE PK, MISSOURI", 8}, // followed by a comma
        {"SOUTHEAST FORK", 9},    // long form to short
        {"NW-ARCTIC", -1},        // the form must be followed by a blank or a comma
    };
    for (const auto& [name, expected] : retries) {
        EXPECT_EQ(db->counties.Find(name, false, false, found), expected >= 0) << name;
        EXPECT_EQ(found, expected) << name;
    }
    EXPECT_TRUE(db->states.Find("oreg", false, false, found));
    EXPECT_EQ(found, sOR);
    // The last word is looked up as a state abbreviation in any case. When it is known, the comma
    // before it and the blank after it go: "Springfield, mo " becomes "Springfield Missouri". The
    // unknown XX leaves the text unchanged, comma included.
    EXPECT_EQ(db->states.ExpandAbbrev("Springfield, mo "), "Springfield Missouri");
    EXPECT_EQ(db->states.ExpandAbbrev("OR"), "Oregon");
    EXPECT_EQ(db->states.ExpandAbbrev("Springfield, XX"), "Springfield, XX");
    ASSERT_NE(db->cities.FindAreaNameUpdate("OLD TOWN"), nullptr);
    EXPECT_EQ(db->cities.FindAreaNameUpdate("OLD TOWN")->current, "Portland, Oregon");
}

TEST_F(AreaDBase, OutOfRangeIndexesGiveEmptyResults) {
    const auto db = Open();
    // One below the first index, one past the last of 17 records, and far outside. A -1 from a
    // failed lookup can be passed straight in, as a later test does with NatAveIdx, so these calls
    // must answer with something empty.
    for (int i : {-1, 17, 1000}) {
        EXPECT_EQ(db->cities.GetAreaName(i), "");
        EXPECT_EQ(db->cities.FullAreaName(i, true), "");
        EXPECT_EQ(db->cities.GetDataRec(i).city.len, 0);
        EXPECT_EQ(db->cities.GetCountryIdx(i), -1);
        EXPECT_EQ(db->cities.VFullAreaName(i, false), "");
    }
    // Counties answer with a placeholder record that has a name, not with an empty one. Index 10
    // is one past their last, as 8 is for the countries below.
    EXPECT_EQ(db->counties.GetDataRec(-1).name.Get(), "(no county)");
    EXPECT_EQ(db->counties.GetDataRec(10).name.Get(), "(no county)");
    EXPECT_EQ(db->countries.GetDataRec(8).id, 0);
    EXPECT_EQ(db->states.GetTypeNamePlural(-1), "States/Provinces");
    EXPECT_EQ(db->states.GetTypeNamePlural(0), "Provinces/States");
}

TEST_F(AreaDBase, CountryRulesAndCurrencySymbols) {
    const auto db = Open();
    const auto& c = db->cities;
    const TCityDataRec portland = c.data[10], montreal = c.data[7], berlin = c.data[0],
                       london = c.data[4], canAve = c.data[1];
    // The second argument decides whether Canada counts as international: Montreal does with true
    // and doesn't with false. Berlin counts even with false.
    EXPECT_FALSE(db->IsInternationalCity(portland, true));
    EXPECT_TRUE(db->IsInternationalCity(montreal, true));
    EXPECT_FALSE(db->IsInternationalCity(montreal, false));
    EXPECT_TRUE(db->IsInternationalCity(berlin, false));
    EXPECT_FALSE(db->IsInternationalCity2(london, {192}));
    EXPECT_TRUE(db->IsCanadianCity(montreal));
    EXPECT_TRUE(db->IsCanadianCity(canAve)); // no state: by country
    EXPECT_FALSE(db->IsCanadianCity(portland));
    EXPECT_TRUE(c.ForeignCity(london));
    EXPECT_FALSE(c.ForeignCity(montreal));

    EXPECT_EQ(c.NatAveRec(berlin).city.len, 0); // Germany has no national average here
    EXPECT_EQ(c.NatAveRec(portland).city.Get(), "United States Average");
    EXPECT_EQ(c.NatAveRec(c.data[8]).city.Get(), "France Average");

    // An empty symbol is a valid answer: the U.S. dollar sign is given only when the second
    // argument asks for it, as the line after the loop shows.
    const std::pair<int, const char*> symbols[] = {
        {kFra, "\u20AC"}, {kCan, "C$"}, {kDen, "DKK"}, {kPol, "z\u0142"},
        {kGbr, "\u00A3"}, {kJpn, ""},   {kUsa, ""},
    };
    for (const auto& [i, sym] : symbols)
        EXPECT_EQ(db->countries.curSymbol(i, false), sym) << i;
    EXPECT_EQ(db->countries.curSymbol(kUsa, true), "$");

    // The new rate goes to countries on the euro: Germany gets 0.9, while the United Kingdom keeps
    // 1.0.
    db->countries.ModifyAllEuroCountries({43000, 0.9});
    EXPECT_EQ(db->countries.data[kGer].exchg.rate, 0.9);
    EXPECT_EQ(db->countries.data[kGbr].exchg.rate, 1.0);

    EXPECT_EQ(c.StateCountyCode(10), "410051");
    EXPECT_EQ(c.FindTolvaneNum(104), 10);
    // The number list below still holds all 17 records, Tokyo included; the lookup by number
    // passes over hidden areas.
    EXPECT_EQ(c.FindTolvaneNum(601), -1); // Tokyo is never visible
    EXPECT_EQ(c.GetDataRecFromID(104).city.Get(), "Portland");
    const auto list = c.FillTolvaneNumList();
    ASSERT_EQ(list.size(), 17u);
    EXPECT_EQ(list.front().first, "1");
    EXPECT_EQ(c.data[list.front().second].cityCode, 1);
}

TEST_F(AreaDBase, UserAveragesGoInInNameOrder) {
    const auto db = Open();
    auto& c = db->cities;
    TCityDataRec ave{};
    ave.city.Set("Rainier Area");
    ave.cntryIdx = kUsa;
    // No state and no county: -1 has to be set, because a zeroed index would name record 0.
    ave.StateIdx = -1;
    ave.CountyIdx = -1;
    // Both filters' lists were made before the insertion and are made again after it.
    db->SetVDataFilter(TVDataFilter::vdfUS);
    db->SetVDataFilter(TVDataFilter::vdfAll);
    const int at = c.AddNewAverage(ave);
    db->SetVDataFilter(TVDataFilter::vdfUS);
    // If the list from before the insertion were still in use, its positions behind the new record
    // would be one too low. The U.S. filter now shows its 7 areas and the average.
    EXPECT_EQ(c.VDataIdx(c.MapToVData(at)), at);
    EXPECT_EQ(c.VCount(), 8);
    db->SetVDataFilter(TVDataFilter::vdfAll);
    EXPECT_EQ(c.GetAreaName(at), "Rainier Area");
    // The name goes between Portland and Saint Paul, at position 11. The neighbours are checked by
    // name, because the records behind the new one have moved up by one.
    EXPECT_EQ(c.FullAreaName(at - 1, false), "Portland, Oregon");
    EXPECT_EQ(c.GetAreaName(at + 1), "Saint Paul");
    EXPECT_EQ(c.data[at].userDef, 1);
    int found = -1;
    ASSERT_TRUE(c.Find("Rainier Area, User-Defined", true, false, found));
    EXPECT_EQ(found, at);
    // Indexes after the insertion moved: the national averages are found again.
    EXPECT_EQ(c.GetAreaName(c.UsNatCityIdx), "United States Average");
    // Berlin has no national average, so NatAveIdx gives -1 and the name is empty.
    EXPECT_EQ(c.GetAreaName(c.NatAveIdx(c.data[0])), "");
    EXPECT_EQ(c.GetAreaName(c.NatAveIdx(c.data[at + 1])), "United States Average");

    ave.salEq[0].coef = 2;
    // The record passed in has userDef 0, yet Delete still finds the area as User-Defined
    // afterwards, so Update must keep the mark.
    EXPECT_TRUE(c.Update("rainier area, user-defined", ave));
    EXPECT_EQ(c.data[at].salEq[0].coef, 2);
    EXPECT_TRUE(c.Delete("Rainier Area, User-Defined"));
    EXPECT_FALSE(c.Find("Rainier Area", false, false, found));
    EXPECT_FALSE(c.Delete("Rainier Area, User-Defined"));
    EXPECT_EQ(c.Count(), 17);

    // An average put in front moves every area: second names still lead to their own.
    ASSERT_TRUE(c.Find_Alt("st. paul", false, false, found));
    EXPECT_EQ(c.GetAreaName(found), "Minneapolis-St. Paul");
    ave.city.Set("Abbey Area");
    // Position 0 moves every area up by one, and the index behind the key for St. Paul must move
    // along: left at 5, it would now give London and not Minneapolis-St. Paul.
    ASSERT_EQ(c.AddNewAverage(ave), 0);
    ASSERT_TRUE(c.Find_Alt("st. paul", false, false, found));
    EXPECT_EQ(c.GetAreaName(found), "Minneapolis-St. Paul");
}

// ---- damaged files -----------------------------------------------------------------------

TEST_F(AreaDBase, DamagedFilesGiveTheirMessages) {
    const std::string damaged = "Geographic Brevmark database is incompatible or damaged.";
    const std::string states = "There are errors in the MovraWin.sts file. Program must abort.";
    // Records are removed by position: 15 is the United States Average, 14 the United Kingdom
    // Average. Changing the code of state record 0 leaves the states without their U.S. record.
    auto noUs = FixtureAreas();
    noUs.erase(noUs.begin() + 15);
    auto noUk = FixtureAreas();
    noUk.erase(noUk.begin() + 14);
    auto noNational = FixtureStates();
    noNational[0].code = 1;

    struct TCase {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string message; // the start of the error's text
    };
    const auto write = [](const fs::path& p, const std::vector<std::uint8_t>& b) {
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    const auto cut = [](const fs::path& p, std::uintmax_t n) { fs::resize_file(p, n); };
    // The partial cuts end inside a record. 43 * 3 + 7 leaves three whole state records and 7
    // bytes of a fourth; 11 + 121 + 5 leaves 5 bytes of a further country record; taking 3 bytes
    // off the area file spoils its last one.
    const TCase cases[] = {
        {"empty area file", [&](auto& d) { cut(d / kAreaFileName, 0); }, damaged},
        {"area record cut off",
         [&](auto& d) { cut(d / kAreaFileName, fs::file_size(d / kAreaFileName) - 3); }, damaged},
        {"no U.S. average", [&](auto& d) { write(d / kAreaFileName, EncodeAreaFile(noUs)); },
         damaged},
        {"no U.K. average", [&](auto& d) { write(d / kAreaFileName, EncodeAreaFile(noUk)); },
         damaged},
        {"no U.S. state record",
         [&](auto& d) { write(d / kStateFileName, EncodeStateFile(noNational)); }, states},
        {"state part record", [&](auto& d) { cut(d / kStateFileName, 43 * 3 + 7); },
         "MovraWin.sts"},
        {"country part record", [&](auto& d) { cut(d / kCountryFileName, 11 + 121 + 5); },
         "MovraWin.cry"},
        {"no county file", [&](auto& d) { fs::remove(d / kCountyFileName); }, "Error opening file"},
        {"no area file", [&](auto& d) { fs::remove(d / kAreaFileName); }, "Error opening file"},
    };
    for (const auto& t : cases) {
        TTempDir dir("areadb-bad");
        WriteAreaRelease(dir.Path());
        t.damage(dir.Path());
        TAreaDBaseOptions o;
        o.dataFolder = dir.Path();
        o.readSettings = false;
        o.searchSibling = false;
        try {
            TAreaDBase db(o);
            ADD_FAILURE() << t.what << ": loaded";
        } catch (const std::exception& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(t.message)) << t.what << ": " << e.what();
        }
    }
}

TEST_F(AreaDBase, ProgressIsReportedAndCancelStopsTheLoad) {
    TAreaDBaseOptions o;
    o.dataFolder = dir_.Path();
    o.readSettings = false;
    o.searchSibling = false;
    std::vector<int> seen;
    // Returning true lets the load go on; returning false makes the constructor throw, as the
    // second half shows.
    o.progress = [&](int pct) {
        seen.push_back(pct);
        return true;
    };
    { TAreaDBase db(o); }
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int p) { return p >= 0 && p <= 100; }));
    EXPECT_EQ(seen.back(), 100);

    o.progress = [](int) { return false; };
    try {
        TAreaDBase db(o);
        ADD_FAILURE() << "loaded";
    } catch (const base::EMyException& e) {
        EXPECT_STREQ(e.what(), "User abort.");
    }
}

TEST_F(AreaDBase, IndexesOutsideTheListsAreHarmless) {
    // An area naming a country, state and county that do not exist, and a county whose
    // state does not exist: they load, are never visible and have plain names.
    auto areas = FixtureAreas();
    // Put at 8, between Montreal and Paris, where its name belongs, so the file stays in name
    // order and only the indexes are wrong.
    areas.insert(areas.begin() + 8, FixtureArea("Nowhere", 200, 500, 4000, 700));
    auto counties = FixtureCounties();
    counties[0].StateIdx = -7;
    counties[0].CountryIdx = 99;
    TTempDir dir("areadb-odd");
    WriteAreaRelease(dir.Path(), areas);
    // The length is the record count times the record size, so the file is taken to hold records
    // and nothing else. The encoded bytes are a temporary that lives until the statement ends,
    // which is long enough for the write.
    std::ofstream(dir.Path() / kCountyFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(EncodeCountyFile(counties).data()),
               static_cast<std::streamsize>(counties.size() * kCountyFileRecordSize));
    TAreaDBaseOptions o;
    o.dataFolder = dir.Path();
    o.readSettings = false;
    o.searchSibling = false;
    TAreaDBase db(o);
    const TCityDataRec odd = db.cities.data[8];
    // With no valid parent the full name is the plain one, without a comma. The other answers
    // follow suit: zeros for the code, no national average, and international even when Canada
    // isn't counted so.
    EXPECT_EQ(db.cities.FullAreaName(8, false), "Nowhere");
    EXPECT_EQ(db.cities.MapToVData(8), -1);
    EXPECT_EQ(db.cities.StateCountyCode(8), "000000");
    EXPECT_FALSE(db.IsCanadianCity(odd));
    EXPECT_TRUE(db.IsInternationalCity(odd, false));
    EXPECT_EQ(db.cities.NatAveIdx(odd), -1);
    EXPECT_EQ(db.counties.FullAreaName(0, false), "Hennepin");
    int found = -1;
    EXPECT_FALSE(db.cities.Find_Alt("Nowhere", false, true, found));
}

TEST_F(AreaDBase, CountiesAreFoundWhateverTheOrderOfTheirFile) {
    // The county file keeps no name order of its own: in a few ordered runs, with many
    // records a little out of place, or reversed, the names are found alphabetically, and of
    // two equal full names the first in the file wins.
    std::vector<TCountyDataRec> written;
    // Number and code agree, so a found code tells which record it was, wherever the reordering
    // has put it.
    for (int i = 0; i < 600; ++i)
        written.push_back(FixtureCounty(fmt::format("County {:03}", i).c_str(),
                                        static_cast<std::uint16_t>(i), sMN));
    // Accents and the characters next to the letters, in names longer than a word.
    written.push_back(FixtureCounty("Saint-J\xE9r\xE9mie Ouest Extension", 900, sQC));
    // In ASCII the backquote and { stand beside a and z, as @ and [ stand beside A and Z, each
    // pair 32 apart like a letter and its capital. Folding one character too far would turn the
    // backquote into @, and the search further down for a text beginning with @ would wrongly
    // succeed.
    written.push_back(FixtureCounty("`{@[az`{ Edge", 901, sMN));
    written.push_back(FixtureCounty("County 007", 999, sMN));

    const std::pair<const char*, std::function<void(std::vector<TCountyDataRec>&)>> orders[] = {
        {"as written", [](auto&) {}},
        {"reversed", [](auto& v) { std::reverse(v.begin(), v.end()); }},
        {"last first", [](auto& v) { std::rotate(v.begin(), v.end() - 1, v.end()); }},
        {"pairs swapped",
         [](auto& v) {
             for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                 std::swap(v[i], v[i + 1]);
         }},
    };
    for (const auto& [what, reorder] : orders) {
        auto counties = written;
        reorder(counties);
        const auto bytes = EncodeCountyFile(counties);
        std::ofstream(dir_.Path() / kCountyFileName, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const auto db = Open();
        const TCounties& c = db->counties;
        ASSERT_EQ(c.Count(), 603) << what;
        const auto code = [&](const char* name, bool exact) {
            int found = -1;
            return c.Find(name, exact, false, found) ? int{c.data[found].code} : -1;
        };
        // Taken from the reordered list, because the winner depends on the order: code 7 as
        // written and with pairs swapped, 999 when reversed or with the last put first.
        const auto firstSeven =
            std::find_if(counties.begin(), counties.end(),
                         [](const TCountyDataRec& r) { return r.name.Get() == "County 007"; });
        EXPECT_EQ(code("County 007, Minnesota", true), int{firstSeven->code}) << what;
        // The first name in alphabetical order that begins with this text is County 100; County
        // 001 has zeros after the blank and doesn't match.
        EXPECT_EQ(code("county 1", false), 100) << what;
        EXPECT_EQ(code("county 299, minnesota", true), 299) << what;
        EXPECT_EQ(code("saint-jeremie ouest", false), 900) << what;
        EXPECT_EQ(code("SAINT-J\u00C9R\u00C9MIE OUEST EXTENSION, QUEBEC", true), 900) << what;
        // A short typed text is folded byte by byte, the stored name a word at a time.
        EXPECT_EQ(code("`{@[AZ`", false), 901) << what;
        EXPECT_EQ(code("@{@[AZ`", false), -1) << what;
        // Each county must be found by its own full name in capitals. Names are compared, not
        // positions, as the two County 007 records share one answer.
        for (int i = 0; i < c.Count(); ++i) {
            int found = -1;
            ASSERT_TRUE(c.Find(c.FullAreaName(i, true), true, false, found)) << what << i;
            EXPECT_EQ(c.FullAreaName(found, false), c.FullAreaName(i, false)) << what;
        }
    }
}

// ---- the sibling program's files and the settings ------------------------------------------

// A sibling folder holding only a Canadian, a U.S. and a U.K. average and one town.
void WriteSibling(const fs::path& dir, bool withProgram = true) {
    fs::create_directories(dir);
    const std::vector<TAreaFileRecord> areas{
        FixtureArea("Canada Average", kCan, -1, kCountyNationalAverage, 2),
        FixtureArea("Sibling Town", kUsa, sOR, 0, 900),
        FixtureArea("United Kingdom Average", kGbr, -1, kCountyNationalAverage, 4),
        FixtureArea("United States Average", kUsa, -1, kCountyNationalAverage, 1)};
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& b) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    write("LOMBA.DAT", EncodeAreaFile(areas));
    write("LOMBA.CTY", EncodeCountyFile({FixtureCounty("Sibling County", 7, sOR)}));
    if (withProgram)
        write("lombawin", {});
}

// Adds scratch settings and catches the message boxes, whose texts the tests read back. The scope
// is declared after the boxes it refers to, so it ends before they do.
class SiblingAreas : public AreaDBase {
protected:
    movra::test::TTempSettings settings_;
    platform::TScriptedMessages boxes_;
    platform::TMessagesScope scope_{boxes_};
};

TEST_F(SiblingAreas, LoadsFromTheFolderAndFallsBackWhenItFails) {
    auto db = Open();
    const fs::path good = settings_.Root() / "Lomba Win";
    const fs::path noProgram = settings_.Root() / "half";
    WriteSibling(good);
    WriteSibling(noProgram, false);

    // The second argument lets an error box appear, the third a wait box. Data without the program
    // file is refused, and the areas already loaded stay.
    EXPECT_FALSE(db->CheckLombaDir(noProgram.string(), true, false));
    ASSERT_EQ(boxes_.Texts().size(), 1u);
    EXPECT_EQ(boxes_.Texts()[0],
              "Program file \"Lomba.exe\" and/or data file \"Lomba.dat\" not found in the "
              "directory: " +
                  noProgram.string() + "/.\r\rUnable to load Geographic Brevmark area database.");
    EXPECT_FALSE(db->CheckLombaDir((settings_.Root() / "none").string(), true, false));
    EXPECT_EQ(boxes_.Texts()[1], "Directory " + (settings_.Root() / "none").string() +
                                     "/ does not exist.\r\rUnable to load Geographic Brevmark "
                                     "area database.");
    // A relative folder is never taken (it would depend on the current folder).
    EXPECT_FALSE(db->CheckLombaDir("LombaWin", false, false));
    EXPECT_EQ(db->cities.Count(), 17); // nothing changed
    EXPECT_FALSE(db->lombaData);

    // Success replaces areas and counties together and remembers the folder with a slash at its
    // end.
    ASSERT_TRUE(db->CheckLombaDir(good.string(), true, false));
    EXPECT_TRUE(db->lombaData);
    EXPECT_EQ(db->lombaDir, good.string() + "/");
    EXPECT_EQ(db->cities.Count(), 4);
    EXPECT_EQ(db->counties.Count(), 1);
    int found = -1;
    EXPECT_TRUE(db->cities.Find("Sibling Town, Oregon", true, false, found));

    // A failing folder afterwards keeps the sibling's areas and the remembered folder.
    EXPECT_FALSE(db->CheckLombaDir(noProgram.string(), false, false));
    EXPECT_TRUE(db->lombaData);
    EXPECT_EQ(db->lombaDir, good.string() + "/");
    EXPECT_EQ(db->cities.Count(), 4);
}

TEST_F(SiblingAreas, TheWaitBoxShowsWhileTheFilesLoadAndNoFolderIsQuietlyFalse) {
    const fs::path good = settings_.Root() / "Lomba Win";
    const fs::path noProgram = settings_.Root() / "half";
    const fs::path damaged = settings_.Root() / "damaged";
    WriteSibling(good);
    WriteSibling(noProgram, false);
    WriteSibling(damaged);
    // One byte is no complete area file: the folder passes the check for its files and fails only
    // while loading.
    std::ofstream(damaged / "LOMBA.DAT", std::ios::binary | std::ios::trunc) << "x";
    std::vector<std::string> shown;
    TAreaDBaseOptions o;
    o.dataFolder = dir_.Path();
    o.readSettings = false;
    o.searchSibling = false;
    // Empty text is the request to close the box.
    o.waitBox = [&](const std::string& text) { shown.push_back(text); };
    TAreaDBase db(o);
    ASSERT_TRUE(shown.empty());

    const std::vector<std::string> openAndClose{"Loading Geographic Brevmark data.\rPlease wait.",
                                                ""};
    const struct {
        std::optional<std::string> folder;
        bool wait;
        bool loads;
        std::vector<std::string> shown;
        std::size_t boxes; // error boxes
    } cases[] = {
        {good.string(), true, true, openAndClose, 0},
        {good.string(), false, true, {}, 0},
        {damaged.string(), true, false, openAndClose, 1}, // closed after the failure too
        {noProgram.string(), true, false, {}, 1},         // nothing to load: no wait box
        {std::string(), true, false, {}, 0},              // no folder: quietly false
        {std::string("LombaWin"), true, false, {}, 0},    // not an absolute path
    };
    // The good folder comes first, so the sibling's areas are already loaded when the failures
    // that must leave them in place begin.
    for (const auto& c : cases) {
        shown.clear();
        const std::size_t before = boxes_.Texts().size();
        EXPECT_EQ(db.CheckLombaDir(c.folder, true, c.wait), c.loads) << *c.folder;
        EXPECT_EQ(shown, c.shown) << *c.folder;
        EXPECT_EQ(boxes_.Texts().size() - before, c.boxes) << *c.folder;
    }
    EXPECT_TRUE(db.lombaData); // the failures kept the sibling's files
}

TEST_F(SiblingAreas, SettingsChooseTheFolderAndAreSavedAtClose) {
    const fs::path good = settings_.Root() / "sib";
    WriteSibling(good);
    {
        platform::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base::kSettingsKey, true));
        reg.WriteBool("Use Lomba Data", true);
        reg.WriteString("Lomba Dir", good.string());
    }
    TAreaDBaseOptions o;
    o.dataFolder = dir_.Path();
    // With no standard folders to search, only the settings can lead to the sibling's files.
    o.siblingFolders = std::vector<fs::path>{};
    {
        // Start-up: the loader creates the database, then the user averages come in.
        base::TSettingsLists lists;
        std::unique_ptr<TAreaDBase> db;
        int averagesLoaded = 0;
        // This call only registers the loader; LoadSettings makes the database. The callback
        // compares addresses because the owner's pointer must already be set when the user
        // averages come in.
        TAreaDBase::AddToSettingsLists(lists, db, o, [&](TAreaDBase& d) {
            ++averagesLoaded;
            EXPECT_EQ(&d, db.get());
        });
        lists.LoadSettings();
        ASSERT_TRUE(db);
        EXPECT_EQ(averagesLoaded, 1);
        EXPECT_TRUE(db->lombaData);
        EXPECT_EQ(db->cities.Count(), 4);
        EXPECT_EQ(db->cities.VCount(), 4);

        // Switched off: "off" is what the saver writes at close.
        db->lombaData = false;
        ASSERT_TRUE(lists.SaveSettings());
    }
    {
        platform::TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(base::kSettingsKey));
        // The folder is saved even though its use is off, and it comes back with the slash that
        // was added on loading.
        EXPECT_EQ(reg.ReadBool("Use Lomba Data"), false);
        EXPECT_EQ(reg.ReadString("Lomba Dir"), good.string() + "/");
    }
    // The next start uses the program's own files.
    TAreaDBase own(o);
    EXPECT_FALSE(own.lombaData);
    EXPECT_EQ(own.cities.Count(), 17);
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(SiblingAreas, TheSearchTriesTheSuiteRecordThenTheStandardFolders) {
    const fs::path found = settings_.Root() / "opt" / "LombaWin";
    WriteSibling(found);
    TAreaDBaseOptions o;
    o.dataFolder = dir_.Path();
    // The first folder doesn't exist and must be passed over without ending the search or being
    // remembered.
    o.siblingFolders =
        std::vector<fs::path>{settings_.Root() / "nowhere", settings_.Root() / "opt" / "LombaWin"};
    TAreaDBase db(o);
    EXPECT_TRUE(db.lombaData);
    EXPECT_EQ(db.lombaDir, found.string() + "/");

    // The standard folders are absolute and never the current folder.
    for (const auto& f : TAreaDBase::StandardSiblingFolders())
        EXPECT_TRUE(f.is_absolute()) << f;
}

} // namespace
} // namespace movra::refdata::areas
