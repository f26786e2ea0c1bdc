#include "codec/TScrambler.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace movra::codec {
namespace {

struct TStore {
    std::mutex lock;
    std::shared_ptr<const std::vector<std::uint8_t>> keys =
        std::make_shared<const std::vector<std::uint8_t>>();
    std::uint32_t state = kScrambleSeed; // the generator after the last stored key
};

TStore& Store() {
    static TStore store;
    return store;
}

// The state n steps on: the affine step x -> a x + c composed with itself n times.
std::uint32_t Jump(std::uint32_t state, std::size_t n) {
    std::uint32_t a = 134775813u, c = 1u; // the step to apply 2^k times
    std::uint32_t ra = 1u, rc = 0u;       // the steps applied so far
    for (; n != 0; n >>= 1) {
        if (n & 1u) {
            ra = a * ra;
            rc = a * rc + c;
        }
        c = a * c + c;
        a = a * a;
    }
    return ra * state + rc;
}

std::uint8_t KeyOf(std::uint32_t state) {
    return static_cast<std::uint8_t>(1 + ((static_cast<std::uint64_t>(state) * 255u) >> 32));
}

// The next `n` keys after `state` into `out`; returns the state after the last. Sixteen lanes
// of the generator, each sixteen steps at a time, give the same keys as one step after another
// without every key waiting for the multiplication before it. A lane's state is the low half
// of a 64-bit element: the unsigned 32-bit multiply reads only that half, and its 64-bit
// product by 255 holds the key's range value in its high half.
std::uint32_t MakeKeys(std::uint8_t* out, std::size_t n, std::uint32_t state) {
    std::size_t i = 0;
#if defined(__SSE2__)
    constexpr std::size_t kLanes = 16;
    if (n >= 2 * kLanes) {
        const std::uint32_t jumpMul = Jump(1, kLanes) - Jump(0, kLanes); // a^16
        const std::uint32_t jumpAdd = Jump(0, kLanes);
        // Element e of vector v holds the lane of key 4 * (v / 2) + 2 * e + v % 2: two
        // neighbouring vectors interleave into four keys in order when packed.
        alignas(16) std::uint32_t first[kLanes * 2] = {};
        std::uint32_t at[kLanes];
        for (std::size_t l = 0; l < kLanes; ++l)
            at[l] = state = state * 134775813u + 1u;
        for (std::size_t v = 0; v < 8; ++v)
            for (std::size_t e = 0; e < 2; ++e)
                first[v * 4 + e * 2] = at[4 * (v / 2) + 2 * e + v % 2];
        __m128i lane[8];
        for (std::size_t v = 0; v < 8; ++v)
            lane[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(first + v * 4));
        const __m128i by255 = _mm_set1_epi32(255);
        const __m128i mul = _mm_set1_epi32(static_cast<int>(jumpMul));
        const __m128i add = _mm_set1_epi32(static_cast<int>(jumpAdd));
        const __m128i one = _mm_set1_epi8(1);
        const __m128i high = _mm_set1_epi64x(static_cast<long long>(0xFFFFFFFF00000000ull));
        __m128i written = lane[7]; // holds the lane of the last key written
        for (; i + kLanes <= n; i += kLanes) {
            __m128i four[4];
            for (std::size_t q = 0; q < 4; ++q) {
                const __m128i even = _mm_srli_epi64(_mm_mul_epu32(lane[2 * q], by255), 32);
                const __m128i odd = _mm_mul_epu32(lane[2 * q + 1], by255);
                // [k0, k1, k2, k3]: the even lane's range values in the low halves, the odd's
                // in the high halves.
                four[q] = _mm_or_si128(even, _mm_and_si128(odd, high));
            }
            // The range values (0..254) survive both saturating packs unchanged.
            const __m128i low = _mm_packs_epi32(four[0], four[1]);
            const __m128i upper = _mm_packs_epi32(four[2], four[3]);
            const __m128i keys = _mm_add_epi8(_mm_packus_epi16(low, upper), one);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), keys);
            written = lane[7];
            for (auto& l : lane)
                l = _mm_add_epi32(_mm_mul_epu32(l, mul), add);
        }
        // The generator after the last key written: the state of key 15 of the last block.
        alignas(16) std::uint32_t last[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(last), written);
        state = last[2];
    }
#endif
    for (; i < n; ++i) {
        state = state * 134775813u + 1u;
        out[i] = KeyOf(state);
    }
    return state;
}

} // namespace

std::shared_ptr<const std::vector<std::uint8_t>> KeyStream(std::size_t length) {
    TStore& s = Store();
    std::lock_guard guard(s.lock);
    if (s.keys->size() >= length)
        return s.keys;
    // Grow in steps, so that files read one after another do not each make the stream again;
    // readers of the shorter stream keep their copy.
    const std::size_t want = std::max({length, s.keys->size() * 2, std::size_t{1} << 16});
    auto grown = std::make_shared<std::vector<std::uint8_t>>(*s.keys);
    grown->resize(want);
    s.state = MakeKeys(grown->data() + s.keys->size(), want - s.keys->size(), s.state);
    s.keys = std::move(grown);
    return s.keys;
}

void XorKeys(std::span<std::uint8_t> bytes, const std::uint8_t* keys) {
    std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8, keys += 8) {
        std::uint64_t a, k;
        std::memcpy(&a, p, 8);
        std::memcpy(&k, keys, 8);
        a ^= k;
        std::memcpy(p, &a, 8);
    }
    for (; n != 0; --n)
        *p++ ^= *keys++;
}

bool TScrambler::ApplyStored(std::span<std::uint8_t> bytes) {
    if (offset_ == kOffStream || bytes.size() < kStoredMin)
        return false;
    const auto keys = KeyStream(offset_ + bytes.size());
    XorKeys(bytes, keys->data() + offset_);
    offset_ += bytes.size();
    state_ = Jump(kScrambleSeed, offset_);
    return true;
}

} // namespace movra::codec
