/*
 * Checks the byte formats of the industry data in memory: fixed-size records, the index with its
 * two scrambled outlines, the outline text and the international overlay. The record and index
 * tests build a value, encode it, look at bytes at fixed offsets and decode it again, so a mistake
 * shared by encoder and decoder still shows at the offsets. Other tests cut or alter the bytes and
 * expect an EFormatError. The tests share helpers but no state, so their order does not matter.
 */
#include "refdata/industry/IndustryFiles.h"

#include "RefdataTestSupport.h"
#include "codec/FormatError.h"

#include <cstring>
#include <gtest/gtest.h>

namespace movra::refdata::industry {
namespace {

using codec::EFormatError;
using codec::TByteWriter;

// Copies the four bytes out because offsets such as 3122 are not aligned for reading through an
// int32 pointer. The caller must have checked the size first, since at + 4 has to lie inside b.
std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A record with a different value in every field, so a field written to the wrong place shows.
TSicDataRecord FullRecord() {
    auto r = test::MakeRecord("3080", "Plastics Products", "ab12");
    SetField(r.naic, "326199");
    SetField(r.sec, "3089");
    SetField(r.ntee, "B1 ");
    r.typ = 'E';
    for (std::size_t i = 0; i < sizeof r.mpsms; ++i)
        r.mpsms[i] = static_cast<std::uint8_t>(i + 1);
    // v runs on through both halves, so no two pay figures are equal. A class takes 9 elements of
    // 6 points, 54 values: the first class holds 1 to 54, and its stdErr becomes 0.5 * 55 = 27.5.
    std::int32_t v = 1;
    for (auto& half : r.execCompData.eqs)
        for (auto& c : half.cls) {
            for (auto* e : {&c.base, &c.bonus, &c.rsa, &c.oa, &c.nec, &c.cip, &c.other, &c.npfpBase,
                            &c.npfpBonus})
                for (std::size_t p = 0; p < kExecPoints; ++p)
                    e->pay[p] = v++;
            c.stdErr = 0.5 * v;
        }
    for (std::size_t i = 0; i < sizeof r.execCompData.hiLoFac; ++i)
        r.execCompData.hiLoFac[i] = static_cast<std::uint8_t>(200 - i);
    for (std::size_t b = 0; b < kIndustryBands; ++b) {
        r.sicModData.band[b] = {1.5f + static_cast<float>(b), -100.0f * static_cast<float>(b)};
        r.IncentiveModData.band[b] = {1e-6f, 0.25f};
        r.NpFpModData.band[b] = {0.9f, 3.0f};
    }
    r.FpOrgs = 11;
    r.NpOrgs = 12;
    r.NpFpBkPt = 13;
    r.mSal100m = 14;
    r.mSal1b = 15;
    r.sicBreakPt = 96000;
    for (std::size_t i = 0; i < kTolvaneNums; ++i)
        r.tolvaneNums[i] = static_cast<std::uint16_t>(1000 + i);
    return r;
}

TEST(IndustryRecordCodec, FileBytesAreTheRecordLayoutAndRoundTrip) {
    const auto r = FullRecord();
    TByteWriter out;
    EncodeSicRecord(r, out);
    const auto bytes = out.Take();
    ASSERT_EQ(bytes.size(), kSicRecordSize);
    // The file layout and the in-memory layout agree byte for byte.
    EXPECT_EQ(std::memcmp(bytes.data(), &r, kSicRecordSize), 0);
    // A few offsets written out, independent of the struct.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "3080");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 18, 3), "B1 ");
    EXPECT_EQ(bytes[21], 'E');
    EXPECT_EQ(bytes[22], 17); // length of "Plastics Products"
    EXPECT_EQ(I32At(bytes, 154), 1);
    // A class is 54 four-byte figures and an 8-byte stdErr, 224 bytes, so six classes take 1344.
    // The second half starts at 154 + 1344 = 1498, and its first figure is 1 + 324 = 325.
    EXPECT_EQ(I32At(bytes, 154 + 1344), 1 + 6 * 54);         // class 1 as of 1985
    EXPECT_EQ(I32At(bytes, 3122), 96000);                    // sicBreakPt
    EXPECT_EQ(bytes[3126] | (bytes[3127] << 8), 1000);       // tolvaneNums[0]
    EXPECT_EQ(bytes[3724] | (bytes[3725] << 8), 1000 + 299); // tolvaneNums[299]

    const auto back = DecodeSicRecord(bytes, kSicRecordFileName);
    EXPECT_EQ(std::memcmp(&back, &r, kSicRecordSize), 0);
}

// The codec hands the length byte back unchanged. Cutting it to the room the text has is done
// later, by TSicFile::ReadSicData.
TEST(IndustryRecordCodec, KeepsAnOverlongDescriptionLengthAsStored) {
    TByteWriter out;
    EncodeSicRecord(FullRecord(), out);
    auto bytes = out.Take();
    bytes[22] = 250;
    EXPECT_EQ(DecodeSicRecord(bytes, kSicRecordFileName).des.len, 250);
}

TEST(IndustryRecordCodec, ShortInputNamesTheFile) {
    const std::vector<std::uint8_t> shortRecord(kSicRecordSize - 1);
    EXPECT_THROW(DecodeSicRecord(shortRecord, kSicRecordFileName), EFormatError);
    // One whole record and ten bytes more. The record file must divide evenly into records, unlike
    // the overlay file, whose decoder drops a part record at the end.
    const std::vector<std::uint8_t> partFile(kSicRecordSize + 10);
    try {
        DecodeSicRecordFile(partFile);
        FAIL();
    } catch (const EFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("MovraWin.Pba"), std::string::npos) << e.what();
    }
}

TEST(IndustryIndexCodec, RoundTripsTablesAndScrambledOutlines) {
    TSicIndexFile f;
    // Each pair is a code and a record number. MakeIndex turns the number into a byte offset, so
    // entry 1 points at kSicRecordSize.
    f.primary = test::MakeIndex({{0, 0}, {100, 1}, {3080, 2}});
    f.primary[1].sec = 100;
    f.primary[1].naics = 111140;
    f.primary[1].spare = {1, 2, 3, 4};
    f.byName = test::MakeIndex({{0, 0}, {3080, 2}, {100, 1}});
    f.spare[5].code = 77;
    f.codeOutline = "All Industries\r\n\tDivision A\r\n\t\t0100 Crops\r\n";
    // Equal outlines let the two scrambled sections be compared directly. Each is 16 + 13 + 14 =
    // 43 bytes long, so the file ends 86 bytes after kSicOutlinesAt.
    f.nameOutline = f.codeOutline;
    const auto bytes = EncodeSicIndexFile(f);
    ASSERT_EQ(bytes.size(), kSicOutlinesAt + 2 * f.codeOutline.size());
    EXPECT_EQ(I32At(bytes, kSicOutlineLengthsAt), static_cast<int>(f.codeOutline.size()));
    EXPECT_EQ(I32At(bytes, 16 + 12), static_cast<int>(kSicRecordSize)); // entry 1's offset

    const std::string code(bytes.begin() + kSicOutlinesAt,
                           bytes.begin() +
                               static_cast<long>(kSicOutlinesAt + f.codeOutline.size()));
    const std::string name(bytes.begin() + static_cast<long>(kSicOutlinesAt + f.codeOutline.size()),
                           bytes.end());
    EXPECT_EQ(code.find("Industries"), std::string::npos) << "outline stored in clear";
    EXPECT_EQ(code, name) << "each section restarts the key stream";
    EXPECT_EQ(DecodeSicIndexFile(bytes), f);
}

TEST(IndustryIndexCodec, DamagedFilesNameTheFile) {
    TSicIndexFile f;
    f.codeOutline = "A\r\n";
    f.nameOutline = "B\r\n";
    const auto good = EncodeSicIndexFile(f);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    auto withLengths = [&](std::int32_t a, std::int32_t b) {
        auto v = good;
        std::memcpy(v.data() + kSicOutlineLengthsAt, &a, 4);
        std::memcpy(v.data() + kSicOutlineLengthsAt + 4, &b, 4);
        return v;
    };
    // The good file ends with two outlines of 3 bytes, so lengths 3 and 4 ask for 7 bytes where 6
    // are left. Two lengths of 0x7FFFFFFF are both positive, but their sum does not fit in 32
    // bits, so a bounds check that added them as int32 could let them through.
    const std::vector<Case> cases = {
        {"shorter than the primary index", {good.begin(), good.begin() + 100}},
        {"no outline lengths", {good.begin(), good.begin() + kSicOutlineLengthsAt + 2}},
        {"negative length", withLengths(-1, 3)},
        {"lengths past the end", withLengths(3, 4)},
        {"lengths that overflow when added", withLengths(0x7FFFFFFF, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeSicIndexFile(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const EFormatError& e) {
            // A search from position 0 backwards can match only at the start, so the message has
            // to begin with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("MovraWinPba.Idx: ", 0), 0u) << e.what();
        }
    }
}

TEST(IndustryOutline, DepthIsTheNumberOfLeadingTabs) {
    // Mixes CR LF, LF and a lone CR as line ends, has an empty line that gives no node, and leaves
    // the last line without an end.
    const auto nodes = ParseOutline("All\r\n\tA\n\t\tA1\r\n\r\n\tB\rC");
    const std::vector<TOutlineNode> expected = {
        {0, "All"}, {1, "A"}, {2, "A1"}, {1, "B"}, {0, "C"}};
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(ParseOutline(FormatOutline(expected)), expected);
}

TEST(IndustryOverlayCodec, WritesSortedWithoutCaseAndReadsWholeRecordsOnly) {
    auto make = [](const char* pba, std::int32_t pay) {
        TSicIntlRecord r;
        std::memcpy(r.pba.data(), pba, 4);
        r.execCompData = test::MakeRecord("0000", "", "0000", pay).execCompData;
        return r;
    };
    auto bytes = EncodeSicIntlFile({make("zz01", 3), make("AB12", 1), make("ab13", 2)});
    ASSERT_EQ(bytes.size(), 3 * kSicIntlRecordSize);
    bytes.resize(bytes.size() + 100); // a part record at the end is not a record
    const auto back = DecodeSicIntlFile(bytes);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(std::string(back[0].pba.data(), 4), "AB12");
    EXPECT_EQ(std::string(back[1].pba.data(), 4), "ab13");
    EXPECT_EQ(std::string(back[2].pba.data(), 4), "zz01");
    // make never sets the country, so this is the value an overlay record gets without being told.
    EXPECT_EQ(back[1].country, kCountryCanada);
    // The unary plus yields a plain value. Record fields lie at unaligned offsets, and EXPECT_EQ
    // takes its arguments by reference.
    EXPECT_EQ(+back[1].execCompData.eqs[1].cls[5].base.pay[5], 2);
}

TEST(IndustryOverlayCodec, PbaComparison) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The '[' case fixes the direction of folding: '[' is 91, above 'A' (65) but below 'a' (97),
    // so folding to small letters would turn the sign round.
    const Case cases[] = {
        {"ab12", "AB12", 0},   {"AB\0x", "AB\0y", 0}, // text ends at a zero byte
        {"AB\0x", "AB1x", -1}, {"1234", "1235", -1},
        {"Z000", "a000", 1}, // after folding: 'Z' > 'A'
        {"[000", "a000", 1}, // '[' after 'A' in byte order once folded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a, 4) + " vs " + std::string(c.b, 4));
        const int r = ComparePba(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since the size of a nonzero result is not part of the
        // contract.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

} // namespace
} // namespace movra::refdata::industry
