/*
 * Pins down the ZIP code file byte by byte, together with the checks made on reading it, the sort,
 * the search and the packing of coordinates into 16-bit words. The file tests start from one small
 * sample that is already in search order, then encode it, damage it or reorder it. Decoding
 * refuses records that are out of order, since the search halves its range and depends on that
 * order.
 */
#include "refdata/areas/ZipData.h"

#include "refdata/areas/AreaFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>

namespace movra::refdata::areas {
namespace {

using codec::EFormatError;
using Bytes = std::vector<std::uint8_t>;

// The record starts zeroed, so a caller that gives no coordinates gets 0 for both.
TZipCodeFileRec Zip(std::string_view zip, std::string_view city, std::string_view st,
                    std::uint16_t code, double lon = 0, double lat = 0) {
    TZipCodeFileRec r{};
    r.zip.Set(zip);
    r.poCity.Set(city);
    r.poState.Set(st);
    r.tolvaneCityCode = code;
    r.long_ = lon;
    r.lat = lat;
    return r;
}

// Codes ascend with digits before letters, as in "60601" before "K1A0B1". The tests refer to these
// records by position, so adding or moving one changes their expected numbers.
std::vector<TZipCodeFileRec> Sample() {
    return {Zip("02108", "Boston", "MA", 14460, -71.0654, 42.3576),
            Zip("10001", "New York", "NY", 35620, -73.9967, 40.7484),
            Zip("10005", "New York", "NY", 35620),
            Zip("60601", "Chicago", "IL", 16980),
            Zip("K1A0B1", "Ottawa", "ON", 51010),
            Zip("SW1A1AA", "London", "UK", 52001)};
}

// Compares the fields and not the raw memory, so bytes behind a short string do not count. Exact
// equality suits the doubles because they are stored as they are, not rounded.
bool SameRecord(const TZipCodeFileRec& a, const TZipCodeFileRec& b) {
    return a.zip.Get() == b.zip.Get() && a.poCity.Get() == b.poCity.Get() &&
           a.poState.Get() == b.poState.Get() && a.tolvaneCityCode == b.tolvaneCityCode &&
           a.long_ == b.long_ && a.lat == b.lat;
}

TEST(ZipFile, RoundTripsWithFieldsAtTheirOffsets) {
    const auto records = Sample();
    const auto bytes = EncodeZipFile(records);
    ASSERT_EQ(bytes.size(), records.size() * kZipRecordSize);
    // Strings carry a length byte first. The code takes bytes 0 to 7, the city 8 to 38, the state
    // 39 to 41, the city code 42 and 43, and the two doubles 44 to 59, which makes 60.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 6), "02108");
    EXPECT_EQ(bytes[8], 6); // "Boston"
    EXPECT_EQ(bytes[39], 2);
    EXPECT_EQ(bytes[40], 'M');
    std::uint16_t code;
    std::memcpy(&code, bytes.data() + 42, 2);
    EXPECT_EQ(code, 14460);
    // Copied out with memcpy because offset 44 is not a multiple of 8, so the bytes cannot simply
    // be read in place as a double.
    double lon, lat;
    std::memcpy(&lon, bytes.data() + 44, 8);
    std::memcpy(&lat, bytes.data() + 52, 8);
    EXPECT_DOUBLE_EQ(lon, -71.0654);
    EXPECT_DOUBLE_EQ(lat, 42.3576);

    const auto back = DecodeZipFile(bytes);
    ASSERT_EQ(back.size(), records.size());
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(SameRecord(back[i], records[i])) << i;
}

TEST(ZipFile, DamagedFilesAreNamedErrors) {
    const auto good = EncodeZipFile(Sample());
    struct Case {
        const char* what;
        Bytes bytes;
        const char* says;
    };
    Bytes cut(good.begin(), good.end() - 1);
    Bytes longZip = good;
    longZip[0] = 8; // above the code's capacity of 7
    Bytes longState = good;
    // This is the state's length byte in the second record, at 60 + 39 = 99; a length of 3 exceeds
    // the two characters the field holds.
    longState[kZipRecordSize + 39] = 3;
    auto swapped = Sample();
    // The codes now run 02108, 60601, 10005, so the order first breaks at index 2, which the
    // message counts from one as record 3.
    std::swap(swapped[1], swapped[3]);
    const Case cases[] = {
        {"part record", cut, "whole number of 60-byte records"},
        {"code length", longZip, "ZIP code"},
        {"state length", longState, "post-office state"},
        {"out of order", EncodeZipFile(swapped), "record 3"},
    };
    for (const auto& c : cases) {
        try {
            DecodeZipFile(c.bytes);
            // Reached when decoding did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFormatError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("zipdata.dat"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << c.what << ": " << text;
        }
    }
    // No bytes means no records, which is valid and not an error.
    EXPECT_TRUE(DecodeZipFile({}).empty());
}

TEST(ZipFile, SortPutsCodesInTheOrderTheSearchExpects) {
    auto records = Sample();
    std::reverse(records.begin(), records.end());
    SortZipRecords(records);
    // Decoding checks the order itself, so the absence of an error shows that the sort and the
    // search agree on it.
    EXPECT_NO_THROW(DecodeZipFile(EncodeZipFile(records)));
    EXPECT_EQ(records.front().zip.Get(), "02108");
    EXPECT_EQ(records.back().zip.Get(), "SW1A1AA");
}

TEST(ZipFile, SearchFindsEqualCodeOrTheLastRecordProbed) {
    const auto records = Sample(); // 02108 10001 10005 60601 K1A0B1 SW1A1AA
    struct Case {
        const char* typed;
        int found;
    };
    // A miss still gives an index, so a caller has to compare the code found with the one typed.
    // ZZZZZ probes 2, 4 and 5 and ends at 5; 00000 probes 2 and 0 and ends at 0. Typed codes are
    // first put in upper case and lose their blanks.
    const Case cases[] = {
        {"10001", 1},
        {"sw1a 1aa", 5},
        {" k1a 0b1 ", 4},
        // 10003: probes 10005 (index 2), 02108 (0), 10001 (1) -> 1
        {"10003", 1},
        // 20000: probes index 2 (10005 below), 4 (K1A0B1 above), 3 (60601 above) -> 3
        {"20000", 3},
        {"00000", 0},
        {"ZZZZZ", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindZipRecord(records, NormalizeZipKey(c.typed)), c.found) << c.typed;
    // With no records there is nothing to probe, and -1 says so.
    EXPECT_EQ(FindZipRecord({}, "10001"), -1);
}

TEST(AreaCoordinates, WestAndSouthSurviveTheWordFields) {
    const struct {
        double degrees;
        std::uint16_t word;
    } cases[] = {{40.75, 4075},  {-73.94, 58142}, {-33.87, 62149},
                 {180.0, 18000}, {-180.0, 47536}, {0.0, 0}};
    for (const auto& c : cases) {
        // The word holds hundredths of a degree, with negatives wrapped at 65536: -73.94 becomes
        // -7394, and 65536 - 7394 = 58142.
        EXPECT_EQ(CoordinateWord(c.degrees), c.word) << c.degrees;
        EXPECT_DOUBLE_EQ(CoordinateDegrees(c.word), c.degrees) << c.degrees;
    }
    // 18001 would still fit the signed range of the word, so the limit is set by the degrees and
    // not by the storage.
    EXPECT_THROW(CoordinateWord(180.01), std::out_of_range);
    // NaN compares false with both limits, so a plain test for too large or too small would miss
    // it.
    EXPECT_THROW(CoordinateWord(std::nan("")), std::out_of_range);
}

} // namespace
} // namespace movra::refdata::areas
