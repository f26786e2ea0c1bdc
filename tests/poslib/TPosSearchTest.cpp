/*
 * Checks three kinds of lookup: four-digit sound codes, title searches in a block of records held
 * in memory, and whether a job is typical of an industry and state. The search tests get their
 * records from Block, which keeps the order given, so the titles are listed alphabetically. The
 * relevance tests either hand the maps over or let TIndustryRelevance read them from a folder.
 * Either way the industry and state are set before the first question, which gathers the codes
 * that later questions reuse.
 */
#include "poslib/TPosSearch.h"

#include "base/TMyFileStream.h"
#include "codec/FormatError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace movra::poslib {
namespace {

// Record i gets id 100 + i, while FindPosition counts positions from 1, so the second title is
// position 2 but id 101. A test can thus tell which of the two it was given.
std::unique_ptr<TPosSharedData> Block(std::initializer_list<const char*> titles) {
    auto data = std::make_unique<TPosSharedData>();
    std::uint16_t i = 0;
    for (const char* t : titles) {
        data->recs[i].name.Set(t);
        data->recs[i].id = static_cast<std::uint16_t>(100 + i);
        ++i;
    }
    data->count = i;
    return data;
}

TEST(SoundCode, ClassicExamples) {
    // A code is the first character in upper case, then four digits padded with zeros. In Ashcraft
    // the h does not separate s and c, which share the digit 2, so r, f and t add 6, 1 and 3. A
    // leading digit is kept like a letter, and an empty title gives an empty code without padding.
    const std::pair<const char*, const char*> cases[] = {
        {"Ashcraft", "A2613"},
        {"Tymczak", "T5220"},
        {"ACCOUNTANT", "A2535"},
        {"ACOUNTANT", "A2535"},
        {"robert", "R1630"},
        {"Lee", "L0000"},
        {"", ""},
        {"1st", "12300"},
    };
    for (const auto& [title, code] : cases)
        EXPECT_EQ(SoundCode(title), code) << title;
}

TEST(FindPosition, PrefixExactAndMisses) {
    const auto data =
        Block({"BOOKKEEPER", "CALL CENTER MANAGER", "CASHIER", "CASHIER II", "TELLER"});
    struct Case {
        const char* title;
        bool exact;
        bool returnId;
        bool found;
        std::uint16_t pos;
    };
    // Without exact, a title matches the first record that begins with it, whatever the case: "ca"
    // meets CALL CENTER MANAGER, position 2 or id 101. "CASHIER I" passes over CASHIER and stops
    // at CASHIER II, position 4. With exact, "CASH" is a miss.
    const Case cases[] = {
        {"CA", false, false, true, 2},     {"ca", false, true, true, 101},
        {"cashier", true, false, true, 3}, {"CASHIER I", false, false, true, 4},
        {"CASH", true, false, false, 0},   {"ZEBRA", false, false, false, 0},
        {"A", false, false, false, 0},     {"T", false, false, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // 999 lies outside 1 to 5, so a miss that left pos untouched would fail the range check
        // below.
        std::uint16_t pos = 999;
        EXPECT_EQ(FindPosition(*data, c.title, pos, c.exact, c.returnId), c.found);
        if (c.found)
            EXPECT_EQ(pos, c.pos);
        else
            EXPECT_TRUE(pos >= 1 && pos <= 5) << "the last index probed, got " << pos;
    }
    // Starts at a value other than 0 to show that an empty block sets pos to 0.
    std::uint16_t pos = 7;
    EXPECT_FALSE(FindPosition(*Block({}), "CA", pos, false, false));
    EXPECT_EQ(pos, 0);
}

TEST(FindPosition, FirstOfManyEqualPrefixes) {
    // Positions 2 to 7 all match "B", and so does the middle of the block. The search must go on
    // to the first match, not stop at whichever it meets.
    const auto data = Block({"A", "B1", "B2", "B3", "B4", "B5", "B6", "C"});
    std::uint16_t pos = 0;
    ASSERT_TRUE(FindPosition(*data, "B", pos, false, false));
    EXPECT_EQ(pos, 2);
}

TEST(FindPositionSoundsSimilar, MeetsTheTitleOnItsPath) {
    // ACOUNTANT and ACCOUNTANT share the code A2535. ZOOKEEPER has the same digits as BOOKKEEPER
    // but another first letter, Z2160 against B2160, so it is a miss.
    const auto data = Block({"ACCOUNTANT", "BOOKKEEPER", "CASHIER"});
    std::uint16_t pos = 0;
    EXPECT_TRUE(FindPositionSoundsSimilar(*data, "ACOUNTANT", pos, true));
    EXPECT_EQ(pos, 100);
    EXPECT_FALSE(FindPositionSoundsSimilar(*data, "ZOOKEEPER", pos, false));
    EXPECT_FALSE(FindPositionSoundsSimilar(*Block({}), "A", pos, false));
    EXPECT_EQ(pos, 0);
}

TPosDataRec Rec(std::int32_t dot) {
    TPosDataRec r{};
    r.dot = dot;
    return r;
}

TEST(PosInAreaAndSic, IndustryKeyStateAndHybridRules) {
    // Each map line pairs an industry key with a job code, and each matrix line gives a state's
    // figure for an industry, where 0 counts as no data. "54" is looked up as 5400, and "!12"
    // takes the lines under key 0.
    const std::vector<posformat::TJobIndustryEntry> map{{5400, 1}, {0, 2}, {8062, 3}};
    const std::vector<posformat::TStateMatrixEntry> matrix{{{'O', 'H'}, 8062, 0},
                                                           {{'C', 'A'}, 8062, 7}};
    struct Case {
        const char* industry;
        const char* state;
        std::int32_t dot;
        bool byDefault;
        bool expected;
    };
    // The first two rows have no industry, so byDefault is the answer. In the others byDefault is
    // the opposite of the expected result, so falling back on it would fail. "Ohio" is not a
    // two-letter state and sets no limit, while NY has no matrix line and gives false.
    const Case cases[] = {
        {"", "", 1, true, true},        {"0000", "", 1, false, false},
        {"54", "", 1, false, true},     {"54", "", 3, true, false},
        {"!12", "", 2, false, true},    {"8062", "", -1, true, false},
        {"8062", "OH", 3, true, false}, {"8062", "ca", 3, false, true},
        {"8062", "NY", 3, true, false}, {"8062", "Ohio", 3, false, true},
        {"80621", "", 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.industry) + "/" + c.state + "/" + std::to_string(c.dot));
        TIndustryRelevance rel;
        rel.SetMaps(posformat::TIndustryMaps(map, matrix));
        rel.SetOrgSicAndState(c.industry, c.state);
        // The folder does not exist, so an attempt to read it in spite of SetMaps would show up as
        // an error.
        EXPECT_EQ(rel.PosInAreaAndSic(Rec(c.dot), c.byDefault, "/nonexistent"), c.expected);
        // Asked again, the answer comes from what the first question gathered.
        EXPECT_EQ(rel.PosInAreaAndSic(Rec(c.dot), c.byDefault, "/nonexistent"), c.expected);
    }
}

// A whole list's worth of questions, answered once the industry's codes are gathered, agrees
// with the map line by line; a change of industry or state gathers them again.
TEST(PosInAreaAndSic, EveryRowAgreesWithTheMapAcrossIndustryChanges) {
    std::vector<posformat::TJobIndustryEntry> map;
    // The two industries' lines are interleaved. For example, k = 3 gives code 24 under 8062, and
    // k = 4 gives code 32 under 5400.
    for (std::uint32_t k = 0; k < 3000; ++k) // neighbouring and spread codes, crowded slots
        map.push_back({static_cast<std::uint16_t>(k % 3 == 0 ? 8062 : 5400), k * 7 + k % 5});
    map.push_back({8062, 999'999'999}); // the largest code a line can hold
    const std::vector<posformat::TStateMatrixEntry> matrix{{{'C', 'A'}, 8062, 7},
                                                           {{'C', 'A'}, 5400, 0}};
    const posformat::TIndustryMaps maps(map, matrix);
    TIndustryRelevance rel;
    rel.SetMaps(maps);
    // Edge values: negative codes, a 0 that 8062 does list, the largest code and the one after it,
    // and the largest 32-bit integer.
    std::vector<std::int32_t> dots{-1, -2, 0, 999'999'999, 1'000'000'000, 2'147'483'647};
    for (std::int32_t d = 0; d < 25'000; d += 3)
        dots.push_back(d);
    struct Setting {
        const char* industry;
        const char* state;
        bool stateHasData;
    };
    // The second and third settings differ in the state alone, so codes kept from the second would
    // give wrong answers in the third.
    for (const Setting& s : {Setting{"8062", "CA", true}, Setting{"5400", "", true},
                             Setting{"5400", "CA", false}, Setting{"8062", "", true}}) {
        SCOPED_TRACE(std::string(s.industry) + "/" + s.state);
        rel.SetOrgSicAndState(s.industry, s.state);
        const auto key = static_cast<std::uint16_t>(std::stoi(s.industry));
        for (int pass = 0; pass < 2; ++pass)
            for (const std::int32_t d : dots) {
                // The sign is tested first, because -1 cast to unsigned would become 4294967295
                // and be looked up as a code.
                const bool expected =
                    d >= 0 && s.stateHasData && maps.Typical(key, static_cast<std::uint32_t>(d));
                ASSERT_EQ(rel.PosInAreaAndSic(Rec(d), true, "/nonexistent"), expected)
                    << "Pelt " << d << ", pass " << pass;
            }
    }
}

TEST(PosInAreaAndSic, FilesReadOnceAndAMissingOneReportedOnce) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("h10-maps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "JobIndustryMap.dat") << "8062,000000003\r\n";
    TIndustryRelevance missing;
    missing.SetOrgSicAndState("8062", "CA");
    // The job map is there but the state matrix is not. The second answer is false although code 3
    // is in the map and the default is true.
    EXPECT_THROW(missing.PosInAreaAndSic(Rec(3), true, dir), base::EFOpenError);
    EXPECT_FALSE(missing.PosInAreaAndSic(Rec(3), true, dir)) << "no second error; not typical";

    std::ofstream(dir / "StateSkarnMatrix.dat") << "CA,8062,5\r\n";
    // A new object is needed, since the one above remembers that its read failed.
    TIndustryRelevance ok;
    ok.SetOrgSicAndState("8062", "CA");
    EXPECT_TRUE(ok.PosInAreaAndSic(Rec(3), false, dir));
    std::filesystem::remove(dir / "JobIndustryMap.dat");
    EXPECT_TRUE(ok.PosInAreaAndSic(Rec(3), false, dir)) << "kept in memory after the first read";

    std::ofstream(dir / "JobIndustryMap.dat") << "8062;000000003\r\n";
    // The semicolon breaks the line format. This object reads the folder itself, so it meets the
    // error although the previous one still holds good maps.
    TIndustryRelevance bad;
    bad.SetOrgSicAndState("8062", "");
    EXPECT_THROW(bad.PosInAreaAndSic(Rec(3), true, dir), codec::EFormatError);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace movra::poslib
