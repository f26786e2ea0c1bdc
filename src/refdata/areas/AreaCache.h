#pragma once
// The loaded area database kept between runs: after a load from the release files, the
// records and every derived list (full names, search keys, filter classes, the alphabetical
// order, the name updates) are written to one file in the user's cache folder, and the next
// start reads that file instead of decoding the release again, as long as every file it was
// made from is still the same file (path, size, change times, inode and device).
//
// The cache is only ever a copy: a cache that is missing, stale, damaged or from another
// build is passed over without a word and made again from the release files. A release file
// changed less than a settle time before the cache would be written is not cached (a second
// change within the file system's timestamp tick could otherwise go unnoticed).
//
// Layout, little-endian, no alignment: the magic "QTAREADB", the format version and the
// build's fingerprint (u32 each), the sources, then each list's records and derived lists
// (counts are u64, texts a u32 length and the bytes), the magic again, and last the checksum
// (AreaChecksum.h, u64) of everything after the header, so that a cache damaged on disk is
// known and made again rather than taken with different names or figures.

#include "platform/FileSystem.h"
#include "platform/MovraError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace movra::refdata::areas {

// A release file as the cache saw it; an absent file (the optional name updates) is a source
// too, which must still be absent.
struct TCacheSource : platform::TFileStamp {
    std::string path;
    friend bool operator==(const TCacheSource&, const TCacheSource&) = default;
};

// The file as it is now (exists false when there is no such file or it cannot be examined).
TCacheSource ExamineSource(const std::filesystem::path& path);

// Whether the source last changed at least `settleNs` before `nowNs` (nanoseconds since the
// epoch, the file times' clock). An absent source is settled.
bool SourceSettled(const TCacheSource& s, std::int64_t nowNs, std::int64_t settleNs);

// The cache file of a set of sources in `folder`: one file per data folder and sibling
// folder, so that installations do not overwrite each other's caches.
std::filesystem::path AreaCacheFile(const std::filesystem::path& folder,
                                    const std::vector<TCacheSource>& sources);

// A cache that does not hold what it should; its text says what is wrong.
class EAreaCacheInvalid : public platform::EMovraError {
public:
    using platform::EMovraError::EMovraError;
};

inline constexpr char kAreaCacheMagic[8] = {'Q', 'T', 'A', 'R', 'E', 'A', 'D', 'B'};
inline constexpr std::uint32_t kAreaCacheVersion = 3;
// The magic, the version and the fingerprint: what the checksum does not cover.
inline constexpr std::size_t kAreaCacheHeaderBytes = sizeof kAreaCacheMagic + 8;
// Larger files are not taken for caches.
inline constexpr std::uint64_t kAreaCacheMostBytes = std::uint64_t{1} << 30;

class TCacheWriter {
public:
    // A writer that only counts what it is given: a first pass with it tells the size, so that
    // the real one is made once at that size rather than grown (a copy at every step, and for
    // a full release a megabyte or two of fresh memory each time).
    static TCacheWriter Counting() {
        TCacheWriter w;
        w.counting_ = true;
        return w;
    }
    void Reserve(std::size_t n) { out_.reserve(n); }
    std::size_t Size() const { return counting_ ? counted_ : out_.size(); }

    void Bytes(const void* p, std::size_t n) {
        if (n == 0)
            return;
        if (counting_) {
            counted_ += n;
            return;
        }
        const auto* from = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), from, from + n);
    }
    template <class T> void Value(T v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Text(std::string_view s) {
        Value(static_cast<std::uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    template <class T> void Vector(std::span<const T> v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Value(static_cast<std::uint64_t>(v.size()));
        Bytes(v.data(), v.size() * sizeof(T));
    }
    template <class T> void Vector(const std::vector<T>& v) { Vector(std::span<const T>(v)); }
    std::vector<std::uint8_t>& Out() { return out_; }

private:
    std::vector<std::uint8_t> out_;
    bool counting_ = false;
    std::size_t counted_ = 0;
};

// Reads what TCacheWriter wrote; every read past the end, count the bytes cannot hold or
// impossible value raises EAreaCacheInvalid naming it.
class TCacheReader {
public:
    explicit TCacheReader(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    const std::uint8_t* Take(std::size_t n, const char* what) {
        if (n > in_.size() - at_)
            throw EAreaCacheInvalid(std::string("the cache ends inside ") + what);
        const std::uint8_t* p = in_.data() + at_;
        at_ += n;
        return p;
    }
    template <class T> T Value(const char* what) {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, Take(sizeof v, what), sizeof v);
        return v;
    }
    std::string_view TextView(const char* what) {
        const auto n = Value<std::uint32_t>(what);
        const auto* p = Take(n, what);
        return {reinterpret_cast<const char*>(p), n};
    }
    std::string Text(const char* what) { return std::string(TextView(what)); }
    // Packed records in place, for a caller that keeps the bytes.
    template <class T> std::span<const T> Records(const char* what) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 1);
        const auto n = Value<std::uint64_t>(what);
        if (n > (in_.size() - at_) / sizeof(T))
            throw EAreaCacheInvalid(std::string("the cache ends inside ") + what);
        const auto* p = Take(static_cast<std::size_t>(n) * sizeof(T), what);
        return {reinterpret_cast<const T*>(p), static_cast<std::size_t>(n)};
    }
    // A vector of records; the copy is made straight from the cache's bytes.
    template <class T> void Vector(std::vector<T>& out, const char* what) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto n = Value<std::uint64_t>(what);
        if (n > (in_.size() - at_) / sizeof(T))
            throw EAreaCacheInvalid(std::string("the cache ends inside ") + what);
        const auto* p = Take(static_cast<std::size_t>(n) * sizeof(T), what);
        if constexpr (alignof(T) == 1) {
            out.assign(reinterpret_cast<const T*>(p), reinterpret_cast<const T*>(p) + n);
        } else {
            out.resize(static_cast<std::size_t>(n));
            if (n != 0) // an empty vector's data() may be null
                std::memcpy(out.data(), p, static_cast<std::size_t>(n) * sizeof(T));
        }
    }
    bool AtEnd() const { return at_ == in_.size(); }

private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

// The fingerprint of the rules the derived lists were made by (the search keys' folding, the
// filter classes, the records' sizes): a cache from a build with other rules is passed over.
std::uint32_t DerivedListsFingerprint();

} // namespace movra::refdata::areas
