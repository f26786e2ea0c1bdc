#include "codec/TScrambler.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace movra::codec {
namespace {

// The generator written out on its own, key by key.
std::vector<std::uint8_t> GeneratorKeys(std::uint32_t seed, std::size_t n) {
    std::vector<std::uint8_t> keys(n);
    std::uint32_t state = seed;
    for (auto& k : keys) {
        state = state * 134775813u + 1u;
        k = static_cast<std::uint8_t>(1 + ((static_cast<std::uint64_t>(state) * 255u) >> 32));
    }
    return keys;
}

std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

TEST(KeyStream, StoredKeysAreTheGeneratorsAndGrowOnDemand) {
    // A length that no number of the generator's lanes divides: the last keys are made one
    // by one, on from where the lanes stopped.
    const auto expected = GeneratorKeys(codec::kScrambleSeed, 300'007);
    const auto shortRun = codec::KeyStream(10);
    ASSERT_GE(shortRun->size(), 10u);
    EXPECT_TRUE(std::equal(shortRun->begin(), shortRun->end(), expected.begin()));
    // Longer than the first store: made on from where it stopped, the shorter copy intact.
    const auto longRun = codec::KeyStream(expected.size());
    ASSERT_GE(longRun->size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), longRun->begin()));
    EXPECT_TRUE(std::equal(shortRun->begin(), shortRun->end(), expected.begin()));
}

TEST(KeyStream, ThreadsAskingAtOnceSeeTheSameKeys) {
    const auto expected = GeneratorKeys(codec::kScrambleSeed, 1'500'000);
    // One byte a thread: the bits of a vector<bool> share bytes, so its threads would race.
    std::vector<std::uint8_t> same(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < same.size(); ++t)
        threads.emplace_back([&, t] {
            const auto keys = codec::KeyStream(expected.size() - t * 1000);
            same[t] = std::equal(expected.begin(), expected.end() - t * 1000, keys->begin());
        });
    for (auto& th : threads)
        th.join();
    for (std::size_t t = 0; t < same.size(); ++t)
        EXPECT_TRUE(same[t]) << "thread " << t;
}

// Whatever the mix of single keys, short and long runs, a scrambler gives exactly the
// generator's keys in order, and the generator carries on where a stored run ended.
TEST(TScrambler, RunsMatchTheGeneratorAtAnyPlaceOfTheStream) {
    const struct {
        const char* what;
        std::uint32_t seed;
        std::vector<std::size_t> runs; // 0: one Next(1000) call instead of a run
    } cases[] = {
        {"one long run from the start", codec::kScrambleSeed, {100'003}},
        {"long run after single keys", codec::kScrambleSeed, {1, 1, 5, 70'001, 3}},
        {"long runs back to back", codec::kScrambleSeed, {4096, 257, 9, 300'000}},
        {"other ranges between runs", codec::kScrambleSeed, {3, 0, 5000, 0, 1000}},
        {"another seed", 12345u, {70'000, 2, 999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t total = 0;
        for (auto n : c.runs)
            total += n == 0 ? 1 : n;
        const auto keys = GeneratorKeys(c.seed, total + 4);
        codec::TScrambler s(c.seed);
        std::size_t at = 0;
        for (auto n : c.runs) {
            if (n == 0) {
                s.Next(1000); // uses up one step of the stream like a key
                ++at;
                continue;
            }
            auto bytes = Pattern(n);
            s.Apply(std::span(bytes));
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(bytes[i], static_cast<std::uint8_t>((i * 7 + 3) ^ keys[at + i]))
                    << "byte " << at + i;
            at += n;
        }
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(s.NextKey(), keys[at + i]);
    }
}

} // namespace
} // namespace movra::codec
