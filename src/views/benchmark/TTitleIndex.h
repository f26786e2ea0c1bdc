#pragma once
// The positions' titles hashed in capitals, so that an import of a whole list finds each of its
// titles with one probe instead of a binary search. The view keeps it from one import to the
// next; each import first checks it against the position block as it stands then (titles
// change with the industry and with the hybrid jobs, ids with the hybrid jobs) and builds it
// again when any title or id differs.
//
// Find gives what the library's exact title search gives (poslib::FindPosition, exact, by
// place): the first place whose title in capitals (UpperCase1252) equals the text in capitals.
// The binary search finds that place only because the block is sorted in its order; for a
// block that is not, the index answers through the search itself, so the answers never differ.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace movra::poslib {
struct TPosSharedData;
}

namespace movra::views::benchmark {

class TTitleIndex {
public:
    // Indexes the block's titles; `block` must outlive the index and stay unchanged while
    // Find is used.
    void Build(const poslib::TPosSharedData& block);
    // Builds the index again unless it holds the block's titles and ids as they stand.
    void Update(const poslib::TPosSharedData& block);
    // Whether the index was built from `block` and its titles and ids are still those.
    bool Current(const poslib::TPosSharedData& block) const;
    // The first position titled `title` in capitals (place 0 when there is none), with its id
    // and title as the block held them when the index was built. Texts are Windows-1252.
    struct THit {
        std::uint16_t place = 0; // 1-based
        std::uint16_t id = 0;
        std::string_view title;     // valid while the index is
        bool onlyPlaceOfId = false; // no other place of the block has its id
    };
    THit Find(std::string_view title) const;
    // Writes a hit's title into a title text of 70 bytes, zeros after its end.
    static void CopyTitle(const THit& hit, char (&text)[70]);

    // The same search in two steps, so that a caller with many titles can start the memory
    // reads of the next ones before it needs their answers: Prepare works the title out and
    // asks for its slot, Prefetch (optional) asks for the entry the slot names, Find answers.
    struct TKey {
        std::uint64_t words[9];
        std::uint32_t len = 0;
    };
    struct TProbe {
        std::string_view title; // viewed, not copied: valid until Find
        TKey key;
        std::uint32_t hash = 0;
    };
    void Prepare(std::string_view title, TProbe& probe) const;
    void Prefetch(const TProbe& probe) const;
    // After Prefetch: asks for the block's record of the place the probe's slot names.
    void PrefetchRecord(const TProbe& probe) const;
    THit Find(const TProbe& probe) const;
    // Whether the block is in the search's order, so that the hash answers.
    bool Hashed() const { return hashed_; }

    // A title in capitals as eight-byte words (bytes in memory order) in a TKey; the last word
    // used has zeros after the end, the words after it are not set.
    static void MakeKey(std::string_view title, TKey& key);

private:
    struct TSlot {
        std::uint32_t hash;
        std::uint32_t entry; // offset in entries_ + 1; 0: free
    };
    static std::uint32_t Hash(const TKey& key);
    THit Entry(std::uint32_t offset) const;
    bool SameTitle(std::uint32_t offset, const TKey& key) const;

    const poslib::TPosSharedData* block_ = nullptr;
    std::uint16_t count_ = 0;
    bool hashed_ = false;
    // Every place's entry, packed in place order so that a lookup touches a few bytes near
    // each other rather than a record of the block: place and id (two bytes each, little-
    // endian), the title's length (its top bit set when no other place has the id) and bytes,
    // then its capitals as a key's words, so that a probe compares words without converting.
    std::vector<char> entries_;
    std::vector<std::uint32_t> entryOf_; // per place (1-based), the offset of its entry
    std::vector<TSlot> slots_;           // a power of two of them, at most half in use
};

inline void TTitleIndex::CopyTitle(const THit& hit, char (&text)[70]) {
    // A hit's title is an entry's, followed there by its capitals (at least as many bytes,
    // rounded up to whole words): it is read in whole words, the bytes after its end masked.
    const std::size_t len = std::min(hit.title.size(), sizeof text);
    for (std::size_t k = 0; k < sizeof text; k += 8) {
        std::uint64_t w = 0;
        if (k < len) {
            std::memcpy(&w, hit.title.data() + k, 8);
            if (len - k < 8)
                w &= (std::uint64_t{1} << (8 * (len - k))) - 1;
        }
        std::memcpy(text + k, &w, std::min<std::size_t>(8, sizeof text - k));
    }
}

} // namespace movra::views::benchmark
