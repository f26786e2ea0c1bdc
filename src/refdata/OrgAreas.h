#pragma once
// TOrgAreas over the area database: what the organization profile asks of the areas (finding
// its area by full name, parent texts, country, state, currency) answered by TAreaDBase.
// Names cross as the records' Windows-1252 bytes; the area database speaks UTF-8.

#include "refdata/TAreaDBase.h"
#include "refdata/TOrgData.h"

#include <functional>

namespace movra::refdata {

class TAreaDBaseOrgAreas : public TOrgAreas {
public:
    // `db` must outlive this object.
    explicit TAreaDBaseOrgAreas(TAreaDBase& db) : db_(db) {}

    // Searches the visible areas, then the user-defined averages, by exact full name.
    std::optional<TCityDataRec> FindArea(std::string_view fullName) override;
    std::string FullAreaName(const TCityDataRec& city) override;
    bool AverageLacksAreas(const TCityDataRec& city) override;
    TCityDataRec USNationalAverage() override;
    std::uint8_t CountryId(const TCityDataRec& city) override;
    std::uint16_t StateCode(const TCityDataRec& city) override;
    std::string CurSymbol(const TCityDataRec& city) override;
    std::string ParentText(const TCityDataRec& city) override;
    std::string ExpandAbbrev(const std::string& area) override;
    std::string CurrencyName(const TCityDataRec& city) override;
    double ExchangeRate(const TCityDataRec& city) override;
    bool SiblingInUse() override { return db_.lombaData; }
    std::string SiblingFolder() override { return db_.lombaDir; }
    bool UseSiblingFolder(const std::string& folder) override {
        return db_.CheckLombaDir(folder, true, true);
    }

    // Set by the user-defined averages: whether an average names areas the database lost.
    std::function<bool(const TCityDataRec&)> averageLacksAreas;

private:
    TAreaDBase& db_;
};

} // namespace movra::refdata
