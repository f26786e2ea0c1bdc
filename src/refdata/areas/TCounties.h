#pragma once
// The counties of the area database: from the data folder, or from the sibling's folder
// when its files are in use. A county's full name carries its state (or country).

#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/RecordList.h"
#include "refdata/areas/TArea.h"

#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

class TCounties final : public TArea {
public:
    explicit TCounties(TAreaDBase& owner);
    int Count() const override { return static_cast<int>(data.size()); }
    int GetCountryIdx(int i) const override;
    int GetStateIdx(int i) const override;

    // Out of range: a zeroed record named "(no county)".
    TCountyDataRec GetDataRec(int i) const;
    TCountyDataRec GetDataRecFromID(int id) const;

    void Load(std::vector<TCountyDataRec> records);

    TRecordList<TCountyDataRec> data;

protected:
    std::string_view RawName(int i) const override;
    std::string_view ParentText(int i) const override;
    void GatherEntries(TEntryParts* out) override;
};

} // namespace movra::refdata::areas
