/*
 * Holds the state and province records, finds them by code or abbreviation, and spells out
 * abbreviations in area names. Load locates the Canadian, U.S. and UK records, takes over the list
 * and rebuilds the search index.
 */
#include "refdata/areas/TStates.h"

#include "base/TextHelpers.h"
#include "refdata/areas/AreaKeys.h"

#include <algorithm>

namespace movra::refdata::areas {

TStates::TStates(TAreaDBase& o) : TArea(o, "Province/State", "States/Provinces") {}

std::string_view TStates::RawName(int i) const {
    return View(data[i].name);
}

int TStates::GetCountryIdx(int i) const {
    return HasArea(i) ? data[i].CountryIdx : -1;
}

// The count -1 selects the plural given to the constructor, "States/Provinces"; other counts give
// the words the other way round.
std::string TStates::GetTypeNamePlural(int n) const {
    return n == -1 ? FTypeNamePlural : "Provinces/States";
}

TStateDataRec TStates::GetDataRec(int i) const {
    return HasArea(i) ? data[i] : TStateDataRec{};
}

TStateDataRec TStates::GetDataRecFromID(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].code == id)
            return data[i];
    return {};
}

int TStates::FindAbbrev(std::string_view abrev) const {
    const std::string key = KeyOfText(abrev);
    // An empty key would otherwise match a state that has no abbreviation.
    if (key.empty())
        return -1;
    const auto& table = KeyTable();
    // Folds the stored bytes while comparing, which avoids building a key for each state.
    const auto sameKey = [&](char c, char k) { return table[static_cast<std::uint8_t>(c)] == k; };
    for (int i = 0; i < Count(); ++i)
        if (std::ranges::equal(View(data[i].abrev), key, sameKey))
            return i;
    return -1;
}

// The text after the first comma is trimmed and must be a whole abbreviation: " IL" becomes "IL",
// while "B, IL" from "A, B, IL" finds nothing and the input is returned.
std::string TStates::ExpandAbbrev(std::string_view area) const {
    const auto comma = area.find(',');
    const int s = FindAbbrev(
        base::TrimBlanks(comma == std::string_view::npos ? area : area.substr(comma + 1)));
    if (s < 0)
        return std::string(area);
    const std::string full = GetAreaName(s);
    return comma == std::string_view::npos ? full : std::string(area.substr(0, comma)) + ' ' + full;
}

void TStates::Load(std::vector<TStateDataRec> records) {
    // Runs before the move, since it needs the records and may throw; the list already held then
    // stays intact.
    const TStateIndexes x = FindStateIndexes(records);
    data = std::move(records);
    CanStateIdx = x.can;
    USStateIdx = x.us;
    UKStateIdx = x.uk;
    RebuildIndex();
}

} // namespace movra::refdata::areas
