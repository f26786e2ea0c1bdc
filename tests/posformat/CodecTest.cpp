/*
 * Checks the codecs for the position, salary, word list and industries files, together with the
 * text encoding and release date helpers they sit beside. Sample builders supply records that are
 * encoded, decoded and compared, and several tests also look at single bytes to pin the stored
 * layout. Damaged input is made by changing bytes of a good image; for position files that means
 * unscrambling, changing and scrambling again, with a fresh scrambler for each pass. Errors are
 * checked by their text, as it tells the user what is wrong with the file.
 */
#include "base/TextEncoding.h"
#include "codec/FormatError.h"
#include "codec/ReleaseDate.h"
#include "codec/TScrambler.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "posformat/TextFiles.h"

#include <bit>
#include <cstring>
#include <gtest/gtest.h>

namespace movra::posformat {
namespace {

// Only the title and dot vary, so a test can tell records apart and work out a record's size from
// its title length alone.
TPosFileRecord Record(std::string title, std::int32_t dot) {
    TPosFileRecord r;
    r.title = std::move(title);
    r.tolvane = 1234567;
    r.sic = 8062;
    r.dot = dot;
    r.oes = 13201;
    r.funcNum = 35;
    r.soc = 132011;
    AddCountry(r.availCntrys, 193);
    AddCountry(r.availCntrys, 30);
    r.c3 = "P2";
    r.svp = '7';
    r.active = 4;
    return r;
}

// The second record takes the extremes: a title of 70 characters, the longest allowed, and an
// empty job level code.
TPositionFile TwoPositions() {
    TPositionFile f;
    f.date = "01/01/2018";
    f.records = {Record("ACCOUNTANT", 244267001), Record(std::string(70, 'Z'), 189117112)};
    f.records[1].c3 = "";
    return f;
}

// Uses negative numbers and the 16-bit maximum 65535 so that a wrong sign or width shows up after
// decoding. The ranges count up from 1, which lets a test recognise their first and last byte by
// value.
TSalaryRecord SalaryRecord(std::int32_t dot) {
    TSalaryRecord r;
    r.dot = dot;
    r.desSeek = 123456;
    r.desLen = 4321;
    r.xAxis = -5;
    r.tolvaneRef = 65535;
    r.noc = 1111;
    r.sicMethod = 'A';
    r.vStdDev = 20;
    r.salaries = {1, 2, 3, 4, -5};
    r.canSal = 55000;
    r.loLine = {0.69897f, 1.5f, 0.05f};
    r.hiLine = {4.0f, 2.25f, -0.125f};
    r.reportTo = 1;
    r.dotExists = 1;
    r.popPct = 9999;
    r.bonusPcts = {1, 2, 3, 4, 5, 65535};
    r.sblScreenVer = 2;
    for (std::size_t i = 0; i < r.sicRanges.size(); ++i)
        r.sicRanges[i] = static_cast<std::uint8_t>(i + 1);
    return r;
}

TEST(PositionFile, RoundTripsEveryField) {
    const auto file = TwoPositions();
    const auto bytes = EncodePositionFile(file);
    // That is 2 bytes of count, 11 of header, then 65 and 125, or 203 in all. A title takes as
    // many bytes as it has characters, while the job level code takes the same room whether it is
    // "P2" or empty.
    EXPECT_EQ(bytes.size(), 2u + 11 + (55 + 10) + (55 + 70));
    EXPECT_EQ(DecodePositionFile(bytes), file);
}

// Every title length and job level code length, each record read in the middle of the file and
// at its end: the block's record holds the texts zero-filled to their capacity whatever it held
// before, and every other field as decoded.
TEST(PositionFile, BlockRecordsHoldWholeTextsAtEveryLength) {
    TPositionFile file;
    file.date = "01/01/2018";
    for (std::size_t len = 0; len <= kMaxTitleLen; ++len) {
        auto r = Record(std::string(len, static_cast<char>('A' + len % 26)),
                        static_cast<std::int32_t>(100000000 + len));
        // The code length cycles through 0, 1 and 2 as the title grows, so the two lengths are
        // tried in many combinations. At length 70 the title is all 'S', the code is "Q" and
        // active is 70.
        r.c3 = std::string(len % 3, 'Q');
        r.active = static_cast<std::uint8_t>(len);
        file.records.push_back(r);
    }
    // The same records again, one by one as the last record of a file.
    std::vector<TPositionFile> files{file};
    for (const auto& r : file.records)
        files.push_back({file.date, {r}});
    for (const auto& f : files) {
        const auto bytes = EncodePositionFile(f);
        EXPECT_EQ(DecodePositionFile(bytes), f);
        TPositionFileReader reader(bytes);
        reader.ReadHeader();
        for (const auto& want : f.records) {
            SCOPED_TRACE(want.title.size());
            TPosDataRec rec;
            // Starting from 0xAA and not zero means that a byte the reader forgets to clear fails
            // the checks below.
            std::memset(&rec, 0xAA, sizeof rec);
            ASSERT_TRUE(reader.Next(rec));
            // The one stored title has to fill both name fields of the block record.
            for (const auto* name : {&rec.name, &rec.baseName}) {
                EXPECT_EQ(name->Get(), want.title);
                // Looks at the bytes behind the title up to capacity: a title of 10 characters
                // must be followed by 60 zeros.
                EXPECT_EQ(
                    std::string(name->text + want.title.size(), kMaxTitleLen - want.title.size()),
                    std::string(kMaxTitleLen - want.title.size(), '\0'));
            }
            EXPECT_EQ(rec.C3.Get(), want.c3);
            EXPECT_EQ(std::string(rec.C3.text + want.c3.size(), 2 - want.c3.size()),
                      std::string(2 - want.c3.size(), '\0'));
            EXPECT_EQ(std::int32_t{rec.dot}, want.dot); // packed fields: copied first
            EXPECT_EQ(std::int32_t{rec.soc}, want.soc);
            EXPECT_EQ(rec.AvailCntrys, want.availCntrys);
            EXPECT_EQ(rec.SVP, want.svp);
            EXPECT_EQ(rec.Active, want.active);
        }
        TPosDataRec rest;
        // Running out after the last counted record is a normal end and must not be reported as
        // truncation.
        EXPECT_FALSE(reader.Next(rest));
        EXPECT_FALSE(reader.Truncated());
    }
}

// A run of records stops at a corrupt one, the records before it read and counted; a run that
// reaches the end of the file is short.
TEST(PositionFile, ARunOfRecordsStopsAtACorruptRecordOrTheEnd) {
    TPositionFile file;
    file.date = "01/01/2018";
    for (int i = 0; i < 5; ++i)
        file.records.push_back(Record("TITLE " + std::to_string(i), 100000000 + i));
    auto bytes = EncodePositionFile(file);
    // Record 4's title length byte made 71: unscrambled, changed and scrambled again.
    std::vector<std::uint8_t> plain(bytes.begin() + 2, bytes.end());
    // Applying a fresh scrambler a second time restores the plain bytes, so the same call serves
    // both directions. The two count bytes are left out because they are stored plain.
    codec::TScrambler().Apply(plain);
    // The titles here have 7 characters, so a record takes 55 + 7 = 62 bytes, and the fourth one
    // starts at 11 + 3 * 62 = 197 with its length byte. The value 71 is one above the limit.
    plain[11 + 3 * (55 + 7)] = 71;
    codec::TScrambler().Apply(plain);
    std::vector<std::uint8_t> bad(bytes.begin(), bytes.begin() + 2);
    bad.insert(bad.end(), plain.begin(), plain.end());

    std::vector<TPosDataRec> out(5);
    TPositionFileReader corrupt(bad);
    corrupt.ReadHeader();
    EXPECT_THROW(corrupt.ReadRecords(out.data(), out.size()), codec::EPosFileCorrupt);
    // The exception carries no count, so the caller learns from Read() that the first three
    // entries of the buffer are filled.
    EXPECT_EQ(corrupt.Read(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[static_cast<std::size_t>(i)].name.Get(), "TITLE " + std::to_string(i));

    TPositionFileReader whole(bytes);
    whole.ReadHeader();
    EXPECT_EQ(whole.ReadRecords(out.data(), 2), 2u);
    std::vector<TPosDataRec> rest(4);
    // Two of the five records are already taken, so a request for four yields the remaining three,
    // and the last of them is "TITLE 4".
    EXPECT_EQ(whole.ReadRecords(rest.data(), rest.size()), 3u);
    EXPECT_EQ(rest[2].name.Get(), "TITLE 4");
    EXPECT_EQ(std::int32_t{rest[2].dot}, 100000004);
    EXPECT_FALSE(whole.Truncated());
}

TEST(PositionFile, CountIsPlainAndTheRestScrambledFromOneRestartedStream) {
    const auto bytes = EncodePositionFile(TwoPositions());
    // The count is stored low byte first, so 2 becomes the bytes 2 and 0.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    codec::TScrambler keys;
    std::vector<std::uint8_t> plain(bytes.begin() + 2, bytes.end());
    // One pass covers header and records together. If the writer restarted the stream for a
    // record, the title length at offset 11 would come out wrong.
    keys.Apply(plain);
    EXPECT_EQ(plain[0], 10);
    EXPECT_EQ(std::string(plain.begin() + 1, plain.begin() + 11), "01/01/2018");
    EXPECT_EQ(plain[11], 10); // first record's title length, same stream continued
    EXPECT_EQ(std::string(plain.begin() + 12, plain.begin() + 22), "ACCOUNTANT");
    EXPECT_NE(bytes[2], 10); // and the stored bytes are not plain
}

TEST(PositionFile, ReaderStopsAtTheEndOfAShortFile) {
    auto bytes = EncodePositionFile(TwoPositions());
    bytes[0] = 5; // the count claims more records than the file holds
    // The three lengths are 203, 202 and 78 bytes: the end of the second record, one byte short of
    // it, and the end of the first record.
    for (std::size_t cut : {bytes.size(), bytes.size() - 1, std::size_t{2 + 11 + 65}}) {
        SCOPED_TRACE(cut);
        std::vector<std::uint8_t> part(bytes.begin(),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        TPositionFileReader reader(part);
        EXPECT_EQ(reader.Count(), 5);
        EXPECT_EQ(reader.ReadHeader(), "01/01/2018");
        TPosFileRecord rec;
        std::size_t n = 0;
        while (reader.Next(rec))
            ++n;
        EXPECT_EQ(n, cut == bytes.size() ? 2u : 1u);
        // Only the cut at 202 falls inside a record. The other two end between records, so the
        // reader stops there without calling the file truncated.
        EXPECT_EQ(reader.Truncated(), cut == bytes.size() - 1);
        // Decoding the whole file is stricter than reading record by record: fewer records than
        // the count promises is an error at all three lengths.
        EXPECT_THROW(DecodePositionFile(part), codec::EFormatError);
    }
}

// Rescrambles a plain image (everything after the count) into a position file.
std::vector<std::uint8_t> Scrambled(std::uint16_t count, std::vector<std::uint8_t> plain) {
    codec::TScrambler keys;
    keys.Apply(plain);
    // Added after scrambling, since the count has to stay plain, and with the low byte first.
    plain.insert(plain.begin(),
                 {static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
    return plain;
}

// The result starts at the header's length byte, so an offset into it is the offset in the file
// minus 2.
std::vector<std::uint8_t> PlainImage(const TPositionFile& f) {
    auto bytes = EncodePositionFile(f);
    std::vector<std::uint8_t> plain(bytes.begin() + 2, bytes.end());
    codec::TScrambler keys;
    keys.Apply(plain);
    return plain;
}

TEST(PositionFile, MalformedFilesGiveClearErrors) {
    const auto plain = PlainImage(TwoPositions());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message; // what() must contain this
    };
    // Each case changes one byte of its own copy, so the damage from one case does not reach the
    // next.
    auto with = [&](std::size_t at, std::uint8_t v) {
        auto p = plain;
        p[at] = v;
        return Scrambled(2, p);
    };
    // The first title length is at 11. The job level code's length is at 11 + 1 + 10 + 49 = 71,
    // behind the length byte, the title and 49 bytes of other fields, and 3 is above its capacity
    // of 2. Cutting the image after 5 bytes leaves the 11-byte header incomplete.
    const std::vector<Case> cases = {
        {"empty", {}, "MovraWin.POS: record count at byte 0: needs 2 bytes, 0 left"},
        {"header cut", Scrambled(2, {plain.begin(), plain.begin() + 5}), "header is cut short"},
        {"header length", with(0, 11), "header date has length 11 above 10"},
        {"title length", with(11, 71), "Error reading MovraWin.POS data file. File corrupted."},
        {"job level code length", with(11 + 1 + 10 + 49, 3),
         "Error reading MovraWin.POS data file. File corrupted."},
        {"trailing bytes",
         [&] {
             auto p = plain;
             p.push_back(0);
             return Scrambled(2, p);
         }(),
         "1 bytes after the last of 2 records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodePositionFile(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const codec::EFormatError& e) {
            // Looks for the expected text anywhere in the message, so wording around it may change
            // without breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(PositionFile, CorruptTitleNamesTheRecordInItsDetail) {
    auto plain = PlainImage(TwoPositions());
    // The first record takes 55 + 10 = 65 bytes behind the 11-byte header, so this is offset 76.
    plain[11 + 65] = 200; // second record's title length
    const auto bytes = Scrambled(2, plain);
    TPositionFileReader reader(bytes);
    reader.ReadHeader();
    TPosFileRecord rec;
    // The record in front of the damage must still be readable.
    ASSERT_TRUE(reader.Next(rec));
    try {
        reader.Next(rec);
        FAIL();
    } catch (const codec::EPosFileCorrupt& e) {
        // The general message is the same for different faults; the detail tells them apart and
        // counts records from 1.
        EXPECT_EQ(e.Detail(), "record 2: title length 200 above 70");
    }
}

TEST(SalaryFile, RoundTripsEveryFieldAtItsOffset) {
    TSalaryFile f;
    f.date = "01/01/2018";
    f.records = {SalaryRecord(244267001), SalaryRecord(-1)};
    // A NaN is not equal to itself when compared as a float, so the comparison of whole files
    // below relies on records being compared in another way.
    f.records[1].loLine.x = std::bit_cast<float>(0x7FC00001u); // a NaN survives too
    const auto bytes = EncodeSalaryFile(f);
    // There is no count in front: 11 bytes of header and two records of 102 bytes make 215.
    ASSERT_EQ(bytes.size(), 11u + 2 * 102);
    EXPECT_EQ(DecodeSalaryFile(bytes), f);

    // Spot offsets of the first record against the documented layout.
    const std::uint8_t* r = bytes.data() + 11;
    // Copied out byte by byte because fields such as the one at offset 37 are not aligned for
    // direct access.
    auto i32 = [&](std::size_t o) {
        std::int32_t v;
        std::memcpy(&v, r + o, 4);
        return v;
    };
    auto u16 = [&](std::size_t o) {
        std::uint16_t v;
        std::memcpy(&v, r + o, 2);
        return v;
    };
    EXPECT_EQ(i32(0), 244267001);
    EXPECT_EQ(static_cast<std::int8_t>(r[10]), -5);
    EXPECT_EQ(r[15], 'A');
    // Salaries start at 17 with 4 bytes each, so the fifth is at 33.
    EXPECT_EQ(i32(17 + 16), -5);
    EXPECT_EQ(i32(37), 55000);
    EXPECT_EQ(r[66], 1);
    EXPECT_EQ(u16(67), 9999);
    // Bonus percentages start at 69 with 2 bytes each, so the sixth is at 79.
    EXPECT_EQ(u16(69 + 10), 65535);
    EXPECT_EQ(r[81], 2);
    EXPECT_EQ(r[82], 1);
    // The last of the 20 range bytes, at 82 + 19, is also the last byte of the 102-byte record.
    EXPECT_EQ(r[101], 20);
}

TEST(SalaryFile, MalformedFilesGiveClearErrors) {
    TSalaryFile f;
    f.date = "01/01/2018";
    f.records = {SalaryRecord(1)};
    const auto good = EncodeSalaryFile(f);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    auto bad = good;
    bad[0] = 12;
    // Without a stored count, a cut file can be recognised only by what is left over: dropping one
    // byte from a single 102-byte record leaves 101.
    const std::vector<Case> cases = {
        {"empty", {}, "MovraWin.PDT: header at byte 0: needs 11 bytes, 0 left"},
        {"header length", bad, "header date has length 12 above its capacity 10"},
        {"partial record", {good.begin(), good.end() - 1}, "101 bytes after the last whole record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeSalaryFile(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const codec::EFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Decoding a lone record from 50 bytes must be refused as well, since a record needs 102.
    EXPECT_THROW(DecodeSalaryRecord(std::span(good).subspan(11, 50), 3), codec::EFormatError);
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Includes the zero byte and the five bytes that Windows-1252 leaves undefined, such as 0x81;
    // these too must come back unchanged.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(base::Utf8ToCp1252(base::Cp1252ToUtf8(all)), all);
    EXPECT_EQ(base::Utf8ToCp1252Exact(base::Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsBothWays) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"R&D", "R&D"},
        {"\x80", "\xE2\x82\xAC"},                 // euro sign
        {"SHERIFF\x92S", "SHERIFF\xE2\x80\x99S"}, // right single quote
        {"CAF\xC9", "CAF\xC3\x89"},               // E acute
        {"\x9F", "\xC5\xB8"},                     // Y diaeresis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(base::Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(base::Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Cp1252, CharactersWithoutAByteAreReplacedOrRefused) {
    struct Case {
        std::string utf8;
        std::string replaced;
    };
    // The first literal is split because B is a hex digit and would otherwise be read as part of
    // the escape before it. A malformed sequence gives one question mark however many bytes it
    // has: the three bytes of the surrogate become a single one.
    const std::vector<Case> cases = {
        {"A\xCE\xA9"
         "B",
         "A?B"},                   // Greek omega
        {"\xF0\x9F\x98\x80", "?"}, // emoji (four bytes)
        {"A\xC3", "A?"},           // cut sequence
        {"\xC0\xAF", "?"},         // overlong
        {"\xED\xA0\x80", "?"},     // surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced);
        EXPECT_EQ(base::Utf8ToCp1252(c.utf8), c.replaced);
        // The exact conversion returns nothing where the other one puts a question mark, so a
        // caller can refuse text that would lose characters.
        EXPECT_FALSE(base::Utf8ToCp1252Exact(c.utf8).has_value());
    }
}

// The length comes from the view, so the zero that ends a literal is not part of the data.
std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(InternationalWords, ListCapitalizesTheWordAndSortsWithoutCase) {
    // Mixes both kinds of line ending and leaves the last line without one. The part before the
    // first comma is put in capitals, the rest keeps its case, and a line without a comma is kept
    // as it is.
    const auto list = ParseInternationalWords(
        Bytes("labor,Labour,x\r\nCenter,Centre\nno comma here\r\nanalyze,Analyse"));
    EXPECT_EQ(list, (std::vector<std::string>{"ANALYZE,Analyse", "CENTER,Centre", "LABOR,Labour,x",
                                              "no comma here"}));
}

TEST(InternationalWords, RoundTripAndMissingComma) {
    const std::vector<TIntlWord> words = {{"CENTER", "Centre"}, {"LABOR", "Labour"}};
    EXPECT_EQ(DecodeInternationalWords(EncodeInternationalWords(words)), words);
    // The 27 bytes compared are 13 for the first line, 2 for the line break and 12 for the second
    // pair.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(EncodeInternationalWords(words).data()), 27),
        "CENTER,Centre\r\nLABOR,Labour");
    try {
        // Decoding refuses the line without a comma that the list parser above keeps, and it
        // counts lines from 1.
        DecodeInternationalWords(Bytes("CENTER,Centre\r\nLABOR\r\n"));
        FAIL();
    } catch (const codec::EFormatError& e) {
        EXPECT_STREQ(e.what(), "MovraInt.pos: line 2 has no comma");
    }
}

TEST(IndustriesFile, SectionsSortedQuotedAndRoundTripped) {
    TIndustriesFile f;
    // Given out of order on purpose: the encoder has to write 0111 before 8062.
    f.sections[0] = {{"8062", "", "", "", "Hospitals, General"}, {"0111", "", "", "", "Wheat"}};
    f.sections[3] = {{"A", "0100", "", "Agriculture"}};
    const auto bytes = EncodeIndustriesFile(f);
    const std::string text(bytes.begin(), bytes.end());
    // A blank line separates neighbouring sections, four for the five sections. Three stand
    // between the rows of sections 0 and 3 because 1 and 2 are empty, and the last one precedes
    // the empty section 4.
    EXPECT_EQ(text, "\"0111\",\"\",\"\",\"\",\"Wheat\"\r\n"
                    "\"8062\",\"\",\"\",\"\",\"Hospitals, General\"\r\n"
                    "\r\n\r\n\r\n"
                    "\"A\",\"0100\",\"\",\"Agriculture\"\r\n"
                    "\r\n");
    // Decoding returns rows in the written order, so the expected value needs its first two rows
    // exchanged.
    auto sorted = f;
    std::swap(sorted.sections[0][0], sorted.sections[0][1]);
    EXPECT_EQ(DecodeIndustriesFile(bytes), sorted);
}

TEST(IndustriesFile, ExtraSectionsIgnoredAndOpenQuoteRefused) {
    // Blank lines move on to the next section even when it is empty: a is in 0, b in 1, nothing in
    // 2 and 3, and e in 4. The text behind the fifth section is dropped.
    const auto f = DecodeIndustriesFile(Bytes("a\r\n\r\nb\r\n\r\n\r\n\r\ne\r\n\r\nsixth\r\n"));
    EXPECT_EQ(f.sections[1], (std::vector<TIndustryRow>{{"b"}}));
    EXPECT_EQ(f.sections[4], (std::vector<TIndustryRow>{{"e"}}));
    bool ok = true;
    // Blanks around a field are dropped, while a comma inside quotes belongs to the field. The
    // flag starts as true, so the check shows that a well-formed line does not clear it.
    EXPECT_EQ(SplitIndustryFields(" \"1,2\" , x ", ok), (TIndustryRow{"1,2", "x"}));
    EXPECT_TRUE(ok);
    try {
        DecodeIndustriesFile(Bytes("\"0111\",\"Wheat\r\n"));
        FAIL();
    } catch (const codec::EFormatError& e) {
        EXPECT_STREQ(e.what(), "industries.dat: line 1 has an unterminated quote");
    }
}

TEST(ReleaseDate, ParsesOnlyRealMmDdYyyyDates) {
    struct Case {
        const char* text;
        bool valid;
        double day; // day number counted from 1899-12-30
    };
    // Day 0 is 12/30/1899, so 01/01/1900 is day 2. February 29 exists in 2016 but not in 2018,
    // single digits need a leading zero, and "2O18" contains a letter O. The zeros in refused rows
    // are not compared.
    const std::vector<Case> cases = {
        {"12/30/1899", true, 0},     {"01/01/1900", true, 2},  {"01/01/2018", true, 43101},
        {"02/29/2016", true, 42429}, {"02/29/2018", false, 0}, {"13/01/2018", false, 0},
        {"1/1/2018", false, 0},      {"01-01-2018", false, 0}, {"01/01/2O18", false, 0},
        {"00/10/2018", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = codec::ParseReleaseDate(c.text);
        ASSERT_EQ(d.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(codec::DayNumber(*d), c.day);
            // Formatting a parsed date must give back the same text, including leading zeros.
            EXPECT_EQ(codec::FormatReleaseDate(*d), c.text);
        }
    }
}

} // namespace
} // namespace movra::posformat
