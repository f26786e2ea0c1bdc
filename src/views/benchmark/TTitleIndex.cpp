#include "views/benchmark/TTitleIndex.h"

#include "poslib/TPosSearch.h"
#include "poslib/TPosSharedData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace movra::views::benchmark {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
// An entry's length byte: a title's length (at most 70) and the mark of an id of one place.
constexpr unsigned kLengthBits = 0x7F;
constexpr unsigned kOnlyPlaceOfId = 0x80;
constexpr std::uint64_t kHighBits = kOnes * 0x80;

// UpperCase1252 of one byte.
constexpr std::array<std::uint8_t, 256> kUpper = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        unsigned u = c;
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            u = c - 0x20;
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            u = c - 0x10;
        else if (c == 0xFF)
            u = 0x9F;
        t[c] = static_cast<std::uint8_t>(u);
    }
    return t;
}();

// The UTF-16 code unit the search compares a Windows-1252 byte as: 0x80..0x9F are the
// characters they stand for, every other byte its own unit.
constexpr std::array<char16_t, 32> kHighUnits = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Unit(std::uint8_t b) {
    return (b >= 0x80 && b <= 0x9F) ? kHighUnits[b - 0x80] : char16_t{b};
}

// Eight bytes in capitals: ASCII words at once (a byte is a small letter when adding 0x1F
// sets its top bit and adding 0x05 does not), others byte by byte.
std::uint64_t UpperWord(std::uint64_t w) {
    if ((w & kHighBits) == 0) {
        const std::uint64_t lower = ((w + kOnes * 0x1F) ^ (w + kOnes * 0x05)) & kHighBits;
        return w ^ (lower >> 2);
    }
    std::uint8_t b[8];
    std::memcpy(b, &w, 8);
    for (std::uint8_t& c : b)
        c = kUpper[c];
    std::memcpy(&w, b, 8);
    return w;
}

// The search's order of two titles in capitals: by code units, a title before the longer
// titles it begins.
int Compare(const TTitleIndex::TKey& a, const TTitleIndex::TKey& b) {
    const std::uint32_t words = (std::min(a.len, b.len) + 7) / 8;
    for (std::uint32_t k = 0; k < words; ++k) {
        const std::uint64_t x = a.words[k], y = b.words[k];
        if (x == y)
            continue;
        if (((x | y) & kHighBits) == 0) {
            // Plain ASCII: the first byte in memory is the most significant.
            const std::uint64_t bx = __builtin_bswap64(x), by = __builtin_bswap64(y);
            return bx < by ? -1 : 1;
        }
        std::uint8_t p[8], q[8];
        std::memcpy(p, &x, 8);
        std::memcpy(q, &y, 8);
        for (int j = 0; j < 8; ++j)
            if (p[j] != q[j])
                return Unit(p[j]) < Unit(q[j]) ? -1 : 1;
    }
    // Equal over the shorter one's words: its zeros after its end match only zero bytes of
    // the longer one, which begins with it.
    return a.len == b.len ? 0 : (a.len < b.len ? -1 : 1);
}

// The bytes of a key's words for a title of `len` bytes.
constexpr std::size_t KeyBytes(std::size_t len) {
    return (len + 7) / 8 * 8;
}
// An entry's bytes: place, id, length, the title and its capitals as the key's words.
constexpr std::size_t EntrySize(std::size_t len) {
    return 5 + len + KeyBytes(len);
}

// The last 1 to 7 bytes of the `n` bytes at `p` (those after the last whole word) as a word,
// zeros after them, read in a few loads of fixed size within the bytes.
std::uint64_t TailWord(const char* p, std::size_t n) {
    const std::size_t r = n % 8;
    if (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p + n - 8, 8);
        return w >> (8 * (8 - r));
    }
    if (r >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + r - 4, 4);
        return std::uint64_t{lo} | (std::uint64_t{hi} << (8 * (r - 4)));
    }
    const auto b = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    return b(0) | (b(r / 2) << (8 * (r / 2))) | (b(r - 1) << (8 * (r - 1)));
}

} // namespace

void TTitleIndex::MakeKey(std::string_view title, TKey& key) {
    const std::size_t n = std::min<std::size_t>(title.size(), sizeof key.words);
    key.len = static_cast<std::uint32_t>(n);
    std::size_t k = 0;
    for (; (k + 1) * 8 <= n; ++k) {
        std::uint64_t w;
        std::memcpy(&w, title.data() + k * 8, 8);
        key.words[k] = UpperWord(w);
    }
    if (k * 8 < n)
        key.words[k] = UpperWord(TailWord(title.data(), n));
}

std::uint32_t TTitleIndex::Hash(const TKey& key) {
    // Each word multiplied by a constant of its own (the products do not wait on each other,
    // and words in another order give another sum), then the sum mixed once.
    static constexpr std::uint64_t kFactors[9] = {
        0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
        0xD6E8FEB86659FD93ull, 0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull,
        0x8EBC6AF09C88C6E3ull, 0x589965CC75374CC3ull, 0x1D8E4E27C47D124Full};
    std::uint64_t h = key.len * 0xC2B2AE3D27D4EB4Full;
    for (std::uint32_t k = 0; k * 8 < key.len; ++k)
        h += key.words[k] * kFactors[k];
    h ^= h >> 32;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h);
}

TTitleIndex::THit TTitleIndex::Entry(std::uint32_t offset) const {
    const char* e = entries_.data() + offset;
    THit hit;
    std::memcpy(&hit.place, e, 2);
    std::memcpy(&hit.id, e + 2, 2);
    const auto len = static_cast<unsigned char>(e[4]);
    hit.title = std::string_view(e + 5, len & kLengthBits);
    hit.onlyPlaceOfId = (len & kOnlyPlaceOfId) != 0;
    return hit;
}

bool TTitleIndex::SameTitle(std::uint32_t offset, const TKey& key) const {
    const char* e = entries_.data() + offset;
    const unsigned len = static_cast<unsigned char>(e[4]) & kLengthBits;
    if (len != key.len)
        return false;
    // The entry's capitals follow its title, as the key's words (zeros after the end).
    const char* capitals = e + 5 + len;
    for (std::uint32_t k = 0; k * 8 < len; ++k) {
        std::uint64_t w;
        std::memcpy(&w, capitals + k * 8, 8);
        if (w != key.words[k])
            return false;
    }
    return true;
}

bool TTitleIndex::Current(const poslib::TPosSharedData& block) const {
    if (block_ != &block || count_ != std::min<std::uint16_t>(block.count, poslib::kMaxPositions))
        return false;
    const char* e = entries_.data();
    for (std::uint16_t place = 1; place <= count_; ++place) {
        const poslib::TPosDataRec& rec = block.recs[place - 1];
        const std::string_view title = rec.name.View();
        const std::uint16_t id = rec.id; // packed field: copied
        const unsigned len = static_cast<unsigned char>(e[4]) & kLengthBits;
        if (len != title.size() || std::memcmp(e + 2, &id, 2) != 0 ||
            std::memcmp(e + 5, title.data(), len) != 0)
            return false;
        e += EntrySize(len);
    }
    return true;
}

void TTitleIndex::Update(const poslib::TPosSharedData& block) {
    if (!Current(block))
        Build(block);
}

void TTitleIndex::Build(const poslib::TPosSharedData& block) {
    block_ = &block;
    count_ = std::min<std::uint16_t>(block.count, poslib::kMaxPositions);
    hashed_ = true;
    // At most EntrySize(70) bytes a place; cut to its size at the end.
    entries_.resize(std::size_t{count_} * EntrySize(sizeof(TKey::words)));
    char* out = entries_.data();
    entryOf_.assign(std::size_t{count_} + 1, 0);
    std::size_t size = 16;
    while (size < 2u * count_)
        size *= 2;
    slots_.assign(size, TSlot{0, 0});
    const std::size_t mask = size - 1;
    TKey keys[2];
    for (std::uint16_t place = 1; place <= count_; ++place) {
        const poslib::TPosDataRec& rec = block.recs[place - 1];
        const std::string_view title = rec.name.View();
        const auto offset = static_cast<std::uint32_t>(out - entries_.data());
        entryOf_[place] = offset;
        const std::uint16_t id = rec.id; // packed field: copied
        TKey& key = keys[place & 1];
        MakeKey(title, key);
        std::memcpy(out, &place, 2);
        std::memcpy(out + 2, &id, 2);
        out[4] = static_cast<char>(title.size());
        std::memcpy(out + 5, title.data(), title.size());
        std::memcpy(out + 5 + title.size(), key.words, KeyBytes(title.size()));
        out += EntrySize(title.size());
        if (!hashed_)
            continue;
        if (place > 1 && Compare(keys[(place - 1) & 1], key) > 0) {
            hashed_ = false; // out of the search's order: Find asks the search
            continue;
        }
        const std::uint32_t h = Hash(key);
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            TSlot& slot = slots_[i];
            if (slot.entry == 0) {
                slot = {h, offset + 1};
                break;
            }
            // A title met before keeps its first place.
            if (slot.hash == h && SameTitle(slot.entry - 1, key))
                break;
        }
    }
    entries_.resize(std::size_t(out - entries_.data()));
    if (!hashed_)
        slots_.clear();
    // Mark the places whose id no other place has.
    std::vector<std::uint8_t> seen(65536, 0);
    for (std::uint16_t place = 1; place <= count_; ++place) {
        std::uint8_t& n = seen[block.recs[place - 1].id];
        n = static_cast<std::uint8_t>(n < 2 ? n + 1 : 2);
    }
    for (std::uint16_t place = 1; place <= count_; ++place) {
        char* e = entries_.data() + entryOf_[place];
        std::uint16_t id;
        std::memcpy(&id, e + 2, 2);
        if (seen[id] == 1)
            e[4] = static_cast<char>(static_cast<unsigned char>(e[4]) | kOnlyPlaceOfId);
    }
}

TTitleIndex::THit TTitleIndex::Find(std::string_view title) const {
    TProbe probe;
    Prepare(title, probe);
    return Find(probe);
}

void TTitleIndex::Prepare(std::string_view title, TProbe& probe) const {
    probe.title = title;
    if (!hashed_ || title.size() > sizeof(TKey::words))
        return;
    MakeKey(title, probe.key);
    probe.hash = Hash(probe.key);
    __builtin_prefetch(&slots_[probe.hash & (slots_.size() - 1)]);
}

void TTitleIndex::Prefetch(const TProbe& probe) const {
    if (!hashed_ || probe.title.size() > sizeof(TKey::words))
        return;
    const TSlot& slot = slots_[probe.hash & (slots_.size() - 1)];
    if (slot.entry != 0)
        __builtin_prefetch(entries_.data() + (slot.entry - 1));
}

void TTitleIndex::PrefetchRecord(const TProbe& probe) const {
    if (!hashed_ || probe.title.size() > sizeof(TKey::words))
        return;
    const TSlot& slot = slots_[probe.hash & (slots_.size() - 1)];
    if (slot.entry == 0)
        return;
    std::uint16_t place;
    std::memcpy(&place, entries_.data() + (slot.entry - 1), 2);
    // The bytes the country test reads: the job code and the set of countries after it.
    const poslib::TPosDataRec& rec = block_->recs[place - 1];
    __builtin_prefetch(&rec.dot);
    __builtin_prefetch(&rec.AvailCntrys.back());
}

TTitleIndex::THit TTitleIndex::Find(const TProbe& probe) const {
    if (!block_ || count_ == 0)
        return {};
    if (!hashed_) {
        std::uint16_t pos = 0;
        if (!poslib::FindPosition(*block_, probe.title, pos, true, false) || pos < 1 ||
            pos > count_)
            return {};
        return Entry(entryOf_[pos]);
    }
    if (probe.title.size() > sizeof(TKey::words))
        return {}; // longer than any title of the block
    const std::uint32_t h = probe.hash;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const TSlot& slot = slots_[i];
        if (slot.entry == 0)
            return {};
        if (slot.hash == h && SameTitle(slot.entry - 1, probe.key))
            return Entry(slot.entry - 1);
    }
}

} // namespace movra::views::benchmark
