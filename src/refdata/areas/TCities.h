#pragma once
// The areas of the area database ("cities": metro areas, towns, state and national averages)
// and, in a second container of the same kind, the user's own averages. Besides the search
// every kind has, areas are found by the second names of hyphenated areas
// ("Minneapolis-St. Paul" is found as "ST. PAUL"), and the averages can be hidden.

#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/RecordList.h"
#include "refdata/areas/TArea.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace movra::refdata::areas {

// A second name of an area: the text after the first "-" of its name, with the parent text.
struct TSuburb {
    std::string key; // accents folded, capitals
    int dataIdx;
};

class TCities : public TArea {
public:
    explicit TCities(TAreaDBase& owner);
    TCities(TAreaDBase& owner, std::string typeName, std::string typeNamePlural);
    int Count() const override { return static_cast<int>(data.size()); }
    int GetCountryIdx(int i) const override;
    int GetStateIdx(int i) const override;
    // The county index, or -1 for the codes 9997..9999 (no county).
    int GetCountyIdx(int i) const override;
    bool Find_Alt(std::string_view name, bool exactMatch, bool closestMatch,
                  int& areaFound) const override;
    void SetVData() override;

    TCityDataRec GetDataRec(int i) const;
    // The last area whose cityCode is `id` (zeroed when none).
    TCityDataRec GetDataRecFromID(int id) const;
    const TCityDataRec* Rec(int i) const { return HasArea(i) ? &data[i] : nullptr; }

    // The national average of the area's country: its data index (-1 when none) and its
    // record (an empty name when none).
    int NatAveIdx(const TCityDataRec& city) const;
    TCityDataRec NatAveRec(const TCityDataRec& city) const;
    // The country id is neither Canada's nor the United States'.
    bool ForeignCity(const TCityDataRec& city) const;
    // "User-Defined" ("USER DEF"), nothing for a national average, the country ("U.S."), or
    // the state (its abbreviation); the second form with `abrev`.
    std::string ParentAreaStr(const TCityDataRec& p, bool abrev) const;
    // The name cut at its first comma with ", " and the parent text (when there is one).
    std::string AddParentAreaStr(const TCityDataRec& p, bool abrev) const;
    std::string FullAreaNamePtr(const TCityDataRec& p, bool caps) const;
    // Whether some visible area lies in entry `areaId` of `area` (countries, states or
    // counties of the same database).
    bool HasCities(const TArea& area, int areaId) const;
    // The state's code in two digits and the county's in four ("060037").
    std::string StateCountyCode(int i) const;
    // The data index of the first visible area whose cityCode is n, -1 when none.
    int FindTolvaneNum(int n) const;
    // Every area as its cityCode in decimal with its data index, sorted by that text.
    std::vector<std::pair<std::string, int>> FillTolvaneNumList() const;

    // Hiding averages (names holding "AVERAGE") rebuilds the visible list.
    void IgnoreAverages(bool b);
    bool IgnoringAverages() const { return FIgnoreAverages; }
    // A user-defined average goes in at its place in name order (its full name is its name +
    // ", User-Defined"); returns its data index.
    int AddNewAverage(const TCityDataRec& rec);
    // By full name, exactly; false when not found. Update keeps the entry a user-defined
    // average.
    bool Delete(std::string_view name);
    bool Update(std::string_view name, const TCityDataRec& rec);
    void SetNatIdxs();

    // The area file's records in file order (DecodeCityFile), taken as they are: the caller
    // has checked them (CheckNationalAverages) before changing anything.
    void Load(std::vector<TCityDataRec> records);

    // In order of key; made when first asked for after the records change.
    const std::vector<TSuburb>& SuburbData() const;
    const std::vector<int>& NationalData() const { return NationalData_; }

    TRecordList<TCityDataRec> data;
    TCityDataRec UsNatCity{};
    TCityDataRec CanNatCity{};
    TCityDataRec UKNatCity{};
    int UsNatCityIdx = -1;
    int CanNatCityIdx = -1;

protected:
    friend class TAreaDBase;

    std::string_view RawName(int i) const override;
    std::string_view ParentText(int i) const override;
    std::string_view ParentRaw(const TCityDataRec& p, bool abrev) const;
    void Reindex();
    // UsNatCity, CanNatCity and UKNatCity from the records and the national indexes.
    void SetNatCities();

    void IndexEntry(int i, std::string_view raw, std::string_view parent) override;
    void GatherEntries(TEntryParts* out) override;

    mutable std::vector<TSuburb> SuburbData_;
    mutable bool suburbsMade_ = false;
    std::vector<int> NationalData_; // data indexes, by cntryIdx
    bool FIgnoreAverages = false;
};

} // namespace movra::refdata::areas
