// The data kit's models of the engine files: every position has its U.S. and Canadian entry,
// other countries only where the position is offered, and the engine reads the written files
// back into the figures the model meant.
#include "EngineKinds.h"

#include "CalcLookupsFake.h"
#include "EngineTestSupport.h"
#include "codec/CountryIds.h"
#include "engine/TCalcSalary.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::datakit {
namespace {

using engine::TIntlPosRec;

// Two files filled side by side: Add puts one record into each with the same dot, which is what
// ties a position to its salaries.
struct Kit {
    posformat::TPositionFile positions;
    posformat::TSalaryFile salaries;

    // mid becomes the middle of the five U.S. figures and, raised by 5,000, the Canadian salary.
    // With abroad set, the loop offers ids 1 to 240 on top, so the U.S. and Canada are added a
    // second time; the expected lists still show them once, in the first two entries.
    void Add(std::int32_t dot, std::int32_t soc, std::int32_t mid, bool abroad) {
        posformat::TPosFileRecord p;
        p.title = "TITLE " + std::to_string(positions.records.size());
        p.dot = dot;
        p.soc = soc;
        posformat::AddCountry(p.availCntrys, codec::kCountryUS);
        posformat::AddCountry(p.availCntrys, codec::kCountryCanada);
        if (abroad)
            for (unsigned c = 1; c <= 240; ++c)
                posformat::AddCountry(p.availCntrys, c);
        positions.records.push_back(p);
        posformat::TSalaryRecord s{};
        s.dot = dot;
        s.xAxis = 5;
        s.salaries = {0, 50000, mid, 80000, 0};
        s.canSal = mid + 5000;
        salaries.records.push_back(s);
    }
};

std::vector<TIntlCountry> Countries() {
    // Canada's id is 30, so the loop below lists it again with another rate. That does not touch
    // the expected Canadian pay, which comes from canSal: 70,000 + 5,000 = 75,000, without 1.25 or
    // 0.8338.
    std::vector<TIntlCountry> v{{codec::kCountryUS, 1}, {codec::kCountryCanada, 1.25}, {192, 0.74}};
    for (std::uint8_t id = 1; id <= 40; ++id)
        v.push_back({id, 0.8338});
    return v;
}

TEST(EngineKinds, InternationalEntriesFollowTheCountryModel) {
    Kit kit;
    kit.Add(300000000, 132011, 65000, true);
    kit.Add(100000000, 291141, 70000, false);
    kit.Add(300000000, 132011, 99999, true); // a shared Pelt code: the first position counts
    const auto recs = BuildIntlPositions(kit.positions, kit.salaries, Countries());
    // Three positions give two records because two share a dot. The records come back in ascending
    // key order, not in the order of the Add calls.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].key, 100000000);
    EXPECT_EQ(recs[1].key, 300000000);

    const TIntlPosRec& home = recs[0]; // offered in the United States and Canada only
    EXPECT_EQ(home.entries[0], (engine::TIntlEntry{codec::kCountryUS, 70000, 0.0}));
    EXPECT_EQ(home.entries[1], (engine::TIntlEntry{codec::kCountryCanada, 75000, 0.0}));
    // Country 0 marks an unused entry; a position offered at home only has nothing after its
    // second entry.
    EXPECT_EQ(home.entries[2].country, 0);

    const TIntlPosRec& abroad = recs[1]; // everywhere: 25 entries, other ids ascending
    EXPECT_EQ(abroad.entries[1].pay, 70000);
    for (std::size_t i = 2; i < engine::kIntlEntries; ++i) {
        // Entries 0 and 1 are taken by the U.S. and Canada, so entry 2 holds id 1 and the last
        // one, entry 24, holds id 23. Ids from 24 up no longer fit, which also keeps the second
        // listing of Canada out of this check.
        EXPECT_EQ(abroad.entries[i].country, i - 1);
        const auto m = CountryPayModel(abroad.entries[i].country);
        // The U.S. middle salary is scaled by the country's pay level and then by its rate. 65,000
        // x 0.8338 is 54,197, so the bounds below put the pay between about 27,100 and 51,500.
        EXPECT_EQ(abroad.entries[i].pay, std::lround(65000 * m.payLevel * 0.8338));
        EXPECT_EQ(abroad.entries[i].bonusPctMod, m.bonusPctMod);
        EXPECT_GE(m.payLevel, 0.5);
        EXPECT_LT(m.payLevel, 0.95);
    }
    EXPECT_EQ(CountryPayModel(192).payLevel, 0.82);

    const auto bytes = engine::EncodeIntlPosFile(recs);
    std::ostringstream csv;
    DumpIntlPositions(bytes, csv);
    const std::string text = csv.str();
    // One heading line and two records, each ended by a line feed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.rfind("key,country1,pay1,bonus_mod1,country2,", 0), 0u);
    // The row of the position offered at home only: key, then country, pay and bonus figure for
    // the U.S. (193) and Canada (30), then zeros for the first unused entry.
    EXPECT_NE(text.find("\n100000000,193,70000,0,30,75000,0,0,0,0,"), std::string::npos);
}

TEST(EngineKinds, DifferentialsPerAreaAndGroup) {
    Kit kit;
    kit.Add(1, 132011, 65000, false);
    kit.Add(2, 132099, 65000, false);
    kit.Add(3, 291141, 65000, false);
    kit.Add(4, 0, 65000, false); // no SOC code: no group
    const auto groups = SocGroups(kit.positions);
    // A group is the first three digits of the SOC code, so 132011 and 132099 fall into one group,
    // 132. The result is sorted and free of repeats.
    EXPECT_EQ(groups, (std::vector<std::uint16_t>{132, 291}));

    TGeoArea rich{40, {0.2f, 0.18f, 0.16f, 0.15f, 0.14f, 0.12f, 0.1f, 0.08f, 0.05f}};
    TGeoArea national{1, {}};
    TGeoArea poor{7, {-0.1f, -0.1f, -0.08f, -0.08f, -0.06f, -0.05f, -0.04f, -0.03f, -0.02f}};
    // The rich area is passed twice and counts once: two areas by two groups make the four
    // records. They are ordered by city code and then by group, so the last one is area 40 with
    // group 291.
    const auto recs = BuildGeoDiffs({rich, national, poor, rich}, groups);
    ASSERT_EQ(recs.size(), 4u); // national averages have no record
    EXPECT_EQ(recs[0].cityCode, 7);
    EXPECT_EQ(recs[3].cityCode, 40);
    EXPECT_EQ(recs[3].socGroup, 291);
    for (const auto& r : recs) {
        const auto& src = r.cityCode == 40 ? rich : poor;
        // The factor is taken from the first point and must then explain the other points too: a
        // group scales the whole curve of its area and does not bend it. The division needs a
        // first point other than zero, which both areas have.
        const double factor = r.d[0] / src.payDiff[0];
        EXPECT_GE(factor, 0.69);
        EXPECT_LT(factor, 1.31);
        for (std::size_t k = 0; k < engine::kGeoDiffPoints; ++k)
            EXPECT_NEAR(r.d[k], src.payDiff[k] * factor, 1e-4);
    }
    std::ostringstream csv;
    DumpGeoDiffs(engine::EncodeGeoDiffFile(recs), csv);
    EXPECT_EQ(csv.str().rfind("city_code,soc_group,d0,d1,d2,d3,d4,d5,d6,d7,d8\n7,132,", 0), 0u);
}

// The engine reads what the kit wrote: a foreign multiplier of pay level x exchange rate and
// a U.S. area factor that follows the area's modelled differential.
TEST(EngineKinds, TheEngineReadsTheWrittenFiles) {
    Kit kit;
    kit.Add(300000000, 132011, 65000, true);
    test::TTempFolder dir;
    dir.Write(engine::kIntlPosFileName, engine::EncodeIntlPosFile(BuildIntlPositions(
                                            kit.positions, kit.salaries, Countries())));
    TGeoArea area{40, {}};
    // A flat curve makes the expected factor independent of the salary level at which the engine
    // reads it, so the first point can stand for the whole curve below.
    area.payDiff.fill(0.1f);
    const auto geo = BuildGeoDiffs({area}, SocGroups(kit.positions));
    dir.Write(engine::kGeoDiffFileName, engine::EncodeGeoDiffFile(geo));

    // Areas carry their country's id as their country index and are their own national
    // average; no state, no position records, every position offered everywhere.
    movra::test::TCalcLookupsFake lookups;
    lookups.countryId = [](const refdata::areas::TCityDataRec& a) { return a.cntryIdx; };
    // A rate of 1 here means that the 0.8338 expected further down can only have come from the
    // written file.
    lookups.exchangeRate = [](const refdata::areas::TCityDataRec&) { return 1.0; };
    lookups.nationalAverage = [](const refdata::areas::TCityDataRec& a) { return a; };
    lookups.stateOf = [](const refdata::areas::TCityDataRec&) {
        return std::optional<refdata::areas::TStateDataRec>();
    };
    lookups.positionOfId = [](std::uint16_t) { return std::optional<posformat::TPosDataRec>(); };
    lookups.posInCountry = [](std::uint16_t, std::uint8_t) { return true; };
    platform::TScriptedMessages boxes;
    engine::TCalcSalary calc(dir.Path(), lookups, boxes);
    // Equal data and plan dates leave no months between them, so no planning-date change mixes
    // with the figures under test.
    calc.Profile.dataDate = calc.Profile.planDate = 45000;
    posformat::TAllPosDataRec rec{};
    rec.dotCode = 300000000;
    rec.xAxis = 5;
    rec.Soc = 132011;
    const std::int32_t sal[5] = {0, 50000, 65000, 80000, 0};
    // The figures go in as bytes at the member's offset, so no typed pointer into the record is
    // formed, whatever the alignment of the member.
    std::memcpy(reinterpret_cast<char*>(&rec) + offsetof(posformat::TAllPosDataRec, Salaries), sal,
                sizeof sal);
    refdata::areas::TCityDataRec a{};
    a.city.Set("Somewhere");
    a.cntryIdx = 7;
    for (auto& e : a.salEq)
        e = {1, 0};
    calc.InitAreaAndDate(rec, a, 45000, false);
    EXPECT_NEAR(calc.InternationalMult(), CountryPayModel(7).payLevel * 0.8338, 1e-4);

    a.city.Set("Area forty");
    a.cntryIdx = codec::kCountryUS;
    a.cityCode = 40;
    // The area was changed in place, so the engine has to be initialised again before the U.S.
    // figures are read.
    calc.InitAreaAndDate(rec, a, 45000, false);
    double I, T;
    calc.IncentiveAndTotalAdj(5, 0, I, T, true);
    EXPECT_NEAR(calc.GeoAdjPct(), 1 + geo[0].d[0], 1e-6);
    // Total less incentive is the base pay. The group factor lies between 0.69 and 1.31, so the
    // base lies between 65,000 x 1.069 = 69,485 and 65,000 x 1.131 = 73,515, rounded to a whole
    // figure.
    EXPECT_EQ(T - I, std::nearbyint(65000 * (1 + geo[0].d[0])));
}

} // namespace
} // namespace movra::datakit
