/*
 * Folds a byte range into 64 bits: four lanes take 32 bytes at a time, the lanes are merged, and
 * the remaining bytes are mixed in by eights, then a four, then singly. All arithmetic is unsigned
 * and wraps modulo 2^64 by design. The values are compared with stored ones, so any change to a
 * constant, a rotation or the order of steps makes existing checksums fail.
 */
#include "codec/Checksum.h"

#include <bit>
#include <cstring>

namespace movra::codec {
namespace {

constexpr std::uint64_t kP1 = 11400714785074694791ULL;
constexpr std::uint64_t kP2 = 14029467366897019727ULL;
constexpr std::uint64_t kP3 = 1609587929392839161ULL;
constexpr std::uint64_t kP4 = 9650029242287828579ULL;
constexpr std::uint64_t kP5 = 2870177450012600261ULL;

// Little-endian loads at any alignment.
std::uint64_t Load64(const std::uint8_t* p) {
    // Copied with memcpy because the pointer may be unaligned, where a direct 64-bit read would be
    // undefined.
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

std::uint64_t Round(std::uint64_t acc, std::uint64_t input) {
    acc += input * kP2;
    acc = std::rotl(acc, 31);
    return acc * kP1;
}

std::uint64_t Merge(std::uint64_t h, std::uint64_t lane) {
    h ^= Round(0, lane);
    return h * kP1 + kP4;
}

} // namespace

std::uint64_t FastChecksum(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    std::uint64_t h;
    if (bytes.size() >= 32) {
        // 0 - kP1 wraps around; it is the seed 0 less the first prime.
        std::uint64_t v1 = kP1 + kP2, v2 = kP2, v3 = 0, v4 = 0 - kP1;
        for (; end - p >= 32; p += 32) {
            v1 = Round(v1, Load64(p));
            v2 = Round(v2, Load64(p + 8));
            v3 = Round(v3, Load64(p + 16));
            v4 = Round(v4, Load64(p + 24));
        }
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
    } else {
        h = kP5;
    }
    h += bytes.size();
    // For 45 bytes the stripes take 32, this loop 8, the next step 4 and the last loop 1.
    for (; end - p >= 8; p += 8) {
        h ^= Round(0, Load64(p));
        h = std::rotl(h, 27) * kP1 + kP4;
    }
    if (end - p >= 4) {
        h ^= Load32(p) * kP1;
        h = std::rotl(h, 23) * kP2 + kP3;
        p += 4;
    }
    for (; p < end; ++p) {
        h ^= *p * kP5;
        h = std::rotl(h, 11) * kP1;
    }
    // Spreads the last bytes mixed in over all 64 bits.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

} // namespace movra::codec
