/*
 * Fills the survey part of a release from areas, positions and salary records that must already be
 * there. One keyed map of areas is built first and drives the later steps: data records per area,
 * reliability and population per area and occupation, then observations scattered around salary
 * curves. The survey list comes last and also writes each state's offset and length back into the
 * release's area data. Random choices are drawn from a fixed seed and a text key, not from a
 * running generator, so rewording a key changes the output while adding a new key leaves the other
 * draws alone.
 */
#include "SampleSurvey.h"

#include "SeededNumbers.h"
#include "codec/CountryIds.h"
#include "codec/ReleaseDate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>
#include <tuple>

namespace movra::datakit {
namespace {

namespace rs = movra::refdata::survey;
namespace ra = movra::refdata::areas;

// The survey model's numbers come from this seed and a key, like the salary model's.
constexpr std::uint64_t kSurveySeed = 20180101;

// Callers scale the result by a table size and use it as an index, so it has to stay at or above 0
// and below 1.
double U(std::string_view key) {
    return SeededUnit(kSurveySeed, key);
}

// A standard normal draw by the Box-Muller method, from two uniform draws with their own subkeys.
double Z(const std::string& key) {
    // The floor keeps log away from zero; it also limits the result to about 7.4 either way.
    const double u1 = std::max(U(key + "#1"), 1e-12);
    const double u2 = U(key + "#2");
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// Changes ASCII letters only; other bytes, such as those of accented letters, pass through.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The rec part is what goes into the release; size and national only steer how many records an
// area gets and how large its figures are.
struct TArea {
    rs::TOesAreaRec rec;
    double size = 0; // 0..1: national averages 1, state averages 0.5, others smaller
    bool national = false;
};

// The salary of the position's curve at experience t: through 1 year, xAxis and 2 xAxis.
double Curve(const posformat::TSalaryRecord& s, double t) {
    const double x = s.xAxis;
    // With xAxis 5 and salaries 40000, 60000 and 70000, t = 3 gives 40000 + 20000 * 2 / 4 = 50000,
    // and t = 7.5 gives 60000 + 10000 * 2.5 / 5 = 65000.
    const double a = s.salaries[1], b = s.salaries[2], c = s.salaries[3];
    // At xAxis 1 the first two points coincide, so the middle salary is returned instead of
    // dividing by x - 1 = 0.
    if (t <= x)
        return x <= 1 ? b : a + (b - a) * (t - 1) / (x - 1);
    return b + (c - b) * (t - x) / x;
}

const std::array<std::uint16_t, 16> kIndustries = {1311, 1521, 2834, 3571, 4911, 5311, 5411, 5812,
                                                   6021, 6311, 7372, 8062, 8211, 8711, 9111, 8641};
// The observation loop picks from both name arrays with a literal % 12, so a change of length here
// must be made there too.
const std::array<const char*, 12> kNameFirst = {"Harbor",    "Summit",   "Prairie",  "Northgate",
                                                "Riverside", "Keystone", "Lakeview", "Granite",
                                                "Meridian",  "Cedar",    "Beacon",   "Frontier"};
const std::array<const char*, 12> kNameSecond = {
    "Health Partners", "Manufacturing",   "Logistics", "Community Bank",  "Software", "Foods",
    "Engineering",     "School District", "Utilities", "Insurance Group", "Retail",   "Services"};

// Source types 1..6 by share: job boards, applicants, other, Wagelore, Tolvane surveys,
// analysts and users.
std::uint8_t SourceOf(double u) {
    // Running totals, so a type's share is the step from the entry before: u = 0.5 passes 0.40,
    // stops at 0.62 and gives type 4, whose share is 0.22.
    constexpr std::array<double, 6> cumulative = {0.22, 0.34, 0.40, 0.62, 0.90, 1.0};
    for (std::size_t i = 0; i < cumulative.size(); ++i)
        if (u < cumulative[i])
            return static_cast<std::uint8_t>(i + 1);
    return 6;
}

// Each run of other characters becomes one hyphen, and none is put at the start: "2017 Texas
// Hospital Wage Survey" gives "2017-texas-hospital-wage-survey".
std::string Slug(const std::string& s) {
    std::string out;
    for (char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += c;
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

// Builds entries of the form title;source;address. The semicolon is the separator, so the topics
// and publishers below must not contain one.
std::vector<std::string> SurveyEntries(const std::string& stateName, bool canada) {
    static const std::array<const char*, 10> topics = {
        "Salary and Benefits Survey",           "Hospital Wage Survey",
        "Office and Clerical Pay Survey",       "Information Technology Compensation Survey",
        "Manufacturing Wage and Salary Survey", "Nonprofit Compensation Report",
        "Municipal Pay and Benefits Survey",    "Engineering Salary Survey",
        "Retail Pay Practices Survey",          "Executive Compensation Report"};
    static const std::array<const char*, 6> publishers = {
        "Tolvane Research",    "Northfield Compensation Associates",
        "Employers Council",   "Association of Personnel Managers",
        "Chamber of Commerce", "Hospital Association"};
    std::vector<std::string> out;
    // The draw adds 0 to 8, so a state has 6 to 14 entries.
    const int n = 6 + static_cast<int>(U("sva/" + stateName) * 9);
    for (int i = 0; i < n; ++i) {
        const std::string key = fmt::format("sva/{}/{}", stateName, i);
        const std::string topic = topics[static_cast<std::size_t>(U(key + "/t") * topics.size())];
        const std::size_t p = static_cast<std::size_t>(U(key + "/p") * publishers.size());
        std::string source = publishers[p];
        // Publishers from index 2 on are generic bodies and take the state's name, as in "Texas
        // Hospital Association"; the first two stand as they are.
        if (p >= 2)
            source = stateName + " " + source;
        else if (p == 0)
            source = "Tolvane Research";
        const std::string title = fmt::format("{} {} {}", 2017 - (i % 2), stateName, topic);
        const char* host = U(key + "/h") < 0.6 ? "www.example.com" : "surveys.example.org";
        // Only the last entry of a state can be bare, with a chance of 0.3.
        if (i == n - 1 && U(key + "/bare") < 0.3) {
            out.push_back(title); // an entry that names its title only
            continue;
        }
        // About one entry in ten has no address; it still ends with the separator, so the number
        // of fields stays the same.
        std::string address =
            U(key + "/a") < 0.1
                ? ""
                : fmt::format("https://{}/{}/{}", host, canada ? "ca" : "surveys", Slug(title));
        out.push_back(title + ";" + source + ";" + address);
    }
    return out;
}

// The ** markers are stored unfilled. \cf16 counts from the empty automatic colour at 0, so it
// means the last entry, black; taking a colour out of the table would shift it.
const char* kPopulationTemplate =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green128\\blue0;"
    "\\red0\\green128\\blue128;\\red128\\green0\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;"
    "\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red255\\green255\\blue0;"
    "\\red0\\green0\\blue255;\\red255\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red0\\green0\\blue0;}\r\n"
    "\\pard\\plain\\f0\\fs24\\cf16\\b Employee Survey Population\\b0\\par\\par\r\n"
    "\\plain\\f0\\fs20\\cf16\\ul Position\\plain\\f0\\fs20\\cf16 :\\tab **position**\\par\r\n"
    "\\plain\\f0\\fs20\\cf16\\ul Area\\plain\\f0\\fs20\\cf16 :\\tab **area**\\par\r\n"
    "\\plain\\f0\\fs20\\cf16\\ul Employee Survey Population\\plain\\f0\\fs20\\cf16 :\\tab "
    "**text**\\par\r\n"
    "**contiguous**\\par\\tab **contiguous2**\\par\r\n"
    "\\plain\\f0\\fs20\\cf16 The Employee Survey Population is the estimated number of "
    "employees in this position and area who were covered by the surveys behind the figures. "
    "It is the position's share of its occupation's surveyed population; larger "
    "populations give steadier figures.\\par\r\n"
    "}\r\n";

} // namespace

void BuildSampleSurvey(TReleaseData& rel) {
    auto& out = rel.survey;
    // Clearing first means a repeated call does not add to old results, and a release without
    // areas ends with an empty survey.
    out = {};
    auto& ad = rel.areas;
    if (ad.areas.empty())
        return;
    auto countryId = [&](std::uint8_t idx) -> std::uint8_t {
        return idx < ad.countries.records.size() ? ad.countries.records[idx].id : 0;
    };
    // Survey areas: one per key of the served countries' areas (the first name in name order).
    std::map<std::pair<std::uint8_t, std::int32_t>, TArea> areas;
    for (const auto& a : ad.areas) {
        const std::uint8_t id = countryId(a.rec.cntryIdx);
        if (id != codec::kCountryUS && id != codec::kCountryCanada && id != codec::kCountryUK)
            continue;
        // State index 0 counts as no state, as it does in the survey list loop below.
        const bool hasState =
            a.rec.StateIdx > 0 && static_cast<std::size_t>(a.rec.StateIdx) < ad.states.size();
        const std::int32_t state = hasState ? ad.states[std::size_t(a.rec.StateIdx)].code : 0;
        const bool average = a.rec.CountyIdx == ra::kCountyNone ||
                             a.rec.CountyIdx == ra::kCountyStateAverage ||
                             a.rec.CountyIdx == ra::kCountyNationalAverage;
        // 999 stands for a whole state or country. State 12 with county 34 gets key 120034 and its
        // average 120999, so county codes must stay below 10000 to keep states apart.
        std::int32_t county = 999;
        if (!average && a.rec.CountyIdx >= 0 &&
            static_cast<std::size_t>(a.rec.CountyIdx) < ad.counties.size())
            county = ad.counties[std::size_t(a.rec.CountyIdx)].code;
        const auto key = std::make_pair(id, state * 10000 + county);
        if (areas.contains(key))
            continue;
        TArea t;
        t.national = a.rec.CountyIdx == ra::kCountyNationalAverage;
        std::string name = Upper(a.rec.name);
        if (!average && id == codec::kCountryUS && hasState)
            name += " MSA";
        // The cut comes after the suffix, so a long name can lose its "MSA"; the size draw below
        // still uses the full name.
        t.rec.name = name.substr(0, 45);
        t.rec.key = key.second;
        t.rec.code = key.second + (id == codec::kCountryUS ? 0 : 0);
        t.rec.country = id;
        // Squaring the draw makes small areas the common case: sizes run from 0.03 to 0.33, and u
        // = 0.5 gives 0.105.
        const double u = U("area/" + name);
        t.size = t.national                                   ? 1.0
                 : a.rec.CountyIdx == ra::kCountyStateAverage ? 0.5
                                                              : 0.03 + 0.3 * u * u;
        areas.emplace(key, std::move(t));
    }
    // Survey records: more for larger areas, consecutive per area.
    for (auto& [key, a] : areas) {
        // A byte offset, not an index; it must be taken before this area's records are appended.
        a.rec.offset = static_cast<std::int32_t>(out.records.size() * rs::kOesDataRecSize);
        // Gives 305 records for a national average, 155 for a state average and 14 for the
        // smallest area.
        const int n = 5 + static_cast<int>(std::lround(a.size * 300));
        a.rec.count = static_cast<std::uint16_t>(n);
        for (int i = 0; i < n; ++i) {
            rs::TOesDataRec r;
            r.code = a.rec.code;
            // One hash fills the whole record, a byte at a time, starting again from its low byte
            // after every eight.
            const auto h = SeededHash(kSurveySeed, fmt::format("rec/{}/{}", a.rec.code, i));
            for (std::size_t b = 0; b < r.rest.size(); ++b)
                r.rest[b] = static_cast<std::uint8_t>(h >> ((b % 8) * 8));
            out.records.push_back(r);
        }
        out.areas.push_back(a.rec);
    }
    // Reliability and population per occupation present in the area.
    std::set<std::int32_t> socs;
    for (const auto& p : rel.positions.records)
        if (p.soc > 0)
            socs.insert(p.soc);
    for (const auto& [key, a] : areas) {
        // The chance that an occupation appears: 1 for a national average, 0.6 for a state
        // average, 0.083 for the smallest area.
        const double presence = std::min(1.0, 0.05 + a.size * 1.1);
        for (const auto soc : socs) {
            const std::string k = fmt::format("rel/{}/{}/{}", a.rec.country, a.rec.code, soc);
            if (!a.national && U(k) >= presence)
                continue;
            // Observations and population share this draw, so they rise together: size 0.5 and u =
            // 0.4 give 503 observations and a population of 13501.
            const double u = U(k + "/n");
            rs::TReliabRec r;
            r.code = a.rec.code;
            r.country = a.rec.country;
            r.soc = soc;
            r.observations = static_cast<std::int32_t>(std::lround(3 + a.size * 2500 * u));
            // Errors are in hundredths and shrink as the area grows. With base 1.2, size 0.5 and
            // both draws 0.5, the result is 100 * (1.2 + 7.5) = 870; at size 1 the second term
            // vanishes.
            const auto err = [&](const char* what, double base) {
                if (U(k + what + "/zero") < 0.04)
                    return std::uint16_t{0}; // not reported
                return static_cast<std::uint16_t>(std::lround(
                    100 * (base * (0.5 + U(k + what + "/b")) + 30 * (1 - a.size) * U(k + what))));
            };
            r.compError = err("/c", 1.2);
            r.popError = err("/p", 2.0);
            out.reliab.push_back(r);
            rs::TSurvPopRec p;
            p.code = a.rec.code;
            p.country = a.rec.country;
            p.soc = soc;
            p.population = static_cast<std::int32_t>(std::lround(1 + a.size * 60000 * (0.05 + u)));
            out.survPop.push_back(p);
        }
    }
    auto byKey = [](const auto& x, const auto& y) {
        return std::tie(x.country, x.code, x.soc) < std::tie(y.country, y.code, y.soc);
    };
    std::sort(out.reliab.begin(), out.reliab.end(), byKey);
    std::sort(out.survPop.begin(), out.survPop.end(), byKey);

    // Observations: a few per experience-based position, around its curve.
    std::map<std::uint8_t, std::vector<const TArea*>> local;
    // The pointers refer to elements of the areas map, which must not lose entries while the lists
    // are in use.
    for (const auto& [key, a] : areas)
        if (!a.national)
            local[a.rec.country].push_back(&a);
    const double today = codec::DayNumber(rel.date);
    std::set<std::int32_t> dotsDone;
    for (std::size_t i = 0; i < rel.salaries.records.size(); ++i) {
        // In the test below the insert stands last, so a record turned down for its xAxis or
        // salary does not use up its code, and a later record can still supply it.
        const auto& s = rel.salaries.records[i];
        // Observations belong to an occupational code, which the level variants of a title
        // share: the first position of a code gives them.
        if (s.xAxis < 1 || s.xAxis >= 40 || s.salaries[1] <= 0 || !dotsDone.insert(s.dot).second)
            continue;
        const std::string pk = fmt::format("obs/{}", s.dot);
        // From 0 to 15 observations, so a code may end up with none.
        const int n = static_cast<int>(U(pk) * 16);
        for (int k = 0; k < n; ++k) {
            const std::string key = fmt::format("{}/{}", pk, k);
            const double uc = U(key + "/country");
            const std::uint8_t country = uc < 0.8   ? codec::kCountryUS
                                         : uc < 0.9 ? codec::kCountryCanada
                                                    : codec::kCountryUK;
            // A country without local areas yields an empty list; the observation is dropped, not
            // moved to another country.
            const auto& list = local[country];
            if (list.empty())
                continue;
            const TArea& a = *list[static_cast<std::size_t>(U(key + "/area") * list.size())];
            rs::TGraphPtRec g;
            g.dotCode = s.dot;
            g.sic = kIndustries[static_cast<std::size_t>(U(key + "/sic") * kIndustries.size())];
            g.areaCode = a.rec.code;
            g.country = country;
            // Spreads experience from 1 year to twice xAxis, the range the curve covers. With
            // xAxis below 40, the hundredths stay under 8000 and fit 16 bits.
            const double t = 1 + U(key + "/t") * (2.0 * s.xAxis - 1);
            g.experience100 = static_cast<std::uint16_t>(std::lround(t * 100));
            // The noise multiplies the curve, so salaries stay positive: a draw of 1 raises the
            // figure by about 17 percent, and -1 lowers it by about 15.
            g.salary =
                static_cast<std::int32_t>(std::lround(Curve(s, t) * std::exp(0.16 * Z(key))));
            // The last break point reached wins, so the table must ascend. A salary from point 1
            // up to just below point 2 gets level 2; the first and last points are not tested.
            g.level = 1;
            for (std::size_t b = 1; b + 1 < ra::kSalLevelBreakPoints.size(); ++b)
                if (g.salary >= ra::kSalLevelBreakPoints[b])
                    g.level = static_cast<std::uint8_t>(b + 1);
            // Dates fall 0 to 719 whole days before the release date.
            g.date = today - std::floor(U(key + "/date") * 720);
            g.source = SourceOf(U(key + "/source"));
            // Types 2 and 6 are people, so they get a numbered label instead of a made-up company
            // name.
            if (g.source == 2 || g.source == 6)
                g.name = fmt::format("Participant {:05}", SeededHash(kSurveySeed, key) % 100000);
            else
                g.name = std::string(kNameFirst[SeededHash(kSurveySeed, key + "/n1") % 12]) + " " +
                         kNameSecond[SeededHash(kSurveySeed, key + "/n2") % 12];
            out.graphPts.push_back(std::move(g));
        }
    }
    std::sort(out.graphPts.begin(), out.graphPts.end(), [](const auto& x, const auto& y) {
        return std::tie(x.dotCode, x.country, x.areaCode, x.sic) <
               std::tie(y.dotCode, y.country, y.areaCode, y.sic);
    });

    // The survey list: one block per state of the served countries.
    std::vector<std::uint8_t> sva;
    for (std::size_t i = 1; i < ad.states.size(); ++i) {
        auto& st = ad.states[i];
        const std::uint8_t id = countryId(st.CountryIdx);
        // Reset before the country test, so states of other countries end with an empty block and
        // no stale offset.
        st.surveySeek = 0;
        st.surveyLen = 0;
        if (id != codec::kCountryUS && id != codec::kCountryCanada && id != codec::kCountryUK)
            continue;
        const auto block = rs::EncodeSvaBlock(SurveyEntries(st.name.Get(), st.canada != 0));
        // The offset is the length of the list so far, so it must be read before the block is
        // appended.
        st.surveySeek = static_cast<std::int32_t>(sva.size());
        st.surveyLen = static_cast<std::int32_t>(block.size());
        sva.insert(sva.end(), block.begin(), block.end());
    }
    out.svaFile = std::move(sva);
    out.populationTemplate = kPopulationTemplate;
}

} // namespace movra::datakit
