/*
 * Answers the organization profile's questions about areas from the area database. Most methods
 * are a single call on db_. Names passed in are turned from the record's Windows-1252 bytes into
 * UTF-8 before a search, and area texts going back are turned the other way.
 */
#include "refdata/profile/OrgAreas.h"

#include "base/TextEncoding.h"

namespace movra::refdata::profile {
namespace {

std::string ToUtf8(std::string_view bytes) {
    return base::Cp1252ToUtf8(bytes);
}
std::string ToRecord(std::string_view utf8) {
    return base::Utf8ToCp1252(utf8);
}

} // namespace

// An empty name finds nothing without a search. When a name exists in both lists, the one in
// `cities` wins, and userAves may be null.
std::optional<areas::TCityDataRec> TAreaDBaseOrgAreas::FindArea(std::string_view fullName) {
    const std::string name = ToUtf8(fullName);
    if (name.empty())
        return std::nullopt;
    int found = -1;
    if (db_.cities.Find(name, true, false, found) && found >= 0)
        return db_.cities.GetDataRec(found);
    if (db_.userAves && db_.userAves->Find(name, true, false, found) && found >= 0)
        return db_.userAves->GetDataRec(found);
    return std::nullopt;
}

std::string TAreaDBaseOrgAreas::FullAreaName(const areas::TCityDataRec& city) {
    return ToRecord(db_.cities.FullAreaNamePtr(city, false));
}

bool TAreaDBaseOrgAreas::AverageLacksAreas(const areas::TCityDataRec& city) {
    // With no function set, the average counts as complete.
    return averageLacksAreas && averageLacksAreas(city);
}

areas::TCityDataRec TAreaDBaseOrgAreas::USNationalAverage() {
    return db_.cities.UsNatCity;
}

std::uint8_t TAreaDBaseOrgAreas::CountryId(const areas::TCityDataRec& city) {
    return db_.CountryIdOf(city);
}

std::uint16_t TAreaDBaseOrgAreas::StateCode(const areas::TCityDataRec& city) {
    // A negative index means no state and gives 0, without touching the state table.
    return city.StateIdx < 0 ? 0 : db_.states.GetDataRec(city.StateIdx).code;
}

std::string TAreaDBaseOrgAreas::CurSymbol(const areas::TCityDataRec& city) {
    return db_.countries.curSymbol(city.cntryIdx, true);
}

std::string TAreaDBaseOrgAreas::ParentText(const areas::TCityDataRec& city) {
    return ToRecord(db_.cities.ParentAreaStr(city, false));
}

std::string TAreaDBaseOrgAreas::ExpandAbbrev(const std::string& area) {
    return ToRecord(db_.states.ExpandAbbrev(ToUtf8(area)));
}

std::string TAreaDBaseOrgAreas::CurrencyName(const areas::TCityDataRec& city) {
    return db_.countries.Currency(city.cntryIdx);
}

double TAreaDBaseOrgAreas::ExchangeRate(const areas::TCityDataRec& city) {
    const double rate = db_.countries.GetDataRec(city.cntryIdx).exchg.rate;
    // A rate of 0, a negative one or NaN becomes 1.0, so callers can multiply or divide by the
    // result.
    return rate > 0 ? rate : 1.0;
}

} // namespace movra::refdata::profile
