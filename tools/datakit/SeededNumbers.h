#pragma once
// The sample models' deterministic numbers: a stable value per key (and seed), so a record's
// figures do not depend on the order in which records are generated or on what else the
// release holds. Changing these changes every figure of the sample release.

#include <cstdint>
#include <string_view>

namespace movra::datakit {

// FNV-1a of the key's bytes.
inline std::uint64_t Fnv1a(std::string_view key) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : key)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// FNV-1a of the key mixed with the seed by splitmix64.
inline std::uint64_t SeededHash(std::uint64_t seed, std::string_view key) {
    std::uint64_t z = Fnv1a(key) + seed * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in [0, 1).
inline double SeededUnit(std::uint64_t seed, std::string_view key) {
    return static_cast<double>(SeededHash(seed, key) >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace movra::datakit
