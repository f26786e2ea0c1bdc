#pragma once
// One kind of area of the area database (TAreaDBase.h) and what every kind shares: the
// records in file order, the derived lists made from them (full names, search keys, filter
// classes, the alphabetical order), and a visible list (`VData()`, data indexes in data
// order) of the entries that pass the area filter chosen in the main window. Texts given out
// and taken in are UTF-8; the records hold the files' Windows-1252 bytes.
//
// Finding follows the way users type names: accents folded, capitals, a full name
// ("Portland, Oregon") or its beginning; areas and counties are retried with the usual
// abbreviations (ST/SAINT, NW/NORTHWEST, HTS/HEIGHTS...) and through the list of renamed
// areas.

#include "codec/CountryIds.h"
#include "refdata/areas/AreaFiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

// The area filter of the main window's menu, in menu order.
enum class TVDataFilter : std::uint8_t { vdfUS, vdfCan, vdfEU, vdfUK, vdfEU_UK, vdfUS_Can, vdfAll };

// The bit of an entry's filter class that marks an average hidden with the averages (the
// other bits are the filters, in TVDataFilter order).
inline constexpr std::uint8_t kAverageBit = 0x80;

class TAreaDBase;

// A renamed area or county: the former full name in capitals ("FORMER NAME, FULL STATE"),
// the current full name as written ("Current Name, Full State").
struct TAreaNameUpdate {
    std::string former;
    std::string current;
};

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
    // What the index is built from, per entry: its name as it stands, its parent text and its
    // country index.
    struct TEntryParts {
        std::string_view raw;
        std::string_view parent;
        int country;
    };
    // The parts of every entry into out[0, Count()), each entry told to IndexEntry. A list
    // gives them in one pass over its records; this one asks entry by entry.
    virtual void GatherEntries(TEntryParts* out);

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

} // namespace movra::refdata::areas
