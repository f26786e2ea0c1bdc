#include "refdata/areas/TArea.h"

#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "refdata/areas/AreaCache.h"
#include "refdata/areas/AreaKeys.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace movra::refdata::areas {
namespace {

using base::Cp1252ToUtf8;

// Filter bits of an entry by its country id: bit f is set when filter f shows it.
std::uint8_t FilterClass(std::uint8_t id) {
    static constexpr std::array<std::uint8_t, 11> kInternational{11,  16,  45,  58,  67, 89,
                                                                 107, 130, 149, 150, 192};
    const bool candidate =
        id == codec::kCountryCanada || id == codec::kCountryUS ||
        std::find(kInternational.begin(), kInternational.end(), id) != kInternational.end();
    if (!candidate)
        return 0;
    const auto bit = [](TVDataFilter f) { return std::uint8_t(1u << static_cast<unsigned>(f)); };
    const bool us = id == codec::kCountryUS, can = id == codec::kCountryCanada,
               uk = id == codec::kCountryUK;
    std::uint8_t c = bit(TVDataFilter::vdfAll);
    if (us)
        c |= bit(TVDataFilter::vdfUS);
    if (can)
        c |= bit(TVDataFilter::vdfCan);
    if (!can && !uk && !us)
        c |= bit(TVDataFilter::vdfEU);
    if (uk)
        c |= bit(TVDataFilter::vdfUK);
    if (!can && !us)
        c |= bit(TVDataFilter::vdfEU_UK);
    if (can || us)
        c |= bit(TVDataFilter::vdfUS_Can);
    return c;
}

// The next pair of the abbreviation retries: (short, long).
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kRetryPairs{{
    {"ST", "SAINT"},
    {"STE", "SAINTE"},
    {"NW", "NORTHWEST"},
    {"NE", "NORTHEAST"},
    {"SE", "SOUTHEAST"},
    {"SW", "SOUTHWEST"},
    {"HTS", "HEIGHTS"},
    {"PK", "PARK"},
}};

// `name` with the word `form` replaced by `by`: the whole name when it is the form, else the
// first occurrence of the form followed by a blank (failing that, by a comma), which must
// begin the name or follow a blank or "-". nullopt when that replacement does not apply.
std::optional<std::string> ReplaceWord(const std::string& name, std::string_view form,
                                       std::string_view by) {
    if (name == form)
        return std::string(by);
    auto at = name.find(std::string(form) + ' ');
    if (at == std::string::npos)
        at = name.find(std::string(form) + ',');
    if (at == std::string::npos)
        return std::nullopt;
    if (at > 0 && name[at - 1] != ' ' && name[at - 1] != '-')
        return std::nullopt;
    return name.substr(0, at) + std::string(by) + name.substr(at + form.size());
}

} // namespace

TArea::TArea(TAreaDBase& pOwner, std::string typeName, std::string typeNamePlural)
    : owner(pOwner), FTypeName(std::move(typeName)), FTypeNamePlural(std::move(typeNamePlural)) {}

std::string TArea::GetAreaName(int i) const {
    return HasArea(i) ? Cp1252ToUtf8(RawName(i)) : std::string();
}

std::string TArea::FullAreaName(int i, bool caps) const {
    if (!HasArea(i))
        return {};
    if (static_cast<std::size_t>(i) + 1 >= nameAt_.size())
        return {};
    const std::string s = Cp1252ToUtf8(FullRaw(i));
    return caps ? base::UpperCaseText(s) : s;
}

std::string TArea::GetTypeNamePlural(int) const {
    return FTypeNamePlural;
}

bool TArea::Find_Alt(std::string_view name, bool exactMatch, bool closestMatch,
                     int& areaFound) const {
    return Find(name, exactMatch, closestMatch, areaFound);
}

bool TArea::Find(std::string_view name, bool exactMatch, bool closestMatch, int& areaFound) const {
    const std::string key = KeyOfText(name);
    if (PerformFind(key, exactMatch, areaFound))
        return true;
    areaFound = closestMatch ? ClosestEntry(key) : -1;
    return false;
}

std::uint8_t TArea::CountryId(int i) const {
    const int c = GetCountryIdx(i);
    return owner.countries.HasArea(c) ? owner.countries.data[c].id : 0;
}

int TArea::VDataIdx(int v) const {
    return v >= 0 && v < VCount() ? VData_[static_cast<std::size_t>(v)] : -1;
}

int TArea::MapToVData(int i) const {
    const auto it = std::lower_bound(VData_.begin(), VData_.end(), i);
    return it != VData_.end() && *it == i ? static_cast<int>(it - VData_.begin()) : -1;
}

void TArea::SetVData() {
    // Each filter's list is made once after the records change; a filter change copies it.
    const auto f = static_cast<std::size_t>(owner.VDataFilter());
    const auto bit = static_cast<std::uint8_t>(1u << f);
    if (filtersMade_ & bit) {
        VData_ = byFilter_[f];
        return;
    }
    ScanVData(bit, bit);
    byFilter_[f] = VData_;
    filtersMade_ |= bit;
}

void TArea::ScanVData(std::uint8_t mask, std::uint8_t want) {
    const std::size_t n = classes_.size();
    VData_.resize(n);
    std::size_t out = 0;
    // Branch-free: every entry is written, only the visible ones are kept.
    for (std::size_t i = 0; i < n; ++i) {
        VData_[out] = static_cast<int>(i);
        out += (classes_[i] & mask) == want;
    }
    VData_.resize(out);
}

void TArea::RebuildIndex() {
    const int n = Count();
    const auto count = static_cast<std::size_t>(n);
    classes_.resize(count);
    nameAt_.resize(count + 1);
    // Filter classes by country index, for the indexes a record can hold.
    std::array<std::uint8_t, 256> classOf;
    for (std::size_t c = 0; c < classOf.size(); ++c)
        classOf[c] =
            FilterClass(owner.countries.HasArea(static_cast<int>(c)) ? owner.countries.data[c].id
                                                                     : std::uint8_t{0});
    // The full names go into one buffer: the name cut at its first comma, ", " and the
    // parent text when there is one. Their parts are gathered first, so that the buffer is
    // made once at its size.
    std::vector<TEntryParts> parts(count);
    GatherEntries(parts.data());
    std::size_t size = 0;
    for (int i = 0; i < n; ++i) {
        TEntryParts& p = parts[static_cast<std::size_t>(i)];
        classes_[i] = p.country >= 0 && p.country < static_cast<int>(classOf.size())
                          ? classOf[static_cast<std::size_t>(p.country)]
                          : FilterClass(CountryId(i));
        p.raw = CutAtComma(p.raw); // from here on, the name part of the full name
        size += p.raw.size() + (p.parent.empty() ? 0 : 2 + p.parent.size());
    }
    borrowedTexts_.reset();
    namesBuf_.resize(size);
    char* const names = namesBuf_.data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view name = parts[i].raw, parent = parts[i].parent;
        nameAt_[i] = static_cast<std::uint32_t>(at);
        std::memcpy(names + at, name.data(), name.size());
        at += name.size();
        if (!parent.empty()) {
            names[at] = ',';
            names[at + 1] = ' ';
            std::memcpy(names + at + 2, parent.data(), parent.size());
            at += 2 + parent.size();
        }
    }
    nameAt_[count] = static_cast<std::uint32_t>(at);
    // The keys: the same bytes folded, at the same places; zero bytes follow them so that
    // the first sixteen bytes of any key can be read as two words.
    keysBuf_.assign(namesBuf_.size() + 16, '\0');
    FoldKey(namesBuf_.data(), namesBuf_.size(), keysBuf_.data());
    fullNames_ = namesBuf_;
    keys_ = keysBuf_;
    SortKeys();

    // Each filter's visible list is made when that filter is first chosen.
    filtersMade_ = 0;
    averagesMarked_ = false;
    SetVData();
}

void TArea::GatherEntries(TEntryParts* out) {
    for (int i = 0; i < Count(); ++i) {
        out[i] = {RawName(i), ParentText(i), GetCountryIdx(i)};
        IndexEntry(i, out[i].raw, out[i].parent);
    }
}

void TArea::SortKeys() {
    const std::size_t count = nameAt_.size() - 1;
    // Keys compare by their first sixteen bytes, as two numbers, first.
    struct THead {
        std::uint64_t hi, lo;
    };
    std::vector<THead> head(count);
    const auto keep = [](std::uint64_t word, std::size_t bytes) {
        return bytes >= 8 ? word : bytes == 0 ? 0 : word & ~(~std::uint64_t{0} >> (8 * bytes));
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t hi, lo;
        std::memcpy(&hi, keys_.data() + nameAt_[i], 8);
        std::memcpy(&lo, keys_.data() + nameAt_[i] + 8, 8);
        // The bytes after a short key are the next key's.
        const std::size_t len = nameAt_[i + 1] - nameAt_[i];
        head[i] = {keep(__builtin_bswap64(hi), len),
                   keep(__builtin_bswap64(lo), len > 8 ? len - 8 : 0)};
    }
    const auto byKey = [&](int a, int b) {
        const THead& x = head[a];
        const THead& y = head[b];
        if (x.hi != y.hi)
            return x.hi < y.hi;
        if (x.lo != y.lo)
            return x.lo < y.lo;
        return Key(a) < Key(b);
    };

    sorted_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        sorted_[i] = static_cast<int>(i);
    // Files in another order often come in a few ordered runs (a county file by state, say):
    // those are merged. Equal keys keep their data order throughout.
    std::vector<std::size_t> runs{0};
    for (std::size_t i = 1; i < count && runs.size() <= kMostRuns; ++i)
        if (byKey(sorted_[i], sorted_[i - 1]))
            runs.push_back(i);
    if (runs.size() == 1)
        return;
    if (runs.size() <= kMostRuns) {
        runs.push_back(count);
        while (runs.size() > 2) {
            std::vector<std::size_t> merged{0};
            for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
                if (r + 2 < runs.size())
                    std::inplace_merge(sorted_.begin() + runs[r], sorted_.begin() + runs[r + 1],
                                       sorted_.begin() + runs[r + 2], byKey);
                merged.push_back(runs[std::min(r + 2, runs.size() - 1)]);
            }
            runs = std::move(merged);
        }
        return;
    }
    // The area file keeps its records in name order, so most entries are in place: those
    // that are not (the same name under other parents) move back to their place. Past a
    // bounded amount of moving the list is taken as unordered and sorted whole.
    std::size_t moved = 0;
    const std::size_t mostMoved = 4 * count + 64;
    for (std::size_t i = 1; i < count; ++i) {
        const int entry = sorted_[i];
        std::size_t at = i;
        for (; at > 0 && byKey(entry, sorted_[at - 1]); --at)
            sorted_[at] = sorted_[at - 1];
        sorted_[at] = entry;
        moved += i - at;
        if (moved > mostMoved) {
            std::stable_sort(sorted_.begin(), sorted_.end(), byKey);
            return;
        }
    }
}

int TArea::IndexOfKey(std::string_view key) const {
    for (int i = 0; i < Indexed(); ++i)
        if (Key(i) == key)
            return i;
    return -1;
}

bool TArea::PlainFind(std::string_view key, bool exactMatch, int& areaFound) const {
    areaFound = -1;
    if (key.empty() && exactMatch)
        return false;
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                               [this](int i, std::string_view k) { return Key(i) < k; });
    // The entries beginning with the key follow one another; the first visible one wins.
    for (; it != sorted_.end(); ++it) {
        const std::string_view k = Key(*it);
        if (exactMatch ? k != key : !k.starts_with(key))
            return false;
        if (MapToVData(*it) >= 0) {
            areaFound = *it;
            return true;
        }
    }
    return false;
}

int TArea::ClosestEntry(std::string_view key) const {
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                               [this](int i, std::string_view k) { return Key(i) < k; });
    for (auto j = it; j != sorted_.end(); ++j)
        if (MapToVData(*j) >= 0)
            return *j;
    for (auto j = it; j != sorted_.begin();)
        if (MapToVData(*--j) >= 0)
            return *j;
    return -1;
}

bool TArea::PerformFind(const std::string& key, bool exactMatch, int& areaFound) const {
    if (PlainFind(key, exactMatch, areaFound))
        return true;
    if (!useRetries_)
        return false;
    for (const auto& [shortForm, longForm] : kRetryPairs) {
        for (const auto& [from, to] :
             {std::pair{shortForm, longForm}, std::pair{longForm, shortForm}})
            if (const auto retry = ReplaceWord(key, from, to))
                if (PlainFind(*retry, exactMatch, areaFound))
                    return true;
    }
    // Renamed: the current name, exactly (one level deep).
    if (const TAreaNameUpdate* u = FindAreaNameUpdate(key))
        if (PlainFind(KeyOfText(u->current), true, areaFound))
            return true;
    areaFound = -1;
    return false;
}

const TAreaNameUpdate* TArea::FindAreaNameUpdate(std::string_view text) const {
    if (text.empty())
        return nullptr;
    // `former` keys are Windows-1252 like the search keys; typed UTF-8 text is converted.
    const std::string key = KeyOfText(text);
    const auto it = std::lower_bound(
        AreaNameUpdates_.begin(), AreaNameUpdates_.end(), key,
        [](const TAreaNameUpdate& u, const std::string& k) { return u.former < k; });
    if (it == AreaNameUpdates_.end() || !it->former.starts_with(key))
        return nullptr;
    return &*it;
}

void TArea::SetAreaNameUpdates(const std::vector<TNameUpdate>& lines) {
    AreaNameUpdates_.clear();
    AreaNameUpdates_.reserve(lines.size());
    // The state texts of each abbreviation (UTF-8, Windows-1252), worked out once.
    struct TStateTexts {
        std::string abbrev, utf8, raw;
    };
    std::vector<TStateTexts> states;
    for (const auto& l : lines) {
        auto st = std::find_if(states.begin(), states.end(),
                               [&](const TStateTexts& t) { return t.abbrev == l.abbrev; });
        if (st == states.end()) {
            const int s = owner.states.FindAbbrev(l.abbrev);
            std::string utf8 = s >= 0 ? owner.states.GetAreaName(s) : Cp1252ToUtf8(l.abbrev);
            std::string raw = base::Utf8ToCp1252(utf8);
            st = states.insert(states.end(), {l.abbrev, std::move(utf8), std::move(raw)});
        }
        // The file is Windows-1252; keys stay in it, the current name is given out as UTF-8.
        std::string key;
        key.reserve(l.former.size() + 2 + st->raw.size());
        key += l.former;
        key += ", ";
        key += st->raw;
        FoldKey(key.data(), key.size(), key.data());
        std::string current = Cp1252ToUtf8(l.current);
        current += ", ";
        current += st->utf8;
        AreaNameUpdates_.push_back({std::move(key), std::move(current)});
    }
    std::stable_sort(
        AreaNameUpdates_.begin(), AreaNameUpdates_.end(),
        [](const TAreaNameUpdate& a, const TAreaNameUpdate& b) { return a.former < b.former; });
}

std::uint32_t DerivedListsFingerprint() {
    // What the derived lists are made by beyond the code itself (a change to that code
    // raises kAreaCacheVersion): the key table, the filter classes and the records' sizes.
    static const std::uint32_t value = [] {
        std::uint32_t h = 2166136261u;
        const auto mix = [&h](std::uint32_t v) {
            for (int k = 0; k < 4; ++k, v >>= 8)
                h = (h ^ (v & 0xFF)) * 16777619u;
        };
        for (const char c : KeyTable())
            mix(static_cast<std::uint8_t>(c));
        for (int id = 0; id < 256; ++id)
            mix(FilterClass(static_cast<std::uint8_t>(id)));
        mix(kAverageBit);
        for (const std::size_t size : {sizeof(TCountriesDataRec), sizeof(TStateDataRec),
                                       sizeof(TCountyDataRec), sizeof(TCityDataRec)})
            mix(static_cast<std::uint32_t>(size));
        return h;
    }();
    return value;
}

} // namespace movra::refdata::areas
