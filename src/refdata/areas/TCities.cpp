/*
 * Looks up area records by full name, second name, code and country, and keeps the derived lists
 * in step with the records. Load, AddNewAverage, Delete and Update change `data` and then call
 * Reindex, which renews the search index, the averages by country and the U.S. and Canadian
 * indexes. An index obtained before an insertion or removal may therefore name another record
 * afterwards. Find_Alt tries full names first, then the second names that SuburbData builds on
 * demand. SetVData chooses the visible entries, which HasCities and FindTolvaneNum walk. Record
 * text is Windows-1252 and is turned into UTF-8 on the way out.
 */
#include "refdata/areas/TCities.h"

#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "refdata/areas/AreaKeys.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace movra::refdata::areas {
namespace {

using base::Cp1252ToUtf8;

// Whether some byte of `raw` is "v" or "V", the only bytes that fold to "V"; eight at a time.
bool HoldsV(std::string_view raw) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= raw.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, raw.data() + i, 8);
        // Setting bit 0x20 maps both 0x56 ("V") and 0x76 ("v") to 0x76, so the exclusive or leaves
        // 0 in just those bytes.
        const std::uint64_t x = (w | kOnes * 0x20) ^ (kOnes * 'v'); // a zero byte where "v"
        // Subtracting 1 from a zero byte borrows into its top bit, and ~x drops bytes whose top
        // bit was set already, so the result is nonzero exactly when a zero byte exists.
        if ((x - kOnes) & ~x & kHigh)
            return true;
    }
    // The last 0 to 7 bytes are tested singly, as an eight-byte load would run past the end of the
    // view.
    for (; i < raw.size(); ++i)
        if ((raw[i] | 0x20) == 'v')
            return true;
    return false;
}

// Whether the name holds "AVERAGE" in any case (accents folded as in the search keys).
bool ContainsAverage(std::string_view raw, const std::array<char, 256>& table) {
    static constexpr std::string_view kWord = "AVERAGE";
    if (!HoldsV(raw))
        return false;
    // The bound keeps both raw[i + 1] and the seven-byte comparison inside the name; names under
    // seven bytes skip the loop.
    for (std::size_t i = 0; i + kWord.size() <= raw.size(); ++i) {
        // Only "v" and "V" fold to "V": a cheap first test.
        if ((raw[i + 1] | 0x20) != 'v')
            continue;
        std::size_t k = 0;
        while (k < kWord.size() && table[static_cast<std::uint8_t>(raw[i + k])] == kWord[k])
            ++k;
        if (k == kWord.size())
            return true;
    }
    return false;
}

} // namespace

TCities::TCities(TAreaDBase& o) : TCities(o, "City", "Cities") {}

TCities::TCities(TAreaDBase& o, std::string typeName, std::string typeNamePlural)
    : TArea(o, std::move(typeName), std::move(typeNamePlural)) {
    useRetries_ = true;
}

std::string_view TCities::RawName(int i) const {
    return View(data[i].city);
}

int TCities::GetCountryIdx(int i) const {
    return HasArea(i) ? data[i].cntryIdx : -1;
}

int TCities::GetStateIdx(int i) const {
    return HasArea(i) ? data[i].StateIdx : -1;
}

int TCities::GetCountyIdx(int i) const {
    if (!HasArea(i) || data[i].CountyIdx >= kCountyNone)
        return -1;
    return data[i].CountyIdx;
}

std::string_view TCities::ParentText(int i) const {
    return ParentRaw(data[i], false);
}

// The order of the tests matters: a user-defined average is named as such whatever its indexes
// hold, and a national average has no parent text. The result views fixed text or a record in the
// owner's lists, so it must not outlive a reload of them.
std::string_view TCities::ParentRaw(const TCityDataRec& p, bool abrev) const {
    if (p.userDef)
        return abrev ? "USER DEF" : "User-Defined";
    if (p.CountyIdx == kCountyNationalAverage)
        return {};
    const std::uint8_t id = owner.CountryIdOf(p);
    // The state is named only for a U.S. or Canadian area that has a real county index and a valid
    // state. A U.S. area with county code 9997 gets its country's name, or "U.S." when
    // abbreviated.
    if (p.CountyIdx > kCountyNone - 1 || p.StateIdx < 0 || !owner.states.HasArea(p.StateIdx) ||
        (id != codec::kCountryUS && id != codec::kCountryCanada)) {
        if (abrev && id == codec::kCountryUS)
            return "U.S.";
        return owner.countries.HasArea(p.cntryIdx) ? View(owner.countries.data[p.cntryIdx].name)
                                                   : std::string_view();
    }
    const TStateDataRec& s = owner.states.data[static_cast<std::size_t>(p.StateIdx)];
    return abrev ? View(s.abrev) : View(s.name);
}

std::string TCities::ParentAreaStr(const TCityDataRec& p, bool abrev) const {
    return Cp1252ToUtf8(ParentRaw(p, abrev));
}

// Cutting at the comma keeps a state already in the stored name from appearing twice: "Austin, TX"
// in Texas becomes "Austin, Texas".
std::string TCities::AddParentAreaStr(const TCityDataRec& p, bool abrev) const {
    std::string s = Cp1252ToUtf8(CutAtComma(View(p.city)));
    const std::string parent = ParentAreaStr(p, abrev);
    return parent.empty() ? s : s + ", " + parent;
}

std::string TCities::FullAreaNamePtr(const TCityDataRec& p, bool caps) const {
    const std::string s = AddParentAreaStr(p, false);
    return caps ? base::UpperCaseText(s) : s;
}

TCityDataRec TCities::GetDataRec(int i) const {
    return HasArea(i) ? data[i] : TCityDataRec{};
}

// Scans from the end, so the last of several equal codes wins, whereas FindTolvaneNum takes the
// first visible one.
TCityDataRec TCities::GetDataRecFromID(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].cityCode == id)
            return data[i];
    return {};
}

// The binary search relies on Reindex having sorted NationalData_ by cntryIdx. Where a country has
// several averages, the first in that order is returned.
int TCities::NatAveIdx(const TCityDataRec& city) const {
    const auto it =
        std::lower_bound(NationalData_.begin(), NationalData_.end(), city.cntryIdx,
                         [this](int i, std::uint8_t c) { return data[i].cntryIdx < c; });
    return it != NationalData_.end() && data[*it].cntryIdx == city.cntryIdx ? *it : -1;
}

TCityDataRec TCities::NatAveRec(const TCityDataRec& city) const {
    return GetDataRec(NatAveIdx(city));
}

bool TCities::ForeignCity(const TCityDataRec& city) const {
    const std::uint8_t id = owner.CountryIdOf(city);
    return id != codec::kCountryCanada && id != codec::kCountryUS;
}

bool TCities::HasCities(const TArea& area, int areaId) const {
    if (!area.HasArea(areaId))
        return false;
    for (const int i : VData_) {
        const TCityDataRec& c = data[i];
        // Kinds are told apart by address, so a list belonging to another database matches
        // nothing. Counties go through GetCountyIdx so that the no-county codes, read as -1,
        // cannot equal a valid areaId.
        if (&area == &owner.countries  ? c.cntryIdx == areaId
            : &area == &owner.states   ? c.StateIdx == areaId
            : &area == &owner.counties ? GetCountyIdx(i) == areaId
                                       : false)
            return true;
    }
    return false;
}

std::string TCities::StateCountyCode(int i) const {
    if (!HasArea(i))
        return {};
    const int state = owner.states.GetDataRec(data[i].StateIdx).code;
    // Without a county the index is -1 and the record comes back zeroed, so state code 6 alone
    // gives "060000".
    const int county = owner.counties.GetDataRec(GetCountyIdx(i)).code;
    return fmt::format("{:02}{:04}", state, county);
}

int TCities::FindTolvaneNum(int n) const {
    for (const int i : VData_)
        if (data[i].cityCode == n)
            return i;
    return -1;
}

std::vector<std::pair<std::string, int>> TCities::FillTolvaneNumList() const {
    std::vector<std::pair<std::string, int>> list;
    list.reserve(data.size());
    for (int i = 0; i < Count(); ++i)
        list.emplace_back(std::to_string(data[i].cityCode), i);
    // The order is that of text, not of numbers: "100" comes before "99". Equal codes stay in data
    // order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

void TCities::SetVData() {
    if (!FIgnoreAverages)
        return TArea::SetVData();
    // One bit per filter value: filter 2 gives 4. The value must stay below 8 to fit the byte.
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(owner.VDataFilter()));
    // Which names hold "AVERAGE" is worked out the first time averages are hidden.
    if (!averagesMarked_) {
        const auto& table = KeyTable();
        for (int i = 0; i < Count(); ++i)
            if (ContainsAverage(RawName(i), table))
                classes_[i] |= kAverageBit;
        averagesMarked_ = true;
    }
    // The first argument names the bits to look at and the second the values wanted: the filter's
    // bit set and kAverageBit clear.
    ScanVData(bit | kAverageBit, bit);
}

void TCities::IgnoreAverages(bool b) {
    // The flag has to be set first, since SetVData reads it to choose how the list is built.
    FIgnoreAverages = b;
    SetVData();
}

// With exactMatch the whole key must agree; otherwise a leading part is enough, so "St. Paul"
// reaches "ST. PAUL, MINNESOTA". When nothing matches, areaFound is the closest entry if
// closestMatch is set, else -1.
bool TCities::Find_Alt(std::string_view name, bool exactMatch, bool closestMatch,
                       int& areaFound) const {
    const std::string key = KeyOfText(name);
    if (PerformFind(key, exactMatch, areaFound))
        return true;
    // The second names of hyphenated areas; the area a hit belongs to must itself be found.
    const std::vector<TSuburb>& suburbs = SuburbData();
    auto it = std::lower_bound(suburbs.begin(), suburbs.end(), key,
                               [](const TSuburb& s, const std::string& k) { return s.key < k; });
    // Keys that equal or begin with the wanted text lie together from the lower bound on, so the
    // first mismatch ends the search.
    for (; it != suburbs.end(); ++it) {
        if (exactMatch ? it->key != key : !it->key.starts_with(key))
            break;
        // Keys exist for indexed entries only, hence the range test. Searching again by the area's
        // own full name passes over hidden areas, and the loop goes on to the next second name.
        if (it->dataIdx < std::min(Indexed(), Count()) &&
            PlainFind(Key(it->dataIdx), true, areaFound))
            return true;
    }
    areaFound = closestMatch ? ClosestEntry(key) : -1;
    return false;
}

void TCities::IndexEntry(int i, std::string_view, std::string_view) {
    const TCityDataRec& c = data[i];
    if (!c.userDef && c.CountyIdx == kCountyNationalAverage)
        NationalData_.push_back(i);
}

// `out` needs room for Count() entries. The test for a national average must stay the same as in
// IndexEntry, or NationalData_ would depend on which of the two filled it.
void TCities::GatherEntries(TEntryParts* out) {
    // As RawName, ParentText, GetCountryIdx and IndexEntry give them, in one pass.
    const std::size_t n = data.size();
    const TCityDataRec* const recs = data.data();
    for (std::size_t i = 0; i < n; ++i) {
        const TCityDataRec& c = recs[i];
        out[i] = {View(c.city), ParentRaw(c, false), c.cntryIdx};
        if (!c.userDef && c.CountyIdx == kCountyNationalAverage)
            NationalData_.push_back(static_cast<int>(i));
    }
}

// The list is built inside a const method, hence the mutable members. The reference shows the
// member itself, which Reindex empties.
const std::vector<TSuburb>& TCities::SuburbData() const {
    if (suburbsMade_)
        return SuburbData_;
    // Made when first searched: the second names of hyphenated areas, with the parent text.
    std::vector<TSuburb> suburbs;
    for (int i = 0; i < Count(); ++i) {
        const TCityDataRec& c = data[i];
        if (c.userDef)
            continue;
        const std::string_view raw = View(c.city);
        // Only the first dash splits the name: "A-B-C" yields the second name "B-C".
        if (const auto dash = FindByte(raw, '-'); dash != std::string_view::npos) {
            const std::string_view second = raw.substr(dash + 1);
            const std::string_view parent = ParentRaw(c, false);
            std::string key;
            key.reserve(second.size() + 2 + parent.size());
            key += second;
            key += ", ";
            key += parent;
            FoldKey(key.data(), key.size(), key.data());
            suburbs.push_back({std::move(key), i});
        }
    }
    // Sorted as indexes, then moved into place once.
    std::vector<std::uint32_t> order(suburbs.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = static_cast<std::uint32_t>(k);
    // A stable sort keeps equal keys in data order, so Find_Alt tries the lower data index first.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return suburbs[a].key < suburbs[b].key;
    });
    SuburbData_.clear();
    SuburbData_.reserve(suburbs.size());
    for (const std::uint32_t k : order)
        SuburbData_.push_back(std::move(suburbs[k]));
    suburbsMade_ = true;
    return SuburbData_;
}

void TCities::Reindex() {
    // The national averages are gathered while the index is built; the second names are
    // made again when next searched.
    SuburbData_.clear();
    suburbsMade_ = false;
    // Must be empty before RebuildIndex, because the entry hooks append to it; old indexes would
    // otherwise remain beside the new ones.
    NationalData_.clear();
    RebuildIndex();
    // NatAveIdx searches this list by halves and needs it in country order.
    std::stable_sort(NationalData_.begin(), NationalData_.end(),
                     [this](int a, int b) { return data[a].cntryIdx < data[b].cntryIdx; });
    // Has to follow RebuildIndex, as it searches sorted_ and the new keys.
    SetNatIdxs(); // RebuildIndex made the visible list
}

void TCities::SetNatIdxs() {
    const auto byName = [this](std::string_view name) {
        const std::string key = KeyOfText(name);
        // A national average's full name is its name: the index finds it at once.
        const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                                         [this](int i, std::string_view k) { return Key(i) < k; });
        // Several entries may share a key; a user-defined one must not stand in for the national
        // average.
        for (auto j = it; j != sorted_.end() && Key(*j) == key; ++j)
            if (!data[*j].userDef)
                return *j;
        // Falls back on the bare name, for a record whose full name carries parent text and so has
        // a different key.
        for (int i = 0; i < Count(); ++i)
            if (!data[i].userDef && KeyOfRaw(View(data[i].city)) == key)
                return i;
        return -1;
    };
    UsNatCityIdx = byName(kUSAverage);
    CanNatCityIdx = byName(kCanadaAverage);
}

void TCities::Load(std::vector<TCityDataRec> records) {
    data = std::move(records);
    Reindex();
    SetNatCities();
}

// These are copies taken at load time. Later edits move the two indexes through Reindex but leave
// the copies as they were. A missing average gives a zeroed record.
void TCities::SetNatCities() {
    UsNatCity = GetDataRec(UsNatCityIdx);
    CanNatCity = GetDataRec(CanNatCityIdx);
    UKNatCity = GetDataRec(FindCityRecord(data, kUKAverage));
}

int TCities::AddNewAverage(const TCityDataRec& rec) {
    TCityDataRec r = rec;
    r.userDef = 1;
    std::string key = KeyOfRaw(CutAtComma(View(r.city)));
    // The key must be built as the index builds a user-defined entry's full name, since the two
    // are compared directly.
    key += KeyOfRaw(", User-Defined");
    // In name order: after every entry whose full name sorts before it or equals it.
    int pos = 0;
    const int indexed = std::min(Indexed(), Count());
    // Finds the upper bound by halves. With keys A, C, E and new key D, mid 1 (C) moves pos to 2,
    // mid 2 (E) lowers hi to 2, and D goes in at 2.
    for (int lo = 0, hi = indexed; lo < hi;) {
        const int mid = (lo + hi) / 2;
        if (Key(mid) <= key)
            lo = pos = mid + 1;
        else
            hi = mid;
    }
    while (pos > 0 && Key(pos - 1) > key)
        --pos;
    while (pos < indexed && Key(pos) <= key)
        ++pos;
    auto& records = data.Mutable();
    records.insert(records.begin() + pos, r);
    Reindex();
    return pos;
}

// Visible entries are preferred, so where a visible and a hidden entry share a name the visible
// one goes. The records after it move down by one.
bool TCities::Delete(std::string_view name) {
    int i = -1;
    if (!PlainFind(KeyOfText(name), true, i)) {
        // Hidden entries can be removed too: search every entry.
        i = IndexOfKey(KeyOfText(name));
        if (i < 0)
            return false;
    }
    auto& records = data.Mutable();
    records.erase(records.begin() + i);
    Reindex();
    return true;
}

bool TCities::Update(std::string_view name, const TCityDataRec& rec) {
    const int i = IndexOfKey(KeyOfText(name));
    if (i < 0)
        return false;
    TCityDataRec& r = data.Mutable()[static_cast<std::size_t>(i)];
    // The record is replaced in place, name included, and is not moved to a new position in name
    // order.
    r = rec;
    r.userDef = 1; // only the user's averages change
    Reindex();
    return true;
}

} // namespace movra::refdata::areas
