#include "refdata/areas/TAreaDBase.h"

#include "base/Cp1252.h"
#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TSettingsLists.h"
#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <span>

namespace movra::refdata::areas {
namespace {

namespace fs = std::filesystem;
using base::Cp1252ToUtf8;

static_assert(std::endian::native == std::endian::little, "key words are read little-endian");

// Search keys are Windows-1252 bytes with accents folded and letters raised, so the names
// of the files need no conversion and typed text converts once.
const std::array<char, 256>& KeyTable() {
    static const std::array<char, 256> table = [] {
        static constexpr std::u32string_view kFrom = U"ÉãéèüöúóáíÎøôæîâÁØÚŠäñëÖšà";
        static constexpr std::u32string_view kTo = U"EaeeuouoaiIooaiaAOUSaneOsa";
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            char32_t cp = base::Cp1252CodePoint(static_cast<std::uint8_t>(b));
            if (const auto at = kFrom.find(cp); at != std::u32string_view::npos)
                cp = kTo[at];
            const char32_t up = cp <= 0xFFFF ? base::UpperChar(static_cast<char16_t>(cp)) : cp;
            t[b] = static_cast<char>(base::Cp1252Byte(up).value_or(static_cast<std::uint8_t>(b)));
        }
        return t;
    }();
    return table;
}

template <std::size_t N> std::string_view View(const TShortString<N>& s) {
    return {s.text, s.len <= N ? s.len : N};
}

// Whether the table raises ASCII letters and keeps every other ASCII byte, so that runs of
// ASCII can be folded a word at a time.
bool AsciiFoldsToUpper() {
    static const bool plain = [] {
        const auto& t = KeyTable();
        for (int b = 0; b < 128; ++b)
            if (t[b] != static_cast<char>(b >= 'a' && b <= 'z' ? b - 32 : b))
                return false;
        return true;
    }();
    return plain;
}

// to[i] := key byte of from[i], for n bytes.
void FoldKey(const char* from, std::size_t n, char* to) {
    const auto& t = KeyTable();
    std::size_t i = 0;
    if (AsciiFoldsToUpper()) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, from + i, 8);
            if (w & kHigh) {
                for (std::size_t k = i; k < i + 8; ++k)
                    to[k] = t[static_cast<std::uint8_t>(from[k])];
                continue;
            }
            // The high bit of each byte: at least 'a', and above 'z'.
            const std::uint64_t geA = w + kOnes * (0x80 - 'a');
            const std::uint64_t gtZ = w + kOnes * (0x80 - 'z' - 1);
            w ^= ((geA & ~gtZ) & kHigh) >> 2;
            std::memcpy(to + i, &w, 8);
        }
    }
    for (; i < n; ++i)
        to[i] = t[static_cast<std::uint8_t>(from[i])];
}

std::string KeyOfRaw(std::string_view raw) {
    std::string k(raw.size(), '\0');
    FoldKey(raw.data(), raw.size(), k.data());
    return k;
}

std::string KeyOfText(std::string_view utf8) {
    return KeyOfRaw(base::Utf8ToCp1252(utf8, '?'));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.starts_with(prefix);
}

// Whether some byte of `raw` is "v" or "V", the only bytes that fold to "V"; eight at a time.
bool HoldsV(std::string_view raw) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= raw.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, raw.data() + i, 8);
        const std::uint64_t x = (w | kOnes * 0x20) ^ (kOnes * 'v'); // a zero byte where "v"
        if ((x - kOnes) & ~x & kHigh)
            return true;
    }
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

// The place of the first `byte` in `s` (npos when none), eight bytes at a time: names are
// short, and a call to the library's search costs more than the search.
std::size_t FindByte(std::string_view s, char byte) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::uint64_t pattern = kOnes * static_cast<std::uint8_t>(byte);
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        const std::uint64_t x = w ^ pattern; // a zero byte where `byte` is
        // The lowest flag marks the first zero byte exactly.
        if (const std::uint64_t zero = (x - kOnes) & ~x & kHigh)
            return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    }
    for (; i < s.size(); ++i)
        if (s[i] == byte)
            return i;
    return std::string_view::npos;
}

std::string_view CutAtComma(std::string_view s) {
    return s.substr(0, FindByte(s, ','));
}

// Filter bits of an entry by its country id: bit f is set when filter f shows it.
std::uint8_t FilterClass(std::uint8_t id) {
    static constexpr std::array<std::uint8_t, 11> kInternational{11,  16,  45,  58,  67, 89,
                                                                 107, 130, 149, 150, 192};
    const bool candidate =
        id == kCountryIdCanada || id == kCountryIdUS ||
        std::find(kInternational.begin(), kInternational.end(), id) != kInternational.end();
    if (!candidate)
        return 0;
    const auto bit = [](TVDataFilter f) { return std::uint8_t(1u << static_cast<unsigned>(f)); };
    const bool us = id == kCountryIdUS, can = id == kCountryIdCanada, uk = id == kCountryIdUK;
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
// Only an absolute folder is taken for the sibling: a relative one would depend on the
// process's current folder.
bool UsableSiblingDir(const std::string& dir) {
    return !dir.empty() && dir.find('\0') == std::string::npos && dir.front() == '/';
}

// The sibling's area file in `dir` (made to end in '/') once its folder, data file and
// program are found; nullopt with the user's text in `why` otherwise.
std::optional<fs::path> SiblingAreaFile(std::string& dir, std::string& why) {
    if (dir.back() != '/')
        dir += '/';
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        why = "Directory " + dir + " does not exist.";
        return std::nullopt;
    }
    const auto dat = platform::FindFileNoCase(dir, "Lomba.dat");
    bool program = false;
    for (const char* exe : {"LOMBA.EXE", "LOMBAWIN.EXE", "lomba", "lombawin"})
        program = program || platform::FindFileNoCase(dir, exe).has_value();
    if (!dat || !program) {
        why = "Program file \"Lomba.exe\" and/or data file \"Lomba.dat\" not found in the "
              "directory: " +
              dir + ".";
        return std::nullopt;
    }
    return dat;
}

// A whole file through the file primitives (a missing file is their open error), read in
// blocks so that a long load can report progress and be cancelled.
// A file's bytes, read into storage that is not cleared first.
struct TFileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    operator std::span<const std::uint8_t>() const { return {data.get(), size}; }
};

TFileBytes ReadFileBytes(const fs::path& path, const TLoadProgress& progress) {
    base::TMyFileStream in(path.string(), base::TFileMode::fmOpenRead);
    TFileBytes bytes;
    bytes.size = static_cast<std::size_t>(std::max<std::int64_t>(in.Size(), 0));
    bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size);
    // Without progress to report, the file is read at once.
    const std::size_t block = progress ? std::size_t{65536} : std::max<std::size_t>(bytes.size, 1);
    for (std::size_t done = 0; done < bytes.size;) {
        const std::size_t n = std::min(block, bytes.size - done);
        in.ReadBuffer(bytes.data.get() + done, n);
        done += n;
        if (progress && !progress(static_cast<int>(done * 100 / bytes.size)))
            throw base::EMyException("User abort.");
    }
    return bytes;
}

fs::path FileIn(const fs::path& folder, std::string_view name) {
    return platform::ResolveNoCase(folder, name);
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

// ---- TArea -------------------------------------------------------------------------------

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
    std::vector<std::pair<std::string_view, std::string_view>> parts(count);
    std::size_t size = 0;
    for (int i = 0; i < n; ++i) {
        const std::string_view raw = RawName(i);
        const int country = GetCountryIdx(i);
        classes_[i] = country >= 0 && country < static_cast<int>(classOf.size())
                          ? classOf[static_cast<std::size_t>(country)]
                          : FilterClass(CountryId(i));
        const std::string_view parent = ParentText(i);
        const std::string_view name = CutAtComma(raw);
        parts[i] = {name, parent};
        size += name.size() + (parent.empty() ? 0 : 2 + parent.size());
        IndexEntry(i, raw, parent);
    }
    borrowedTexts_.reset();
    namesBuf_.resize(size);
    char* const names = namesBuf_.data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [name, parent] = parts[i];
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
        if (exactMatch ? k != key : !StartsWith(k, key))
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
    if (it == AreaNameUpdates_.end() || !StartsWith(it->former, key))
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

// ---- TCountries --------------------------------------------------------------------------

TCountries::TCountries(TAreaDBase& o) : TArea(o, "Country", "Countries") {}

std::string_view TCountries::RawName(int i) const {
    return View(data[i].name);
}

TCountriesDataRec TCountries::GetDataRec(int i) const {
    return HasArea(i) ? data[i] : TCountriesDataRec{};
}

TCountriesDataRec TCountries::GetDataRecFromID(int id) const {
    const int i = IndexOfId(id);
    return i >= 0 ? data[i] : TCountriesDataRec{};
}

int TCountries::IndexOfId(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].id == id)
            return i;
    return -1;
}

std::string TCountries::Currency(int i) const {
    return HasArea(i) ? Cp1252ToUtf8(data[i].curncy.Get()) : std::string();
}

std::string TCountries::curSymbol(int i, bool US) const {
    if (!HasArea(i))
        return {};
    switch (data[i].id) {
    case 11:
    case 16:
    case 58:
    case 67:
    case 89:
    case 107:
    case 130:
    case 150:
        return "€";
    case kCountryIdCanada:
        return "C$";
    case 45:
        return "DKK";
    case 149:
        return "zł";
    case kCountryIdUK:
        return "£";
    case kCountryIdUS:
        return US ? "$" : "";
    default:
        return {};
    }
}

void TCountries::SetDataRec(int i, const TCountriesDataRec& rec) {
    if (!HasArea(i))
        return;
    data[i] = rec;
    if (rec.id == kCountryIdUS)
        USCountryIdx = IndexOfId(kCountryIdUS);
}

void TCountries::ModifyAllEuroCountries(const TRateRec& rr) {
    for (auto& c : data)
        if (c.curncy.Get() == "EURO")
            c.exchg = rr;
}

void TCountries::Load(const TCountryFile& file) {
    data = LoadCountries(file);
    DataFileDate = file.dataFileDate;
    USCountryIdx = IndexOfId(kCountryIdUS);
    RebuildIndex();
}

// ---- TStates -----------------------------------------------------------------------------

TStates::TStates(TAreaDBase& o) : TArea(o, "Province/State", "States/Provinces") {}

std::string_view TStates::RawName(int i) const {
    return View(data[i].name);
}

int TStates::GetCountryIdx(int i) const {
    return HasArea(i) ? data[i].CountryIdx : -1;
}

std::string TStates::GetTypeNamePlural(int n) const {
    return n == -1 ? FTypeNamePlural : "Provinces/States";
}

TStateDataRec TStates::GetDataRec(int i) const {
    return HasArea(i) ? data[i] : TStateDataRec{};
}

TStateDataRec TStates::GetDataRecFromID(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].code == id)
            return data[i];
    return {};
}

int TStates::FindAbbrev(std::string_view abrev) const {
    const std::string key = KeyOfText(abrev);
    if (key.empty())
        return -1;
    const auto& table = KeyTable();
    const auto sameKey = [&](char c, char k) { return table[static_cast<std::uint8_t>(c)] == k; };
    for (int i = 0; i < Count(); ++i)
        if (std::ranges::equal(View(data[i].abrev), key, sameKey))
            return i;
    return -1;
}

std::string TStates::ExpandAbbrev(std::string_view area) const {
    const auto comma = area.find(',');
    std::string_view ab = comma == std::string_view::npos ? area : area.substr(comma + 1);
    while (!ab.empty() && static_cast<unsigned char>(ab.front()) <= ' ')
        ab.remove_prefix(1);
    while (!ab.empty() && static_cast<unsigned char>(ab.back()) <= ' ')
        ab.remove_suffix(1);
    const int s = FindAbbrev(ab);
    if (s < 0)
        return std::string(area);
    const std::string full = GetAreaName(s);
    return comma == std::string_view::npos ? full : std::string(area.substr(0, comma)) + ' ' + full;
}

void TStates::Load(std::vector<TStateDataRec> records) {
    const TStateIndexes x = FindStateIndexes(records);
    data = std::move(records);
    CanStateIdx = x.can;
    USStateIdx = x.us;
    UKStateIdx = x.uk;
    RebuildIndex();
}

// ---- TCounties ---------------------------------------------------------------------------

TCounties::TCounties(TAreaDBase& o) : TArea(o, "County", "Counties") {
    useRetries_ = true;
}

std::string_view TCounties::RawName(int i) const {
    return View(data[i].name);
}

int TCounties::GetCountryIdx(int i) const {
    return HasArea(i) ? data[i].CountryIdx : -1;
}

int TCounties::GetStateIdx(int i) const {
    return HasArea(i) ? data[i].StateIdx : -1;
}

std::string_view TCounties::ParentText(int i) const {
    const int s = data[i].StateIdx;
    if (owner.states.HasArea(s))
        return View(owner.states.data[s].name);
    const int c = data[i].CountryIdx;
    return owner.countries.HasArea(c) ? View(owner.countries.data[c].name) : std::string_view();
}

TCountyDataRec TCounties::GetDataRec(int i) const {
    if (HasArea(i))
        return data[i];
    TCountyDataRec r{};
    r.name.Set("(no county)");
    return r;
}

TCountyDataRec TCounties::GetDataRecFromID(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].code == id)
            return data[i];
    return {};
}

void TCounties::Load(std::vector<TCountyDataRec> records) {
    data = std::move(records);
    RebuildIndex();
}

// ---- TCities -----------------------------------------------------------------------------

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

std::string_view TCities::ParentRaw(const TCityDataRec& p, bool abrev) const {
    if (p.userDef)
        return abrev ? "USER DEF" : "User-Defined";
    if (p.CountyIdx == kCountyNationalAverage)
        return {};
    const std::uint8_t id = owner.CountryIdOf(p);
    if (p.CountyIdx > kCountyNone - 1 || p.StateIdx < 0 || !owner.states.HasArea(p.StateIdx) ||
        (id != kCountryIdUS && id != kCountryIdCanada)) {
        if (abrev && id == kCountryIdUS)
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

TCityDataRec TCities::GetDataRecFromID(int id) const {
    for (int i = Count() - 1; i >= 0; --i)
        if (data[i].cityCode == id)
            return data[i];
    return {};
}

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
    return id != kCountryIdCanada && id != kCountryIdUS;
}

bool TCities::HasCities(const TArea& area, int areaId) const {
    if (!area.HasArea(areaId))
        return false;
    for (const int i : VData_) {
        const TCityDataRec& c = data[i];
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
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return list;
}

void TCities::SetVData() {
    if (!FIgnoreAverages)
        return TArea::SetVData();
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(owner.VDataFilter()));
    // Which names hold "AVERAGE" is worked out the first time averages are hidden.
    if (!averagesMarked_) {
        const auto& table = KeyTable();
        for (int i = 0; i < Count(); ++i)
            if (ContainsAverage(RawName(i), table))
                classes_[i] |= kAverageBit;
        averagesMarked_ = true;
    }
    ScanVData(bit | kAverageBit, bit);
}

void TCities::IgnoreAverages(bool b) {
    FIgnoreAverages = b;
    SetVData();
}

bool TCities::Find_Alt(std::string_view name, bool exactMatch, bool closestMatch,
                       int& areaFound) const {
    const std::string key = KeyOfText(name);
    if (PerformFind(key, exactMatch, areaFound))
        return true;
    // The second names of hyphenated areas; the area a hit belongs to must itself be found.
    const std::vector<TSuburb>& suburbs = SuburbData();
    auto it = std::lower_bound(suburbs.begin(), suburbs.end(), key,
                               [](const TSuburb& s, const std::string& k) { return s.key < k; });
    for (; it != suburbs.end(); ++it) {
        if (exactMatch ? it->key != key : !StartsWith(it->key, key))
            break;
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
    NationalData_.clear();
    RebuildIndex();
    std::stable_sort(NationalData_.begin(), NationalData_.end(),
                     [this](int a, int b) { return data[a].cntryIdx < data[b].cntryIdx; });
    SetNatIdxs(); // RebuildIndex made the visible list
}

void TCities::SetNatIdxs() {
    const auto byName = [this](std::string_view name) {
        const std::string key = KeyOfText(name);
        // A national average's full name is its name: the index finds it at once.
        const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                                         [this](int i, std::string_view k) { return Key(i) < k; });
        for (auto j = it; j != sorted_.end() && Key(*j) == key; ++j)
            if (!data[*j].userDef)
                return *j;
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

void TCities::SetNatCities() {
    UsNatCity = GetDataRec(UsNatCityIdx);
    CanNatCity = GetDataRec(CanNatCityIdx);
    UKNatCity = GetDataRec(FindCityRecord(data, kUKAverage));
}

int TCities::AddNewAverage(const TCityDataRec& rec) {
    TCityDataRec r = rec;
    r.userDef = 1;
    std::string key = KeyOfRaw(CutAtComma(View(r.city)));
    key += KeyOfRaw(", User-Defined");
    // In name order: after every entry whose full name sorts before it or equals it.
    int pos = 0;
    const int indexed = std::min(Indexed(), Count());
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
    r = rec;
    r.userDef = 1; // only the user's averages change
    Reindex();
    return true;
}

// ---- TAreaDBase --------------------------------------------------------------------------

TAreaDBase::TAreaDBase(TAreaDBaseOptions options)
    : countries(*this), states(*this), counties(*this), cities(*this),
      userAves(std::make_unique<TCities>(*this, "", "User-Defined Averages")),
      options_(std::move(options)) {
    dataFolder_ =
        options_.dataFolder.empty() ? fs::path(platform::ProgramFolder()) : options_.dataFolder;
    if (options_.readSettings)
        ReadSettings(options_.settings);

    // A cache of an earlier load of the same files stands in for them.
    const bool cached = !options_.cacheFolder.empty();
    const std::vector<std::string> candidates = SiblingCandidates();
    std::string siblingDir;
    std::vector<TCacheSource> sources;
    if (cached) {
        siblingDir = FirstSiblingFolder(candidates);
        sources = PlannedSources(siblingDir);
        loadedFromCache_ = LoadCache(sources, siblingDir);
    }
    if (!loadedFromCache_) {
        countries.Load(DecodeCountryFile(
            ReadFileBytes(FileIn(dataFolder_, kCountryFileName), options_.progress)));
        states.Load(
            DecodeStateFile(ReadFileBytes(FileIn(dataFolder_, kStateFileName), options_.progress)));
        for (const std::string& dir : candidates)
            if (CheckLombaDir(dir, false, false))
                break;
        if (!lombaData)
            LoadOwnAreas();
        LoadNameUpdates();
    }
    SetVData();
    complete_ = true;
    // Kept when the files read are the ones planned (a sibling whose files failed to load
    // leaves the cache for the next start to make).
    if (cached && !loadedFromCache_ && (lombaData ? lombaDir : std::string()) == siblingDir)
        SaveCache(sources);
}

TAreaDBase::~TAreaDBase() = default;

void TAreaDBase::ReadSettings(platform::TRegistry* reg) {
    try {
        std::unique_ptr<platform::TRegistry> own;
        if (reg == nullptr) {
            own = std::make_unique<platform::TRegistry>();
            reg = own.get();
            if (!reg->OpenKeyReadOnly(base::kSettingsKey)) {
                // No settings yet: the defaults, and the sibling's own location below.
            }
        }
        if (const auto use = reg->ReadBool("Use Lomba Data"))
            useLomba = *use;
        if (useLomba) {
            if (const auto dir = reg->ReadString("Lomba Dir"))
                lombaDir = *dir;
        } else {
            platform::TRegistry sibling;
            if (sibling.OpenKeyReadOnly("software\\Tolvane\\LOMBA"))
                if (const auto dir = sibling.ReadString("Location")) {
                    lombaDir = *dir;
                    useLomba = true;
                }
        }
    } catch (const std::exception&) {
        platform::Messages().Error("Error initializing Lomba data from system registry.");
        useLomba = false;
        lombaDir.clear();
    }
}

std::vector<fs::path> TAreaDBase::StandardSiblingFolders() {
    std::vector<fs::path> roots{"/opt/", "/opt/Tolvane/", "/usr/local/", "/usr/local/Tolvane/"};
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        roots.push_back(fs::path(home) / "");
        roots.push_back(fs::path(home) / "Tolvane" / "");
    }
    if (const std::string appData = platform::AppDataFolder(); !appData.empty())
        roots.push_back(fs::path(appData) / "Tolvane" / "");
    std::vector<fs::path> out;
    for (const auto& r : roots)
        for (const char* name : {"LombaWin", "Lb"})
            out.push_back(r / name);
    return out;
}

std::vector<std::string> TAreaDBase::SiblingCandidates() const {
    std::vector<std::string> candidates;
    if (!useLomba)
        return candidates;
    if (!lombaDir.empty())
        candidates.push_back(lombaDir);
    if (!options_.searchSibling)
        return candidates;
    // The suite's record of where the sibling is installed comes before the usual places.
    try {
        platform::TRegistry suite;
        if (suite.OpenKeyReadOnly(base::kSuiteKey))
            if (const auto dir = suite.ReadString("LombaWinDir"); dir && !dir->empty())
                candidates.push_back(*dir);
    } catch (const std::exception&) {
    }
    const auto standard =
        options_.siblingFolders ? *options_.siblingFolders : StandardSiblingFolders();
    for (const auto& c : standard)
        candidates.push_back(c.string());
    return candidates;
}

std::string TAreaDBase::FirstSiblingFolder(const std::vector<std::string>& candidates) {
    std::string why;
    for (std::string dir : candidates)
        if (UsableSiblingDir(dir) && SiblingAreaFile(dir, why))
            return dir;
    return {};
}

bool TAreaDBase::CheckLombaDir(const std::optional<std::string>& newDir, bool errorMes,
                               bool waitMes) {
    std::string dir = newDir ? *newDir : lombaDir;
    // Without a usable folder there is nothing to try and nothing to say.
    if (!UsableSiblingDir(dir))
        return false;
    const bool oldData = lombaData;
    const std::string oldDir = lombaDir;
    lombaData = false;
    try {
        std::string why;
        const auto found = SiblingAreaFile(dir, why);
        if (!found)
            throw base::EMyException(why);
        const fs::path& dat = *found;
        // The wait box shows while the files load and closes whatever the outcome.
        struct TWaitBox {
            const std::function<void(const std::string&)>* show;
            explicit TWaitBox(const std::function<void(const std::string&)>* s) : show(s) {
                if (show)
                    (*show)(kLoadingSiblingText);
            }
            ~TWaitBox() {
                if (show)
                    (*show)(std::string());
            }
            TWaitBox(const TWaitBox&) = delete;
            TWaitBox& operator=(const TWaitBox&) = delete;
        } waitBox(waitMes && options_.waitBox ? &options_.waitBox : nullptr);
        auto areas = DecodeCityFile(ReadFileBytes(dat, options_.progress), "LOMBA.DAT");
        CheckNationalAverages(areas, "LOMBA.DAT");
        auto countyRecs = DecodeCountyFile(
            ReadFileBytes(FileIn(dir, "LOMBA.CTY"), options_.progress), "LOMBA.CTY");
        // Everything read: only now does the database change.
        counties.Load(std::move(countyRecs));
        cities.Load(std::move(areas));
        if (complete_) {
            LoadNameUpdates();
            if (OnAreasReloaded)
                OnAreasReloaded();
        }
        lombaDir = dir;
        lombaData = true;
        return true;
    } catch (const std::exception& e) {
        lombaData = oldData;
        lombaDir = oldDir;
        if (errorMes)
            platform::Messages().Error(std::string(e.what()) +
                                       "\r\rUnable to load Geographic Brevmark area database.");
        return false;
    }
}

void TAreaDBase::LoadOwnAreas() {
    auto countyRecs =
        DecodeCountyFile(ReadFileBytes(FileIn(dataFolder_, kCountyFileName), options_.progress));
    auto areas =
        DecodeCityFile(ReadFileBytes(FileIn(dataFolder_, kAreaFileName), options_.progress));
    CheckNationalAverages(areas);
    counties.Load(std::move(countyRecs));
    cities.Load(std::move(areas));
}

void TAreaDBase::LoadNameUpdates() {
    const fs::path path = FileIn(dataFolder_, kAreaNameUpdatesFileName);
    std::error_code ec;
    if (fs::exists(path, ec)) {
        const auto bytes = ReadFileBytes(path, {});
        nameUpdates_ = ParseAreaNameUpdates(
            std::string_view(reinterpret_cast<const char*>(bytes.data.get()), bytes.size));
    }
    cities.SetAreaNameUpdates(nameUpdates_.areas);
    counties.SetAreaNameUpdates(nameUpdates_.counties);
}

void TAreaDBase::SetVData() {
    countries.SetVData();
    states.SetVData();
    counties.SetVData();
    cities.SetVData();
    if (userAves)
        userAves->SetVData();
}

void TAreaDBase::SetVDataFilter(TVDataFilter value) {
    FVDataFilter = value;
    SetVData();
}

std::uint8_t TAreaDBase::CountryIdOf(const TCityDataRec& city) const {
    return countries.HasArea(city.cntryIdx) ? countries.data[city.cntryIdx].id : 0;
}

bool TAreaDBase::IsCanadianCity(const TCityDataRec& city) const {
    if (city.StateIdx < 0 || !states.HasArea(city.StateIdx))
        return CountryIdOf(city) == kCountryIdCanada;
    return states.data[city.StateIdx].canada != 0;
}

bool TAreaDBase::IsInternationalCity(const TCityDataRec& city, bool CanInt) const {
    const std::uint8_t id = CountryIdOf(city);
    return id != kCountryIdUS && (CanInt || id != kCountryIdCanada);
}

bool TAreaDBase::IsInternationalCity2(const TCityDataRec& city,
                                      const std::set<std::uint8_t>& ExcludedCountries) const {
    const std::uint8_t id = CountryIdOf(city);
    return id != kCountryIdUS && !ExcludedCountries.contains(id);
}

void TAreaDBase::SaveSettings(platform::TRegistry& reg) const {
    reg.WriteBool("Use Lomba Data", lombaData);
    reg.WriteString("Lomba Dir", lombaDir);
}

void TAreaDBase::AddToSettingsLists(base::TSettingsLists& lists, std::unique_ptr<TAreaDBase>& slot,
                                    TAreaDBaseOptions options,
                                    std::function<void(TAreaDBase&)> loadUserAverages) {
    lists.AddLoader(base::TLoaderSlot::AreaDatabase,
                    [&slot, options, loadUserAverages](platform::TRegistry& reg) {
                        TAreaDBaseOptions o = options;
                        if (o.settings == nullptr)
                            o.settings = &reg;
                        slot = std::make_unique<TAreaDBase>(std::move(o));
                        slot->options_.settings = nullptr; // the key is the loaders' only
                        slot->SetVData();
                        if (loadUserAverages) {
                            loadUserAverages(*slot);
                            slot->SetVData();
                        }
                    });
    lists.AddSaver(base::TSaverSlot::AreaDatabase, [&slot](platform::TRegistry& reg) {
        if (slot)
            slot->SaveSettings(reg);
        return true;
    });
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

void TAreaDBase::Install(base::TSettingsLists& lists) {
    lists.AddSaver(base::TSaverSlot::AreaDatabase, [this](platform::TRegistry& reg) {
        SaveSettings(reg);
        return true;
    });
}

} // namespace movra::refdata::areas
