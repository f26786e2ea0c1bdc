/*
 * Checks the generated sample area data from three sides: against fixed figures, for agreement
 * between its lists, and through the program's own readers. The tests share one data set, built by
 * Areas() on first use and only read afterwards. Write() turns it into the bytes of a single
 * release file, which the tests then decode or dump, and the last test writes a whole release to
 * disk and opens it with the area database. Records refer to each other by position in the lists,
 * except that ZIP codes name their area by its code, so many checks follow such a link and compare
 * both ends.
 */
#include "SampleAreas.h"

#include "AreaKinds.h"
#include "Csv.h"
#include "MovraTestSupport.h"
#include "Release.h"
#include "codec/ReleaseDate.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/ZipData.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace movra::datakit {
namespace {

namespace rd = movra::refdata;

// The sample area database, built once for the whole program.
const TAreaData& Areas() {
    // Only the areas part of the release is kept. The data lives until the program ends, so
    // pointers returned by CountryNamed and AreaNamed stay valid across tests.
    static const TAreaData data = [] {
        TReleaseData release;
        release.date = {2018, 1, 1};
        BuildSampleAreas(MOVRA_SOURCES_DIR, release);
        return release.areas;
    }();
    return data;
}

// A kind's writer takes a whole release, so the shared areas are copied into one whose other parts
// stay at their defaults. The name must be one that FindFileKind knows.
std::vector<std::uint8_t> Write(std::string_view fileName) {
    const auto* kind = FindFileKind(std::string(fileName));
    EXPECT_NE(kind, nullptr) << fileName;
    TReleaseData release;
    release.areas = Areas();
    return kind->write(release);
}

// Gives nullptr when there is no such country, so callers assert on the result before using it;
// one test relies on the nullptr itself.
const rd::areas::TCountryFileRecord* CountryNamed(std::string_view name) {
    for (const auto& c : Areas().countries.records)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Compares the stored name, which has no state in it: "Wichita", not the full name with its state.
// If several areas share a name, the first in list order is returned.
const TSampleArea* AreaNamed(std::string_view name) {
    for (const auto& a : Areas().areas)
        if (a.rec.name == name)
            return &a;
    return nullptr;
}

TEST(SampleAreas, CountriesKeepTheFixedIdsAndTheirCurrencies) {
    const struct {
        const char* name;
        int id;
        const char* currency;
    } fixed[] = {{"Austria", 11, "EURO"},
                 {"Belgium", 16, "EURO"},
                 {"Canada", 30, "CANADIAN DOLLAR"},
                 {"Denmark", 45, "DANISH KRONE"},
                 {"France", 58, "EURO"},
                 {"Germany", 67, "EURO"},
                 {"Italy", 89, "EURO"},
                 {"Luxembourg", 107, "EURO"},
                 {"Netherlands", 130, "EURO"},
                 {"Poland", 149, "ZLOTY"},
                 {"Portugal", 150, "EURO"},
                 {"United Kingdom", 192, "POUND STERLING"},
                 {"United States", 193, "US DOLLAR"}};
    for (const auto& f : fixed) {
        const auto* c = CountryNamed(f.name);
        ASSERT_NE(c, nullptr) << f.name;
        EXPECT_EQ(c->id, f.id) << f.name;
        EXPECT_EQ(c->curncy, f.currency) << f.name;
        EXPECT_GT(c->exchg.rate, 0) << f.name;
        EXPECT_FALSE(c->inflat.date.empty()) << f.name;
    }
    EXPECT_EQ(CountryNamed("United States")->exchg.rate, 1.0);
    EXPECT_EQ(CountryNamed("Denmark")->curncys, "DANISH KRONER");
    EXPECT_EQ(CountryNamed("Bulgaria")->curncy, "BULGARIAN LEV"); // not yet the euro in 2018
    EXPECT_EQ(Areas().countries.dataFileDate, "01/01/2018");

    // Names in alphabetical order, ids unique, and the ids up to the last fixed one rising
    // with the names (the few that do not fit between two fixed ids come after it).
    const auto& list = Areas().countries.records;
    std::set<int> ids;
    // Starting from 0 also forces the first country's id to be at least 1.
    int last = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(ids.insert(list[i].id).second) << list[i].name;
        EXPECT_GE(list[i].name.size(), 1u);
        // The comparison is strict and uses the sort key, so two names with equal keys fail as
        // well as names out of order.
        if (i > 0) {
            EXPECT_LT(AreaSortKey(list[i - 1].name), AreaSortKey(list[i].name));
        }
        // Ids above 193 are skipped and leave last alone. A country sorted between Austria (11)
        // and Belgium (16) may therefore have an id from 12 to 15, or one above 193.
        if (list[i].id <= 193) {
            EXPECT_GT(list[i].id, last) << list[i].name;
            last = list[i].id;
        }
    }
    EXPECT_FALSE(ids.contains(0));
    EXPECT_EQ(CountryNamed("Puerto Rico"), nullptr); // a state of the United States
}

TEST(SampleAreas, StatesHoldEveryStateProvinceAndTheNationalRecords) {
    const auto& states = Areas().states;
    std::map<std::string, const rd::areas::TStateDataRec*> byAbbrev;
    // Starts at 1 to leave out the placeholder in record 0. emplace reports false when the
    // abbreviation is already in the map, which catches duplicates.
    for (std::size_t i = 1; i < states.size(); ++i)
        EXPECT_TRUE(byAbbrev.emplace(states[i].abrev.Get(), &states[i]).second)
            << "two states abbreviated " << states[i].abrev.Get();

    const auto& countries = Areas().countries.records;
    // CountryIdx is a position in the country list, not a country id, so it has to be looked up
    // before comparing with ids such as 193.
    const auto countryId = [&](const rd::areas::TStateDataRec& s) {
        return countries[s.CountryIdx].id;
    };
    // The fifty states, the District of Columbia and Puerto Rico, which counts as a state here and
    // so has no country record of its own.
    for (const char* st :
         {"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
          "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
          "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
          "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "PR"}) {
        const auto it = byAbbrev.find(st);
        ASSERT_NE(it, byAbbrev.end()) << st;
        const auto& s = *it->second;
        EXPECT_EQ(countryId(s), 193) << st;
        EXPECT_FALSE(s.canada) << st;
        EXPECT_EQ(s.hpw, 40) << st;
        EXPECT_EQ(s.mpy, 12) << st;
        // Wages are in cents, so the allowed range is $7.25 to $15.00 an hour. A state whose own
        // minimum is lower, or that has none, must still carry at least 725.
        EXPECT_GE(int(s.minWage), 725) << st << ": below the federal minimum";
        EXPECT_LE(int(s.minWage), 1500) << st;
    }
    for (const char* p :
         {"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT"}) {
        const auto it = byAbbrev.find(p);
        ASSERT_NE(it, byAbbrev.end()) << p;
        // The flag and the country link are stored separately, so both are checked for each
        // province and territory.
        EXPECT_TRUE(it->second->canada) << p;
        EXPECT_EQ(countryId(*it->second), 30) << p;
    }

    // Record 0 is the placeholder; the national records are found the way the program looks.
    EXPECT_EQ(int(states[0].code), 0);
    // The placeholder must not belong to the United States, or code that picks states by country
    // would count it as one.
    EXPECT_NE(countries[states[0].CountryIdx].id, 193);
    const auto idx = rd::areas::FindStateIndexes(states);
    // Above zero also rules out record 0, the placeholder.
    EXPECT_GT(idx.can, 0);
    EXPECT_GT(idx.us, 0);
    EXPECT_GT(idx.uk, 0);
    EXPECT_EQ(countryId(states[std::size_t(idx.can)]), 30);
    EXPECT_EQ(countryId(states[std::size_t(idx.us)]), 193);
    EXPECT_EQ(countryId(states[std::size_t(idx.uk)]), 192);
    // In cents again: 1400 is 14.00 Canadian dollars.
    EXPECT_EQ(int(byAbbrev.at("ON")->minWage), 1400); // Ontario's rate of 1 January 2018
}

TEST(SampleAreas, EveryAreaFileRoundTripsThroughTheReaders) {
    const auto& d = Areas();
    const auto countries = rd::areas::DecodeCountryFile(Write(rd::areas::kCountryFileName));
    EXPECT_EQ(countries, d.countries);
    EXPECT_EQ(rd::areas::LoadCountries(countries).size(), d.countries.records.size());

    // States and counties are compared by encoding both sides again, so the comparison covers
    // exactly the bytes that the file can hold.
    const auto states = rd::areas::DecodeStateFile(Write(rd::areas::kStateFileName));
    EXPECT_EQ(rd::areas::EncodeStateFile(states), rd::areas::EncodeStateFile(d.states));

    const auto counties = rd::areas::DecodeCountyFile(Write(rd::areas::kCountyFileName));
    EXPECT_EQ(rd::areas::EncodeCountyFile(counties), rd::areas::EncodeCountyFile(d.counties));
    // An empty list would pass the round trip too, so a lower bound makes sure the real counties
    // are there.
    EXPECT_GT(counties.size(), 3000u);

    // The file holds only the rec part of a sample area; payDiff and colDiff are not compared
    // here.
    const auto areas = rd::areas::DecodeAreaFile(Write(rd::areas::kAreaFileName));
    ASSERT_EQ(areas.size(), d.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i)
        ASSERT_EQ(areas[i], d.areas[i].rec) << i;
    // This check reports a problem by throwing, so finishing without an exception is the pass.
    EXPECT_NO_THROW(rd::areas::CheckNationalAverages(areas));

    const auto updates = Write(rd::areas::kAreaNameUpdatesFileName);
    EXPECT_EQ(rd::areas::ParseAreaNameUpdates(
                  std::string_view(reinterpret_cast<const char*>(updates.data()), updates.size())),
              d.nameUpdates);

    // Only the number of ZIP records is compared here; the links from ZIP codes to areas have a
    // test of their own.
    const auto zips = rd::areas::DecodeZipFile(Write("ZIPDATA.DAT"));
    ASSERT_EQ(zips.size(), d.zips.size());
    EXPECT_GT(zips.size(), 40000u);
}

TEST(SampleAreas, AreasPointIntoTheListsAndSortByFullName) {
    const auto& d = Areas();
    std::string previous;
    std::set<std::uint16_t> codes;
    std::map<std::uint8_t, int> nationals;
    for (const auto& a : d.areas) {
        const auto& r = a.rec;
        // The order is that of the full name, so areas with the same name in different states are
        // allowed. The strict comparison, starting from an empty text, refuses repeated and empty
        // keys.
        const auto key = AreaSortKey(SampleAreaFullName(d, r));
        EXPECT_LT(previous, key) << r.name;
        previous = key;
        // ZIP records find their area by this code, so a repeated code would make the link
        // ambiguous.
        EXPECT_TRUE(codes.insert(r.cityCode).second) << r.name;
        ASSERT_LT(r.cntryIdx, d.countries.records.size()) << r.name;
        EXPECT_LT(r.StateIdx, static_cast<int>(d.states.size())) << r.name;
        // CountyIdx holds either a position in the county list or, from 9997 up, a marker that
        // must not be used as an index.
        EXPECT_TRUE(r.CountyIdx >= 9997 ||
                    (r.CountyIdx >= 0 && std::size_t(r.CountyIdx) < d.counties.size()))
            << r.name;
        if (r.CountyIdx >= 0 && r.CountyIdx < 9997) {
            // An area and its county must name the same state; the markers have no county record
            // to compare with.
            EXPECT_EQ(int(d.counties[std::size_t(r.CountyIdx)].StateIdx), r.StateIdx) << r.name;
        }
        if (r.CountyIdx == rd::areas::kCountyNationalAverage) {
            ++nationals[r.cntryIdx];
            EXPECT_EQ(r.salPoints, rd::areas::TPayPoints{}) << r.name;
        }
    }
    // One national average per country that has areas, the three the program needs among them.
    std::set<std::uint8_t> withAreas;
    for (const auto& a : d.areas)
        withAreas.insert(a.rec.cntryIdx);
    // Each country counted in nationals also has an area, so equal sizes mean that no country
    // lacks its average. The loop below then rules out a second one.
    EXPECT_EQ(nationals.size(), withAreas.size());
    for (const auto& [country, n] : nationals)
        EXPECT_EQ(n, 1) << d.countries.records[country].name;
    EXPECT_EQ(withAreas.size(), 13u);

    // Every statistical area of the public table, and a state average for every state.
    const auto table = TCsvTable::Load(std::string(MOVRA_SOURCES_DIR) + "/zip_cbsa.csv");
    // Many ZIP rows share one statistical area, so a set keeps each code once. Rows with an empty
    // code lie outside the statistical areas.
    std::set<std::string> cbsas;
    for (std::size_t r = 0; r < table.Rows(); ++r)
        if (!table.At(r, "CBSAFP").empty())
            cbsas.insert(table.At(r, "CBSAFP"));
    // The public code is used directly as the city code: New York's 35620 fits the 16-bit field.
    for (const auto& code : cbsas)
        EXPECT_TRUE(codes.contains(static_cast<std::uint16_t>(std::stoi(code)))) << code;
    for (std::size_t s = 1; s < d.states.size(); ++s) {
        const auto& st = d.states[s];
        // These records stand for a whole country, so their average carries the national marker
        // instead of the state one.
        const bool national = st.code == 69 || st.code == 70 || st.abrev.Get() == "UK";
        // The average is found by name, so the two lists must spell it alike: the state "Kansas"
        // needs an area named "Kansas Average".
        const auto* avg = AreaNamed(st.name.Get() + " Average");
        ASSERT_NE(avg, nullptr) << st.name.Get();
        EXPECT_EQ(avg->rec.CountyIdx,
                  national ? rd::areas::kCountyNationalAverage : rd::areas::kCountyStateAverage);
        EXPECT_EQ(avg->rec.StateIdx, static_cast<int>(s));
    }
}

TEST(SampleAreas, CoordinatesCarryWestAndSouthAndBigCoastalMetrosPayMore) {
    const auto* ny = AreaNamed("New York-Newark-Jersey City");
    ASSERT_NE(ny, nullptr);
    EXPECT_NEAR(rd::areas::CoordinateDegrees(ny->rec.latitude), 40.7, 0.5);
    // West longitude is negative. Vienna below has a positive one, so a lost or flipped sign fails
    // on one of the two.
    EXPECT_NEAR(rd::areas::CoordinateDegrees(ny->rec.longitude), -74.0, 0.5);
    EXPECT_EQ(SampleAreaFullName(Areas(), ny->rec), "New York-Newark-Jersey City, New York");
    const auto* vienna = AreaNamed("Vienna");
    ASSERT_NE(vienna, nullptr);
    EXPECT_NEAR(rd::areas::CoordinateDegrees(vienna->rec.longitude), 16.37, 0.01);

    const auto* sf = AreaNamed("San Francisco-Oakland-Hayward");
    const auto* wichita = AreaNamed("Wichita"); // inland metropolitan area
    const auto* liberal = AreaNamed("Liberal"); // inland micropolitan area, same state
    const auto* kansas = AreaNamed("Kansas Average");
    ASSERT_TRUE(sf && wichita && liberal && kansas);
    // The ranking must hold at each pay level, not just on average: a large coastal area above
    // Wichita, and Wichita above both a smaller area of its state and the state average.
    for (std::size_t k = 0; k < ny->payDiff.size(); ++k) {
        EXPECT_GT(ny->payDiff[k], wichita->payDiff[k]) << k;
        EXPECT_GT(sf->payDiff[k], wichita->payDiff[k]) << k;
        EXPECT_GT(wichita->payDiff[k], liberal->payDiff[k]) << k;
        EXPECT_GT(wichita->payDiff[k], kansas->payDiff[k]) << k;
        EXPECT_GT(ny->colDiff[k], ny->payDiff[k]) << k;
    }
    EXPECT_GT(ny->payDiff[8], ny->payDiff[0]); // the premium grows with the pay level

    // The state averages, weighted by their ZIP codes, come back to the national pay.
    std::map<std::string, int> zipsOf;
    // Counts the ZIP codes of each state to serve as its weight. A state without any gets 0 from
    // operator[] below and does not affect the result.
    for (const auto& z : Areas().zips)
        ++zipsOf[z.poState.Get()];
    double sum = 0, weight = 0;
    for (const auto& a : Areas().areas)
        if (a.rec.CountyIdx == rd::areas::kCountyStateAverage &&
            Areas().countries.records[a.rec.cntryIdx].id == 193) {
            const int n = zipsOf[Areas().states[std::size_t(a.rec.StateIdx)].abrev.Get()];
            // Uses the single pay level at index 4. For example, states with 300 and 100 ZIP codes
            // and differentials of 0.02 and -0.06 add up to 6 - 6 = 0, which is the national pay.
            sum += n * a.payDiff[4];
            weight += n;
        }
    EXPECT_NEAR(sum / weight, 0.0, 0.01);

    // The stored points reproduce the differentials through the program's equations.
    const auto eqs = rd::areas::EquationsFromPayPoints(ny->rec.salPoints);
    for (std::size_t i = 0; i < rd::areas::kSalaryLevels; ++i) {
        const double b = rd::areas::kSalLevelBreakPoints[i];
        // Differentials are fractions of the pay: at a break point of 50,000 with a differential
        // of 0.20, the equation must give 60,000. The margin of 2 leaves room for rounding in the
        // stored points.
        EXPECT_NEAR(b * eqs[i].coef + eqs[i].intr, b * (1 + ny->payDiff[i]), 2.0) << i;
    }
}

TEST(SampleAreas, ZipCodesPointAtAreasAndDump) {
    const auto& d = Areas();
    std::set<std::uint16_t> codes;
    for (const auto& a : d.areas)
        codes.insert(a.rec.cityCode);
    // The unary plus makes a plain integer copy, so no reference is bound to the field inside the
    // record.
    for (const auto& z : d.zips)
        ASSERT_TRUE(codes.contains(+z.tolvaneCityCode)) << z.zip.Get();

    const struct {
        const char* zip;
        const char* area;
    } cases[] = {{"10001", "New York-Newark-Jersey City"},
                 {"94105", "San Francisco-Oakland-Hayward"},
                 {"99553", "Alaska Average"}}; // Akutan: outside every statistical area
    for (const auto& c : cases) {
        const int at = rd::areas::FindZipRecord(d.zips, c.zip);
        ASSERT_GE(at, 0) << c.zip;
        // A valid index is not enough: the record found must carry the very ZIP code asked for, so
        // a neighbouring one does not pass.
        ASSERT_EQ(d.zips[std::size_t(at)].zip.Get(), c.zip);
        const auto* area = AreaNamed(c.area);
        ASSERT_NE(area, nullptr) << c.area;
        EXPECT_EQ(+d.zips[std::size_t(at)].tolvaneCityCode, area->rec.cityCode) << c.zip;
    }

    // The bare name finds the kind although its release path may differ, and the lower-case name
    // below finds it too.
    EXPECT_EQ(std::string(FindFileKind("ZIPDATA.DAT")->fileName), kReleaseZipPath);
    std::ostringstream out;
    FindFileKind("zipdata.dat")->dump(Write("zipdata.dat"), out);
    // The leading line break ties the match to the start of a row, so 10001 cannot be the end of
    // some other field. 35620 is the area code the ZIP points at.
    EXPECT_NE(out.str().find("\n10001,New York,NY,35620,"), std::string::npos);
}

TEST(SampleAreas, EveryAreaKindDumpsOneRowPerRecordWithEveryField) {
    const auto& d = Areas();
    // Each case gives the expected number of rows and a column that must be filled in each of
    // them, which shows that rows are not cut short. The name updates put areas and counties into
    // one dump, so their counts are added.
    const struct {
        const char* file;
        std::size_t rows;
        const char* lastColumn;
    } cases[] = {
        {rd::areas::kCountryFileName, d.countries.records.size(), "id"},
        {rd::areas::kStateFileName, d.states.size(), "mpy"},
        {rd::areas::kCountyFileName, d.counties.size(), "CountryIdx"},
        {rd::areas::kAreaFileName, d.areas.size(), "lonDegrees"},
        {rd::areas::kAreaNameUpdatesFileName,
         d.nameUpdates.areas.size() + d.nameUpdates.counties.size(), "abbrev"},
        {"zipdata.dat", d.zips.size(), "lat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        FindFileKind(c.file)->dump(Write(c.file), out);
        // Reading the dump with the CSV parser also shows that its quoting and header are well
        // formed enough to look up columns by name.
        const auto table = TCsvTable::Parse(out.str(), c.file);
        ASSERT_EQ(table.Rows(), c.rows);
        for (std::size_t r = 0; r < table.Rows(); ++r)
            ASSERT_FALSE(table.At(r, c.lastColumn).empty()) << "row " << r;
    }
}

// The sample sibling folder is one the area database takes: once pointed at it, the database
// uses the sibling's files, which hold the same areas and counties as the program's own.
TEST(SampleAreas, SiblingFolderIsTakenByTheAreaDatabase) {
    movra::test::TTempDir dir;
    TReleaseData release;
    release.areas = Areas();
    for (const auto& kind : AreaFileKinds()) {
        const auto path = dir.Path() / kind.fileName;
        // A kind's file name can include a subfolder, which must exist before the file is written.
        std::filesystem::create_directories(path.parent_path());
        WriteFileAtomic(path, kind.write(release));
    }
    rd::areas::TAreaDBaseOptions options;
    options.dataFolder = dir.Path();
    // With settings and the sibling search turned off, the database starts on its own files
    // whatever the machine has stored, which the assertion on lombaData confirms.
    options.readSettings = false;
    options.searchSibling = false;
    rd::areas::TAreaDBase db(options);
    ASSERT_FALSE(db.lombaData);
    // Taken before the switch, because afterwards the same members describe the sibling's data.
    const int ownAreas = db.cities.Count(), ownCounties = db.counties.Count();
    const std::string sibling = (dir.Path() / kReleaseSiblingFolder).string();
    ASSERT_TRUE(db.CheckLombaDir(sibling, false, false));
    EXPECT_TRUE(db.lombaData);
    // The folder is passed without a trailing slash but stored with one.
    EXPECT_EQ(db.lombaDir, sibling + "/");
    EXPECT_EQ(db.cities.Count(), ownAreas);
    EXPECT_EQ(db.counties.Count(), ownCounties);
    // Equal counts alone would not show that the lists can be used, so a search by name follows
    // the switch.
    db.SetVData();
    int portland = -1;
    EXPECT_TRUE(db.cities.Find_Alt("PORTLAND", false, false, portland));
}

} // namespace
} // namespace movra::datakit
