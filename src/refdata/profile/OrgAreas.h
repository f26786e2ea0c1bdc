#pragma once
// TOrgAreas over the area database: what the organization profile asks of the areas (finding
// its area by full name, parent texts, country, state, currency) answered by TAreaDBase.
// Names cross as the records' Windows-1252 bytes; the area database speaks UTF-8.

#include "refdata/areas/TAreaDBase.h"
#include "refdata/profile/TOrgData.h"

#include <functional>

namespace movra::refdata::profile {

class TAreaDBaseOrgAreas : public TOrgAreas {
public:
    // `db` must outlive this object.
    explicit TAreaDBaseOrgAreas(areas::TAreaDBase& db) : db_(db) {}

    // Searches the visible areas, then the user-defined averages, by exact full name.
    std::optional<areas::TCityDataRec> FindArea(std::string_view fullName) override;
    std::string FullAreaName(const areas::TCityDataRec& city) override;
    bool AverageLacksAreas(const areas::TCityDataRec& city) override;
    areas::TCityDataRec USNationalAverage() override;
    std::uint8_t CountryId(const areas::TCityDataRec& city) override;
    std::uint16_t StateCode(const areas::TCityDataRec& city) override;
    std::string CurSymbol(const areas::TCityDataRec& city) override;
    std::string ParentText(const areas::TCityDataRec& city) override;
    std::string ExpandAbbrev(const std::string& area) override;
    std::string CurrencyName(const areas::TCityDataRec& city) override;
    double ExchangeRate(const areas::TCityDataRec& city) override;
    bool SiblingInUse() override { return db_.lombaData; }
    std::string SiblingFolder() override { return db_.lombaDir; }
    bool UseSiblingFolder(const std::string& folder) override {
        return db_.CheckLombaDir(folder, true, true);
    }

    // Set by the user-defined averages: whether an average names areas the database lost.
    std::function<bool(const areas::TCityDataRec&)> averageLacksAreas;

private:
    areas::TAreaDBase& db_;
};

} // namespace movra::refdata::profile
