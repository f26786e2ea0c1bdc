#include "poslib/TPosFilter.h"

#include "platform/AsciiText.h"
#include "poslib/TPosDatabase.h"
#include "poslib/TPosSearch.h"

#include <charconv>
#include <fmt/format.h>

namespace movra::poslib {

const std::array<TSurveyGroup, 8> kSurveyGroups = {{
    {"Top Management Positions", {90, 0}},
    {"Middle Management Positions", {70, 0}},
    {"Supervisory Positions", {60, 0}},
    {"Professional Positions", {40, 0}},
    {"Sales Positions", {35, 0}},
    {"Health Care", {50, 0}},
    {"Technicians, Para-Professional & Skilled Craft Positions", {30, 0}},
    {"Field & Shop, Clerical, Service & Other Workers", {20, 10}},
}};

namespace {

bool Matches(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != text[i])
            return false;
    return true;
}

std::int64_t NumberOrZero(std::string_view text) {
    text = platform::TrimSpacesAndControls(text);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (ec == std::errc() && end == text.data() + text.size()) ? value : 0;
}

} // namespace

std::bitset<256> GroupFunctionsOf(int groupIndex) {
    std::bitset<256> set;
    if (groupIndex < 0 || groupIndex >= static_cast<int>(kSurveyGroups.size()))
        return set;
    for (auto f : kSurveyGroups[static_cast<std::size_t>(groupIndex)].functions)
        if (f != 0)
            set.set(f);
    return set;
}

std::string FillPattern(std::string_view pattern, std::size_t width) {
    std::string out(pattern.substr(0, width));
    for (char& c : out)
        if (c == ' ')
            c = '?';
    out.resize(width, '?');
    return out;
}

void SetOrgSicAndState(TIndustryRelevance& relevance, TPosFilterSettings& settings,
                       std::string_view industryCode, std::string_view state) {
    relevance.SetOrgSicAndState(industryCode, state);
    settings.IndustryCode = std::string(industryCode.substr(0, 4));
}

void SetUseIndustry(TPosFilterSettings& settings, TPosSharedData& shared, bool on) {
    settings.UseIndustry = on;
    shared.industryFilter = on ? 1 : 0;
}

void LoadUseIndustry(TPosFilterSettings& settings, const TPosSharedData& shared) {
    settings.UseIndustry = shared.industryFilter != 0;
}

bool PassesFilter(const TPosDataRec& rec, const TPosFilterSettings& s, bool execOnlyMode,
                  bool levelsOnlyMode, const TFilterContext& context) {
    const bool hybrid = rec.dot == -1;
    bool result = true;
    if (s.UseTitleText)
        result =
            !s.TitleText.empty() &&
            UpperCase1252(rec.name.Get()).find(UpperCase1252(s.TitleText)) != std::string::npos;
    // Each criterion asks its setting first: the settings are the same for every row of a
    // list, the result is not.
    if (s.UseIndustry && result)
        result = context.typicalOfIndustry ? context.typicalOfIndustry(rec) : true;
    if (s.UseGroup && result)
        result = s.GroupFunctions.test(rec.funcNum);
    if (s.UseSoc && result)
        result =
            Matches(std::to_string(rec.soc), s.SocPattern) && std::to_string(rec.soc).size() == 6;
    if (s.UsePelt && result)
        result = !hybrid && rec.dot >= 0 && Matches(fmt::format("{:09}", rec.dot), s.PeltPattern);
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
        result = result && rec.tolvane == NumberOrZero(s.TolvaneText);
    return result;
}

} // namespace movra::poslib
