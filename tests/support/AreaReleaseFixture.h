/*
 * Builds the tables of a miniature area release in memory, encodes them into a folder and opens a
 * database on the result. The tables refer to one another by position: an area holds country,
 * state and county indexes, a county holds a state index, and a state holds a country index. The
 * enums name the country and state positions, so a change of order in one table has to be carried
 * through to its enum and to each record pointing at it. A test calls WriteAreaRelease first and
 * then OpenAreaDatabase on the same folder.
 */
#pragma once
// A small area release for the area database tests, written with the same encoders the data
// kit uses: eight countries (one without international data), ten states and provinces,
// ten counties and seventeen areas in name order, and a name-update file.

#include "MovraTestSupport.h"
#include "codec/ReleaseManifest.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/TAreaDBase.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace movra::refdata::test {

using movra::test::TTempDir;

// Country indexes of the fixture.
enum : std::uint8_t { kCan, kFra, kGer, kJpn, kGbr, kUsa, kPol, kDen };
// State indexes.
enum : std::int16_t { sUS, sCan, sMN, sMO, sOR, sME, sON, sBC, sENG, sQC };

// The add calls must stay in the order of the country enum, since a record's place is its index.
// The id passed last is a separate number: the United States sits at index 5 (kUsa) but has id
// 193.
inline areas::TCountryFile FixtureCountries() {
    areas::TCountryFile f;
    f.dataFileDate = "06/30/2019";
    const auto add = [&](const char* name, const char* cur, char sym, std::uint8_t id) {
        // The second currency text is the first plus "S", so "DOLLAR" gives "DOLLARS" and "YEN"
        // gives "YENS". The two dated figures are the same for every country.
        f.records.push_back(
            {name, cur, std::string(cur) + "S", sym, {"6/28/2019", 1.0}, {"6/1/2019", 2.0}, 1, id});
    };
    add("Canada", "DOLLAR", 'C', 30);
    add("France", "EURO", 'E', 58);
    add("Germany", "EURO", 'E', 67);
    add("Japan", "YEN", 'Y', 100);
    add("United Kingdom", "POUND", 'L', 192);
    add("United States", "DOLLAR", '$', 193);
    add("Poland", "ZLOTY", 'Z', 149);
    add("Denmark", "KRONE", 'K', 45);
    return f;
}

inline areas::TStateDataRec FixtureState(const char* name, const char* abrev, std::uint16_t code,
                                         std::uint8_t country, bool canada = false) {
    // Value initialisation zeroes the record, so fields not assigned below have a known value when
    // the record is encoded.
    areas::TStateDataRec s{};
    s.name.Set(name);
    s.abrev.Set(abrev);
    s.code = code;
    s.CountryIdx = country;
    s.canada = canada ? 1 : 0;
    s.hpw = 40;
    s.mpy = 12;
    return s;
}

inline std::vector<areas::TStateDataRec> FixtureStates() {
    // Same order as the state enum: Minnesota is third, hence sMN == 2. The United States and
    // Canada have entries of their own at 0 and 1, ahead of their states and provinces. England
    // hangs under kGbr.
    return {FixtureState("United States", "US", 70, kUsa),
            FixtureState("Canada", "CN", 69, kCan, true),
            FixtureState("Minnesota", "MN", 27, kUsa),
            FixtureState("Missouri", "MO", 29, kUsa),
            FixtureState("Oregon", "OR", 41, kUsa),
            FixtureState("Maine", "ME", 23, kUsa),
            FixtureState("Ontario", "ON", 35, kCan, true),
            FixtureState("British Columbia", "BC", 59, kCan, true),
            FixtureState("England", "UK", 80, kGbr),
            FixtureState("Quebec", "QC", 24, kCan, true)};
}

// The country is fixed to kUsa, so `state` must be the index of a U.S. state.
inline areas::TCountyDataRec FixtureCounty(const char* name, std::uint16_t code,
                                           std::int16_t state) {
    areas::TCountyDataRec c{};
    c.name.Set(name);
    c.code = code;
    c.StateIdx = state;
    c.CountryIdx = kUsa;
    return c;
}

inline std::vector<areas::TCountyDataRec> FixtureCounties() {
    // Areas name these counties by bare position: 0 Hennepin, 1 Saint Louis, 3 Multnomah, 4
    // Cumberland, 5 Ramsey. Add new counties at the end, or the numbers in FixtureAreas point to
    // the wrong ones. Saint Louis is spelled out here while its area is "St Louis", so the two
    // spellings differ on purpose of the lookup by name.
    return {FixtureCounty("Hennepin", 53, sMN), FixtureCounty("Saint Louis", 189, sMO),
            FixtureCounty("St Charles", 183, sMO), FixtureCounty("Multnomah", 51, sOR),
            FixtureCounty("Cumberland", 5, sME), FixtureCounty("Ramsey", 123, sMN),
            // For the other abbreviation retries.
            FixtureCounty("Northwest Arctic", 188, sOR), FixtureCounty("Lake Heights", 7, sME),
            FixtureCounty("Pine Park", 9, sMO), FixtureCounty("Se Fork", 11, sMO)};
}

inline areas::TAreaFileRecord FixtureArea(std::string name, std::uint8_t country,
                                          std::int16_t state, std::int16_t county,
                                          std::uint16_t code) {
    areas::TAreaFileRecord r;
    r.name = std::move(name);
    r.cntryIdx = country;
    r.StateIdx = state;
    r.CountyIdx = county;
    r.cityCode = code;
    // Fills both curves from the position and the area code, so a test can work out any point by
    // hand. Code 101 gives salary points 101, 201, 301 and so on, and the other curve runs 0, -50,
    // -100 for every area. Distinct codes keep the salary curves of two areas apart at each
    // position.
    for (std::size_t k = 0; k < r.salPoints.size(); ++k) {
        r.salPoints[k] = static_cast<std::int32_t>(100 * k + code);
        r.colPoints[k] = -static_cast<std::int32_t>(50 * k);
    }
    return r;
}

// In name order, as the area file keeps them.
inline std::vector<areas::TAreaFileRecord> FixtureAreas() {
    // A state of -1 means the area has none, and the kCounty constants stand in where there is no
    // county index. The two Portlands differ only by state, county and code, so a search by name
    // alone finds both. Denmark has no area at all. The literal for Montréal is split after \xE9
    // because the following "a" is a hex digit and would otherwise be read as part of the escape.
    return {FixtureArea("Berlin", kGer, -1, areas::kCountyNone, 501),
            FixtureArea("Canada Average", kCan, -1, areas::kCountyNationalAverage, 2),
            FixtureArea("Fort Saint John", kCan, sBC, areas::kCountyNone, 301),
            FixtureArea("France Average", kFra, -1, areas::kCountyNationalAverage, 3),
            FixtureArea("London", kGbr, sENG, areas::kCountyNone, 401),
            FixtureArea("Minneapolis-St. Paul", kUsa, sMN, 0, 101),
            FixtureArea("Minnesota Average", kUsa, sMN, areas::kCountyStateAverage, 102),
            FixtureArea("Montr\xE9"
                        "al",
                        kCan, sQC, areas::kCountyNone, 302),
            FixtureArea("Paris", kFra, -1, areas::kCountyNone, 502),
            FixtureArea("Portland", kUsa, sME, 4, 103),
            FixtureArea("Portland", kUsa, sOR, 3, 104),
            FixtureArea("Saint Paul", kUsa, sMN, 5, 105),
            FixtureArea("St Louis", kUsa, sMO, 1, 106),
            FixtureArea("Tokyo", kJpn, -1, areas::kCountyNone, 601),
            FixtureArea("United Kingdom Average", kGbr, -1, areas::kCountyNationalAverage, 4),
            FixtureArea("United States Average", kUsa, -1, areas::kCountyNationalAverage, 1),
            FixtureArea("Warsaw", kPol, -1, areas::kCountyNone, 503)};
}

inline areas::TAreaNameUpdates FixtureNameUpdates() {
    areas::TAreaNameUpdates u;
    // Portland exists in both Maine and Oregon, so the state abbreviation is needed to pick the
    // target, here the area with code 104.
    u.areas.push_back({"Old Town", "Portland", "OR"});
    u.counties.push_back({"Ramsey Old", "Ramsey", "MN"});
    return u;
}

// Writes the whole release into `dir` (the file names in the case the data kit uses). Over a
// release the kit wrote, its manifest goes: the release is no longer the one it lists.
inline void WriteAreaRelease(const std::filesystem::path& dir,
                             const std::vector<areas::TAreaFileRecord>& areas = FixtureAreas()) {
    // With an error_code, a folder that has no manifest is no error and the call does not throw.
    std::error_code ec;
    std::filesystem::remove(dir / codec::kReleaseManifestName, ec);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    // Only the area list can be replaced by the caller. Its indexes must still fit the fixed
    // country, state and county tables written here.
    write(areas::kCountryFileName, areas::EncodeCountryFile(FixtureCountries()));
    write(areas::kStateFileName, areas::EncodeStateFile(FixtureStates()));
    write(areas::kCountyFileName, areas::EncodeCountyFile(FixtureCounties()));
    write(areas::kAreaFileName, areas::EncodeAreaFile(areas));
    // The name updates are text, copied byte for byte into a vector so that they go through the
    // same binary writer as the encoded tables.
    const std::string text = areas::FormatAreaNameUpdates(FixtureNameUpdates());
    write(areas::kAreaNameUpdatesFileName, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The database of the release in `dir` as the tests open it: no settings, no sibling
// program, the visible lists built.
inline std::unique_ptr<areas::TAreaDBase> OpenAreaDatabase(const std::filesystem::path& dir) {
    // The folder must already hold a release. The caller owns the returned database.
    areas::TAreaDBaseOptions o;
    o.dataFolder = dir;
    o.readSettings = false;
    o.searchSibling = false;
    auto db = std::make_unique<areas::TAreaDBase>(o);
    db->SetVData();
    return db;
}

} // namespace movra::refdata::test
