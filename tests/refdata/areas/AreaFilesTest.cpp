/*
 * Checks the codecs of the area release: the country, state, county and area files and the text of
 * name updates. The tests build small records, encode them, look at single bytes or decode them
 * again, and then damage the bytes or fields to see which error comes out. Area files can be
 * decoded into file records or straight into city records, and both ways are held to the same
 * results and the same error texts. The pay equations are compared with a plain calculation done
 * one level at a time. The helpers return fresh values, so the tests share no state and can run in
 * any order.
 */
#include "refdata/areas/AreaFiles.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace movra::refdata::areas {
namespace {

using codec::EFormatError;
using Bytes = std::vector<std::uint8_t>;

// Copies the value out because fields in these files can start at any byte, where reading through
// a cast pointer would be undefined. The caller must keep the whole value inside the buffer.
template <class T> T At(const Bytes& b, std::size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// The codec keeps all three records, the nameless one included, while LoadCountries drops that
// one. Canada's dates use a one-digit month and dashes, so loading the sample also tries the
// looser date forms.
TCountryFile SampleCountries() {
    TCountryFile f;
    f.dataFileDate = "06/30/2019";
    f.records.push_back(
        {"Canada", "DOLLAR", "DOLLARS", 'C', {"6/28/2019", 0.76}, {"06-01-2019", 2.1}, 0.75, 30});
    f.records.push_back({"", "", "", 0, {"", 0}, {"", 0}, 0, 0}); // a skipped slot
    f.records.push_back({"United States",
                         "DOLLAR",
                         "DOLLARS",
                         '$',
                         {"06/28/2019", 1.0},
                         {"06/01/2019", 1.8},
                         1.0,
                         193});
    return f;
}

TEST(CountryFile, RoundTripsWithFieldsAtTheirOffsets) {
    const auto f = SampleCountries();
    const auto bytes = EncodeCountryFile(f);
    // The nameless slot takes up a full record in the file, hence three records here and only two
    // after loading.
    ASSERT_EQ(bytes.size(), kCountryFileHeaderSize + 3 * kCountryFileRecordSize);
    EXPECT_EQ(DecodeCountryFile(bytes), f);

    const std::size_t r = kCountryFileHeaderSize; // first record
    EXPECT_EQ(bytes[r], 6);                       // name length
    EXPECT_EQ(bytes[r + 25], 6);                  // curncy length
    EXPECT_EQ(bytes[r + 73], 'C');
    EXPECT_EQ(bytes[r + 74], 9); // exchange date "6/28/2019"
    // A date takes 11 bytes, a length byte and up to 10 characters, and its rate follows. So the
    // first rate is at 74 + 11 = 85, the next date at 85 + 8 = 93, its rate at 104, the following
    // double at 112 and the id at 120.
    EXPECT_DOUBLE_EQ(At<double>(bytes, r + 74 + 11), 0.76);
    EXPECT_DOUBLE_EQ(At<double>(bytes, r + 93 + 11), 2.1);
    EXPECT_DOUBLE_EQ(At<double>(bytes, r + 112), 0.75);
    EXPECT_EQ(bytes[r + 120], 30);
}

TEST(CountryFile, LoadSkipsEmptyNamesAndReadsDates) {
    const auto list = LoadCountries(SampleCountries());
    ASSERT_EQ(list.size(), 2u);
    // The United States is the third slot of the file but index 1 of the list, so positions in the
    // list must not be used as slots of the file.
    EXPECT_EQ(list[1].name.Get(), "United States");
    EXPECT_EQ(list[1].id, 193);
    EXPECT_EQ(list[0].exchg.date, *ParseMdyDate("06/28/2019"));
    EXPECT_DOUBLE_EQ(list[0].inflat.rate, 2.1);
}

TEST(CountryFile, DamageIsReportedWithTheFileName) {
    auto bytes = EncodeCountryFile(SampleCountries());
    // One byte less leaves the last record incomplete, which is an error and not a shorter list.
    bytes.pop_back();
    EXPECT_THROW(DecodeCountryFile(bytes), EFormatError);
    EXPECT_THROW(DecodeCountryFile(Bytes{}), EFormatError); // no date header
    bytes = EncodeCountryFile(SampleCountries());
    bytes[kCountryFileHeaderSize] = 25; // name longer than its 24 characters
    try {
        DecodeCountryFile(bytes);
        FAIL();
    } catch (const EFormatError& e) {
        // Several files are loaded together, so the message has to say which of them is damaged.
        EXPECT_NE(std::string(e.what()).find(kCountryFileName), std::string::npos) << e.what();
    }
    auto f = SampleCountries();
    // Dates are kept as text in the file record and parsed by LoadCountries. Here the first
    // number, 2019, is no month.
    f.records[0].exchg.date = "2019/06/28";
    EXPECT_THROW(LoadCountries(f), EFormatError);
}

TEST(MdyDate, ReadsOneAndTwoDigitMonthsWithAnySeparator) {
    const double jan5 = *ParseMdyDate("01/05/2019");
    EXPECT_EQ(jan5, 43470.0); // days since 1899-12-30
    // An empty text is the value 0.0 and not an error, while nullopt stands for text that can't be
    // read. A two-digit year such as 19 means 2019, and the day must exist: 2019 has no 29
    // February.
    const struct {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"1/5/2019", jan5},
        {"01-05-2019", jan5},
        {"1.05.2019", jan5},
        {"01/05/19", jan5},
        {"", 0.0},
        {"2/29/2019", std::nullopt},
        {"13/01/2019", std::nullopt},
        {"1/5", std::nullopt},
        {"abc", std::nullopt},
        {"1/5/2019/1", std::nullopt},
        {"12345", std::nullopt},
        {"1//2019", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMdyDate(c.text), c.want) << c.text;
}

TEST(StateAndCountyFiles, RoundTripFieldByField) {
    // The braces zero the whole record, so bytes that no line below sets are known too and the
    // comparisons by memcmp are meaningful.
    TStateDataRec s{};
    s.name.Set("Ontario");
    s.abrev.Set("ON");
    s.canada = 1;
    s.surveySeek = -2;
    // Four different bytes, so a field written in the wrong byte order can't pass by chance.
    s.surveyLen = 0x01020304;
    s.code = 69;
    s.hpw = 40;
    s.minWage = 1400;
    s.CountryIdx = 7;
    s.mpy = 12;
    const auto sb = EncodeStateFile({s, s});
    ASSERT_EQ(sb.size(), 2 * kStateFileRecordSize);
    // The file layout is the record's own.
    EXPECT_EQ(std::memcmp(sb.data(), &s, sizeof s), 0);
    const auto states = DecodeStateFile(sb);
    ASSERT_EQ(states.size(), 2u);
    // Looks at the second of two equal records, which comes out right only if the decoder moves on
    // by exactly one record size.
    EXPECT_EQ(std::memcmp(&states[1], &s, sizeof s), 0);

    TCountyDataRec c{};
    c.name.Set("Cook County");
    c.code = 31;
    c.StateIdx = -1;
    c.CountryIdx = 193;
    const auto cb = EncodeCountyFile({c});
    ASSERT_EQ(cb.size(), kCountyFileRecordSize);
    EXPECT_EQ(std::memcmp(cb.data(), &c, sizeof c), 0);
    const auto counties = DecodeCountyFile(cb);
    ASSERT_EQ(counties.size(), 1u);
    EXPECT_EQ(int{counties[0].StateIdx}, -1); // a copy: the field is unaligned
    EXPECT_EQ(counties[0].name.Get(), "Cook County");
    // No bytes mean no counties here, unlike the country file, which can't do without its date
    // header.
    EXPECT_TRUE(DecodeCountyFile(Bytes{}).empty());
}

TEST(StateAndCountyFiles, PartRecordsAndOverlongNamesAreErrors) {
    TStateDataRec s{};
    s.name.Set("Texas");
    auto sb = EncodeStateFile({s});
    sb.push_back(0);
    EXPECT_THROW(DecodeStateFile(sb), EFormatError);
    // Takes the extra byte off again, so that the next error comes from the abbreviation's length
    // alone.
    sb.pop_back();
    sb[24] = 3; // abbreviation above its 2 characters
    EXPECT_THROW(DecodeStateFile(sb), EFormatError);
    Bytes cb(kCountyFileRecordSize, 0);
    // Byte 0 is the length of the county name. The file size is right, so only the check of that
    // length against the field can refuse the record.
    cb[0] = 41;
    EXPECT_THROW(DecodeCountyFile(cb, "LOMBA.CTY"), EFormatError);
}

TEST(StateFile, NationalRecordsAreFoundAndRequired) {
    const auto state = [](const char* abrev, std::uint16_t code) {
        TStateDataRec s{};
        s.abrev.Set(abrev);
        s.code = code;
        return s;
    };
    // Record 0 may itself be a national record: not found is -1, not 0.
    const auto x = FindStateIndexes(
        {state("CA", 69), state("US", 70), state("UK", 0), state("ON", 69), state("UK", 5)});
    EXPECT_EQ(x.can, 0);
    EXPECT_EQ(x.us, 1);
    // The record at index 2 has the abbreviation UK but code 0 and is passed over.
    EXPECT_EQ(x.uk, 4);
    // A missing UK record is reported as -1 and left to the caller, without an exception.
    EXPECT_EQ(FindStateIndexes({state("XX", 0), state("CA", 69), state("US", 70)}).uk, -1);
    // Canada and the United States are required: the first list lacks the U.S. record, the second
    // the Canadian one and the last both. Each must raise the error, with a fixed text.
    for (const auto& states : {std::vector{state("CA", 69)}, std::vector{state("US", 70)},
                               std::vector<TStateDataRec>{}}) {
        try {
            FindStateIndexes(states);
            ADD_FAILURE();
        } catch (const ELoadLombaError& e) {
            EXPECT_STREQ(e.what(),
                         "There are errors in the MovraWin.sts file. Program must abort.");
        }
    }
}

// Gives each salary point its own value, delta times 1 to 9, so that points stored in the wrong
// order are noticed. The cost-of-living points are all -delta, which tells the two lists apart.
TAreaFileRecord Area(std::string name, std::int32_t delta) {
    TAreaFileRecord r;
    r.name = std::move(name);
    r.cntryIdx = 5;
    r.StateIdx = 12;
    r.CountyIdx = kCountyStateAverage;
    for (std::size_t i = 0; i < r.salPoints.size(); ++i) {
        r.salPoints[i] = delta * static_cast<std::int32_t>(i + 1);
        r.colPoints[i] = -delta;
    }
    r.latitude = 4190;
    r.longitude = 8763;
    r.cityCode = 1602;
    return r;
}

TEST(AreaFile, RoundTripsScrambled) {
    const std::vector<TAreaFileRecord> areas{Area("CHICAGO, IL", 500), Area("DENVER-AURORA", -300),
                                             Area(std::string(200, 'Z'), 7)};
    const auto bytes = EncodeAreaFile(areas);
    // Each record is a length byte, the name without padding and a tail of fixed size; the names
    // here have 11, 13 and 200 characters.
    EXPECT_EQ(bytes.size(), 11 + 13 + 200 + 3 * (1 + kAreaRecordTailSize));
    // Stored scrambled: the name is not readable in the file.
    EXPECT_EQ(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find("CHICAGO"),
        std::string_view::npos);
    EXPECT_EQ(DecodeAreaFile(bytes), areas);

    auto plain = bytes;
    // Scrambling is its own inverse: the same call that hides plain bytes brings them back, and
    // the tests use it in both directions.
    ScrambleAreaFile(plain);
    EXPECT_EQ(plain[0], 11);
    // The tail starts at 12, after the length byte and the 11 characters of the name. The nine
    // salary points begin 5 bytes into it and take 36 bytes, the cost-of-living points take
    // another 36, and the city code comes 4 bytes after those.
    EXPECT_EQ(At<std::int16_t>(plain, 12 + 3), kCountyStateAverage);
    EXPECT_EQ(At<std::int32_t>(plain, 12 + 5 + 4), 1000);  // second salary point
    EXPECT_EQ(At<std::int32_t>(plain, 12 + 5 + 36), -500); // first cost-of-living point
    EXPECT_EQ(At<std::uint16_t>(plain, 12 + 5 + 72 + 4), 1602);
}

TEST(AreaFile, DamageRaisesTheLoadError) {
    const auto good = EncodeAreaFile({Area("AKRON, OH", 1), Area("ALBANY, NY", 2)});
    // Scrambles hand-altered plain bytes, so the decoder undoes that and meets exactly the
    // intended damage.
    const auto withPlain = [](Bytes plain) {
        ScrambleAreaFile(plain);
        return plain;
    };
    auto plain = good;
    ScrambleAreaFile(plain);
    auto shortName = plain;
    shortName[0] = 1;
    // For the lone length byte, take T as the tail size: the names of 9 and 10 characters make the
    // file 2T + 21 bytes long. Half of that, rounded down, is T + 10, exactly the first record,
    // and one byte more is the length byte of the second name with nothing behind it.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"name shorter than 2", withPlain(shortName)},
        {"record cut off", Bytes(good.begin(), good.end() - 1)},
        {"lone length byte", Bytes(good.begin(), good.begin() + plain.size() / 2 + 1)},
    };
    // Both decoders make the same checks and say the same.
    const auto detail = [](auto decode, const Bytes& bytes) {
        // The message is the same for all damage, and Detail tells what happened and in which
        // file. If nothing is thrown, the text "no error" lacks the file name, so the check in the
        // loop below fails.
        try {
            decode(bytes);
        } catch (const ELoadLombaError& e) {
            EXPECT_STREQ(e.what(), "Geographic Brevmark database is incompatible or damaged.");
            return e.Detail();
        }
        return std::string("no error");
    };
    for (const auto& c : cases) {
        const std::string records =
            detail([](const Bytes& b) { DecodeAreaFile(b, "LOMBA.DAT"); }, c.bytes);
        EXPECT_NE(records.find("LOMBA.DAT"), std::string::npos) << c.what << ": " << records;
        EXPECT_EQ(detail([](const Bytes& b) { DecodeCityFile(b, "LOMBA.DAT"); }, c.bytes), records)
            << c.what;
    }
}

TEST(AreaFile, CityRecordsAreDecodedAsTheRecordsMadeOneByOne) {
    // Names of 2, 60 and 255 characters (kept to 60), accented bytes, extreme pay points.
    std::vector<TAreaFileRecord> areas{Area("AB", 0), Area(std::string(60, 'M'), -2500),
                                       Area("MONTR\xC9"
                                            "AL, QC",
                                            1234567),
                                       Area(std::string(255, 'Z'), 7)};
    areas[0].salPoints = {INT32_MIN, INT32_MAX, 0, -1, 1, INT32_MIN, INT32_MIN, INT32_MAX, 3};
    areas[3].StateIdx = -1;
    // 58142 is above 32767, the largest signed 16-bit value, so the two bytes in the file have to
    // be read as unsigned.
    areas[3].latitude = 58142;
    const auto bytes = EncodeAreaFile(areas);
    const auto recs = DecodeCityFile(bytes);
    ASSERT_EQ(recs.size(), areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // MakeCityRec sets the standard: the direct decoder must give the same record to the last
        // bit, equations and unused bytes included.
        const TCityDataRec one = MakeCityRec(areas[i]);
        EXPECT_EQ(std::memcmp(&recs[i], &one, sizeof one), 0) << areas[i].name.substr(0, 12);
    }

    // The national averages over the records, names compared without case.
    std::vector<TCityDataRec> inOrder;
    for (const char* n : {"AKRON, OH", "CANADA AVERAGE", "Chicago, IL", "UNITED KINGDOM AVERAGE",
                          "united states average"})
        inOrder.push_back(MakeCityRec(Area(n, 0)));
    CheckNationalAverages(inOrder);
    EXPECT_EQ(FindCityRecord(inOrder, "chicago, il"), 2);
    // Only the whole name matches; the start of one is not enough.
    EXPECT_EQ(FindCityRecord(inOrder, "CHICAGO"), -1);
    // Index 3 is the United Kingdom average, and the error has to name just that record.
    inOrder.erase(inOrder.begin() + 3);
    try {
        CheckNationalAverages(inOrder, "LOMBA.DAT");
        ADD_FAILURE() << "no error";
    } catch (const ELoadLombaError& e) {
        EXPECT_EQ(e.Detail(), "LOMBA.DAT: no \"United Kingdom Average\" record");
    }
}

TEST(AreaFile, NationalAveragesAreFoundWithoutCaseInNameOrder) {
    std::vector<TAreaFileRecord> areas;
    for (const char* n : {"AKRON, OH", "CANADA AVERAGE", "Chicago, IL", "UNITED KINGDOM AVERAGE",
                          "united states average", "ZANESVILLE, OH"})
        areas.push_back(Area(n, 0));
    CheckNationalAverages(areas);
    EXPECT_EQ(FindAreaRecord(areas, "chicago, il"), 2);
    EXPECT_EQ(FindAreaRecord(areas, "CHICAGO"), -1);
    // These are the positions of the Canadian, United Kingdom and United States averages. Each
    // round removes one from a fresh copy, so each of them is shown to be required by itself.
    for (std::size_t drop : {1u, 3u, 4u}) {
        auto missing = areas;
        missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(drop));
        EXPECT_THROW(CheckNationalAverages(missing), ELoadLombaError) << drop;
    }
}

TEST(AreaFile, EquationsPassThroughThePayPointsOfEachLevel) {
    TPayPoints p{1000, 1500, 2000, -3000, 0, 9000, 12000, 20000, 50000};
    const auto eqs = EquationsFromPayPoints(p);
    for (std::size_t i = 0; i < kSalaryLevels; ++i) {
        // A pay point is the difference from the base salary at a break point. Level 0 must
        // therefore give its lower break point plus 1000 and its upper one plus 1500. Neighbouring
        // levels share a point, so the lines meet there.
        for (std::size_t end : {i, i + 1}) {
            const double x = kSalLevelBreakPoints[end];
            EXPECT_NEAR(x * eqs[i].coef + eqs[i].intr, x + p[end], 0.5) << "level " << i;
        }
    }
    for (const auto& e : EquationsFromPayPoints(TPayPoints{})) { // the national area itself
        EXPECT_FLOAT_EQ(e.coef, 1.0f);
        EXPECT_FLOAT_EQ(e.intr, 0.0f);
    }
    // Every value is the line's, rounded once to a double and once to a float, whatever the
    // points.
    std::vector<TPayPoints> extremes = {
        {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 0},
        {-15080, -24000, 1, -1, 7, 13, -999999, 999999, 123456789},
        {3, 7, 11, 13, 17, 19, 23, 29, 31}};
    // Levels are worked out two at a time: many points of the sizes the files hold, and of
    // any size, must round as one level at a time does.
    std::mt19937 rng(7);
    // Odd rounds take any 32-bit value and even rounds values from -10000 to 10000. The fixed seed
    // gives the same points in every run, so a failure can be repeated.
    for (int k = 0; k < 4000; ++k) {
        TPayPoints q;
        for (auto& v : q)
            v = k % 2 ? static_cast<std::int32_t>(rng())
                      : static_cast<std::int32_t>(rng() % 20001) - 10000;
        extremes.push_back(q);
    }
    for (const auto& q : extremes) {
        const auto got = EquationsFromPayPoints(q);
        for (std::size_t i = 0; i < kSalaryLevels; ++i) {
            const auto& b = kSalLevelBreakPoints;
            // The conversion to double comes before the addition, because INT32_MAX plus a break
            // point would overflow an int.
            const double lo = double(q[i]) + b[i];
            const double coef = (double(q[i + 1]) + b[i + 1] - lo) / double(b[i + 1] - b[i]);
            const float gotCoef = got[i].coef, gotIntr = got[i].intr;
            EXPECT_EQ(gotCoef, static_cast<float>(coef)) << q[0] << " level " << i;
            // The intercept is worked out from the slope in double precision, not from the slope
            // already rounded to float. These comparisons are exact, so rounding earlier would
            // show as a difference.
            EXPECT_EQ(gotIntr, static_cast<float>(lo - double(b[i]) * coef))
                << q[0] << " level " << i;
        }
    }

    const auto rec = MakeCityRec(Area(std::string(70, 'A'), 100));
    // The 70 characters are cut to the 60 the record holds, without an error.
    EXPECT_EQ(rec.city.Get(), std::string(60, 'A'));
    EXPECT_EQ(rec.CountyIdx, kCountyStateAverage);
    EXPECT_EQ(rec.cityCode, 1602);
    EXPECT_EQ(rec.userDef, 0);
    // Both ends of the level are shifted by the same -100, so the slope stays 1 and the whole
    // shift ends up in the intercept.
    EXPECT_FLOAT_EQ(rec.colEq[3].coef, 1.0f);
    EXPECT_FLOAT_EQ(rec.colEq[3].intr, -100.0f);
}

TEST(AreaNameUpdates, ReadsBothSectionsAndIgnoresOthers) {
    // The lines end in CR LF, LF or a lone CR, and all three must split the text. Lines before the
    // first heading are areas, those under an unknown heading are dropped, and nothing after (end)
    // is read.
    const std::string text = "Old Town\tNew Town\tME\r\n"
                             "\"Quoted, Place\"\t\"Now This\"\tON\n"
                             "\r\n"
                             "(notes)\r\n"
                             "ignored\tline\tXX\r\n"
                             "(counties)\r"
                             "Dade\tMiami-Dade\tFL\r\n"
                             "NoState\tOnlyTwo\n"
                             "(end)\r\n"
                             "after\tend\tZZ\r\n";
    const auto u = ParseAreaNameUpdates(text);
    const std::vector<TNameUpdate> areas{{"Old Town", "New Town", "ME"},
                                         {"Quoted, Place", "Now This", "ON"}};
    // A line with only two columns is kept, with an empty state.
    const std::vector<TNameUpdate> counties{{"Dade", "Miami-Dade", "FL"},
                                            {"NoState", "OnlyTwo", ""}};
    EXPECT_EQ(u.areas, areas);
    EXPECT_EQ(u.counties, counties);
    EXPECT_EQ(ParseAreaNameUpdates(FormatAreaNameUpdates(u)), u);
    EXPECT_EQ(ParseAreaNameUpdates(""), TAreaNameUpdates{});
    // The tab separates the columns, so a name containing one would come back split in two.
    // Formatting refuses it and writes nothing that can't be read again.
    EXPECT_THROW(FormatAreaNameUpdates({{{"a\tb", "c", "d"}}, {}}), std::invalid_argument);
}

} // namespace
} // namespace movra::refdata::areas
