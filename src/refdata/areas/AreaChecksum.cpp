/*
 * Both public functions run the same Checksum and differ only in whether the vector way may be
 * taken. Checksum seeds the lanes, passes the whole stripes and then at most one padded stripe
 * through Stripes, and folds the lanes into one value. TLanes carries the sums and keys from one
 * call of Stripes to the next, so stripes must be given in file order. PlainStripes and
 * VectorStripes must be changed together, since a cache may be checked by either way.
 */
#include "refdata/areas/AreaChecksum.h"

#include <bit>
#include <cstddef>
#include <cstring>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace movra::refdata::areas {
namespace {

constexpr std::size_t kLanes = 8;
constexpr std::size_t kStripe = kLanes * sizeof(std::uint64_t);

// Odd multipliers lose nothing modulo 2^64; changing one changes the checksums, so caches already
// written would no longer match.
constexpr std::uint64_t kP1 = 11400714785074694791ULL;
constexpr std::uint64_t kP2 = 14029467366897019727ULL;
constexpr std::uint64_t kP3 = 1609587929392839161ULL;
// Added to every lane's key after each stripe (odd, so no two stripes of a file share keys).
constexpr std::uint64_t kKeyStep = 0x9E3779B97F4A7C15ULL;

struct TLanes {
    std::uint64_t sum[kLanes];
    std::uint64_t product[kLanes];
    std::uint64_t key[kLanes];
};

// The stripes of `p` (n of them), word by word: the reference, and the way on machines
// without the vector instructions below.
void PlainStripes(TLanes& l, const std::uint8_t* p, std::size_t n) {
    for (std::size_t s = 0; s < n; ++s, p += kStripe) {
        for (std::size_t j = 0; j < kLanes; ++j) {
            std::uint64_t w;
            std::memcpy(&w, p + j * sizeof w, sizeof w);
            if constexpr (std::endian::native == std::endian::big)
                w = __builtin_bswap64(w);
            // Each half is below 2^32, so their product fits 64 bits; only the running sums wrap,
            // which unsigned arithmetic allows.
            const std::uint64_t d = w ^ l.key[j];
            l.sum[j] += w;
            l.product[j] += (d & 0xFFFFFFFFu) * (d >> 32);
            l.key[j] += kKeyStep;
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define MOVRA_AREA_CHECKSUM_AVX2 1
// The same with 256-bit vectors: two of them hold a stripe's eight lanes.
__attribute__((target("avx2"))) void VectorStripes(TLanes& l, const std::uint8_t* p,
                                                   std::size_t n) {
    // Unaligned loads, because TLanes promises no 32-byte alignment and neither does the input.
    __m256i sum0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.sum)),
            sum1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.sum + 4));
    __m256i product0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.product)),
            product1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.product + 4));
    __m256i key0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.key)),
            key1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.key + 4));
    const __m256i step = _mm256_set1_epi64x(static_cast<long long>(kKeyStep));
    for (std::size_t s = 0; s < n; ++s, p += kStripe) {
        const __m256i w0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i w1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i d0 = _mm256_xor_si256(w0, key0);
        const __m256i d1 = _mm256_xor_si256(w1, key1);
        sum0 = _mm256_add_epi64(sum0, w0);
        sum1 = _mm256_add_epi64(sum1, w1);
        // The multiply reads only the low 32 bits of each 64-bit lane, so the shift supplies the
        // high half and no mask is needed.
        product0 = _mm256_add_epi64(product0, _mm256_mul_epu32(d0, _mm256_srli_epi64(d0, 32)));
        product1 = _mm256_add_epi64(product1, _mm256_mul_epu32(d1, _mm256_srli_epi64(d1, 32)));
        key0 = _mm256_add_epi64(key0, step);
        key1 = _mm256_add_epi64(key1, step);
    }
    // The state goes back to memory because a padded stripe may still follow, and the folding
    // reads the sums from there.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.sum), sum0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.sum + 4), sum1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.product), product0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.product + 4), product1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.key), key0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(l.key + 4), key1);
}
#endif

void Stripes(TLanes& l, const std::uint8_t* p, std::size_t n, bool wordByWord) {
#ifdef MOVRA_AREA_CHECKSUM_AVX2
    // Asked once, at run time: VectorStripes is compiled for AVX2 whatever the build's target, and
    // would stop a processor without it.
    static const bool vector = __builtin_cpu_supports("avx2");
    if (vector && !wordByWord)
        return VectorStripes(l, p, n);
#endif
    PlainStripes(l, p, n);
}

// The result depends on the order of the calls, so equal sums in different lanes do not cancel or
// change places unnoticed.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= std::rotl(v * kP2, 31) * kP1;
    return std::rotl(h, 27) * kP1 + kP3;
}

std::uint64_t Checksum(std::span<const std::uint8_t> bytes, bool wordByWord) {
    TLanes l{};
    // The lanes start from different keys (kP1 times 1, 3, 5 up to 15, plus kP3), so a word moved
    // to another lane gives another product.
    for (std::size_t j = 0; j < kLanes; ++j)
        l.key[j] = kP1 * (2 * j + 1) + kP3;
    const std::size_t whole = bytes.size() / kStripe;
    Stripes(l, bytes.data(), whole, wordByWord);
    std::uint8_t last[kStripe] = {};
    const std::size_t rest = bytes.size() - whole * kStripe;
    // For 150 bytes, two stripes are whole and the last 22 bytes go into a third with 42 zeros. A
    // length divisible by 64, zero included, adds no stripe.
    if (rest != 0) {
        std::memcpy(last, bytes.data() + whole * kStripe, rest);
        Stripes(l, last, 1, wordByWord);
    }
    // The length tells data ending in zeros from the same data without them, which the padding
    // alone would make equal.
    std::uint64_t h = Mix(kP3, bytes.size());
    for (std::size_t j = 0; j < kLanes; ++j)
        h = Mix(Mix(h, l.sum[j]), l.product[j]);
    // Brings the high bits down into the low ones; each step can be undone, so two different
    // values of h never become one here.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

} // namespace

std::uint64_t AreaCacheChecksum(std::span<const std::uint8_t> bytes) {
    return Checksum(bytes, false);
}

std::uint64_t AreaCacheChecksumWordByWord(std::span<const std::uint8_t> bytes) {
    return Checksum(bytes, true);
}

} // namespace movra::refdata::areas
