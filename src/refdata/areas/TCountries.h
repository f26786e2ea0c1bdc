#pragma once
// The countries of the area database, from the country file of the data folder, with their
// currencies and exchange rates.

#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/TArea.h"

#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

class TCountries final : public TArea {
public:
    explicit TCountries(TAreaDBase& owner);
    int Count() const override { return static_cast<int>(data.size()); }
    int GetCountryIdx(int i) const override { return HasArea(i) ? i : -1; }

    // A zeroed record out of range.
    TCountriesDataRec GetDataRec(int i) const;
    // The last country whose id is `id` (a zeroed record when none).
    TCountriesDataRec GetDataRecFromID(int id) const;
    // The index of the country with that id, -1 when none.
    int IndexOfId(int id) const;
    std::string Currency(int i) const;
    // "€", "C$", "DKK", "zł", "£", "$" (only with `US`) by the country's id; else empty.
    std::string curSymbol(int i, bool US) const;
    void SetDataRec(int i, const TCountriesDataRec& rec);
    // Every country whose currency is exactly "EURO" gets this exchange rate.
    void ModifyAllEuroCountries(const TRateRec& rr);

    void Load(const TCountryFile& file);

    std::vector<TCountriesDataRec> data;
    int USCountryIdx = -1;
    std::string DataFileDate;

protected:
    std::string_view RawName(int i) const override;
};

} // namespace movra::refdata::areas
