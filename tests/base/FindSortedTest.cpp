/*
 * Fixes which index the binary search returns when several items match or none does.
 * FindSortedText is run over whole lists of texts, and FindSorted over plain numbers with its own
 * comparison. The closest results depend on the midpoints probed, so rounding the midpoint
 * differently would change them.
 */
#include "base/FindSorted.h"

#include "base/TextCase.h"

#include <gtest/gtest.h>
#include <vector>

namespace movra::base {
namespace {

using Texts = std::vector<std::string>;

// An empty list gives the range 0 to -1. The search must then return -1 without fetching an item,
// since at() would throw.
int Find(const Texts& texts, const std::string& key, bool closest, bool exact) {
    return base::FindSortedText(key, 0, static_cast<int>(texts.size()) - 1, closest, exact,
                                [&](int i) { return texts.at(static_cast<std::size_t>(i)); });
}

TEST(FindSortedText, FirstMatchRule) {
    const Texts words{"BOOK", "CAB", "CAR", "DOG"};
    const Texts dups{"A", "CA", "CA", "CA", "CA", "CAT", "CB", "D"};
    // The dups cases have to move on from a hit: the first midpoint of 0 to 7 is 3, a CA already,
    // but the answer is 1. The texts member is a reference, and the brace initialization keeps the
    // unnamed empty list alive as long as the array.
    const struct {
        const char* what;
        const Texts& texts;
        std::string key;
        bool closest, exact;
        int expected;
    } cases[] = {
        {"prefix CA finds CAB, not CAR", words, "CA", false, false, 1},
        {"key in lower case", words, "ca", false, false, 1},
        {"exact CAR", words, "car", false, true, 2},
        {"exact CA is absent", words, "CA", false, true, -1},
        {"absent prefix", words, "CX", false, false, -1},
        {"absent prefix, closest", words, "CX", true, false, 3}, // probes CAB, CAR, DOG
        {"first of many prefix matches", dups, "CA", false, false, 1},
        {"first of many, narrower range", dups, "C", false, false, 1},
        {"empty list", Texts{}, "CA", true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Find(c.texts, c.key, c.closest, c.exact), c.expected);
    }
    // With exact, any of the equal items may be returned.
    const int any = Find(dups, "ca", false, true);
    // Items 1 to 4 are the equal ones; CAT at 5 matches only as a prefix.
    EXPECT_GE(any, 1);
    EXPECT_LE(any, 4);
}

TEST(FindSortedText, ComparesCapitalsAsUtf16Units) {
    // U+00C9 (É) sorts after Z; U+FF21 (fullwidth A) sorts after U+1F600 in UTF-16 units,
    // though not in code points.
    const Texts texts{"ABC", "ZED", "\xC3\x89T\xC3\x89", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"};
    EXPECT_EQ(Find(texts, "\xC3\xA9t", false, false), 2); // lower-case é finds ÉTÉ
    // In UTF-16, U+1F600 begins with the unit D83D, which is below FF21. Comparing code points
    // would reverse the last two items and break the search.
    EXPECT_EQ(Find(texts, "\xEF\xBC\xA1", false, true), 4);
    EXPECT_EQ(Find(texts, "\xF0\x9F\x98\x80", false, true), 3);
    // The sharp s has no single capital here and stays. The literals are split so that the letter
    // after \x9F is not taken into the escape.
    EXPECT_EQ(base::UpperCaseText("stra\xC3\x9F"
                                  "e \xC3\xBF \xC5\x82"),
              "STRA\xC3\x9F"
              "E \xC5\xB8 \xC5\x81");
}

TEST(FindSorted, ProbeDirection) {
    const std::vector<int> sorted{2, 4, 6, 8};
    const auto find = [&](int wanted, bool closest) {
        return base::FindSorted(
            0, 3,
            [&](int i) {
                const int v = sorted[static_cast<std::size_t>(i)];
                // The sign describes the item against the wanted value: -1 means the item is too
                // small and the search goes right.
                return v < wanted ? -1 : v > wanted ? 1 : 0;
            },
            closest);
    };
    EXPECT_EQ(find(6, false), 2);
    EXPECT_EQ(find(5, false), -1);
    EXPECT_EQ(find(5, true), 2); // probes 1 (4), then 2 (6)
    // An empty range gives -1 even though this comparison accepts anything and closest is set.
    EXPECT_EQ(base::FindSorted(
                  3, 2, [](int) { return 0; }, true),
              -1);
}

} // namespace
} // namespace movra::base
