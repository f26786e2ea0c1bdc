/*
 * Builds the sample area tables of a release from CSV and GeoNames files: countries, states,
 * counties, areas, name updates and ZIP codes. A model turns size and nearness to the coast into
 * pay and cost-of-living levels, and seeded noise varies the places repeatably. TAreaBuilder runs
 * its steps in a fixed order, because later ones look up list positions, coordinates and area
 * numbers that earlier ones stored. Averages for states, regions and countries are added as areas
 * too, then the list is sorted and checked for clashes. Bad input ends the build with
 * std::runtime_error.
 */
#include "SampleAreas.h"

#include "Csv.h"
#include "SeededNumbers.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "codec/CountryIds.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace movra::datakit {
namespace {

namespace rd = movra::refdata;
namespace pf = movra::posformat;
namespace fs = std::filesystem;

// ---- Countries ---------------------------------------------------------------------------

// The countries with international data keep these ids; every other id follows the
// alphabetical order of the list (ISO 3166 codes of the country table).
struct TFixedId {
    const char* code;
    int id;
};
// The ids have to rise in the order of the country names, not of the codes: DK 45, FR 58, DE 67
// follow Denmark, France, Germany. Countries() throws when an entry breaks that order or its
// country is missing from the table.
constexpr TFixedId kFixedIds[] = {{"AT", 11},
                                  {"BE", 16},
                                  {"CA", codec::kCountryCanada},
                                  {"DK", 45},
                                  {"FR", 58},
                                  {"DE", 67},
                                  {"IT", 89},
                                  {"LU", 107},
                                  {"NL", 130},
                                  {"PL", 149},
                                  {"PT", 150},
                                  {"GB", codec::kCountryUK},
                                  {"US", codec::kCountryUS}};

// Dependent territories and uninhabited places of the country table: they are not countries
// of their own in the list (Puerto Rico is a state record of the United States).
const std::set<std::string, std::less<>> kLeftOut = {
    "AC", "AI", "AQ", "AS", "AW", "AX", "BL", "BM", "BQ", "BV", "CC", "CK", "CW", "CX",
    "EH", "FK", "FO", "GF", "GG", "GI", "GL", "GP", "GS", "GU", "HM", "IM", "IO", "JE",
    "KY", "MF", "MP", "MQ", "MS", "NC", "NF", "NU", "PF", "PM", "PN", "PR", "RE", "SH",
    "SJ", "SX", "TA", "TC", "TF", "TK", "UM", "VG", "VI", "WF", "YT"};

// Names longer than the file's 24 characters.
const std::map<std::string, std::string, std::less<>> kShortNames = {
    {"CD", "DR Congo"}, {"VC", "Saint Vincent/Grenadines"}};

// The currency in use on 1 January 2018 where the table gives a later one, and names of
// currencies the table no longer lists.
const std::map<std::string, std::string, std::less<>> kCurrency2018 = {{"HR", "HRK"},
                                                                       {"BG", "BGN"}};
// Asked only when currencies.csv has no row for the code. Without an entry here the bare code
// would become the currency's name.
const std::map<std::string, std::string, std::less<>> kFormerCurrencyNames = {{"HRK", "Kuna"}};

// Last words of currency names that stay the same in the plural.
const std::map<std::string, std::string, std::less<>> kIrregularPlural = {
    {"KRONE", "KRONER"}, {"KRONA", "KRONOR"}, {"LEV", "LEVA"}, {"KUNA", "KUNE"}, {"LEU", "LEI"}};
// Names whose plural is not at their end.
const std::map<std::string, std::string, std::less<>> kPluralNames = {
    {"POUND STERLING", "POUNDS STERLING"}, {"CFA FRANC BCEAO", "CFA FRANCS BCEAO"},
    {"CFA FRANC BEAC", "CFA FRANCS BEAC"}, {"PESO URUGUAYO", "PESOS URUGUAYOS"},
    {"RIAL OMANI", "RIALS OMANI"},         {"CORDOBA ORO", "CORDOBAS ORO"}};
// Matched against the last word of the capitalised name, so one entry covers each currency whose
// name ends in that word.
const std::set<std::string, std::less<>> kInvariantPlural = {
    "YEN",  "WON",  "YUAN", "RENMINBI", "BAHT", "KIP",    "RIEL",
    "KYAT", "RAND", "DONG", "RUPIAH",   "LEK",  "FRANCS", "RUPEES"};

constexpr const char* kExchangeDate = "12/29/2017";
constexpr const char* kInflationDate = "12/31/2017";

// ---- The differential model --------------------------------------------------------------

constexpr auto Hash = Fnv1a;

// A value in -1..1 fixed by the key: the model's seeded noise.
double Noise(std::string_view key, std::size_t k) {
    // The remainder runs from 0 to 20000, which maps to -1..1 in steps of 0.0001; 15000 gives 0.5.
    // The value depends on nothing but key and k, so adding or reordering areas leaves the others
    // unchanged, while a new prefix text would change every differential.
    const auto h = Hash(fmt::format("areas-2018/{}/{}", key, k));
    return double(h % 20001) / 10000.0 - 1.0;
}

using TDiffs = std::array<float, rd::areas::kSalaryLevels + 1>;

struct TLevel {
    double pay = 0; // the area's pay level: 0.10 = 10 % above the national pay
    double col = 0; // its cost-of-living level
};

// Larger places pay more; the premium grows from the lowest to the highest pay point.
TDiffs PayDiffs(double level, std::string_view key) {
    // The factor is 0.75 at point 0, reaches 1 at point 4 and goes on rising by 0.0625 a point. A
    // level of 0.10 thus gives 0.075 at point 0 and 0.10 at point 4, each moved by at most 0.004
    // of noise.
    TDiffs d{};
    for (std::size_t k = 0; k < d.size(); ++k)
        d[k] = static_cast<float>(level * (0.75 + 0.0625 * double(k)) + 0.004 * Noise(key, k));
    return d;
}

TDiffs ColDiffs(double level, std::string_view key) {
    // Living costs hardly change with the pay point: the factor is 0.96 at point 0 and 1 at point
    // 4. The "/col" suffix gives this series its own noise; with the plain key it would move in
    // step with the pay noise.
    TDiffs d{};
    for (std::size_t k = 0; k < d.size(); ++k)
        d[k] = static_cast<float>(level * (1.0 + 0.01 * (double(k) - 4.0)) +
                                  0.006 * Noise(std::string(key) + "/col", k));
    return d;
}

// Turns fractions into whole amounts at the salary break points: a differential of 0.05 at a break
// point of 40000 becomes 2000. Negative differentials give negative amounts, and lround rounds
// halves away from zero.
rd::areas::TPayPoints Points(const TDiffs& d) {
    rd::areas::TPayPoints p{};
    for (std::size_t k = 0; k < p.size(); ++k)
        p[k] = static_cast<std::int32_t>(
            std::lround(double(rd::areas::kSalLevelBreakPoints[k]) * d[k]));
    return p;
}

TLevel UsLevel(double zips, bool coastal) {
    // Size is counted in ZIP codes, with 10 as the neutral point and 0.03 added for each doubling:
    // 40 codes give 0.06. The clamp holds one-code areas at -0.08 and very large ones at 0.20. The
    // coast premium comes on top, so pay can reach 0.25. The argument must be above 0 for the
    // logarithm to mean anything.
    const double size = std::clamp(0.03 * std::log2(zips / 10.0), -0.08, 0.20);
    return {size + (coastal ? 0.05 : 0.0),
            std::clamp(1.6 * size + (coastal ? 0.10 : 0.0), -0.25, 0.60)};
}

TLevel AbroadLevel(double thousands, bool coastal) {
    // The same shape as UsLevel, but size is population in thousands and 250 is neutral: a city of
    // 1000 thousand gets 0.035 * 2 = 0.07, and 0.10 with the coast premium.
    const double size = std::clamp(0.035 * std::log2(thousands / 250.0), -0.08, 0.20);
    return {size + (coastal ? 0.03 : 0.0), 1.5 * size + (coastal ? 0.06 : 0.0)};
}

// U.S. ZIP codes outside every statistical area count at this level in a state's average.
constexpr TLevel kRural{-0.06, -0.12};
// A region abroad averages its cities' levels at this weight, the rest at the national level.
constexpr double kRegionShare = 0.6;

// ---- Table helpers -----------------------------------------------------------------------

[[noreturn]] void Fail(const std::string& table, const std::string& what) {
    throw std::runtime_error(fmt::format("{}: {}", table, what));
}

double Number(const TCsvTable& t, std::size_t row, std::string_view column) {
    const auto& s = t.At(row, column);
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field has to be a number. An empty field, a leading blank or trailing text such as
    // "12%" fails instead of yielding 0 or a part of the value. from_chars ignores the locale, so
    // the decimal sign is always a point.
    if (ec != std::errc() || p != s.data() + s.size())
        Fail(t.Name(), fmt::format("row {}: {} \"{}\" is not a number", row + 2, column, s));
    return v;
}

int Whole(const TCsvTable& t, std::size_t row, std::string_view column) {
    const double v = Number(t, row, column);
    // Goes through Number, so "7.0" passes and "7.5" fails. Leading zeros are dropped as well: a
    // code written "061" becomes 61, the form in which codes are compared later.
    if (v != std::floor(v))
        Fail(t.Name(), fmt::format("row {}: {} is not a whole number", row + 2, column));
    return static_cast<int>(v);
}

// The record texts are Windows-1252, one byte per character. Length limits are therefore checked
// after this conversion; on UTF-8 text an accented letter would count twice.
std::string Cp(const std::string& utf8) {
    return base::Utf8ToCp1252(utf8);
}

// Capitals of Windows-1252 text: ASCII and the letters à..þ (not ÷).
std::string UpperCp(std::string s) {
    for (auto& c : s) {
        // The unsigned value is needed because plain char may be signed, and the accented letters
        // would then compare as negative. Capitals lie 0x20 below their small letters: 0xE9
        // becomes 0xC9. 0xDF and 0xFF stay as they are, having no capital at that distance.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = static_cast<char>(u - 0x20);
    }
    return s;
}

// Counts bytes, so it is meant for text that Cp has already converted; cutting UTF-8 could split a
// character.
std::string Cut(const std::string& s, std::size_t n) {
    return s.size() <= n ? s : s.substr(0, n);
}

struct TGeoZip {
    std::string zip, place, state;
    int county = -1; // three-digit county FIPS code, -1 unknown
    double lat = 0, lon = 0;
};

// GeoNames postal rows: country, zip, place, state name, state, county name, county FIPS,
// admin3 name, admin3 code, latitude, longitude, accuracy; tab-separated, no header.
std::vector<TGeoZip> ReadGeoNames(const fs::path& path) {
    // Binary mode leaves line ends untouched on every platform; a carriage return before the line
    // feed is removed by hand below.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::vector<TGeoZip> out;
    std::string line;
    std::size_t n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // The fields are views into line and hold only until the next getline, so whatever is kept
        // is copied into z. An empty field between two tabs stays in the list, which keeps the
        // positions of the later fields fixed.
        std::vector<std::string_view> f;
        std::string_view rest(line);
        for (;;) {
            const auto tab = rest.find('\t');
            f.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            rest.remove_prefix(tab + 1);
        }
        // The highest field read is number 10, the longitude, so eleven are needed; the accuracy
        // after it may be absent.
        if (f.size() < 11)
            Fail(path.filename().string(), fmt::format("line {}: {} fields", n, f.size()));
        TGeoZip z{std::string(f[1]), std::string(f[2]), std::string(f[4])};
        int county = 0;
        // The county code is optional, unlike the coordinates: an empty or non-numeric field
        // leaves -1 and the ZIP code is kept. "061" is read as decimal 61, matching the number
        // Counties() takes from its own table.
        if (std::from_chars(f[6].data(), f[6].data() + f[6].size(), county).ec == std::errc() &&
            !f[6].empty())
            z.county = county;
        const auto num = [&](std::string_view s, double& v) {
            const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec != std::errc() || p != s.data() + s.size())
                Fail(path.filename().string(),
                     fmt::format("line {}: \"{}\" is not a number", n, s));
        };
        num(f[9], z.lat);
        num(f[10], z.lon);
        out.push_back(std::move(z));
    }
    return out;
}

double Miles(double lat1, double lon1, double lat2, double lon2) {
    constexpr double r = 3959.0, rad = 3.14159265358979 / 180.0;
    // Law of cosines on a sphere, with the radius in miles. Rounding can lift the cosine just
    // above 1 for two equal points, and acos would then return NaN, hence the clamp.
    const double a = std::sin(lat1 * rad) * std::sin(lat2 * rad) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::cos((lon2 - lon1) * rad);
    return r * std::acos(std::clamp(a, -1.0, 1.0));
}

// ---- The builder ---------------------------------------------------------------------------

struct TCoord {
    // lat and lon hold weighted sums, not a position; Lat() and Lon() divide by the weight. Check
    // Empty() first, since with no weight they would divide by zero.
    double lat = 0, lon = 0, weight = 0;
    void Add(double la, double lo, double w) {
        lat += la * w;
        lon += lo * w;
        weight += w;
    }
    bool Empty() const { return weight <= 0; }
    double Lat() const { return lat / weight; }
    double Lon() const { return lon / weight; }
};

// Collects weighted sums of differentials, one slot per pay point. The slots hold sums until
// Mean() turns them into averages.
struct TWeighted {
    TDiffs pay{}, col{};
    double weight = 0;
    void Add(const TDiffs& p, const TDiffs& c, double w) {
        for (std::size_t k = 0; k < pay.size(); ++k) {
            pay[k] += static_cast<float>(p[k] * w);
            col[k] += static_cast<float>(c[k] * w);
        }
        weight += w;
    }
    // Overwrites the sums with the scaled mean but leaves weight as it is, so call it once and
    // after the last Add; a second call would divide again. With no weight the result is 0, the
    // national level.
    void Mean(double scale) {
        for (std::size_t k = 0; k < pay.size(); ++k) {
            pay[k] = weight > 0 ? static_cast<float>(pay[k] / weight * scale) : 0.0f;
            col[k] = weight > 0 ? static_cast<float>(col[k] / weight * scale) : 0.0f;
        }
    }
};

// Serves one Build() run. The lookup maps and lists below are filled along the way and never
// cleared, and the references require the release to outlive the builder.
class TAreaBuilder {
public:
    TAreaBuilder(const fs::path& sources, TReleaseData& release)
        : src_(sources), release_(release), d_(release.areas) {}

    void Build() {
        // Throws away whatever areas the release held. The results are written straight into the
        // release, so an exception in a later step leaves them partly filled.
        d_ = TAreaData{};
        Countries();
        States();
        Counties();
        geo_ = ReadGeoNames(src_ / "us_zip_geonames.tsv");
        // The coast points must be loaded before UsAreas(), which asks Coastal() for each area;
        // with an empty list every area would count as inland.
        Coast();
        UsAreas();
        AbroadAreas();
        // Needs the centres that UsAreas() and AbroadAreas() leave in countryCoord_, and must run
        // before the sort so that its own areas are sorted too.
        NationalAverages();
        SortAreas();
        NameUpdates();
        // Relies on zipCbsa_, which UsAreas() fills. Without it each ZIP code would fall back to
        // its state's average.
        Zips();
    }

private:
    const fs::path src_;
    TReleaseData& release_;
    TAreaData& d_;

    std::map<std::string, std::size_t, std::less<>> countryIdx_; // ISO code -> list index
    std::map<std::string, std::size_t, std::less<>> stateIdx_;   // "US/NY" -> state index
    std::map<std::pair<int, int>, std::size_t> countyIdx_;       // (state FIPS, county FIPS)
    std::vector<TGeoZip> geo_;
    // Latitude and longitude in degrees, in that order.
    std::vector<std::pair<double, double>> coast_;
    std::map<std::string, int> zipCbsa_; // ZIP -> first statistical area listed for it
    std::map<int, TCoord> countryCoord_; // list index -> weighted centre

    // Returns the position in the sorted list, not the country's id. The byte is wide enough
    // because Countries() hands out distinct ids from 1 to 255 and throws when they run out, so
    // there are at most 255 entries.
    std::uint8_t Country(std::string_view code) const {
        const auto it = countryIdx_.find(code);
        if (it == countryIdx_.end())
            throw std::runtime_error(fmt::format("country {} is not in the country list", code));
        return static_cast<std::uint8_t>(it->second);
    }
    // Gives -1 for an unknown pair and leaves it to the caller whether that is an error. It never
    // gives 0, since record 0 is the placeholder and is not in the map.
    int State(std::string_view country, std::string_view abbrev) const {
        const auto it = stateIdx_.find(fmt::format("{}/{}", country, abbrev));
        return it == stateIdx_.end() ? -1 : static_cast<int>(it->second);
    }
    const rd::areas::TStateDataRec& StateRec(int i) const { return d_.states[std::size_t(i)]; }

    // Every area, averages included, enters the list here. The unrounded differentials are kept
    // next to the rounded points. The returned reference is good only until the next Add, which
    // may move the list.
    TSampleArea& Add(const std::string& nameUtf8, std::uint8_t country, int state, int county,
                     double lat, double lon, std::uint16_t code, const TDiffs& pay,
                     const TDiffs& col) {
        TSampleArea a;
        a.rec.name = Cp(nameUtf8);
        // Measured on the converted name, so the limit counts characters of the file and not UTF-8
        // bytes.
        if (a.rec.name.size() < 2 || a.rec.name.size() > 60)
            throw std::runtime_error(
                fmt::format("area name \"{}\" must hold 2 to 60 characters", nameUtf8));
        a.rec.cntryIdx = country;
        a.rec.StateIdx = static_cast<std::int16_t>(state);
        a.rec.CountyIdx = static_cast<std::int16_t>(county);
        a.rec.salPoints = Points(pay);
        a.rec.colPoints = Points(col);
        a.rec.latitude = rd::areas::CoordinateWord(lat);
        a.rec.longitude = rd::areas::CoordinateWord(lon);
        a.rec.cityCode = code;
        a.payDiff = pay;
        a.colDiff = col;
        d_.areas.push_back(std::move(a));
        return d_.areas.back();
    }

    void Countries() {
        const auto table = TCsvTable::Load(src_ / "countries.csv");
        const auto currencies = TCsvTable::Load(src_ / "currencies.csv");
        const auto rates = TCsvTable::Load(src_ / "currency_rates_2017.csv");
        const auto inflation = TCsvTable::Load(src_ / "country_inflation_2017.csv");
        std::map<std::string, std::string, std::less<>> currencyName;
        for (std::size_t r = 0; r < currencies.Rows(); ++r)
            currencyName[currencies.At(r, "code")] = currencies.At(r, "currency");
        std::map<std::string, double, std::less<>> perUsd, inflat;
        for (std::size_t r = 0; r < rates.Rows(); ++r)
            perUsd[rates.At(r, "currency")] = Number(rates, r, "per_usd");
        for (std::size_t r = 0; r < inflation.Rows(); ++r)
            inflat[inflation.At(r, "country")] = Number(inflation, r, "pct");

        struct TEntry {
            std::string code, name, currency, key;
        };
        std::vector<TEntry> list;
        for (std::size_t r = 0; r < table.Rows(); ++r) {
            const auto& code = table.At(r, "Code");
            if (kLeftOut.contains(code))
                continue;
            const auto shortName = kShortNames.find(code);
            TEntry e{code,
                     shortName != kShortNames.end() ? shortName->second : table.At(r, "Name")};
            const auto c2018 = kCurrency2018.find(code);
            // The currency column may list several codes separated by commas; the first one
            // counts. Without a comma find gives npos and substr takes the whole field.
            e.currency = c2018 != kCurrency2018.end()
                             ? c2018->second
                             : table.At(r, "Currency").substr(0, table.At(r, "Currency").find(','));
            e.name = Cp(e.name);
            if (e.name.size() > 24)
                Fail(table.Name(), fmt::format("country name \"{}\" is longer than 24 characters",
                                               table.At(r, "Name")));
            // The key is built from the short name where there is one, so the list is in the order
            // of the names it shows.
            e.key = AreaSortKey(e.name);
            list.push_back(std::move(e));
        }
        std::sort(list.begin(), list.end(),
                  [](const TEntry& a, const TEntry& b) { return a.key < b.key; });

        // Ids in list order, the fixed ones where they stand; a country that does not fit
        // between two fixed ids takes a free id after the last one used.
        std::map<std::string, int, std::less<>> fixed;
        for (const auto& f : kFixedIds)
            fixed[f.code] = f.id;
        std::vector<int> ids(list.size(), 0);
        std::vector<std::size_t> overflow;
        int next = 1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (const auto it = fixed.find(list[i].code); it != fixed.end()) {
                // Ordinary countries stop below the next fixed id, so they can't cause this. It
                // happens only when a fixed id is not above the fixed id before it in the list.
                if (it->second < next)
                    Fail(table.Name(), fmt::format("fixed id {} of {} is out of order", it->second,
                                                   list[i].code));
                ids[i] = it->second;
                next = it->second + 1;
                continue;
            }
            // Finds the next fixed id further down the list; ordinary ids must stay below it.
            // After the last fixed country the bound is 256, as an id has to fit in a byte.
            int limit = 256;
            for (std::size_t j = i + 1; j < list.size(); ++j)
                if (const auto it = fixed.find(list[j].code); it != fixed.end()) {
                    limit = it->second;
                    break;
                }
            // With 11 as the next fixed id, ten countries before it get 1 to 10 and an eleventh
            // goes to overflow. Fewer than ten simply leave a gap, because next jumps to 12 after
            // the fixed one.
            if (next < limit)
                ids[i] = next++;
            else
                overflow.push_back(i);
        }
        for (const auto& f : kFixedIds)
            if (std::none_of(list.begin(), list.end(),
                             [&](const TEntry& e) { return e.code == f.code; }))
                Fail(table.Name(),
                     fmt::format("country {} of fixed id {} is missing", f.code, f.id));
        // By now next is one past the id of the last country numbered, so these ids are free. The
        // countries keep their alphabetical place in the list; only their ids are out of sequence.
        for (auto i : overflow) {
            if (next > 255)
                Fail(table.Name(), "more countries than ids");
            ids[i] = next++;
        }

        d_.countries.dataFileDate = codec::FormatReleaseDate(release_.date);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            // Stores the list position under the ISO code. Country() and the CountryIdx fields
            // work with this position, while c.id carries the separate id.
            countryIdx_[e.code] = i;
            rd::areas::TCountryFileRecord c;
            c.name = e.name;
            // The name comes from currencies.csv first, then from the former names. Failing both,
            // the code itself stands in, or "Euro" for EUR.
            std::string cur = e.currency == "EUR" ? "Euro" : e.currency;
            if (const auto it = currencyName.find(e.currency); it != currencyName.end())
                cur = it->second;
            else if (const auto f = kFormerCurrencyNames.find(e.currency);
                     f != kFormerCurrencyNames.end())
                cur = f->second;
            c.curncy = Cut(UpperCp(Cp(std::string(platform::TrimSpaces(cur)))), 23);
            // For a one-word name rfind gives npos, and npos + 1 wraps to 0, so the last word is
            // the whole name and the stem is empty. "DANISH KRONE" splits into "DANISH " and
            // "KRONE".
            const auto lastWord = c.curncy.substr(c.curncy.rfind(' ') + 1);
            const auto stem = c.curncy.substr(0, c.curncy.size() - lastWord.size());
            const auto whole = kPluralNames.find(c.curncy);
            const auto word = kIrregularPlural.find(lastWord);
            // Whole names go first, because "POUND STERLING" would otherwise reach the last rule
            // and become "POUND STERLINGS". Next come irregular last words, so "DANISH KRONE"
            // turns into "DANISH KRONER". The rest take an S unless they end in one or are
            // invariant.
            if (whole != kPluralNames.end())
                c.curncys = whole->second;
            else if (word != kIrregularPlural.end())
                c.curncys = Cut(stem + word->second, 23);
            else
                c.curncys = Cut(c.curncy.back() == 'S' || kInvariantPlural.contains(lastWord)
                                    ? c.curncy
                                    : c.curncy + "S",
                                23);
            // The symbols are Windows-1252 bytes: 0x80 is the euro sign, 0xA3 the pound and 0xA5
            // the yen or yuan sign. The dollar test reads the capitalised name and so covers every
            // currency called a dollar; others keep the record's default.
            if (e.currency == "EUR")
                c.curSymbol = '\x80';
            else if (e.currency == "GBP")
                c.curSymbol = '\xA3';
            else if (e.currency == "JPY" || e.currency == "CNY")
                c.curSymbol = '\xA5';
            else if (c.curncy.find("DOLLAR") != std::string::npos)
                c.curSymbol = '$';
            // Rate and inflation are optional. A country missing from either table keeps the
            // defaults of the record, and the build goes on.
            if (const auto it = perUsd.find(e.currency); it != perUsd.end()) {
                c.exchg = {kExchangeDate, it->second};
                c.baseExchg = it->second;
            }
            if (const auto it = inflat.find(e.code); it != inflat.end())
                c.inflat = {kInflationDate, it->second};
            c.id = static_cast<std::uint8_t>(ids[i]);
            d_.countries.records.push_back(std::move(c));
        }
    }

    void States() {
        const auto t = TCsvTable::Load(src_ / "sample_states.csv");
        struct TRow {
            rd::areas::TStateDataRec rec;
            std::string country, key;
        };
        std::vector<TRow> rows;
        for (std::size_t r = 0; r < t.Rows(); ++r) {
            TRow row{};
            row.country = t.At(r, "country");
            const auto name = Cp(t.At(r, "name"));
            if (name.size() > 23 || t.At(r, "abbrev").size() > 2)
                Fail(t.Name(), fmt::format("row {}: name or abbreviation too long", r + 2));
            row.rec.name.Set(name);
            row.rec.abrev.Set(t.At(r, "abbrev"));
            row.rec.canada = row.country == "CA";
            row.rec.code = static_cast<std::uint16_t>(Whole(t, r, "code"));
            row.rec.hpw = static_cast<std::uint8_t>(Whole(t, r, "hpw"));
            row.rec.mpy = static_cast<std::uint8_t>(Whole(t, r, "mpy"));
            row.rec.minWage = static_cast<std::uint16_t>(Whole(t, r, "min_wage_cents"));
            // Throws for a country that is not in the list, so Countries() has to run first.
            row.rec.CountryIdx = Country(row.country);
            row.key = AreaSortKey(name);
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TRow& a, const TRow& b) { return a.key < b.key; });
        // Record 0 is a placeholder: code 0, no state; its country is the first of the list,
        // one without sample data, so no filter ever shows it.
        rd::areas::TStateDataRec none{};
        none.name.Set("(none)");
        none.abrev.Set("");
        none.hpw = 40;
        none.mpy = 12;
        // Shifts the real states to index 1 and up. The loops over states elsewhere leave out
        // index 0 for this reason.
        d_.states.push_back(none);
        for (auto& row : rows) {
            // The size before push_back is the index the record is about to get. The key includes
            // the country, since regions of two countries may share an abbreviation.
            stateIdx_[fmt::format("{}/{}", row.country, row.rec.abrev.Get())] = d_.states.size();
            d_.states.push_back(row.rec);
        }
    }

    void Counties() {
        const auto t = TCsvTable::Load(src_ / "fips_counties.csv");
        // Renamed since the table was made: the release holds the names of 2018.
        const std::map<std::pair<std::string, std::string>, std::string> renamed = {
            {{"SD", "Shannon County"}, "Oglala Lakota County"},
            {{"AK", "Wade Hampton Census Area"}, "Kusilvak Census Area"}};
        struct TRow {
            rd::areas::TCountyDataRec rec;
            int stateFips;
            std::string key;
        };
        std::vector<TRow> rows;
        for (std::size_t r = 0; r < t.Rows(); ++r) {
            const auto& st = t.At(r, "state");
            // The row for the whole country carries "US" in the state column and is dropped
            // together with the unlisted territories.
            const int state = st == "US" ? -1 : State("US", st);
            if (state < 0)
                continue; // territories outside the state list
            // The rename is looked up with the table's own spelling, so it comes before the
            // conversion and before the sort key, which then follows the new name.
            std::string name = t.At(r, "countyname");
            if (const auto it = renamed.find({st, name}); it != renamed.end())
                name = it->second;
            name = Cp(name);
            if (name.size() > 40)
                Fail(t.Name(), fmt::format("row {}: county name longer than 40", r + 2));
            TRow row{};
            row.rec.name.Set(name);
            row.rec.code = static_cast<std::uint16_t>(Whole(t, r, "countyfp"));
            row.rec.StateIdx = static_cast<std::int16_t>(state);
            row.rec.CountryIdx = Country("US");
            row.stateFips = Whole(t, r, "statefp");
            // The state name is part of the key, so counties of the same name stand next to each
            // other in the order of their states.
            row.key = AreaSortKey(name + ", " + StateRec(state).name.Get());
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TRow& a, const TRow& b) { return a.key < b.key; });
        for (auto& row : rows) {
            // The pair is needed because county codes repeat from state to state. UsAreas() looks
            // counties up with the state record's code, so for U.S. states that code must equal
            // statefp in this table.
            countyIdx_[{row.stateFips, int(row.rec.code)}] = d_.counties.size();
            d_.counties.push_back(row.rec);
        }
    }

    void Coast() {
        const auto t = TCsvTable::Load(src_ / "us_coast_points.csv");
        for (std::size_t r = 0; r < t.Rows(); ++r)
            coast_.emplace_back(Number(t, r, "lat"), Number(t, r, "lon"));
    }

    // True within 50 miles of at least one coast point. The points sample the coast line, so their
    // spacing affects the result.
    bool Coastal(double lat, double lon) const {
        return std::any_of(coast_.begin(), coast_.end(), [&](const auto& p) {
            return Miles(lat, lon, p.first, p.second) <= 50.0;
        });
    }

    void UsAreas() {
        const auto t = TCsvTable::Load(src_ / "zip_cbsa.csv");
        struct TCbsa {
            std::string title;
            std::vector<std::string> zips;
        };
        std::map<int, TCbsa> cbsas;
        for (std::size_t r = 0; r < t.Rows(); ++r) {
            if (t.At(r, "CBSAFP").empty())
                continue; // a ZIP code outside every statistical area
            const int code = Whole(t, r, "CBSAFP");
            // Rows of one area need not stand together: they are gathered by code, and the map
            // also fixes the order in which the areas are handled later. The title of the last row
            // stands.
            auto& c = cbsas[code];
            c.title = t.At(r, "NAME");
            c.zips.push_back(t.At(r, "ZCTA5CE10"));
            // emplace keeps the first area when a ZIP code is listed under several. The code still
            // joins the ZIP list of each of those areas and counts towards their size.
            zipCbsa_.emplace(t.At(r, "ZCTA5CE10"), code);
        }
        std::unordered_map<std::string, const TGeoZip*> byZip;
        // The pointers refer to elements of geo_, which must not grow or be reordered while they
        // are in use. For a repeated ZIP code the first row wins.
        for (const auto& z : geo_)
            byZip.emplace(z.zip, &z);
        const auto pr = TCsvTable::Load(src_ / "cbsa_places_pr.csv");
        std::map<int, std::pair<double, double>> extra;
        for (std::size_t r = 0; r < pr.Rows(); ++r)
            extra[Whole(pr, r, "cbsa")] = {Number(pr, r, "lat"), Number(pr, r, "lon")};

        struct TPending {
            std::string name;
            int state, county;
            double lat, lon;
            int code;
            double zips;
            TLevel level;
        };
        // The areas wait here because their final levels depend on the mean of all of them, which
        // is known only after this loop.
        std::vector<TPending> pending;
        for (const auto& [code, c] : cbsas) {
            // "New York-Newark-Jersey City, NY-NJ-PA" splits at the last comma into the name and
            // the two letters NY. An area across several states thus belongs to the first one
            // named.
            const auto comma = c.title.rfind(", ");
            if (comma == std::string::npos)
                Fail(t.Name(), fmt::format("area {} \"{}\" names no state", code, c.title));
            const std::string name = c.title.substr(0, comma);
            const std::string st = c.title.substr(comma + 2, 2);
            const int state = State("US", st);
            if (state < 0)
                Fail(t.Name(), fmt::format("area {}: unknown state {}", code, st));
            // The text before the first hyphen, here "NEW YORK", is compared with the GeoNames
            // place in capitals. A name that differs in spelling finds nothing and the area falls
            // back to its wider ZIP lists.
            const std::string principal = platform::AsciiUpperCopy(name.substr(0, name.find('-')));

            // The principal city's ZIP codes give the coordinates and the county; failing
            // those, the area's ZIP codes in its first state, then all of them.
            std::vector<const TGeoZip*> inState, principalZips, all;
            for (const auto& z : c.zips)
                if (const auto it = byZip.find(z); it != byZip.end()) {
                    all.push_back(it->second);
                    if (it->second->state == st) {
                        inState.push_back(it->second);
                        if (platform::AsciiUpperCopy(it->second->place) == principal)
                            principalZips.push_back(it->second);
                    }
                }
            const auto& use = !principalZips.empty() ? principalZips
                              : !inState.empty()     ? inState
                                                     : all;
            TCoord at;
            std::map<int, int> counties;
            // Each ZIP code has the same weight in the centre. For the county only codes of the
            // area's own state with a known county are counted, so a neighbouring state can't
            // supply it.
            for (const auto* z : use) {
                at.Add(z->lat, z->lon, 1);
                if (z->state == st && z->county >= 0)
                    ++counties[z->county];
            }
            // Reached when none of the area's ZIP codes is in the GeoNames file. The second table
            // must then give the position, since an area can't be written without one.
            if (at.Empty()) {
                const auto it = extra.find(code);
                if (it == extra.end())
                    Fail(t.Name(), fmt::format("area {} has no coordinates", code));
                at.Add(it->second.first, it->second.second, 1);
            }
            int county = rd::areas::kCountyNone;
            if (!counties.empty()) {
                // Takes the county with the most ZIP codes. On a tie max_element returns the
                // first, which in this map is the lowest county code.
                const auto best = std::max_element(
                    counties.begin(), counties.end(),
                    [](const auto& a, const auto& b) { return a.second < b.second; });
                const auto it = countyIdx_.find({int(StateRec(state).code), best->first});
                // A county code that the county table doesn't know leaves kCountyNone; the area is
                // still written.
                if (it != countyIdx_.end())
                    county = static_cast<int>(it->second);
            }
            // Counts all ZIP codes listed for the area, including those GeoNames lacks, so the
            // size doesn't depend on the coordinates found.
            const double zips = double(c.zips.size());
            pending.push_back({name, state, county, at.Lat(), at.Lon(), code, zips,
                               UsLevel(zips, Coastal(at.Lat(), at.Lon()))});
        }

        // ZIP codes outside every area count at the rural level. The levels are then moved
        // so that their mean over all ZIP codes is the national pay: the national average
        // stays at 0 and the areas spread around it.
        std::map<std::string, int> rural;
        std::map<std::string, TCoord> stateCentre;
        double ruralZips = 0;
        for (const auto& z : geo_) {
            // Every ZIP code of the state counts towards its centre, inside an area or not; only
            // those outside go into the rural counts.
            stateCentre[z.state].Add(z.lat, z.lon, 1);
            if (!zipCbsa_.contains(z.zip)) {
                ++rural[z.state];
                ++ruralZips;
            }
        }
        // Example: 4 rural codes at -0.06 and one area of 6 codes at 0.06 give a mean of (-0.24 +
        // 0.36) / 10 = 0.012. The area moves to 0.048 and the rural level to -0.072, and 6 * 0.048
        // balances 4 * 0.072. The noise is added afterwards and isn't part of this balance.
        TLevel centre{kRural.pay * ruralZips, kRural.col * ruralZips};
        double weight = ruralZips;
        for (const auto& a : pending) {
            centre.pay += a.level.pay * a.zips;
            centre.col += a.level.col * a.zips;
            weight += a.zips;
        }
        centre = {centre.pay / weight, centre.col / weight};
        const TLevel ruralLevel{kRural.pay - centre.pay, kRural.col - centre.col};

        std::map<int, TWeighted> stateMean; // state index -> its areas' differentials
        TCoord usCentre;
        for (const auto& a : pending) {
            // The area number seeds the noise, so a changed title does not alter the figures.
            const auto key = std::to_string(a.code);
            const auto pay = PayDiffs(a.level.pay - centre.pay, key);
            const auto col = ColDiffs(a.level.col - centre.col, key);
            Add(a.name, Country("US"), a.state, a.county, a.lat, a.lon,
                static_cast<std::uint16_t>(a.code), pay, col);
            stateMean[a.state].Add(pay, col, a.zips);
            usCentre.Add(a.lat, a.lon, a.zips);
        }
        // Kept for NationalAverages(), which places the U.S. average at this centre, weighted by
        // ZIP codes.
        countryCoord_[Country("US")] = usCentre;

        // State averages: the state's areas weighted by their ZIP codes, with the ZIP codes
        // outside every area at the rural level.
        for (std::size_t s = 0; s < d_.states.size(); ++s) {
            const auto& rec = d_.states[s];
            if (rec.CountryIdx != Country("US") || rec.code == 70 || s == 0)
                continue;
            const auto st = rec.abrev.Get();
            // A copy, so Mean() leaves the stored sums alone. A state without areas gets empty
            // sums here and is then made up of its rural share alone.
            auto mean = stateMean[int(s)];
            const std::string key = "state/" + st;
            // operator[] gives 0 for a state without rural codes. With areas of 30 codes at 0.05
            // and 10 rural codes at -0.07, the state comes to (1.5 - 0.7) / 40 = 0.02.
            if (rural[st] > 0)
                mean.Add(PayDiffs(ruralLevel.pay, key), ColDiffs(ruralLevel.col, key), rural[st]);
            mean.Mean(1.0);
            TCoord at = stateCentre[st];
            // At this point the list holds no average of this state yet, so only its real areas
            // are found. Their stored coordinate words are turned back into degrees.
            if (at.Empty()) // no ZIP codes of its own: the centre of its areas
                for (const auto& a : d_.areas)
                    if (a.rec.StateIdx == int(s))
                        at.Add(rd::areas::CoordinateDegrees(a.rec.latitude),
                               rd::areas::CoordinateDegrees(a.rec.longitude), 1);
            if (at.Empty())
                Fail("sample_states.csv", "state " + st + " has no place");
            // Add() expects UTF-8 while the record holds Windows-1252, hence the conversion back.
            // The number 50000 + code is the one Zips() uses for ZIP codes outside every area, so
            // both places must change together.
            Add(base::Cp1252ToUtf8(rec.name.Get()) + " Average", rec.CountryIdx, int(s),
                rd::areas::kCountyStateAverage, at.Lat(), at.Lon(),
                static_cast<std::uint16_t>(50000 + rec.code), mean.pay, mean.col);
        }
    }

    void AbroadAreas() {
        const auto t = TCsvTable::Load(src_ / "sample_cities_abroad.csv");
        // Number blocks for the cities: 51001 up for Canada, 52001 up for Great Britain, 53001 up
        // for all other countries. State averages start from 50000 and national ones from 60000;
        // SortAreas() throws if two numbers meet.
        std::map<std::string, int> nextCode = {{"CA", 51001}, {"GB", 52001}};
        int europe = 53001;
        std::map<int, TWeighted> regionMean;
        std::map<int, TCoord> regionCentre;
        for (std::size_t r = 0; r < t.Rows(); ++r) {
            const auto& country = t.At(r, "country");
            const auto& region = t.At(r, "region");
            int state = -1;
            // The region may be left empty, and the city then counts only towards its country. A
            // region that is given but not listed is an error.
            if (!region.empty()) {
                state = State(country, region);
                if (state < 0)
                    Fail(t.Name(), fmt::format("row {}: unknown region {}", r + 2, region));
            }
            const double lat = Number(t, r, "lat"), lon = Number(t, r, "lon");
            const double pop = Number(t, r, "population_k");
            const auto level = AbroadLevel(pop, t.At(r, "coastal") == "1");
            // The country is part of the noise key, so cities of the same name in two countries
            // get different figures.
            const auto key = country + "/" + t.At(r, "name");
            const auto pay = PayDiffs(level.pay, key);
            const auto col = ColDiffs(level.col, key);
            // The contains test comes first because operator[] would add a missing country and
            // start it at 0. Numbers follow the row order, so a row inserted in the middle
            // renumbers the later cities of its block.
            const int code = nextCode.contains(country) ? nextCode[country]++ : europe++;
            Add(t.At(r, "name"), Country(country), state, rd::areas::kCountyNone, lat, lon,
                static_cast<std::uint16_t>(code), pay, col);
            // Population is the weight both here and in the region sums, so large cities pull the
            // centre and the average towards themselves.
            countryCoord_[Country(country)].Add(lat, lon, pop);
            if (state >= 0) {
                regionMean[state].Add(pay, col, pop);
                regionCentre[state].Add(lat, lon, pop);
            }
        }
        // Province and region averages.
        for (auto& [state, mean] : regionMean) {
            const auto& rec = StateRec(state);
            // A region whose cities average 0.10 gets 0.06: the remaining 40 percent count as 0,
            // the national level.
            mean.Mean(kRegionShare);
            const auto& at = regionCentre[state];
            Add(base::Cp1252ToUtf8(rec.name.Get()) + " Average", rec.CountryIdx, state,
                rd::areas::kCountyStateAverage, at.Lat(), at.Lon(),
                static_cast<std::uint16_t>(50000 + rec.code), mean.pay, mean.col);
        }
        // Makes sure each foreign region has received an average. U.S. states were handled in
        // UsAreas(), and the records tested as national get theirs in NationalAverages().
        for (std::size_t s = 1; s < d_.states.size(); ++s) {
            const auto& rec = d_.states[s];
            const bool national = rec.code == 69 || rec.code == 70 || rec.abrev.Get() == "UK";
            if (rec.CountryIdx != Country("US") && !national && !regionMean.contains(int(s)))
                Fail(t.Name(), "no city in " + rec.name.Get());
        }
    }

    // One national average per country with areas, at the national pay (all points 0).
    void NationalAverages() {
        std::map<std::uint8_t, int> nationalState;
        for (std::size_t s = 1; s < d_.states.size(); ++s) {
            const auto& rec = d_.states[s];
            // Same test as in AbroadAreas(): these records stand for a whole country, and its
            // national average points at them. If a country had two, the later one would win.
            if (rec.code == 69 || rec.code == 70 || rec.abrev.Get() == "UK")
                nationalState[rec.CountryIdx] = int(s);
        }
        const TDiffs zero{};
        // Only countries that gave coordinates in the two area steps are in this map, so a country
        // without areas gets no average. The largest number, 60000 + 255, still fits in 16 bits.
        for (const auto& [country, at] : countryCoord_) {
            const auto& c = d_.countries.records[std::size_t(country)];
            const auto it = nationalState.find(std::uint8_t(country));
            Add(base::Cp1252ToUtf8(c.name) + " Average", std::uint8_t(country),
                it == nationalState.end() ? -1 : it->second, rd::areas::kCountyNationalAverage,
                at.Lat(), at.Lon(), static_cast<std::uint16_t>(60000 + c.id), zero, zero);
        }
    }

    void SortAreas() {
        std::vector<std::pair<std::string, std::size_t>> keys;
        // Sorting works on the full name with state or country, as areas with the same short name
        // may lie in different states. The keys are all built before any area is moved.
        for (std::size_t i = 0; i < d_.areas.size(); ++i)
            keys.emplace_back(AreaSortKey(SampleAreaFullName(d_, d_.areas[i].rec)), i);
        std::sort(keys.begin(), keys.end());
        // After the sort equal keys are neighbours, so one pass finds them. Names that differ only
        // in capitals or accents count as equal too.
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (keys[i].first == keys[i - 1].first)
                throw std::runtime_error("two areas share the full name " + keys[i].first);
        std::set<std::uint16_t> codes;
        std::vector<TSampleArea> sorted;
        sorted.reserve(keys.size());
        for (const auto& k : keys) {
            // insert reports false when the number is already taken. This is the one place where
            // clashes between the number blocks are caught.
            if (!codes.insert(d_.areas[k.second].rec.cityCode).second)
                throw std::runtime_error(
                    fmt::format("two areas share the number {}", d_.areas[k.second].rec.cityCode));
            // Each index occurs once in keys, so no area is moved from twice.
            sorted.push_back(std::move(d_.areas[k.second]));
        }
        d_.areas = std::move(sorted);
    }

    void NameUpdates() {
        // Former titles of statistical areas and counties renamed before the data date.
        const rd::areas::TNameUpdate areas[] = {
            {"San Francisco-Oakland-Fremont", "San Francisco-Oakland-Hayward", "CA"},
            {"Los Angeles-Long Beach-Santa Ana", "Los Angeles-Long Beach-Anaheim", "CA"},
            {"Phoenix-Mesa-Glendale", "Phoenix-Mesa-Scottsdale", "AZ"},
            {"Houston-Sugar Land-Baytown", "Houston-The Woodlands-Sugar Land", "TX"}};
        const rd::areas::TNameUpdate counties[] = {
            {"Shannon County", "Oglala Lakota County", "SD"},
            {"Wade Hampton Census Area", "Kusilvak Census Area", "AK"},
            {"Dade County", "Miami-Dade County", "FL"}};
        const auto stateOf = [&](const std::string& abbrev) {
            const int s = State("US", abbrev);
            if (s < 0)
                throw std::runtime_error("name update for unknown state " + abbrev);
            return s;
        };
        for (const auto& u : areas) {
            const int s = stateOf(u.abbrev);
            // The new name must exist in the same state, otherwise the update would lead nowhere.
            // The comparison is exact, so a title changed in zip_cbsa.csv stops the build until
            // the list above follows.
            if (std::none_of(d_.areas.begin(), d_.areas.end(), [&](const TSampleArea& a) {
                    return a.rec.name == u.current && a.rec.StateIdx == s;
                }))
                throw std::runtime_error("name update to a missing area: " + u.current);
            d_.nameUpdates.areas.push_back(u);
        }
        for (const auto& u : counties) {
            const int s = stateOf(u.abbrev);
            // The county table already carries the new names, thanks to the renaming in
            // Counties(); a rename added there usually needs an entry here as well.
            if (std::none_of(d_.counties.begin(), d_.counties.end(),
                             [&](const rd::areas::TCountyDataRec& c) {
                                 return c.name.Get() == u.current && c.StateIdx == s;
                             }))
                throw std::runtime_error("name update to a missing county: " + u.current);
            d_.nameUpdates.counties.push_back(u);
        }
    }

    // Every GeoNames ZIP code of a listed state, pointing at its statistical area or, outside
    // every area, at its state's average.
    void Zips() {
        for (const auto& z : geo_) {
            const int state = State("US", z.state);
            // Codes of unlisted states, empty codes and codes over seven characters are skipped
            // without an error.
            if (state < 0 || z.zip.empty() || z.zip.size() > 7)
                continue;
            rd::areas::TZipCodeFileRec r{};
            r.zip.Set(rd::areas::NormalizeZipKey(z.zip));
            // Converted first and cut second, so the 30 counts characters and no letter is split.
            r.poCity.Set(Cut(Cp(z.place), 30));
            r.poState.Set(z.state);
            // Looks up the ZIP text as read, because zipCbsa_ is keyed by the unchanged text of
            // its table; the normalised form is only for the record.
            const auto it = zipCbsa_.find(z.zip);
            r.tolvaneCityCode = static_cast<std::uint16_t>(
                it != zipCbsa_.end() ? it->second : 50000 + StateRec(state).code);
            r.long_ = z.lon;
            r.lat = z.lat;
            d_.zips.push_back(r);
        }
        // Sorted at the end, since the GeoNames rows are taken in file order.
        rd::areas::SortZipRecords(d_.zips);
    }
};

} // namespace

std::string AreaSortKey(const std::string& name) {
    // Accents are folded before capitals are taken, because AsciiUpperCopy changes ASCII letters
    // only. The input must be Windows-1252; UTF-8 text would be converted twice and sort wrongly.
    return platform::AsciiUpperCopy(base::FoldAccents(base::Cp1252ToUtf8(name)));
}

std::string SampleAreaFullName(const TAreaData& data, const rd::areas::TAreaFileRecord& area) {
    // Anything from the first comma on is dropped, and a name without a comma stays whole.
    // National averages return at once, as the country is already in their name.
    std::string name = area.name.substr(0, area.name.find(','));
    if (area.CountyIdx == rd::areas::kCountyNationalAverage)
        return name;
    const auto& countries = data.countries.records;
    // An index outside the list gives id 0, which Countries() never assigns, so the area is
    // treated as one of another country.
    const int id = area.cntryIdx < countries.size() ? countries[area.cntryIdx].id : 0;
    const bool hasState = area.StateIdx >= 0 && std::size_t(area.StateIdx) < data.states.size();
    // The state name is used only for U.S. and Canadian areas with a valid state and a CountyIdx
    // up to 9996. The others get the country: a city named Berlin in Germany becomes "Berlin,
    // Germany", even if it has a region.
    if (area.CountyIdx > 9996 || !hasState ||
        (id != codec::kCountryUS && id != codec::kCountryCanada))
        return name + ", " +
               (area.cntryIdx < countries.size() ? countries[area.cntryIdx].name : "");
    return name + ", " + data.states[std::size_t(area.StateIdx)].name.Get();
}

// The release date must be set before the call, as it is written into the country file data. Any
// areas already in the release are replaced.
void BuildSampleAreas(const fs::path& sources, TReleaseData& release) {
    TAreaBuilder(sources, release).Build();
}

} // namespace movra::datakit
