#pragma once
// The states and provinces of the area database, from the state file of the data folder.

#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/TArea.h"

#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

class TStates final : public TArea {
public:
    explicit TStates(TAreaDBase& owner);
    int Count() const override { return static_cast<int>(data.size()); }
    int GetCountryIdx(int i) const override;
    std::string GetTypeNamePlural(int n) const override;

    TStateDataRec GetDataRec(int i) const;
    TStateDataRec GetDataRecFromID(int id) const;
    // The first state with that abbreviation (without case), -1 when none.
    int FindAbbrev(std::string_view abrev) const;
    // "Springfield, IL" -> "Springfield Illinois"; "IL" -> "Illinois"; otherwise unchanged.
    std::string ExpandAbbrev(std::string_view area) const;

    // Raises ELoadLombaError when the Canadian or U.S. national record is missing.
    void Load(std::vector<TStateDataRec> records);

    std::vector<TStateDataRec> data;
    int USStateIdx = -1;
    int CanStateIdx = -1;
    int UKStateIdx = -1;

protected:
    std::string_view RawName(int i) const override;
};

} // namespace movra::refdata::areas
