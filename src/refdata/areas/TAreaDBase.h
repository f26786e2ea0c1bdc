#pragma once
// The area database: countries, states and provinces, counties and areas ("cities": metro
// areas, towns, state and national averages and the user's own averages), read once at start
// from the data folder or, when the sibling geographic program is installed, with the areas
// and counties taken from that program's folder.
//
// Each kind keeps its records in file order (`Data()`), and a visible list (`VData()`, data
// indexes in data order) of the entries that pass the area filter chosen in the main window.
// Texts given out and taken in are UTF-8; the records hold the files' Windows-1252 bytes.
//
// Finding follows the way users type names: accents folded, capitals, a full name
// ("Portland, Oregon") or its beginning; areas and counties are retried with the usual
// abbreviations (ST/SAINT, NW/NORTHWEST, HTS/HEIGHTS...) and through the list of renamed
// areas, and areas also by the second names of hyphenated areas ("Minneapolis-St. Paul" is
// found as "ST. PAUL").

#include "refdata/areas/AreaCache.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/RecordList.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace movra::platform {
class TRegistry;
}
namespace movra::base {
class TSettingsLists;
}

namespace movra::refdata::areas {

// The area filter of the main window's menu, in menu order.
enum class TVDataFilter : std::uint8_t { vdfUS, vdfCan, vdfEU, vdfUK, vdfEU_UK, vdfUS_Can, vdfAll };

// The bit of an entry's filter class that marks an average hidden with the averages (the
// other bits are the filters, in TVDataFilter order).
inline constexpr std::uint8_t kAverageBit = 0x80;

// Country ids with a meaning of their own.
inline constexpr std::uint8_t kCountryIdCanada = 30;
inline constexpr std::uint8_t kCountryIdUK = 192;
inline constexpr std::uint8_t kCountryIdUS = 193;

// The wait box's text while the sibling's files load.
inline constexpr const char* kLoadingSiblingText =
    "Loading Geographic Brevmark data.\rPlease wait.";

// Progress of a long load in percent of the file read; returning false cancels the load,
// which then fails with "User abort.".
using TLoadProgress = std::function<bool(int percent)>;

class TAreaDBase;

// A renamed area or county: the former full name in capitals ("FORMER NAME, FULL STATE"),
// the current full name as written ("Current Name, Full State").
struct TAreaNameUpdate {
    std::string former;
    std::string current;
};

// One kind of area. Indexes are data indexes unless a name says otherwise (V...: visible
// positions). Out-of-range indexes give empty texts and -1 indexes, never a fault.
class TArea {
public:
    TArea(TAreaDBase& owner, std::string typeName, std::string typeNamePlural);
    virtual ~TArea() = default;
    TArea(const TArea&) = delete;
    TArea& operator=(const TArea&) = delete;

    virtual int Count() const = 0;
    virtual bool HasArea(int i) const { return i >= 0 && i < Count(); }
    // The stored name (UTF-8); empty out of range.
    virtual std::string GetAreaName(int i) const;
    // The name cut at its first comma, then ", " and the parent text when there is one;
    // `caps` gives it in capitals.
    virtual std::string FullAreaName(int i, bool caps) const;
    virtual int GetCountryIdx(int i) const = 0;
    virtual int GetStateIdx(int) const { return -1; }
    virtual int GetCountyIdx(int) const { return -1; }
    virtual std::string GetTypeName() const { return FTypeName; }
    virtual std::string GetTypeNamePlural(int n) const;
    // Find, and for areas the second names of hyphenated areas after that.
    virtual bool Find_Alt(std::string_view name, bool exactMatch, bool closestMatch,
                          int& areaFound) const;

    // Finds `name` among the visible entries by full name, accents folded and without case:
    // the whole name with `exactMatch`, else the first entry (alphabetically) that begins
    // with it. `areaFound` is the data index found; when nothing is found it is, with
    // `closestMatch`, the entry where the search ended (-1 for an empty list), else -1.
    bool Find(std::string_view name, bool exactMatch, bool closestMatch, int& areaFound) const;

    std::string LocGetAreaName(int i) const { return GetAreaName(i); }
    // The id of the entry's country (0 when it has none).
    std::uint8_t CountryId(int i) const;

    // Visible list.
    const std::vector<int>& VData() const { return VData_; }
    int VCount() const { return static_cast<int>(VData_.size()); }
    // The data index at visible position v, -1 out of range.
    int VDataIdx(int v) const;
    std::string VFullAreaName(int v, bool caps) const { return FullAreaName(VDataIdx(v), caps); }
    // The visible position of data index i, -1 when hidden.
    int MapToVData(int i) const;
    // Rebuilds the visible list for the owner's filter.
    virtual void SetVData();

    // Renamed entries, sorted by former name.
    const std::vector<TAreaNameUpdate>& AreaNameUpdates() const { return AreaNameUpdates_; }
    // The update whose former name begins with `text` (accents folded, capitals) at the
    // place a search for it ends; null when there is none.
    const TAreaNameUpdate* FindAreaNameUpdate(std::string_view text) const;
    void SetAreaNameUpdates(const std::vector<TNameUpdate>& lines);

    TAreaDBase& owner;

protected:
    friend class TAreaDBase; // the cache of the loaded database writes and restores the lists

    // The stored name, Windows-1252 (a view of the record).
    virtual std::string_view RawName(int i) const = 0;
    // The parent text of a full name, Windows-1252 (empty: the full name is the name alone);
    // a view of a record of the database or of a constant.
    virtual std::string_view ParentText(int) const { return {}; }
    // Called by RebuildIndex for each entry in data order, with its name and parent text.
    virtual void IndexEntry(int, std::string_view /*raw*/, std::string_view /*parent*/) {}

    // Derived lists (full names, search keys, filter classes, the alphabetical order);
    // rebuilt after the records change.
    void RebuildIndex();
    // sorted_ := the data indexes in order of key.
    void SortKeys();
    // More ordered runs than this and the keys are sorted otherwise.
    static constexpr std::size_t kMostRuns = 256;
    // The full name (Windows-1252) and its search key of entry i, in range.
    std::string_view FullRaw(int i) const {
        return std::string_view(fullNames_).substr(nameAt_[i], nameAt_[i + 1] - nameAt_[i]);
    }
    std::string_view Key(int i) const {
        return std::string_view(keys_).substr(nameAt_[i], nameAt_[i + 1] - nameAt_[i]);
    }
    // How many entries the derived lists hold (Count() unless the records changed since).
    int Indexed() const { return nameAt_.empty() ? 0 : static_cast<int>(nameAt_.size() - 1); }
    // The data index of the entry whose key is `key`, -1 when none.
    int IndexOfKey(std::string_view key) const;
    // VData_ := the entries whose class, masked, equals `want`.
    void ScanVData(std::uint8_t mask, std::uint8_t want);
    bool PlainFind(std::string_view key, bool exactMatch, int& areaFound) const;
    // The entry where a failed search for `key` ended.
    int ClosestEntry(std::string_view key) const;
    // Plain search, the abbreviation retries, then the name updates.
    bool PerformFind(const std::string& key, bool exactMatch, int& areaFound) const;

    std::string FTypeName;
    std::string FTypeNamePlural;
    std::vector<int> VData_;
    std::vector<TAreaNameUpdate> AreaNameUpdates_;
    bool useRetries_ = false;

    // The full names (Windows-1252, as written) back to back, and their keys (accents
    // folded, capitals) at the same places: entry i is [nameAt_[i], nameAt_[i + 1]). Views
    // of namesBuf_ and keysBuf_, or of a restored cache that borrowedTexts_ keeps.
    std::string_view fullNames_;
    std::string_view keys_;
    std::string namesBuf_;
    std::string keysBuf_;
    std::shared_ptr<const void> borrowedTexts_;
    std::vector<std::uint32_t> nameAt_;
    std::vector<std::uint8_t> classes_;        // bit per filter passed; bit 7: an average
    std::vector<int> sorted_;                  // data indexes in order of key
    std::array<std::vector<int>, 7> byFilter_; // the visible list of each filter
    std::uint8_t filtersMade_ = 0;             // bit per list of byFilter_ made
    bool averagesMarked_ = false;              // classes_ hold the average bit
};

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
};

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

    mutable std::vector<TSuburb> SuburbData_;
    mutable bool suburbsMade_ = false;
    std::vector<int> NationalData_; // data indexes, by cntryIdx
    bool FIgnoreAverages = false;
};

// Where to find things; the defaults are the program's own.
struct TAreaDBaseOptions {
    // The data folder; empty: the program folder.
    std::filesystem::path dataFolder;
    // Read "Use Lomba Data"/"Lomba Dir" and the sibling's own settings. Null: open the
    // program's key in the user's settings store.
    platform::TRegistry* settings = nullptr;
    bool readSettings = true;
    // Search the standard install locations for the sibling program (StandardSiblingFolders).
    bool searchSibling = true;
    // Candidate sibling folders in place of the standard ones (tests).
    std::optional<std::vector<std::filesystem::path>> siblingFolders;
    TLoadProgress progress;
    // Shows the wait box of CheckLombaDir with its text, and closes it (an empty text) when
    // the load is over; null: no wait box.
    std::function<void(const std::string& text)> waitBox;
    // Where the loaded database is kept between runs (AreaCache.h); empty: it is not kept.
    // The programs pass their cache folder (platform::CacheFolder()).
    std::filesystem::path cacheFolder;
    // A release file changed more recently than this is not cached (tests set zero).
    std::chrono::nanoseconds cacheSettle = std::chrono::seconds(2);
};

class TAreaDBase {
public:
    // Loads everything: countries and states from the data folder, areas and counties from
    // the sibling's folder when it is in use and found, else from the data folder, and the
    // name updates. File errors and ELoadLombaError pass to the caller (start-up ends).
    explicit TAreaDBase(TAreaDBaseOptions options = {});
    ~TAreaDBase();
    TAreaDBase(const TAreaDBase&) = delete;
    TAreaDBase& operator=(const TAreaDBase&) = delete;

    // Loads the sibling's areas and counties from `newDir` (or the remembered folder). No
    // folder, or one that is not an absolute path, is simply false. A failure leaves the
    // database and the settings as they were and, with `errorMes`, shows why. With `waitMes`
    // the options' wait box shows kLoadingSiblingText while the files load.
    bool CheckLombaDir(const std::optional<std::string>& newDir, bool errorMes, bool waitMes);

    // Rebuilds every visible list.
    void SetVData();
    void SetVDataFilter(TVDataFilter value);
    TVDataFilter VDataFilter() const { return FVDataFilter; }

    // An area without a state: its country is Canada; else its state's canada flag.
    bool IsCanadianCity(const TCityDataRec& city) const;
    // Not the United States, and unless `CanInt` not Canada.
    bool IsInternationalCity(const TCityDataRec& city, bool CanInt) const;
    bool IsInternationalCity2(const TCityDataRec& city,
                              const std::set<std::uint8_t>& ExcludedCountries) const;
    // The id of the area's country (0 when its index is out of range).
    std::uint8_t CountryIdOf(const TCityDataRec& city) const;

    // The standard install locations of the sibling program: below /opt, /usr/local, the
    // user's home folder and data folder, its folder name "LombaWin" or product code "Lb".
    static std::vector<std::filesystem::path> StandardSiblingFolders();

    // The saver that remembers the sibling's use and folder at close.
    void Install(base::TSettingsLists& lists);
    void SaveSettings(platform::TRegistry& reg) const;

    // The start-up entry: a loader in the area database's place that creates the database
    // into `slot` (reading the settings through the loaders' open key), builds the visible
    // lists, calls `loadUserAverages` and builds them again; and the saver above.
    static void AddToSettingsLists(base::TSettingsLists& lists, std::unique_ptr<TAreaDBase>& slot,
                                   TAreaDBaseOptions options,
                                   std::function<void(TAreaDBase&)> loadUserAverages = {});

    // Called after the areas were reloaded (the sibling's folder changed): the user-defined
    // averages recompute themselves.
    std::function<void()> OnAreasReloaded;

    bool Complete() const { return complete_; }
    // The database came from the cache of an earlier load, not from the release files.
    bool LoadedFromCache() const { return loadedFromCache_; }

    // The cache of this database as loaded, made from `sources` (AreaCache.h).
    std::vector<std::uint8_t> CacheBytes(const std::vector<TCacheSource>& sources) const;
    // Restores the countries, states, counties, areas and name updates from a cache's bytes,
    // when `current` accepts the sources the cache was made from and the sibling folder its
    // areas came from (empty: the own areas). With a `keeper`, which keeps the bytes valid
    // while it lives, the areas, counties and name lists are used in place; without one
    // everything is copied. All or nothing: a cache that is damaged, from another build or
    // not accepted leaves the database as it was and gives false, with the reason in `why`
    // when given.
    using TCacheSourcesCheck =
        std::function<bool(const std::vector<TCacheSource>&, const std::string& siblingDir)>;
    bool RestoreCache(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> keeper,
                      const TCacheSourcesCheck& current, std::string* why = nullptr);
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    TCountries countries;
    TStates states;
    TCounties counties;
    TCities cities;
    // The user-defined averages; the averages module may put its own container in.
    std::unique_ptr<TCities> userAves;

    bool useLomba = true;   // the sibling's files are wanted
    bool lombaData = false; // the sibling's files are in use
    std::string lombaDir;   // their folder

private:
    void ReadSettings(platform::TRegistry* reg);
    void LoadOwnAreas();
    void LoadNameUpdates();
    // The sibling folders to try, in order: the remembered one, then (when searching) the
    // suite's record and the standard locations.
    std::vector<std::string> SiblingCandidates() const;
    // The first of `candidates` whose files are there (not yet read); empty: the own areas.
    static std::string FirstSiblingFolder(const std::vector<std::string>& candidates);
    // The release files a load reads, with the areas and counties from `siblingDir`.
    std::vector<TCacheSource> PlannedSources(const std::string& siblingDir) const;
    bool LoadCache(const std::vector<TCacheSource>& sources, const std::string& siblingDir);
    void SaveCache(const std::vector<TCacheSource>& sources) const;

    TAreaDBaseOptions options_;
    std::filesystem::path dataFolder_;
    TVDataFilter FVDataFilter = TVDataFilter::vdfAll;
    TAreaNameUpdates nameUpdates_;
    bool complete_ = false;
    bool loadedFromCache_ = false;
};

} // namespace movra::refdata::areas
