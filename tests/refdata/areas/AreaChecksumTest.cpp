// The area cache's content check: the vector and the word-by-word ways agree, and the damage a
// cache on disk suffers (a bit turned, bytes exchanged, cut or lengthened) changes the value.
#include "refdata/areas/AreaChecksum.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace movra::refdata::areas;

std::vector<std::uint8_t> Noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> b(n);
    for (auto& c : b)
        c = static_cast<std::uint8_t>(rng());
    return b;
}

TEST(AreaChecksum, BothWaysGiveTheSameValue) {
    // Lengths around the 64-byte stripes and a cache-sized range, from odd starts too.
    const std::vector<std::uint8_t> bytes = Noise(300'000, 1);
    for (const std::size_t n : {0u, 1u, 7u, 8u, 63u, 64u, 65u, 127u, 128u, 1000u, 299'990u})
        for (const std::size_t from : {0u, 3u})
            EXPECT_EQ(AreaCacheChecksum(std::span(bytes).subspan(from, n)),
                      AreaCacheChecksumWordByWord(std::span(bytes).subspan(from, n)))
                << n << " from " << from;
}

TEST(AreaChecksum, EveryDamageChangesTheValue) {
    for (const std::size_t n : {1u, 40u, 64u, 200u}) {
        const std::vector<std::uint8_t> good = Noise(n, 2);
        const std::uint64_t sum = AreaCacheChecksum(good);
        for (std::size_t bit = 0; bit < n * 8; ++bit) {
            std::vector<std::uint8_t> b = good;
            b[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            EXPECT_NE(AreaCacheChecksum(b), sum) << n << " bit " << bit;
        }
        std::vector<std::uint8_t> longer = good;
        longer.push_back(0);
        EXPECT_NE(AreaCacheChecksum(longer), sum) << n << " a zero added";
        EXPECT_NE(AreaCacheChecksum(std::span(good).first(n - 1)), sum) << n << " cut";
    }
    // The same two bits turned in every stripe's word: the plain sums cancel, not the products.
    std::vector<std::uint8_t> zeros(256), flipped = zeros;
    for (std::size_t at = 7; at < flipped.size(); at += 64)
        flipped[at] ^= 0x80;
    EXPECT_NE(AreaCacheChecksum(zeros), AreaCacheChecksum(flipped));
}

TEST(AreaChecksum, ExchangedStripesAndWordsAreNoticed) {
    const std::vector<std::uint8_t> good = Noise(512, 3);
    const std::uint64_t sum = AreaCacheChecksum(good);
    const auto exchanged = [&](std::size_t a, std::size_t b, std::size_t len) {
        std::vector<std::uint8_t> x = good;
        for (std::size_t i = 0; i < len; ++i)
            std::swap(x[a + i], x[b + i]);
        return AreaCacheChecksum(x);
    };
    EXPECT_NE(exchanged(0, 64, 64), sum);   // two stripes
    EXPECT_NE(exchanged(8, 136, 8), sum);   // one lane's words of two stripes
    EXPECT_NE(exchanged(0, 8, 8), sum);     // two words of a stripe
    EXPECT_NE(exchanged(64, 448, 64), sum); // stripes far apart
}

} // namespace
