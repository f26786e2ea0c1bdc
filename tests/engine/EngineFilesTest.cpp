// The engine's two release files: movrawin.geo and MovraWin.int round-trip through their
// writers, are looked up by binary search, and damaged files are refused with a message that
// names the file and what is wrong.
#include "EngineTestSupport.h"
#include "engine/GeoDiffFile.h"
#include "engine/IntlPosFile.h"

#include <bit>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace movra::engine {
namespace {

using codec::EFormatError;

// Nine records in ascending order of city, then group, as the writer demands. At 40 bytes each
// they make 360 bytes, and the damage tests count their offsets from this order. City 40000 does
// not fit a signed 16-bit number, so a reader that took the code as signed would fail the round
// trip.
std::vector<TGeoDiffRec> SampleGeo() {
    std::vector<TGeoDiffRec> v;
    for (std::uint16_t city : {3, 17, 40000})
        for (std::uint16_t group : {111, 132, 539}) {
            TGeoDiffRec r;
            r.cityCode = city;
            r.socGroup = group;
            for (std::size_t k = 0; k < kGeoDiffPoints; ++k)
                r.d[k] = 0.01f * static_cast<float>(city % 7) - 0.002f * static_cast<float>(k);
            v.push_back(r);
        }
    return v;
}

// The keys ascend as signed numbers; compared as unsigned, -5 would belong after 2147483647. Only
// entries 1, 2 and 25 are filled, which leaves a gap of unused ones between them for the lookup
// tests.
std::vector<TIntlPosRec> SampleIntl() {
    std::vector<TIntlPosRec> v;
    for (std::int32_t key : {-5, 0, 123456789, 2147483647}) {
        TIntlPosRec r;
        r.key = key;
        r.entries[0] = {193, 50000, 0.0};
        r.entries[1] = {30, 61000, 0.01};
        r.entries[24] = {83, 47000, -0.125};
        v.push_back(r);
    }
    return v;
}

// Catches the format error alone, so an exception of another type still fails the test. The fixed
// text for a call that does not throw shows up in the failed comparison.
std::string MessageOf(auto&& f) {
    try {
        f();
    } catch (const EFormatError& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(GeoDiffFile, RoundTripsAndKeepsTheRecordLayout) {
    const auto recs = SampleGeo();
    const auto bytes = EncodeGeoDiffFile(recs);
    ASSERT_EQ(bytes.size(), recs.size() * kGeoDiffRecordSize);
    EXPECT_EQ(DecodeGeoDiffFile(bytes), recs);
    // Record 2: city 3 (bytes 0..1), group 132 (2..3), d_8 at offset 36.
    const std::uint8_t* r2 = bytes.data() + kGeoDiffRecordSize;
    EXPECT_EQ(r2[0] | r2[1] << 8, 3);
    EXPECT_EQ(r2[2] | r2[3] << 8, 132);
    float d8;
    // The nine floats follow the 4-byte key, so the last one starts at 4 + 8 * 4 = 36. Copying the
    // bytes avoids reading a float through a pointer of another type.
    std::memcpy(&d8, r2 + 36, 4);
    EXPECT_EQ(d8, recs[1].d[8]);
    EXPECT_TRUE(DecodeGeoDiffFile({}).empty());
}

TEST(GeoDiffFile, FindsEveryKeyAndNothingElse) {
    const auto recs = SampleGeo();
    for (const auto& r : recs) {
        const auto* f = FindGeoDiff(recs, r.cityCode, r.socGroup);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(*f, r);
    }
    // Three kinds of miss: a group between two stored groups of a known city, a city between two
    // stored cities, and a key past the last record.
    EXPECT_EQ(FindGeoDiff(recs, 3, 112), nullptr);
    EXPECT_EQ(FindGeoDiff(recs, 4, 111), nullptr);
    EXPECT_EQ(FindGeoDiff(recs, 65535, 999), nullptr);
    EXPECT_EQ(FindGeoDiff({}, 3, 111), nullptr);
}

TEST(GeoDiffFile, RefusesDamagedFiles) {
    const auto good = EncodeGeoDiffFile(SampleGeo());
    auto cut = good;
    // Nine records make 360 bytes, and three fewer give the 357 in the message.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(MessageOf([&] { DecodeGeoDiffFile(cut); }),
              "movrawin.geo: 357 bytes is not a whole number of 40-byte records");

    auto swapped = good; // records 1 and 2 exchanged
    // Record 1 now holds group 132 and record 2 group 111. The fault is reported at the record
    // that fails to rise above the one before it, hence record 2.
    std::swap_ranges(swapped.begin(), swapped.begin() + 40, swapped.begin() + 40);
    EXPECT_EQ(MessageOf([&] { DecodeGeoDiffFile(swapped); }),
              "movrawin.geo: record 2 (area 3, group 111) is out of order or repeated");

    auto nan = good;
    const float q = std::numeric_limits<float>::quiet_NaN();
    // Skips four records, the 4-byte key of the fifth and two floats. That is the third
    // differential of city 17, group 132; the message counts records and differentials from 1.
    std::memcpy(nan.data() + 40 * 4 + 4 + 4 * 2, &q, 4);
    EXPECT_EQ(MessageOf([&] { DecodeGeoDiffFile(nan); }),
              "movrawin.geo: record 5 (area 17, group 132): differential 3 is not a number");

    // The writer refuses a repeated key too, but with invalid_argument, since the fault lies in
    // the caller's data and not in a file.
    auto repeat = SampleGeo();
    repeat[1] = repeat[0];
    EXPECT_THROW(EncodeGeoDiffFile(repeat), std::invalid_argument);
}

TEST(GeoDiffFile, LoadsFromTheFolderWhateverTheCase) {
    test::TTempFolder dir;
    // A missing file is an ordinary result here and gives an empty optional, while the
    // international file below throws when it is missing.
    EXPECT_FALSE(LoadGeoDiffFile(dir.Path()).has_value());
    dir.Write("MOVRAWIN.GEO", EncodeGeoDiffFile(SampleGeo()));
    const auto loaded = LoadGeoDiffFile(dir.Path());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, SampleGeo());
    // One byte more than a whole record: a file that is present but damaged throws and is not
    // treated as missing.
    const std::vector<std::uint8_t> damaged(41, 0);
    dir.Write("MOVRAWIN.GEO", damaged);
    EXPECT_THROW(LoadGeoDiffFile(dir.Path()), EFormatError);
}

TEST(IntlPosFile, RoundTripsAndKeepsTheRecordLayout) {
    const auto recs = SampleIntl();
    const auto bytes = EncodeIntlPosFile(recs);
    ASSERT_EQ(bytes.size(), recs.size() * kIntlPosRecordSize);
    EXPECT_EQ(DecodeIntlPosFile(bytes), recs);
    // Record 3, entry 2: country at 4 + 13, pay after it, the Double after that.
    const std::uint8_t* e2 = bytes.data() + 2 * kIntlPosRecordSize + 4 + 13;
    EXPECT_EQ(e2[0], 30);
    std::int32_t pay;
    double mod;
    // An entry takes 13 bytes: one for the country, four for the pay and eight for the modifier.
    // The pay therefore starts at an odd offset, and memcpy reads it without needing alignment.
    // With the 4-byte key, 25 entries make the 329-byte record.
    std::memcpy(&pay, e2 + 1, 4);
    std::memcpy(&mod, e2 + 5, 8);
    EXPECT_EQ(pay, 61000);
    EXPECT_EQ(mod, 0.01);
}

TEST(IntlPosFile, FindsSignedKeysAndTheFirstEntryOfACountry) {
    auto recs = SampleIntl();
    for (const auto& r : recs)
        EXPECT_EQ(FindIntlPosRec(recs, r.key), &r);
    EXPECT_EQ(FindIntlPosRec(recs, 1), nullptr);
    // The smallest 32-bit number, written as a subtraction because 2147483648 on its own does not
    // fit an int.
    EXPECT_EQ(FindIntlPosRec(recs, -2147483647 - 1), nullptr);
    auto& r = recs[2];
    r.entries[7].country = 30; // a later entry for the same country is not the one used
    // Positions are counted from 1, so entries[0] answers 1 and entries[24] answers 25; -1 means
    // no match.
    EXPECT_EQ(IntlEntryIndex(r, 193), 1);
    EXPECT_EQ(IntlEntryIndex(r, 30), 2);
    EXPECT_EQ(IntlEntryIndex(r, 83), 25);
    EXPECT_EQ(IntlEntryIndex(r, 44), -1);
    EXPECT_EQ(IntlEntryIndex(r, 0), 3); // an unknown country meets the first unused entry
    // Gives each unused entry a country. With no zero left, looking up country 0 finds nothing.
    for (auto& e : r.entries)
        e.country = e.country ? e.country : 44;
    EXPECT_EQ(IntlEntryIndex(r, 0), -1);
}

TEST(IntlPosFile, RefusesDamagedFiles) {
    const auto good = EncodeIntlPosFile(SampleIntl());
    auto cut = good;
    // Four records of 329 bytes make 1316, less the one removed.
    cut.pop_back();
    EXPECT_EQ(MessageOf([&] { DecodeIntlPosFile(cut); }),
              "MovraWin.int: 1315 bytes is not a whole number of 329-byte records");

    auto unsorted = good; // key of record 2 made larger than record 3's
    const std::int32_t big = 200000000;
    // Record 2 itself still rises above -5, so the check first fails at record 3, whose 123456789
    // is below 200000000.
    std::memcpy(unsorted.data() + kIntlPosRecordSize, &big, 4);
    EXPECT_EQ(MessageOf([&] { DecodeIntlPosFile(unsorted); }),
              "MovraWin.int: record 3 (key 123456789) is out of order or repeated");

    auto inf = good;
    const double h = std::numeric_limits<double>::infinity();
    // Offset 4 + 13 * 3 + 5 passes the key, three entries, and the country and pay of the fourth.
    // The sample never fills that entry, so the check on the modifier covers unused entries as
    // well.
    std::memcpy(inf.data() + 4 + 13 * 3 + 5, &h, 8);
    EXPECT_EQ(MessageOf([&] { DecodeIntlPosFile(inf); }),
              "MovraWin.int: record 1 (key -5): the incentive addition of entry 4 is not a "
              "number");

    test::TTempFolder dir;
    // rfind with start 0 returns 0 only if the message begins with this text. The folder at its
    // end differs from run to run and is left out of the comparison.
    EXPECT_EQ(MessageOf([&] { LoadIntlPosFile(dir.Path()); })
                  .rfind("MovraWin.int: the file "
                         "cannot be found in ",
                         0),
              0u);
    dir.Write("movrawin.INT", good);
    EXPECT_EQ(LoadIntlPosFile(dir.Path()), SampleIntl());
}

} // namespace
} // namespace movra::engine
