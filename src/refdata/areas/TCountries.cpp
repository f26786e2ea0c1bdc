/*
 * Holds the country records with their currencies and rates, and finds them by index or id. Load
 * replaces the records, notes which one is the United States and then rebuilds the search index.
 * The other area lists refer to countries by their position here, so that order must not change
 * under them.
 */
#include "refdata/areas/TCountries.h"

#include "base/TextEncoding.h"
#include "refdata/areas/AreaKeys.h"

namespace movra::refdata::areas {

using base::Cp1252ToUtf8;

TCountries::TCountries(TAreaDBase& o) : TArea(o, "Country", "Countries") {}

std::string_view TCountries::RawName(int i) const {
    return View(data[i].name);
}

TCountriesDataRec TCountries::GetDataRec(int i) const {
    return HasArea(i) ? data[i] : TCountriesDataRec{};
}

TCountriesDataRec TCountries::GetDataRecFromID(int id) const {
    const int i = IndexOfId(id);
    return i >= 0 ? data[i] : TCountriesDataRec{};
}

// Searches from the end, so the last record wins when an id occurs twice.
int TCountries::IndexOfId(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].id == id)
            return i;
    return -1;
}

std::string TCountries::Currency(int i) const {
    return HasArea(i) ? Cp1252ToUtf8(data[i].curncy.Get()) : std::string();
}

// The symbol is chosen by country id, not by the currency text, so changing curncy does not change
// it. The results are UTF-8.
std::string TCountries::curSymbol(int i, bool US) const {
    if (!HasArea(i))
        return {};
    switch (data[i].id) {
    case 11:
    case 16:
    case 58:
    case 67:
    case 89:
    case 107:
    case 130:
    case 150:
        return "€";
    case codec::kCountryCanada:
        return "C$";
    case 45:
        return "DKK";
    case 149:
        return "zł";
    case codec::kCountryUK:
        return "£";
    case codec::kCountryUS:
        return US ? "$" : "";
    default:
        return {};
    }
}

void TCountries::SetDataRec(int i, const TCountriesDataRec& rec) {
    if (!HasArea(i))
        return;
    data[i] = rec;
    // Looks the id up again instead of taking i, so that with duplicates the same record is chosen
    // as in Load.
    if (rec.id == codec::kCountryUS)
        USCountryIdx = IndexOfId(codec::kCountryUS);
}

void TCountries::ModifyAllEuroCountries(const TRateRec& rr) {
    for (auto& c : data)
        if (c.curncy.Get() == "EURO")
            c.exchg = rr;
}

void TCountries::Load(const TCountryFile& file) {
    data = LoadCountries(file);
    DataFileDate = file.dataFileDate;
    USCountryIdx = IndexOfId(codec::kCountryUS);
    RebuildIndex();
}

} // namespace movra::refdata::areas
