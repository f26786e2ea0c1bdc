/*
 * Holds the county records and supplies their names, parent text and country to the index that
 * TArea keeps. The parent text is read from the owner's states and countries while the index is
 * built, so those two lists must be filled before Load is called. Lookups by index accept any
 * number, while RawName and ParentText expect one in range.
 */
#include "refdata/areas/TCounties.h"

#include "refdata/areas/AreaKeys.h"
#include "refdata/areas/TAreaDBase.h"

namespace movra::refdata::areas {

TCounties::TCounties(TAreaDBase& o) : TArea(o, "County", "Counties") {
    useRetries_ = true;
}

std::string_view TCounties::RawName(int i) const {
    return View(data[i].name);
}

int TCounties::GetCountryIdx(int i) const {
    return HasArea(i) ? data[i].CountryIdx : -1;
}

int TCounties::GetStateIdx(int i) const {
    return HasArea(i) ? data[i].StateIdx : -1;
}

namespace {

// The state's name, else the country's, else nothing.
std::string_view ParentOf(const TCountyDataRec& county, std::span<const TStateDataRec> states,
                          std::span<const TCountriesDataRec> countries) {
    // A negative or too large state index falls through to the country, so a county without a
    // state is still told apart by its country's name.
    const int s = county.StateIdx;
    if (s >= 0 && static_cast<std::size_t>(s) < states.size())
        return View(states[static_cast<std::size_t>(s)].name);
    const std::size_t c = county.CountryIdx;
    return c < countries.size() ? View(countries[c].name) : std::string_view();
}

} // namespace

std::string_view TCounties::ParentText(int i) const {
    return ParentOf(data[i], owner.states.data, owner.countries.data);
}

// `out` needs room for Count() entries, and must receive what the one-by-one methods would give.
void TCounties::GatherEntries(TEntryParts* out) {
    // As RawName, ParentText and GetCountryIdx give them, in one pass.
    const std::span<const TStateDataRec> states = owner.states.data;
    const std::span<const TCountriesDataRec> countries = owner.countries.data;
    const std::size_t n = data.size();
    const TCountyDataRec* const recs = data.data();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = {View(recs[i].name), ParentOf(recs[i], states, countries), recs[i].CountryIdx};
}

TCountyDataRec TCounties::GetDataRec(int i) const {
    if (HasArea(i))
        return data[i];
    // The code stays 0, which TCities::StateCountyCode prints as "0000" for an area without a
    // county.
    TCountyDataRec r{};
    r.name.Set("(no county)");
    return r;
}

// The last of several equal codes wins. An unknown code gives a zeroed record with no name, unlike
// GetDataRec.
TCountyDataRec TCounties::GetDataRecFromID(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].code == id)
            return data[i];
    return {};
}

void TCounties::Load(std::vector<TCountyDataRec> records) {
    data = std::move(records);
    RebuildIndex();
}

} // namespace movra::refdata::areas
