#include "codec/TScrambler.h"

#include <algorithm>
#include <cstring>
#include <mutex>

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
    // Four lanes of the generator, each four steps at a time: the same keys as one step after
    // another, without every key waiting for the multiplication before it.
    constexpr std::size_t kLanes = 4;
    const std::uint32_t jumpMul = Jump(1, kLanes) - Jump(0, kLanes); // a^4
    const std::uint32_t jumpAdd = Jump(0, kLanes);                   // a^3 + a^2 + a + 1
    auto key = [](std::uint32_t state) {
        return static_cast<std::uint8_t>(1 + ((static_cast<std::uint64_t>(state) * 255u) >> 32));
    };
    std::uint8_t* out = grown->data();
    std::size_t i = s.keys->size();
    std::uint32_t state = s.state;
    if (want - i >= 2 * kLanes) {
        std::uint32_t lane[kLanes];
        for (std::size_t l = 0; l < kLanes; ++l)
            lane[l] = state = state * 134775813u + 1u;
        for (; i + kLanes <= want; i += kLanes) {
            for (std::size_t l = 0; l < kLanes; ++l) {
                out[i + l] = key(lane[l]);
                state = lane[l];
                lane[l] = lane[l] * jumpMul + jumpAdd;
            }
        }
    }
    for (; i < want; ++i) {
        state = state * 134775813u + 1u;
        out[i] = key(state);
    }
    s.state = state;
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
