/*
 * Finds positions by title or by sound in the title-sorted block, and decides whether a position
 * is typical of the organization's industry. Both searches run through Bisect, which halves the
 * index range and lets a callback judge each probed place; they rely on the list being in title
 * order. The industry test works lazily: setting the industry only parses its key, the first query
 * that needs the maps reads the files, and the typical codes are then gathered into a hash set.
 * Later queries are answered from that set until the industry, the state or the maps change.
 */
#include "poslib/TPosSearch.h"

#include "base/TMyFileStream.h"
#include "codec/ReleaseFiles.h"
#include "platform/AsciiText.h"
#include "posformat/TextFiles.h"
#include "poslib/TPosDatabase.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <limits>

namespace movra::poslib {
namespace {

// Windows-1252 bytes 0x80..0x9F as UTF-16 code units; every other byte is its own code unit.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Unit(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t{b};
}

// The byte UpperCase1252 makes of `c`.
char Upper1252(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // Accented small letters lie 0x20 above their capitals, as the ASCII ones do; 0xF7 is the
    // division sign and has no capital.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 0x20);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<char>(c - 0x10);
    // The capital of 0xFF lies outside the Latin-1 range, at 0x9F, so no fixed offset reaches it.
    if (c == 0xFF)
        return static_cast<char>(0x9F);
    return ch;
}

// Ordinal comparison, by UTF-16 code units, of UpperCase1252(text) with `key` (in capitals
// already), `text` first cut to the key's length unless `exact`; the capitals are not made as
// a text, since the searches probe every title this way.
int CompareTitleUnits(std::string_view text, std::string_view key, bool exact) {
    // Cutting the title to the key's length makes every title that begins with the key compare
    // equal, so "Accountant" equals the key "ACC".
    if (!exact && text.size() > key.size())
        text = text.substr(0, key.size());
    const std::size_t n = std::min(text.size(), key.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = Unit(Upper1252(text[i]));
        const char16_t y = Unit(key[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return text.size() == key.size() ? 0 : (text.size() < key.size() ? -1 : 1);
}

// The title search over positions 1..count, `titleOf(place)` giving a title (a text or a view
// of one).
template <typename TTitleOf>
bool FindTitleBy(std::uint16_t count, const TTitleOf& titleOf, std::string_view title,
                 std::uint16_t& pos, bool exact);

std::string_view TitleOf(const TPosSharedData& data, std::uint16_t index) {
    return data.recs[index - 1].name.View();
}

// A count above the capacity is cut to it, so the searches never index past the record array.
std::uint16_t Count(const TPosSharedData& data) {
    return data.count <= kMaxPositions ? data.count : static_cast<std::uint16_t>(kMaxPositions);
}

std::uint16_t Answer(const TPosSharedData& data, std::uint16_t index, bool returnId) {
    return returnId ? data.recs[index - 1].id : index;
}

// Letters with the same digit sound alike. 0 (vowels and all other characters) separates two equal
// digits, while -1 (H and W) lets them merge; SoundCode relies on the difference.
int SoundDigit(char c) {
    switch (platform::AsciiUpper(c)) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
        return 1;
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
        return 2;
    case 'D':
    case 'T':
        return 3;
    case 'L':
        return 4;
    case 'M':
    case 'N':
        return 5;
    case 'R':
        return 6;
    case 'H':
    case 'W':
        return -1;
    default:
        return 0;
    }
}

// Binary search over the positions 1..count as the title searches walk them: `side(mid)` is
// 0 for the answer, negative when the answer lies after mid, positive when at or before it.
// `pos` is left at the last position probed.
template <typename TSide> bool Bisect(std::uint16_t count, std::uint16_t& pos, TSide side) {
    // 32 bits keep lo + hi and mid + 1 from wrapping at the top of the 16-bit range. The count
    // must be at least 1, which both callers check.
    std::uint32_t lo = 1;
    std::uint32_t hi = count;
    for (;;) {
        const auto mid = static_cast<std::uint16_t>((lo + hi) / 2);
        pos = mid;
        const int where = side(mid);
        if (where == 0)
            return true;
        if (where < 0) {
            lo = mid + 1u;
            if (lo > hi)
                return false;
        } else {
            // A range of one place cannot shrink further, and hi = mid would repeat the same probe
            // for ever.
            if (lo == hi)
                return false;
            // mid stays in the range because it may itself be the answer; the range still shrinks,
            // since mid is below hi whenever lo is.
            hi = mid;
        }
    }
}

template <typename TTitleOf>
bool FindTitleBy(std::uint16_t count, const TTitleOf& titleOf, std::string_view title,
                 std::uint16_t& pos, bool exact) {
    pos = 0;
    if (count == 0)
        return false;
    const std::string key = UpperCase1252(title);
    return Bisect(count, pos, [&](std::uint16_t mid) {
        const int cmp = CompareTitleUnits(titleOf(mid), key, exact);
        // A match counts only when the title before it sorts lower, so of several equal titles or
        // prefixes the first is found. A match with another before it returns 1 and sends the
        // search to the left.
        if (cmp == 0 && (mid == 1 || CompareTitleUnits(titleOf(mid - 1), key, exact) < 0))
            return 0;
        return cmp < 0 ? -1 : 1;
    });
}

} // namespace

std::string SoundCode(std::string_view title) {
    if (title.empty())
        return {};
    std::string code(1, platform::AsciiUpper(title[0]));
    // The first letter's own digit counts as the previous one, so the "f" of "Pfister" adds
    // nothing after "P".
    int previous = SoundDigit(title[0]);
    for (std::size_t i = 1; i < title.size() && code.size() < 5; ++i) {
        const int digit = SoundDigit(title[i]);
        if (digit > 0 && digit != previous)
            code += static_cast<char>('0' + digit);
        // In "Ashcraft" the "h" leaves previous at 2, so the "c" is dropped as a repeat of the
        // "s"; a vowel in its place would reset previous to 0 and the "c" would add a second 2.
        if (digit != -1)
            previous = digit;
    }
    code.resize(5, '0');
    return code;
}

bool FindTitle(std::uint16_t count, const std::function<std::string(std::uint16_t)>& titleOf,
               std::string_view title, std::uint16_t& pos, bool exact) {
    return FindTitleBy(count, titleOf, title, pos, exact);
}

bool FindPosition(const TPosSharedData& data, std::string_view title, std::uint16_t& pos,
                  bool exact, bool returnId) {
    const bool found = FindTitleBy(
        Count(data), [&](std::uint16_t index) { return TitleOf(data, index); }, title, pos, exact);
    if (found)
        pos = Answer(data, pos, returnId);
    return found;
}

bool FindPositionSoundsSimilar(const TPosSharedData& data, std::string_view title,
                               std::uint16_t& pos, bool returnId) {
    pos = 0;
    const std::uint16_t count = Count(data);
    if (count == 0)
        return false;
    const std::string code = SoundCode(title);
    const bool found = Bisect(count, pos, [&](std::uint16_t mid) {
        const std::string text(TitleOf(data, mid));
        if (SoundCode(text) == code)
            return 0;
        // Sound codes do not follow title order, so the title itself steers the search. A title
        // with the right sound that lies off this path is not found.
        return posformat::CompareNoCase(text, title) < 0 ? -1 : 1;
    });
    if (found)
        pos = Answer(data, pos, returnId);
    return found;
}

void TIndustryRelevance::SetOrgSicAndState(std::string_view industryCode, std::string_view state) {
    industry_ = std::string(industryCode);
    state_ = std::string(state);
    // Comes before the early return, so that no key or code set of the former industry survives
    // when the new one is empty.
    Forget();
    noIndustry_ = industry_.empty() || industry_ == "0000";
    if (noIndustry_)
        return;
    // A code starting with "!" is looked up as "0000", and a short one is filled with zeros: "23"
    // becomes "2300". The text is not empty here, so front() has a character to read.
    std::string key = industry_;
    if (key.front() == '!')
        key = "0000";
    while (key.size() < 4)
        key += '0';
    key_ = posformat::ParseIndustryCode(key);
}

// The maps and the failure flag stay, since they do not depend on the industry: a change of
// industry reads no file again.
void TIndustryRelevance::Forget() {
    key_.reset();
    ready_ = false;
    typical_.Clear();
}

void TIndustryRelevance::SetMaps(posformat::TIndustryMaps maps) {
    maps_ = std::move(maps);
    loadFailed_ = false;
    // The key is kept, but the codes gathered from the former maps are not; the next query gathers
    // them anew.
    ready_ = false;
    typical_.Clear();
}

void TIndustryRelevance::Load(const std::filesystem::path& dataFolder) {
    const auto read = [&](const char* name) {
        const auto path = codec::FindReleaseFile(dataFolder, name);
        auto bytes = path ? codec::ReadWholeFile(*path) : std::nullopt;
        if (!bytes)
            throw base::EFOpenError(
                fmt::format("Cannot open file {}.", (dataFolder / name).string()));
        return std::move(*bytes);
    };
    try {
        const auto map = posformat::DecodeJobIndustryMap(read(posformat::kJobIndustryMapFileName));
        const auto matrix = posformat::DecodeStateMatrix(read(posformat::kStateMatrixFileName));
        // Set only after both files have decoded, so a failure in either leaves no half-filled
        // maps.
        maps_.emplace(map, matrix);
    } catch (...) {
        // Remembered so that a list rebuild raises the error for one row and not for each;
        // WorkOutPosInAreaAndSic then answers false without another try.
        loadFailed_ = true;
        throw;
    }
}

bool TIndustryRelevance::WorkOutPosInAreaAndSic(const TPosDataRec& rec, bool byDefault,
                                                const std::filesystem::path& dataFolder) {
    if (noIndustry_)
        return byDefault;
    // Hybrid jobs are answered before the maps are needed, so they never cause the files to be
    // read.
    if (rec.dot == -1)
        return false;
    if (!maps_) {
        if (loadFailed_)
            return false;
        Load(dataFolder);
    }
    const std::int32_t dot = rec.dot; // packed field: copied
    // A negative code must not reach Contains: -1 marks a free slot there and would be reported as
    // a member.
    if (!key_ || dot < 0)
        return false;
    if (!ready_) {
        // Without a two-character state the count is taken as 1, so the state does not restrict
        // the result. A missing or zero count leaves the set empty.
        const auto count = state_.size() == 2 ? maps_->StateCount(state_[0], state_[1], *key_) : 1;
        if (count && *count > 0)
            typical_.Assign(maps_->TypicalPelts(*key_));
        else
            typical_.Clear();
        // Set for an empty set too, so that PosInAreaAndSic answers inline from now on.
        ready_ = true;
    }
    return typical_.Contains(dot);
}

void TPeltSet::Clear() {
    // The table never has size 0: Contains derives its mask from the size and needs a free slot to
    // stop at.
    slots_.assign(16, kEmpty);
    used_ = 0;
}

void TPeltSet::Assign(const std::vector<std::uint32_t>& pelts) {
    std::size_t size = 16;
    // Five codes need at least 20 slots and get 32. The size stays a power of two, as the mask
    // requires.
    while (size < 4 * pelts.size())
        size *= 2;
    slots_.assign(size, kEmpty);
    used_ = 0;
    const std::size_t mask = size - 1;
    for (const std::uint32_t code : pelts) {
        // Such a code would turn negative in the cast, and 0xFFFFFFFF would become the free-slot
        // mark.
        if (code > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            continue;
        const auto pelt = static_cast<std::int32_t>(code);
        std::size_t i = Hash(pelt) & mask;
        // Steps to the next slot just as Contains does, or stored codes would not be found again.
        // At least three quarters of the slots stay free, so the loop ends; a duplicate stops at
        // its own slot and is not counted twice.
        while (slots_[i] != kEmpty && slots_[i] != pelt)
            i = (i + 1) & mask;
        if (slots_[i] == kEmpty) {
            slots_[i] = pelt;
            ++used_;
        }
    }
}

} // namespace movra::poslib
