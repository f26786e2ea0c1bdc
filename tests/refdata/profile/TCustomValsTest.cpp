// The custom x-values of the experience tables: which values a position is tabulated at, and
// block 1 of the profile file, whole, missing or damaged.

#include "refdata/profile/TCustomVals.h"

#include "OrgTestSupport.h"
#include "base/TMyFileStream.h"
#include "platform/TMessages.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>

namespace movra::refdata::profile {
namespace {

using test::kDataDate;
using test::TOrgWorld;

// Builds a record that is zero except for xAxis. The value is narrowed to eight bits, so it must
// not exceed 127.
posformat::TAllPosDataRec Position(int xAxis) {
    posformat::TAllPosDataRec p{};
    p.xAxis = static_cast<std::int8_t>(xAxis);
    return p;
}

// Copies the first n entries; n must not be larger than the array.
std::vector<double> Col0(const TCustomVals& v, int n) {
    return {v.BaseTableCol0Vals.begin(), v.BaseTableCol0Vals.begin() + n};
}

// Fills the rest of the array with zeros, which end the list. The copy checks no bounds, so the
// values must fit in the array.
TValsArray List(std::initializer_list<double> values) {
    TValsArray a{};
    std::copy(values.begin(), values.end(), a.begin());
    return a;
}

// Loads the industry into the profile. For executive positions this decides which size measure,
// and so which custom list, is used.
void UseIndustry(TOrgWorld& w, const char* code) {
    w.sic->ReadSicData(code, industry::indSIC, w.org->Data.SicData, industry::kCountryUS);
}

TEST(CustomVals, ColumnZeroOfOrdinaryPositions) {
    TOrgWorld w;
    TCustomVals v(*w.org);
    struct Case {
        const char* what;
        int xAxis;
        bool all;
        TValsArray years;
        TSortOrder order;
        std::vector<double> col0;
    };
    // The cap in numbers: xAxis 20 would allow 40 years, but the rows stop at 35.
    std::vector<double> all35;
    for (int y = 35; y >= 1; --y)
        all35.push_back(y);
    // The defaults are 1, xAxis and twice xAxis, so 10 gives 1, 10, 20. Custom values above the
    // maximum are dropped: for 15 the maximum is 30, so 40 goes and the single 5 left is too few,
    // which brings the defaults back. Two values left get the maximum as a third, and 4, 12
    // becomes 4, 12, 30. Equal values count once, so 30, 30 is also too few.
    const Case cases[] = {
        {"defaults", 10, false, {}, TSortOrder::soDescending, {20, 10, 1}},
        {"defaults ascending", 10, false, {}, TSortOrder::soAscending, {1, 10, 20}},
        {"every year, at most 35", 20, true, {}, TSortOrder::soDescending, all35},
        {"every year up to 2 xAxis", 3, true, {}, TSortOrder::soAscending, {1, 2, 3, 4, 5, 6}},
        {"one value survives the range",
         15,
         false,
         List({5, 40}),
         TSortOrder::soDescending,
         {30, 15, 1}},
        {"two values and the maximum",
         15,
         false,
         List({4, 12}),
         TSortOrder::soAscending,
         {4, 12, 30}},
        {"the list ends at its first 0",
         15,
         false,
         List({2, 0, 8, 9}),
         TSortOrder::soAscending,
         {1, 15, 30}},
        {"custom list in order",
         15,
         false,
         List({9, 3, 27, 6}),
         TSortOrder::soDescending,
         {27, 9, 6, 3}},
        {"no rise: the defaults", 15, false, List({30, 30}), TSortOrder::soAscending, {1, 15, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the case's own settings, as it would wipe them; it keeps one case from
        // inheriting the lists of another.
        v.SetAllToNull();
        v.all = c.all;
        v.years = c.years;
        v.SortOrder = c.order;
        const int n = v.FillCol0(Position(c.xAxis));
        EXPECT_EQ(n, static_cast<int>(c.col0.size()));
        EXPECT_EQ(Col0(v, n), c.col0);
        // A zero follows the last value, so the array needs room for one entry more than the
        // count.
        EXPECT_EQ(v.BaseTableCol0Vals[static_cast<std::size_t>(n)], 0.0);
    }
}

TEST(CustomVals, ColumnZeroOfExecutivePositionsFollowsTheSizeMeasure) {
    TOrgWorld w;
    TCustomVals v(*w.org);
    w.org->SetDefaults(); // revenue 100 million
    v.SortOrder = TSortOrder::soAscending;
    const auto exec = Position(95);
    struct Case {
        const char* industry;
        double size;
        std::vector<double> col0;
    };
    // Inside the range the rows are a tenth of the size, the size and ten times the size. Below it
    // they are 1, 5 and 10 times the minimum of 1 million; above it, a tenth, a fifth and the
    // whole of the maximum of 30 billion.
    const Case cases[] = {
        {"0000", 100e6, {10e6, 100e6, 1e9}},
        {"0000", 500e3, {1e6, 5e6, 10e6}},   // below the range: from its minimum
        {"0000", 80e9, {3e9, 6e9, 30e9}},    // above: from its maximum
        {"8211", 200e6, {20e6, 200e6, 2e9}}, // the budget
        {"6020", 100e6, {10e6, 100e6, 1e9}}, // assets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.industry) + " " + std::to_string(c.size));
        UseIndustry(w, c.industry);
        // All three measures get the same amount, so each row of the table needs only one size
        // whatever the industry uses.
        w.org->Data.Revenue = w.org->Data.Assets = w.org->Data.FYBudget = c.size;
        v.SetAllToNull();
        v.SortOrder = TSortOrder::soAscending;
        EXPECT_EQ(v.FillCol0(exec), 3);
        EXPECT_EQ(Col0(v, 3), c.col0);
    }
    // Each measure has its own list; all = true does not apply to sizes.
    UseIndustry(w, "6020");
    // The two lists differ, so a pick from the wrong one would show. 5e12 lies above the maximum
    // and is dropped, which leaves three values.
    v.assets = List({5e6, 50e6, 500e6, 5e12});
    v.revs = List({2e6, 3e6, 4e6});
    EXPECT_EQ(v.FillCol0(exec), 3);
    EXPECT_EQ(Col0(v, 3), (std::vector<double>{5e6, 50e6, 500e6}));
    EXPECT_EQ(v.ChosenList(exec), &v.assets);
    UseIndustry(w, "8211");
    EXPECT_EQ(v.ChosenList(exec), &v.emps);
    // A type without a size measure gives no list and no rows, so callers must expect a null
    // pointer here. Positions tabulated by years do not depend on the type.
    w.org->Data.SicData.typ = 'X';
    EXPECT_EQ(v.ChosenList(exec), nullptr);
    EXPECT_EQ(v.FillCol0(exec), 0);
    EXPECT_EQ(v.ChosenList(Position(12)), &v.years);
}

TEST(CustomVals, NewValuesAreStoredSortedInInternalUnits) {
    TOrgWorld w;
    TCustomVals v(*w.org);
    w.org->SetDefaults();
    UseIndustry(w, "8211");
    w.org->ShowEmps = true; // the dialog shows employees; the list keeps budgets
    // Each employee stands for 200,000 of budget here: 25 becomes 5 million, 100 becomes 20
    // million and 1,000 becomes 200 million. The empty text ends the input, so the 70 after it is
    // not stored.
    v.AssignNewVals(Position(95), {"1,000", "25", "100", "", "70"}, true);
    EXPECT_EQ(v.emps, List({5e6, 20e6, 200e6}));
    EXPECT_TRUE(w.org->Modified());
    w.org->SetModified(false);
    // With false as the last argument the list is still replaced and sorted, but the profile is
    // not marked as modified.
    v.AssignNewVals(Position(12), {"3", "1", "7"}, false);
    EXPECT_EQ(v.years, List({1, 3, 7}));
    EXPECT_FALSE(w.org->Modified());
}

TEST(CustomVals, TextsOfTheDialog) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Commas and dots are both read as thousands separators, so "2.500" is 2500 and fractions
    // cannot be entered. Signs, exponents and numbers that are too long give no value, just as
    // blank text does.
    const Case cases[] = {
        {"12", 12},
        {" 1,000,000 ", 1e6},
        {"2.500", 2500},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-5", std::nullopt},
        {"1e6", std::nullopt},
        {"9999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseCustomValue(c.text), c.value);
    }
    EXPECT_EQ(CustomValueText(1500000), "1,500,000");
}

// Reads a whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CustomVals, ProfileBlockRoundTripsAndDamageFallsBackToTheInitialState) {
    TOrgWorld w;
    platform::TScriptedMessages boxes;
    platform::TMessagesScope scope(boxes);
    TCustomVals v(*w.org);
    // Registering ties the values to the profile's load and save, so it has to come before both.
    v.Register(*w.org);
    w.org->Initialize(false);
    v.years = List({2, 4, 8});
    v.revs = List({1e6, 9e6, 90e6});
    v.all = false;
    v.SortOrder = TSortOrder::soAscending;
    const TCustomValsBlock saved = v.Block();
    const std::string path = w.Path("custom.zul");
    ASSERT_TRUE(w.org->SaveToDisk(path));
    const auto file = ReadAll(path);
    // The block directly follows the fixed part and nothing comes after it; the cuts below rely on
    // this layout.
    ASSERT_EQ(file.size(), kZulBlocksAt + kCustomValsBlockSize);

    // Cleared first, so that the values compared after the load can only come from the file.
    v.SetBlock({});
    ASSERT_TRUE(w.org->LoadFromDisk(path));
    EXPECT_EQ(v.Block(), saved);
    EXPECT_EQ(v.SortOrder, TSortOrder::soAscending); // a setting, not in the block

    const std::vector<std::uint8_t> head(file.begin(), file.begin() + kZulBlocksAt);
    auto withBlock = [&](std::vector<std::uint8_t> block) {
        std::vector<std::uint8_t> f = head;
        f.insert(f.end(), block.begin(), block.end());
        return f;
    };
    std::vector<std::uint8_t> block(file.begin() + kZulBlocksAt, file.end());
    auto badAll = block;
    // The block's last byte is the Show All flag.
    badAll.back() = 7;
    auto cut = block;
    cut.resize(500);
    auto notANumber = block;
    // The second value of the assets list is no number: the list ends before it.
    auto nan = std::numeric_limits<double>::quiet_NaN();
    // Three lists of kValsArrayLength doubles stand before years, so its second value begins 8 *
    // (3 * kValsArrayLength + 1) bytes into the block. The bytes are copied because a byte vector
    // cannot simply be written as a double.
    std::memcpy(&notANumber[8 * (3 * kValsArrayLength + 1)], &nan, 8); // years[1]
    TCustomValsBlock yearsCut = saved;
    // Of 2, 4, 8 only the 2 before the bad value is left. The other lists and the flag stay as
    // saved, unlike the cases that lose the whole block.
    yearsCut.years = List({2});

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        TCustomValsBlock expected;
    };
    const Case cases[] = {
        {"a file without the block", head, TCustomValsBlock{}},
        {"a block cut short", withBlock(cut), TCustomValsBlock{}},
        {"Show All neither 0 nor 1", withBlock(badAll), TCustomValsBlock{}},
        {"a value that is no number", withBlock(notANumber), yearsCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = w.Path("damaged.zul");
        {
            // The braces close the stream, which writes out its buffer before the profile is
            // loaded from the same path.
            std::ofstream out(p, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()),
                      static_cast<std::streamsize>(c.bytes.size()));
        }
        // Starts from values that differ from every expected result, so a load that left them
        // alone would fail the check.
        v.SetBlock(saved);
        boxes.shown.clear();
        // Damage in this block does not fail the load: it succeeds without a message and leaves
        // the profile unmodified.
        EXPECT_TRUE(w.org->LoadFromDisk(p));
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(v.Block(), c.expected);
        EXPECT_FALSE(w.org->Modified());
        EXPECT_EQ(ReadAll(p), c.bytes); // the fallback writes nothing
    }

    // A later block that fails the load gives back the values from before the load.
    int calls = 0;
    // Stands in for another block's handler. It throws only on the first call with ok set, so any
    // further call during the recovery gets through.
    w.org->AddLoadSaveProcs(
        [&](base::TMyFileStream&, bool ok, bool, std::int32_t) {
            if (ok && ++calls == 1)
                throw std::runtime_error("later block damaged");
        },
        [](base::TMyFileStream&) {}, 2);
    v.SetBlock(saved);
    EXPECT_FALSE(w.org->LoadFromDisk(path));
    EXPECT_EQ(v.Block(), saved);
}

} // namespace
} // namespace movra::refdata::profile
