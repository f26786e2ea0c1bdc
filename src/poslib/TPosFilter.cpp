/*
 * Holds the parts of the job list filter that compare text or touch state outside the record.
 * PassesFilter calls the four detail tests for the criteria switched on in the settings, and each
 * judges one record. The two digit tests need a pattern as long as the printed code, a length
 * FillPattern can give it. The industry setters keep the settings in step with the shared block
 * and the relevance object.
 */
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

// The whole trimmed text must be a number: "12a", an empty text and a value too large for 64 bits
// all give 0.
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
    // Bit 0 stays clear for an unused second place; otherwise records with function number 0 would
    // pass the group test.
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

namespace detail {

// An empty search text matches no title, though find would accept it everywhere.
bool TitleMatches(const TPosDataRec& rec, const TPosFilterSettings& s) {
    return !s.TitleText.empty() &&
           UpperCase1252(rec.name.Get()).find(UpperCase1252(s.TitleText)) != std::string::npos;
}

bool SocMatches(const TPosDataRec& rec, const TPosFilterSettings& s) {
    return Matches(std::to_string(rec.soc), s.SocPattern) && std::to_string(rec.soc).size() == 6;
}

// Leading zeros count: 1234567 is compared as "001234567". Negative codes, such as the -1 of a
// hybrid job, fail first.
bool PeltMatches(const TPosDataRec& rec, const TPosFilterSettings& s) {
    return rec.dot >= 0 && Matches(fmt::format("{:09}", rec.dot), s.PeltPattern);
}

bool TolvaneMatches(const TPosDataRec& rec, const TPosFilterSettings& s) {
    return rec.tolvane == NumberOrZero(s.TolvaneText);
}

} // namespace detail

} // namespace movra::poslib
