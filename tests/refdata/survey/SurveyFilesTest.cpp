/*
 * Checks the byte formats of the survey files by encoding records, decoding them again and
 * comparing the fields, then by feeding in damaged bytes and expecting codec::EFormatError. The
 * encoders double as the source of test data: several damaged cases start from valid output and
 * change a single byte, so the refusal can be put down to that byte. Survey list blocks are read
 * through a start and a length within a larger file, and their limits shorten the list without an
 * error.
 */
#include "refdata/survey/SurveyFiles.h"

#include "codec/FormatError.h"

#include <gtest/gtest.h>

namespace movra::refdata::survey {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds an observation in which code and name vary; the other fields hold fixed values that the
// round trip can compare against.
TGraphPtRec Obs(std::int32_t code, std::string name) {
    TGraphPtRec r;
    r.dotCode = code;
    r.sic = 8062;
    r.areaCode = 350999;
    r.country = 193;
    r.level = 3;
    r.experience100 = 1250;
    r.salary = 61000;
    r.date = 43000.5;
    r.source = 4;
    r.name = std::move(name);
    return r;
}

TEST(SurveyFiles, RecordsSurviveWritingAndReading) {
    TOesAreaRec a;
    a.code = 4212345;
    a.name = "NEW YORK-NEWARK, NY MSA";
    a.key = 360061;
    a.offset = 52;
    a.count = 2;
    a.country = 193;
    // Two records are written so that the second one, checked below, also proves the distance
    // between records.
    const auto areaBytes = EncodeOesAreas({a, a});
    ASSERT_EQ(areaBytes.size(), 2 * kOesAreaRecSize);
    const auto areas = DecodeOesAreas(areaBytes);
    EXPECT_EQ(areas[1].code, a.code);
    EXPECT_EQ(areas[1].name, a.name);
    EXPECT_EQ(areas[1].key, a.key);
    EXPECT_EQ(areas[1].offset, 52);
    EXPECT_EQ(areas[1].count, 2);
    EXPECT_EQ(areas[1].country, 193);
    EXPECT_EQ(areaBytes[kOesAreaRecSize + 66], 193); // the country id is the last byte

    // A negative code and the two ends of an unsigned 16-bit number, 0 and 65535, catch a field
    // read with the wrong sign or width.
    const TReliabRec rel{-5, 30, 111011, 1234, 0, 65535};
    const auto relBytes = EncodeReliab({rel});
    ASSERT_EQ(relBytes.size(), kReliabRecSize);
    const auto r = DecodeReliab(relBytes).at(0);
    EXPECT_EQ(
        std::tie(r.code, r.country, r.soc, r.observations, r.compError, r.popError),
        std::tie(rel.code, rel.country, rel.soc, rel.observations, rel.compError, rel.popError));

    const TSurvPopRec pop{7, 192, 291141, 2500, 9};
    const auto p = DecodeSurvPop(EncodeSurvPop({pop})).at(0);
    EXPECT_EQ(std::tie(p.code, p.country, p.soc, p.population),
              std::tie(pop.code, pop.country, pop.soc, pop.population));

    const auto pts = DecodeGraphPts(EncodeGraphPts({Obs(1, "Harbor Foods"), Obs(2, "")}));
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].name, "Harbor Foods");
    EXPECT_EQ(pts[1].name, "");
    // The first name takes one length byte and 12 characters, so the second starts at 13. An empty
    // name still has an entry of its own.
    EXPECT_EQ(pts[1].nameOffset, 13);
    EXPECT_EQ(pts[0].experience100, 1250);
    EXPECT_DOUBLE_EQ(pts[0].date, 43000.5);
}

// Damaged files are refused with the file named, never read past their end.
TEST(SurveyFiles, DamagedBytesAreRefusedNamingTheFile) {
    // The layout is a four-byte count, then a record of 35 bytes, then the name table. The offsets
    // 4 + 30 and 4 + 35 below reach the record's name offset and the table's first byte.
    Bytes pts = EncodeGraphPts({Obs(1, "Cedar Retail")});
    Bytes countTooBig = pts;
    // The low byte of the count now promises two records, 70 bytes, where 35 bytes of record and a
    // 13-byte name table follow.
    countTooBig[0] = 2;
    Bytes negativeCount = pts;
    // Sets the sign bit in the highest byte of the little-endian count.
    negativeCount[3] = 0x80;
    Bytes nameOffsetPast = pts;
    nameOffsetPast[4 + 30] = 200;
    Bytes nameRunsPast = pts;
    nameRunsPast[4 + 35] = 60; // the name's length byte
    struct TCase {
        const char* what;
        std::function<void()> read;
        const char* fragment;
    };
    // The sized cases leave an incomplete record: an area record has 67 bytes, so 66 is one short.
    // Three bytes cannot hold the four-byte count.
    const std::vector<TCase> cases = {
        {"areas of an odd size", [] { DecodeOesAreas(Bytes(66)); }, "ZuOesAreas.dat"},
        {"reliability of an odd size", [] { DecodeReliab(Bytes(22)); }, "Reliab.dat"},
        {"population of an odd size", [] { DecodeSurvPop(Bytes(20)); }, "SurvPop.dat"},
        {"survey records of an odd size", [] { DecodeOesData(Bytes(27)); }, "ZuOesData.dat"},
        {"observations without a count", [] { DecodeGraphPts(Bytes(3)); }, "zugraphpts.dat"},
        {"a count the file cannot hold", [&] { DecodeGraphPts(countTooBig); }, "does not fit"},
        {"a negative count", [&] { DecodeGraphPts(negativeCount); }, "does not fit"},
        {"a name offset past the table", [&] { DecodeGraphPts(nameOffsetPast); },
         "past the name table"},
        {"a name running past the table", [&] { DecodeGraphPts(nameRunsPast); },
         "runs past the name table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Another exception type would escape and fail the test, while ADD_FAILURE lets the
        // remaining cases run.
        try {
            c.read();
            ADD_FAILURE() << "accepted";
        } catch (const codec::EFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    TOesAreaRec negative;
    negative.offset = -1;
    EXPECT_THROW(DecodeOesAreas(EncodeOesAreas({negative})), codec::EFormatError);
}

TEST(SurveyFiles, SurveyListEntriesSplitIntoThreeParts) {
    struct TCase {
        const char* text;
        TSvaEntry expected;
    };
    // The text is cut at the first two semicolons, so a later one stays in the address, as in
    // "c;d". Blanks around a part are dropped and absent parts are empty.
    const std::vector<TCase> cases = {
        {"Pay Survey ; Northfield ; https://www.example.com/a",
         {"Pay Survey", "Northfield", "https://www.example.com/a"}},
        {"Title only", {"Title only", "", ""}},
        {"Title;Source", {"Title", "Source", ""}},
        {"A;B;c;d", {"A", "B", "c;d"}},
        {";;", {"", "", ""}},
    };
    for (const auto& c : cases) {
        const auto e = SplitSvaEntry(c.text);
        EXPECT_EQ(e.title, c.expected.title) << c.text;
        EXPECT_EQ(e.source, c.expected.source) << c.text;
        EXPECT_EQ(e.address, c.expected.address) << c.text;
    }
}

TEST(SurveyFiles, SurveyListBlocksAreReadWithinTheFile) {
    Bytes file = {9, 9, 9}; // bytes before the block
    const auto block = EncodeSvaBlock({"One;Tolvane Research;x", "Two"});
    file.insert(file.end(), block.begin(), block.end());
    const std::int64_t seek = 3, len = static_cast<std::int64_t>(block.size());
    EXPECT_EQ(DecodeSvaBlock(file, seek, len, "movrawin.sva"),
              (std::vector<std::string>{"One;Tolvane Research;x", "Two"}));
    EXPECT_TRUE(DecodeSvaBlock(file, 0, 0, "movrawin.sva").empty());
    // In turn: one byte beyond the end, a negative start, a start beyond the file even with
    // nothing to read, and a negative length.
    for (auto [s, l] :
         {std::pair<std::int64_t, std::int64_t>{3, len + 1}, {-1, 4}, {100, 0}, {3, -2}}) {
        try {
            DecodeSvaBlock(file, s, l, "movrawin.sva");
            ADD_FAILURE() << s << "/" << l;
        } catch (const codec::EFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("movrawin.sva"), std::string::npos);
        }
    }
    // An entry whose length runs past its block.
    Bytes bad = EncodeSvaBlock({"abc"});
    // Byte 4 follows the block's count and belongs to the entry's length, which now claims 40
    // characters where three were written.
    bad[4] = 40;
    EXPECT_THROW(DecodeSvaBlock(bad, 0, static_cast<std::int64_t>(bad.size()), "movrawin.sva"),
                 codec::EFormatError);
}

TEST(SurveyFiles, SurveyListBlocksStopAtTheirLimits) {
    // These entries are short enough to stay far below the byte limit, so the limit on the number
    // of entries is what stops the reading.
    std::vector<std::string> many(2100, "S;T;U");
    const auto block = EncodeSvaBlock(many);
    EXPECT_EQ(DecodeSvaBlock(block, 0, static_cast<std::int64_t>(block.size()), "x").size(),
              kSvaMostEntries);
    // Entries of 250 characters: the 200,000th byte of the block cuts one off, which is not
    // read.
    std::vector<std::string> big(900, std::string(250, 'a'));
    const auto large = EncodeSvaBlock(big);
    const auto read = DecodeSvaBlock(large, 0, static_cast<std::int64_t>(large.size()), "x");
    // The count takes 4 bytes and an entry 255, its 250 characters and 5 more: 199,996 / 255 gives
    // 784 whole entries.
    EXPECT_EQ(read.size(), (kSvaMostBytes - 4) / 255);
}

} // namespace
} // namespace movra::refdata::survey
