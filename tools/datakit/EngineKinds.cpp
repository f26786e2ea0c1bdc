/*
 * Derives two engine files from the release: pay differentials by city and occupation group, and
 * pay by position and country. Selected areas and countries are first reduced to small structs,
 * the build functions turn these into records sorted by key, and the engine's encoders make the
 * bytes. Variation comes from seeded numbers drawn by a text key, so a figure doesn't depend on
 * the order of the input or on other entries. The dump functions decode the bytes again and print
 * them as CSV.
 */
#include "EngineKinds.h"

#include "SeededNumbers.h"
#include "codec/CountryIds.h"
#include "engine/TCalcSalary.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace movra::datakit {
namespace {

// Changing the seed changes every figure drawn through UnitOf, and with it both files.
constexpr std::uint64_t kEngineSeed = 0x51A7E6E0C0DEull;

// A uniform number in [0, 1) per key (FNV-1a mixed by splitmix64): the same key always gives
// the same figure, whatever else the release holds.
double UnitOf(std::string_view key) {
    return SeededUnit(kEngineSeed, key);
}

std::int32_t Money(double v) {
    // Clamping before the cast matters, as converting a double beyond the int32 range is
    // undefined. The lower bound turns a pay of 0 into 1.
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), 1.0, 2147483647.0));
}

// The countries in which the release has areas: a country without areas cannot be chosen, and
// the 25 entries of a record go to those that can.
std::vector<TIntlCountry> CountriesOf(const TReleaseData& r) {
    const auto& countries = r.areas.countries.records;
    std::set<std::size_t> used;
    for (const auto& a : r.areas.areas)
        used.insert(a.rec.cntryIdx);
    std::vector<TIntlCountry> out;
    // The set gives each country once, in list order; an index past the country list is skipped.
    for (std::size_t i : used)
        if (i < countries.size())
            out.push_back({countries[i].id, countries[i].exchg.rate});
    return out;
}

std::vector<TGeoArea> GeoAreasOf(const TReleaseData& r) {
    const auto& countries = r.areas.countries.records;
    std::vector<TGeoArea> out;
    for (const auto& a : r.areas.areas) {
        // An index past the country list gives id 0, which is neither country below, so the area
        // is left out.
        const std::uint8_t id =
            a.rec.cntryIdx < countries.size() ? countries[a.rec.cntryIdx].id : 0;
        if (id == codec::kCountryUS || id == codec::kCountryCanada)
            out.push_back({a.rec.cityCode, a.payDiff});
    }
    return out;
}

} // namespace

std::vector<TFileKind> EngineFileKinds() {
    return {
        {engine::kGeoDiffFileName,
         [](const TReleaseData& r) {
             // Areas are combined with the occupation groups found in the positions, so a group no
             // position uses gets no records.
             return engine::EncodeGeoDiffFile(BuildGeoDiffs(GeoAreasOf(r), SocGroups(r.positions)));
         },
         DumpGeoDiffs},
        {engine::kIntlPosFileName,
         [](const TReleaseData& r) {
             return engine::EncodeIntlPosFile(
                 BuildIntlPositions(r.positions, r.salaries, CountriesOf(r)));
         },
         DumpIntlPositions},
    };
}

// Gives a country's pay level relative to the US and its bonus adjustment; id 0 counts as the US.
TCountryPayModel CountryPayModel(std::uint8_t id) {
    switch (id) {
    case codec::kCountryUS:
    case 0:
        return {1.0, 0.0};
    case codec::kCountryCanada:
        return {0.9, 0.0};
    case 192: // United Kingdom
        return {0.82, -0.01};
    default:
        break;
    }
    // Separate keys make the two draws independent. The pay level falls from 0.5 up to just under
    // 0.95. The bonus figure lies between -0.03 and 0.02, rounded to three decimals: a draw of 0.9
    // gives 0.3 * 0.05 = 0.015.
    const std::string key = fmt::format("country {}", id);
    return {0.5 + 0.45 * UnitOf(key + " pay"),
            std::round((UnitOf(key + " bonus") - 0.6) * 0.05 * 1000) / 1000};
}

std::vector<engine::TIntlPosRec> BuildIntlPositions(const posformat::TPositionFile& positions,
                                                    const posformat::TSalaryFile& salaries,
                                                    const std::vector<TIntlCountry>& countries) {
    std::vector<TIntlCountry> others;
    for (const auto& c : countries)
        if (c.id != 0 && c.id != codec::kCountryUS && c.id != codec::kCountryCanada)
            others.push_back(c);
    // Sorting by id decides who gets a place when there are more countries than entries: the
    // lowest ids win.
    std::sort(others.begin(), others.end(),
              [](const TIntlCountry& a, const TIntlCountry& b) { return a.id < b.id; });

    std::map<std::int32_t, engine::TIntlPosRec> byKey;
    // Positions and salaries are matched by index, so only the length both lists share is used.
    const std::size_t n = std::min(positions.records.size(), salaries.records.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& sal = salaries.records[i];
        // The first record with a given key wins; later ones are ignored.
        if (byKey.contains(sal.dot))
            continue;
        engine::TIntlPosRec rec;
        rec.key = sal.dot;
        const std::int32_t mid = sal.salaries[2];
        // The US and Canada always hold the first two entries, whatever availCntrys says, and
        // Canada's pay is the stored canSal, not a modelled one.
        rec.entries[0] = {codec::kCountryUS, mid, 0.0};
        rec.entries[1] = {codec::kCountryCanada, sal.canSal, 0.0};
        std::size_t e = 2;
        for (const auto& c : others) {
            if (e == engine::kIntlEntries)
                break;
            if (!posformat::CountryInSet(positions.records[i].availCntrys, c.id))
                continue;
            const auto model = CountryPayModel(c.id);
            // A missing or negative rate counts as 1, leaving the pay unconverted. For id 192, a
            // middle salary of 50000 at a rate of 0.5 gives 50000 * 0.82 * 0.5 = 20500.
            const double rate = c.exchangeRate > 0 ? c.exchangeRate : 1.0;
            rec.entries[e++] = {c.id, Money(mid * model.payLevel * rate), model.bonusPctMod};
        }
        byKey.emplace(rec.key, rec);
    }
    std::vector<engine::TIntlPosRec> out;
    out.reserve(byKey.size());
    // The map hands the records out in ascending key order.
    for (auto& [key, rec] : byKey)
        out.push_back(rec);
    return out;
}

void DumpIntlPositions(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "key";
    for (std::size_t i = 1; i <= engine::kIntlEntries; ++i)
        out << fmt::format(",country{0},pay{0},bonus_mod{0}", i);
    out << '\n';
    for (const auto& r : engine::DecodeIntlPosFile(bytes)) {
        out << r.key;
        for (const auto& e : r.entries)
            out << fmt::format(",{},{},{}", e.country, e.pay, e.bonusPctMod);
        out << '\n';
    }
}

std::vector<std::uint16_t> SocGroups(const posformat::TPositionFile& positions) {
    std::set<std::uint16_t> groups;
    for (const auto& p : positions.records) {
        if (p.soc <= 0)
            continue;
        // The group is the first three digits, so 151252 gives 151. At most 999 results, which
        // fits 16 bits.
        const std::string text = std::to_string(p.soc).substr(0, 3);
        groups.insert(static_cast<std::uint16_t>(std::stoi(text)));
    }
    return {groups.begin(), groups.end()};
}

std::vector<engine::TGeoDiffRec> BuildGeoDiffs(std::vector<TGeoArea> areas,
                                               const std::vector<std::uint16_t>& groups) {
    // The stable sort keeps areas sharing a city code in their given order, so the first of them
    // supplies the figures.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const TGeoArea& a, const TGeoArea& b) { return a.cityCode < b.cityCode; });
    std::vector<engine::TGeoDiffRec> out;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const auto& a = areas[i];
        // Compares with the previous area even if that one was skipped: when the first area of a
        // code has only zero differentials, the others with that code yield nothing either.
        if (i > 0 && areas[i - 1].cityCode == a.cityCode)
            continue;
        if (std::all_of(a.payDiff.begin(), a.payDiff.end(), [](float d) { return d == 0; }))
            continue;
        for (const std::uint16_t g : groups) {
            // The factor runs from 0.7 to just under 1.3 and is the same for all points of one
            // city and group, so the shape of the area's curve is kept. With a factor of 1.1,
            // 0.0523 becomes 0.05753 and is stored as 0.0575.
            const double factor = 0.7 + 0.6 * UnitOf(fmt::format("geo {} {}", a.cityCode, g));
            engine::TGeoDiffRec rec;
            rec.cityCode = a.cityCode;
            rec.socGroup = g;
            for (std::size_t k = 0; k < engine::kGeoDiffPoints; ++k)
                rec.d[k] = static_cast<float>(std::round(a.payDiff[k] * factor * 10000) / 10000);
            out.push_back(rec);
        }
    }
    return out;
}

void DumpGeoDiffs(std::span<const std::uint8_t> bytes, std::ostream& out) {
    // The heading names nine points outright, so it must change together with kGeoDiffPoints.
    out << "city_code,soc_group,d0,d1,d2,d3,d4,d5,d6,d7,d8\n";
    for (const auto& r : engine::DecodeGeoDiffFile(bytes)) {
        out << r.cityCode << ',' << r.socGroup;
        for (float d : r.d)
            out << ',' << fmt::format("{}", d);
        out << '\n';
    }
}

} // namespace movra::datakit
