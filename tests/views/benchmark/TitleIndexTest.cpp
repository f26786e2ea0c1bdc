// The import's title index gives the answers of the library's exact title search, which the
// import asked line by line before: over the sample release's titles (each as it stands, in
// other cases, its alternate titles, near misses and unknown names), and over small blocks
// that show its edges (titles met twice, Windows-1252 letters, a block out of the search's
// order, titles that change).
#include "SampleRunFixture.h"
#include "poslib/TPosSearch.h"
#include "poslib/TPosSharedData.h"
#include "posnar/Posnar.h"
#include "views/benchmark/TTitleIndex.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace movra::views::benchmark {
namespace {

// The search's answer (a place, 0 for none) beside the index's, for every title of `queries`.
void ExpectSameAnswers(const poslib::TPosSharedData& block, const TTitleIndex& index,
                       const std::vector<std::string>& queries) {
    for (const std::string& q : queries) {
        std::uint16_t place = 0;
        const bool found = poslib::FindPosition(block, q, place, true, false);
        const TTitleIndex::THit hit = index.Find(q);
        ASSERT_EQ(hit.place, found ? place : 0) << testing::PrintToString(q);
        if (found) {
            EXPECT_EQ(hit.id, std::uint16_t{block.recs[place - 1].id}) << q;
            EXPECT_EQ(hit.title, block.recs[place - 1].name.View()) << q;
            // The row's title text: the title, then zeros to its end, as the block holds it.
            char text[70];
            std::memset(text, '#', sizeof text);
            TTitleIndex::CopyTitle(hit, text);
            EXPECT_EQ(std::memcmp(text, block.recs[place - 1].name.text, sizeof text), 0) << q;
        }
    }
}

std::string Lower(std::string s) {
    for (char& c : s)
        if ((c >= 'A' && c <= 'Z') || (static_cast<unsigned char>(c) >= 0xC0 &&
                                       static_cast<unsigned char>(c) <= 0xDE && c != '\xD7'))
            c = static_cast<char>(c + 0x20);
    return s;
}

TEST(TitleIndex, AnswersAsTheSearchOverTheSampleRelease) {
    test::SampleRun();
    const auto& block = *static_cast<const poslib::TPosSharedData*>(::GetPosDataPointer());
    ASSERT_GT(std::uint16_t{block.count}, 1000);
    TTitleIndex index;
    index.Build(block);
    // The release is in the search's order, so the hash answers (else the import would
    // fall back to the search for every line).
    EXPECT_TRUE(index.Hashed());
    std::vector<std::string> queries = {"",  "NO SUCH POSITION",   "ZZZZ",
                                        "A", std::string(70, 'Q'), std::string(71, 'Q')};
    for (std::uint16_t place = 1; place <= block.count; ++place) {
        const std::string title(block.recs[place - 1].name.View());
        queries.push_back(title);
        if (place % 7 == 0) {
            queries.push_back(Lower(title));
            std::string mixed = Lower(title);
            if (!mixed.empty())
                mixed[0] = title[0];
            queries.push_back(mixed);
            queries.push_back(title + " ");
            queries.push_back(title.substr(0, title.size() / 2)); // a beginning, not a title
            queries.push_back(title + "S");
        }
        if (place % 97 == 0) {
            TPosnarString titles[20];
            int n = 0;
            TPosnarString own;
            posnar::ToPosnarString(title, own);
            ::RetrieveAltTitles(titles, 19, &n, own, block.recs[place - 1].dot);
            for (int k = 0; k < n; ++k) {
                queries.push_back(posnar::FromPosnarString(titles[k]));
                queries.push_back(Lower(posnar::FromPosnarString(titles[k])));
            }
        }
    }
    ExpectSameAnswers(block, index, queries);
    EXPECT_TRUE(index.Current(block));
    // Every id of the release is one place's, so the import asks the country by place.
    for (std::uint16_t place = 1; place <= block.count; place += 101)
        EXPECT_TRUE(index.Find(std::string(block.recs[place - 1].name.View())).onlyPlaceOfId)
            << place;
}

// A block of the given titles (place order), ids 1, 2, ...
std::unique_ptr<poslib::TPosSharedData> Block(const std::vector<std::string>& titles) {
    auto block = std::make_unique<poslib::TPosSharedData>();
    block->count = static_cast<std::uint16_t>(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        block->recs[i].name.Set(titles[i]);
        block->recs[i].id = static_cast<std::uint16_t>(i + 1);
    }
    return block;
}

TEST(TitleIndex, EdgesOfTheSearch) {
    struct TCase {
        const char* name;
        std::vector<std::string> titles;
        bool hashed;
    } cases[] = {
        // Met twice: the first place answers.
        {"titles met twice", {"ACCOUNTANT", "Accountant", "ACCOUNTANT", "CLERK", "clerk"}, true},
        // Capitals of Windows-1252 letters, and bytes 0x80..0x9F ordered as the characters they
        // stand for (after every Latin-1 letter), as the search orders them.
        {"Windows-1252",
         {"CAF\xC9", "CAF\xE9 OWNER", "\xC9TUDE", "\xDE",
          "\x8A"
          "EF",
          "\x9A"
          "EF2",
          "\x80 BROKER"},
         true},
        // Long titles with equal beginnings over several words.
        {"long titles",
         {std::string(70, 'A'), std::string(64, 'A') + "B", std::string(64, 'A') + "C", "AB", "ABC",
          std::string(70, 'B')},
         true},
        // Every length, so that every length of a title's last part is met.
        {"every length",
         [] {
             const std::string s =
                 "ABCDEFGHIJ KLMNOPQRSTUVWXYZ\xC0\xC1\xC9\xDE 0123456789ABCDEFGHIJKLM"
                 "NOPQRSTUVWXYZ!!";
             std::vector<std::string> t;
             for (std::size_t n = 1; n <= 70; ++n)
                 t.push_back(s.substr(0, n));
             return t;
         }(),
         true},
        {"out of order", {"NURSE", "ACCOUNTANT", "CLERK", "ZOOLOGIST", "BAKER"}, false},
        {"empty block", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = Block(c.titles);
        TTitleIndex index;
        index.Build(*block);
        EXPECT_EQ(index.Hashed(), c.hashed);
        std::vector<std::string> queries = {"",
                                            "NONE",
                                            "\xE9TUDE",
                                            "caf\xE9",
                                            "CAF\xC9 OWNER",
                                            "\x9A"
                                            "ef",
                                            "\x8A"
                                            "EF2",
                                            "\x9A"
                                            "EF2"};
        for (const std::string& t : c.titles) {
            queries.push_back(t);
            queries.push_back(Lower(t));
            queries.push_back(t.substr(0, t.size() > 0 ? t.size() - 1 : 0));
        }
        ExpectSameAnswers(*block, index, queries);
    }
}

TEST(TitleIndex, IsBuiltAgainWhenATitleOrIdChanges) {
    const auto block = Block({"ACCOUNTANT", "CLERK", "NURSE"});
    TTitleIndex index;
    index.Update(*block);
    EXPECT_TRUE(index.Current(*block));
    block->recs[1].name.Set("COOK"); // still in order
    EXPECT_FALSE(index.Current(*block));
    index.Update(*block);
    EXPECT_EQ(index.Find("cook").place, 2);
    EXPECT_EQ(index.Find("CLERK").place, 0);
    block->recs[2].id = 40;
    EXPECT_FALSE(index.Current(*block));
    index.Update(*block);
    EXPECT_EQ(index.Find("NURSE").id, 40);
    block->count = 2;
    index.Update(*block);
    EXPECT_EQ(index.Find("NURSE").place, 0);
}

} // namespace
} // namespace movra::views::benchmark
