#pragma once
// The filter of the "Enter New Job" position list: its settings (one set per process) and the
// test of one position.

#include "poslib/TPosSharedData.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace movra::poslib {

struct TPosFilterSettings {
    std::string TitleText; // capitals, at most 35 characters
    bool UseTitleText = false;
    std::string PeltPattern; // "?" matches any digit
    bool UsePelt = false;
    std::string SocPattern;
    std::string TolvaneText;
    bool UseTolvane = false;
    bool UseSoc = false;
    // -1 none; 0 user-modified descriptions only; 1 original only; 2 hybrid jobs only.
    std::int8_t DescriptionKind = -1;
    // -1 none; 0 salaries by level only; 1 level layout other than 1.
    std::int8_t LevelsKind = -1;
    bool ExecOnly = false;
    std::string IndustryCode = "0000";
    bool UseIndustry = false;
    std::array<std::uint16_t, 300> IndustryCodes{};
    bool UseGroup = false;
    std::bitset<256> GroupFunctions;
    int GroupIndex = 0;
};

// The survey groups of the filter dialog, in its order, with their job function numbers.
struct TSurveyGroup {
    const char* name;
    std::uint8_t functions[2]; // 0: unused
};
extern const std::array<TSurveyGroup, 8> kSurveyGroups;
std::bitset<256> GroupFunctionsOf(int groupIndex);

// `pattern` cut or filled with "?" to `width` characters; blanks become "?".
std::string FillPattern(std::string_view pattern, std::size_t width);

// What the test needs beyond the record: whether the position is typical of the
// organization's industry, and whether a user-modified description of it exists.
struct TFilterContext {
    std::function<bool(const TPosDataRec&)> typicalOfIndustry;
    std::function<bool(const TPosDataRec&)> hasModifiedDescription;
};

// The organization's industry and state for the industry test, and the first four characters
// of the industry code for the filter's IndustryCode (SetOrgSicAndState).
class TIndustryRelevance;
void SetOrgSicAndState(TIndustryRelevance& relevance, TPosFilterSettings& settings,
                       std::string_view industryCode, std::string_view state);

// UseIndustry is kept in the shared block as well, so that every process and the organization
// dialog see it: setting it writes both; loading takes the shared flag into the settings.
void SetUseIndustry(TPosFilterSettings& settings, TPosSharedData& shared, bool on);
void LoadUseIndustry(TPosFilterSettings& settings, const TPosSharedData& shared);

namespace detail {
// The criteria that compare texts, out of line.
bool TitleMatches(const TPosDataRec& rec, const TPosFilterSettings& s);
bool SocMatches(const TPosDataRec& rec, const TPosFilterSettings& s);
bool PeltMatches(const TPosDataRec& rec, const TPosFilterSettings& s);
bool TolvaneMatches(const TPosDataRec& rec, const TPosFilterSettings& s);
} // namespace detail

// Inline, since a list rebuild asks it of every row: the settings are the same for every row,
// so the compiler can take their tests out of the caller's loop.
inline bool PassesFilter(const TPosDataRec& rec, const TPosFilterSettings& s, bool execOnlyMode,
                         bool levelsOnlyMode, const TFilterContext& context) {
    const bool hybrid = rec.dot == -1;
    bool result = true;
    if (s.UseTitleText)
        result = detail::TitleMatches(rec, s);
    // Each criterion asks its setting first: the settings are the same for every row of a
    // list, the result is not.
    if (s.UseIndustry && result)
        result = context.typicalOfIndustry ? context.typicalOfIndustry(rec) : true;
    if (s.UseGroup && result)
        result = s.GroupFunctions.test(rec.funcNum);
    if (s.UseSoc && result)
        result = detail::SocMatches(rec, s);
    if (s.UsePelt && result)
        result = detail::PeltMatches(rec, s);
    if ((s.ExecOnly || execOnlyMode) && result)
        result = rec.tolvane >= 1 && rec.tolvane <= 6;
    const auto modified = [&] {
        return context.hasModifiedDescription && context.hasModifiedDescription(rec);
    };
    if (s.DescriptionKind == 2)
        result = hybrid;
    else if (s.DescriptionKind == 1)
        result = result && !modified();
    else if (s.DescriptionKind == 0)
        result = result && modified();
    if (s.LevelsKind == 0 || levelsOnlyMode)
        result = result && rec.SBLScreenVer != 0;
    else if (s.LevelsKind == 1)
        result = result && rec.SBLScreenVer != 1;
    if (s.UseTolvane)
        result = result && detail::TolvaneMatches(rec, s);
    return result;
}

} // namespace movra::poslib
