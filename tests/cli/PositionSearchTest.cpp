// `movra positions` and the suggestions for an unknown title, over the sample release: the
// titles are those the position finder finds.
#include "cli/PositionSearch.h"

#include "MovraRun.h"
#include "posnar/Posnar.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::cli {
namespace {

using test::RunMovra;
using test::TRun;

// The order of the matches is kept, so comparing two of these lists compares their order as well
// as their titles.
std::vector<std::string> Titles(const std::vector<TPositionMatch>& found) {
    std::vector<std::string> out;
    for (const auto& m : found)
        out.push_back(m.title);
    return out;
}

bool Holds(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

TEST(PositionSearch, FindsTitlesCodesAndSoundAlikesAsTheFinderDoes) {
    // An empty query gives every position, which the count in the position data confirms. The list
    // then serves as the reference against which a narrower search is counted.
    const auto all = MatchingPositions(MOVRA_BIN_DIR, "");
    ASSERT_EQ(all.size(), posnar::GetPosDataPointer()->count);

    // A beginning: every title with it, in title order, the first the one the finder selects.
    const auto acc = FindPositions("acc");
    ASSERT_FALSE(acc.empty());
    std::uint16_t first = 0;
    TPosnarString key;
    posnar::ToPosnarString("ACC", key);
    // The finder's own lookup is asked with the key in capitals, while the query above is in small
    // letters: the search must ignore case to agree with it.
    ASSERT_TRUE(::FindPosition(key, &first, false, false));
    EXPECT_EQ(acc.front().title, posnar::PositionName(first));
    for (const auto& m : acc)
        EXPECT_TRUE(m.title.starts_with("ACC")) << m.title;
    // The loop above shows that no wrong title is listed; this count shows that no right one is
    // left out.
    EXPECT_EQ(acc.size(), static_cast<std::size_t>(
                              std::count_if(all.begin(), all.end(), [](const TPositionMatch& m) {
                                  return m.title.starts_with("ACC");
                              })));

    // Codes as typed, formatted or not: the positions that carry them.
    const TPositionMatch& accountant = acc.front();
    // The codes are taken from a position that was found, so the test does not depend on the
    // numbers in the release.
    for (const std::string& code : {accountant.pelt, accountant.soc, accountant.tolvane}) {
        const auto byCode = FindPositions(code);
        EXPECT_TRUE(Holds(Titles(byCode), accountant.title)) << code;
        for (const auto& m : byCode)
            EXPECT_TRUE(m.pelt == code || m.soc == code || m.tolvane == code) << code;
    }
    std::string digits = accountant.pelt;
    // Only dots and hyphens go: a code written "12-3456.7" is asked for as "1234567" and must give
    // the same titles in the same order.
    std::erase_if(digits, [](char c) { return c == '.' || c == '-'; });
    EXPECT_EQ(Titles(FindPositions(digits)), Titles(FindPositions(accountant.pelt)));

    // Misspelt: the titles that sound alike; words in another order: titles with every word.
    EXPECT_TRUE(Holds(Titles(FindPositions("ACOUNTANT")), accountant.title));
    // Parts of words are enough, and neither has to begin the title.
    const auto words = FindPositions("senior acc");
    ASSERT_FALSE(words.empty());
    for (const auto& m : words)
        EXPECT_TRUE(m.title.find("SENIOR") != std::string::npos &&
                    m.title.find("ACC") != std::string::npos)
            << m.title;
    // The search for sound-alikes may come back empty; it must not offer a nearest title at any
    // price.
    EXPECT_TRUE(FindPositions("ZZZQQQ XYZZY").empty());
}

TEST(PositionSearch, CommandListsTheTitlesAndAnUnknownTitleGetsSuggestions) {
    struct TCase {
        std::vector<std::string> args;
        int status;
        const char* out; // the first line
        const char* err;
    };
    const TCase cases[] = {
        {{"positions", "acc"}, 0, "ACCOUNTANT\n", ""},
        {{"positions", "ACCOUNTANT", "--codes"}, 0, "ACCOUNTANT\t", ""},
        {{"positions", "zzzqqq xyzzy"},
         1,
         "",
         "movra: No position title, code or sound-alike matches \"zzzqqq xyzzy\"\n"},
        {{"positions", "acc", "--sort"}, 2, "", "Unexpected argument \"--sort\""},
        {{"positions", "--data", "/nonexistent"}, 1, "", "Data folder not found"},
        {{"price", "--position", "acountant"},
         1,
         "",
         "Unknown position: \"acountant\"; did you mean \"ACCOUNTANT\", "},
    };
    for (const auto& c : cases) {
        // The last argument differs from case to case, so it is enough to name the one that
        // failed.
        SCOPED_TRACE(c.args.back());
        const TRun r = RunMovra(c.args);
        EXPECT_EQ(r.status, c.status);
        // Standard output is compared from its first byte. The line feed or tab after ACCOUNTANT
        // in the expected text shows that the title ends there, so a longer title would not pass.
        // A listing can be long, so a failure prints only 200 bytes of it.
        EXPECT_TRUE(r.out.starts_with(c.out)) << r.out.substr(0, 200);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace movra::cli
