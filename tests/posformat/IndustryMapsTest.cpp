/*
 * Tests two comma-separated text files, one linking industry codes to Pelt codes and one giving a
 * number per state and industry, and the lookups built from both. The writers sort and normalise
 * entries, the readers accept looser lines but report a malformed one with file, line and fault.
 * TIndustryMaps takes the decoded kind of entries directly, so its test needs no file text.
 */
#include "posformat/IndustryMaps.h"

#include "codec/FormatError.h"

#include <gtest/gtest.h>
#include <string>

namespace movra::posformat {
namespace {

// This is a view into s, not a copy. A temporary string passed here lives to the end of the full
// expression, which is long enough because the decoders return vectors of their own.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Text(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

TEST(IndustryMaps, JobMapRoundTripsSortedWithLeadingZeros) {
    // The writer sorts by industry and then by Pelt code, so 8062 with 1 moves ahead of 8062 with
    // 75203010, and it pads the codes to four and nine digits.
    const std::vector<TJobIndustryEntry> entries{{8062, 75203010}, {54, 7}, {8062, 1}};
    const auto bytes = EncodeJobIndustryMap(entries);
    EXPECT_EQ(Text(bytes), "0054,000000007\r\n8062,000000001\r\n8062,075203010\r\n");
    const std::vector<TJobIndustryEntry> sorted{{54, 7}, {8062, 1}, {8062, 75203010}};
    EXPECT_EQ(DecodeJobIndustryMap(bytes), sorted);
}

TEST(IndustryMaps, StateMatrixRoundTripsInCapitalsKeepingNumbers) {
    TStateMatrixEntry a{{'o', 'h'}, 8062, 0};
    TStateMatrixEntry b{{'C', 'A'}, 6021, -3};
    TStateMatrixEntry c{{'C', 'A'}, 54, 120000};
    const auto bytes = EncodeStateMatrix({a, b, c});
    EXPECT_EQ(Text(bytes), "CA,0054,120000\r\nCA,6021,-3\r\nOH,8062,0\r\n");
    const auto back = DecodeStateMatrix(bytes);
    ASSERT_EQ(back.size(), 3u);
    // Entry a went in as "oh" and comes back in capitals, so the expected value is spelled out
    // instead of comparing with a.
    EXPECT_EQ(back[2], (TStateMatrixEntry{{'O', 'H'}, 8062, 0}));
    EXPECT_EQ(back[1], b);
}

TEST(IndustryMaps, ReadersAcceptLooseLinesAndSkipEmptyOnes) {
    // Empty lines, a lone LF or CR, blanks around a field and a last line without an end are all
    // accepted; the codes still have exactly four and nine digits.
    const auto map = DecodeJobIndustryMap(Bytes("\n 8062 , 000000123 \n\r\n5400,999999999"));
    EXPECT_EQ(map, (std::vector<TJobIndustryEntry>{{8062, 123}, {5400, 999999999}}));
    const auto matrix = DecodeStateMatrix(Bytes("ny,8062,+5\r"));
    ASSERT_EQ(matrix.size(), 1u);
    EXPECT_EQ(matrix[0], (TStateMatrixEntry{{'N', 'Y'}, 8062, 5}));
}

TEST(IndustryMaps, MalformedLinesNameFileLineAndFault) {
    struct Case {
        bool matrix;
        std::string text;
        std::string expected;
    };
    // The good first line of the first case shows that lines count from 1. One field too many
    // gives the same fault as one missing, and a number too large to hold is reported as not
    // whole.
    const Case cases[] = {
        {false, "8062,000000001\r\n8062", "JobIndustryMap.dat: line 2: expected an industry code"},
        {false, "806,000000001", "line 1: the industry code is not four digits"},
        {false, "80A2,000000001", "the industry code is not four digits"},
        {false, "8062,12345678", "the Pelt code is not nine digits"},
        {false, "8062,00000000x", "the Pelt code is not nine digits"},
        {false, "8062,000000001,3", "expected an industry code"},
        {true, "CA,8062", "StateSkarnMatrix.dat: line 1: expected a state"},
        {true, "C1,8062,3", "the state is not two letters"},
        {true, "CAL,8062,3", "the state is not two letters"},
        {true, "CA,806,3", "the industry code is not four digits"},
        {true, "CA,8062,", "the number is not a whole number"},
        {true, "CA,8062,3x", "the number is not a whole number"},
        {true, "CA,8062,99999999999", "the number is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            if (c.matrix)
                DecodeStateMatrix(Bytes(c.text));
            else
                DecodeJobIndustryMap(Bytes(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const codec::EFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(IndustryMaps, InMemoryLookups) {
    const std::vector<TJobIndustryEntry> map{
        {8062, 75203010}, {6021, 211362010}, {5400, 290477014}};
    // OH with 8062 stores 0 and its lookup gives 0, while OH with 6021 has no line and gives no
    // value, so a caller can tell the two apart. CA with 6021 is there twice, with 3 and then 0.
    std::vector<TStateMatrixEntry> matrix{{{'O', 'H'}, 8062, 0},
                                          {{'C', 'A'}, 8062, 14},
                                          {{'C', 'A'}, 6021, 3},
                                          {{'C', 'A'}, 6021, 0}};
    const TIndustryMaps maps(map, matrix);
    EXPECT_TRUE(maps.Typical(8062, 75203010));
    EXPECT_TRUE(maps.Typical(5400, 290477014));
    EXPECT_FALSE(maps.Typical(8062, 211362010));
    // 10000 lies beyond the four-digit codes and must simply give false.
    EXPECT_FALSE(maps.Typical(10000, 0));
    EXPECT_EQ(maps.StateCount('c', 'a', 8062), 14);
    EXPECT_EQ(maps.StateCount('O', 'H', 8062), 0);
    EXPECT_EQ(maps.StateCount('C', 'A', 6021), 3)
        << "the first line of a state and industry counts";
    EXPECT_EQ(maps.StateCount('O', 'H', 6021), std::nullopt);
    EXPECT_EQ(TIndustryMaps().StateCount('C', 'A', 8062), std::nullopt);
}

TEST(IndustryMaps, IndustryCodeParsing) {
    // 0000 is a valid code, so failure cannot be reported as 0 and comes back as an empty
    // optional. Unlike the file readers, this function gets no blanks to trim: exactly four digits
    // count.
    EXPECT_EQ(ParseIndustryCode("0000"), 0);
    EXPECT_EQ(ParseIndustryCode("8062"), 8062);
    for (const char* bad : {"", "54", "54000", "!000", "80 2"})
        EXPECT_EQ(ParseIndustryCode(bad), std::nullopt) << bad;
}

} // namespace
} // namespace movra::posformat
