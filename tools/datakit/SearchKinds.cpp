#include "SearchKinds.h"

#include "SeededNumbers.h"
#include "posformat/IndustryMaps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <ostream>
#include <set>
#include <string_view>

namespace movra::datakit {
namespace {

namespace pf = movra::posformat;

// Positions of the map kept per industry at most, besides the industry's own specialties.
constexpr std::size_t kTypicalPerIndustry = 80;

constexpr std::array<const char*, 51> kStates = {
    "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA",
    "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS",
    "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
    "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"};

constexpr auto Hash = Fnv1a;

struct TIndustryStaff {
    std::vector<int> majors;    // SOC major groups it typically employs
    std::vector<int> signature; // SOC codes whose titles are always typical of it
};

// The occupations an industry of this SIC code typically employs.
TIndustryStaff StaffOf(int sic) {
    const int g = sic / 100; // two-digit major group
    if (g == 80)
        return {{29, 31, 43}, {291141, 311131}}; // health: registered nurses, nursing assistants
    if (g == 82)
        return {{25, 43}, {252021}}; // schools: elementary teachers
    if (g == 81)
        return {{23, 43}, {231011}}; // legal services: lawyers
    if (g == 73 || g == 87)
        return {{13, 15, 17, 43}, {151252}}; // business services: software developers
    if (g == 70 || g == 58)
        return {{35, 37, 39}, {352014}}; // hotels, eating places: cooks
    if (g >= 60 && g <= 67)
        return {{13, 41, 43}, {433071, 132072}}; // finance: tellers, loan officers
    if (g >= 52 && g <= 59)
        return {{41, 35, 43}, {412031, 412011}}; // retail: salespersons, cashiers
    if (g >= 50 && g <= 51)
        return {{41, 53, 43}, {414012}}; // wholesale: sales representatives
    if (g >= 40 && g <= 49)
        return {{53, 49, 43}, {533032}}; // transport and utilities: truck drivers
    if (g >= 20 && g <= 39)
        return {{51, 17, 49, 53}, {511011}}; // manufacturing: production supervisors
    if (g >= 10 && g <= 17)
        return {{47, 49, 17}, {472061}}; // mining and construction: laborers
    if (g >= 1 && g <= 9)
        return {{45, 53}, {452092}}; // agriculture: farmworkers
    if (g >= 91)
        return {{33, 13, 43}, {333051}}; // public administration: police officers
    return {{43, 39, 27, 21}, {}};       // other services
}

std::string Industry(const refdata::industry::TSicDataRecord& r) {
    return std::string(r.sic, 4);
}

void DumpMap(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "industry,pelt\n";
    for (const auto& e : pf::DecodeJobIndustryMap(bytes))
        out << fmt::format("{:04},{:09}\n", e.industry, e.pelt);
}

void DumpMatrix(std::span<const std::uint8_t> bytes, std::ostream& out) {
    out << "state,industry,number\n";
    for (const auto& e : pf::DecodeStateMatrix(bytes))
        out << fmt::format("{}{},{:04},{}\n", e.state[0], e.state[1], e.industry, e.count);
}

} // namespace

std::vector<TFileKind> SearchFileKinds() {
    return {
        {pf::kJobIndustryMapFileName,
         [](const TReleaseData& r) { return pf::EncodeJobIndustryMap(r.jobIndustryMap); }, DumpMap},
        {pf::kStateMatrixFileName,
         [](const TReleaseData& r) { return pf::EncodeStateMatrix(r.stateMatrix); }, DumpMatrix},
    };
}

void BuildSampleSearchMaps(TReleaseData& release) {
    release.jobIndustryMap.clear();
    release.stateMatrix.clear();
    std::set<std::pair<std::uint16_t, std::uint32_t>> seen;
    for (const auto& rec : release.industryData.records) {
        const auto code = pf::ParseIndustryCode(Industry(rec));
        if (!code || *code == 0)
            continue;
        const auto staff = StaffOf(*code);
        const auto& majors = staff.majors;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> picks; // (hash, Pelt)
        for (const auto& p : release.positions.records) {
            if (p.dot <= 0 || p.dot >= 1'000'000'000)
                continue;
            const auto pelt = static_cast<std::uint32_t>(p.dot);
            const bool signature = std::find(staff.signature.begin(), staff.signature.end(),
                                             static_cast<int>(p.soc)) != staff.signature.end();
            if (p.sic == *code || signature) {
                if (seen.insert({*code, pelt}).second)
                    release.jobIndustryMap.push_back({*code, pelt});
                continue;
            }
            const int major = static_cast<int>(p.soc / 10000);
            if (major == 11 || std::find(majors.begin(), majors.end(), major) != majors.end())
                picks.emplace_back(Hash(fmt::format("{}/{}", *code, pelt)), pelt);
        }
        std::sort(picks.begin(), picks.end());
        std::size_t kept = 0;
        for (const auto& [h, pelt] : picks) {
            if (kept == kTypicalPerIndustry)
                break;
            if (seen.insert({*code, pelt}).second) {
                release.jobIndustryMap.push_back({*code, pelt});
                ++kept;
            }
        }
        for (const char* state : kStates) {
            const auto h = Hash(fmt::format("{}/{}", state, *code));
            pf::TStateMatrixEntry e;
            e.state[0] = state[0];
            e.state[1] = state[1];
            e.industry = *code;
            // About one industry in eight has no survey data in a state.
            e.count = (h % 8 == 0) ? 0 : static_cast<std::int32_t>(1 + (h >> 8) % 400);
            release.stateMatrix.push_back(e);
        }
    }
}

} // namespace movra::datakit
