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

std::string_view TCounties::ParentText(int i) const {
    const int s = data[i].StateIdx;
    if (owner.states.HasArea(s))
        return View(owner.states.data[s].name);
    const int c = data[i].CountryIdx;
    return owner.countries.HasArea(c) ? View(owner.countries.data[c].name) : std::string_view();
}

TCountyDataRec TCounties::GetDataRec(int i) const {
    if (HasArea(i))
        return data[i];
    TCountyDataRec r{};
    r.name.Set("(no county)");
    return r;
}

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
