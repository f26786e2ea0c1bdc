// The crosswalk reader and GetIndustryCodes over a small release, and the damaged lines the
// reader refuses.
#include "refdata/industry/TIndustryCrosswalk.h"

#include "IndustryCodesFixture.h"
#include "codec/FormatError.h"
#include "platform/TMessages.h"
#include "refdata/industry/TSicFile.h"

#include <gtest/gtest.h>

namespace movra::refdata::industry {
namespace {

using test::TTempFolder;

// Views the characters as bytes without copying them, so the text must outlive the span. The
// callers pass literals or strings that live through the call to Parse.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Returns the message of the format error, or an empty string when the text is accepted. Other
// exceptions pass through and fail the test.
std::string ParseError(std::string_view text) {
    try {
        TIndustryCrosswalk::Parse(Bytes(text));
    } catch (const codec::EFormatError& e) {
        return e.what();
    }
    return {};
}

TEST(CrosswalkParse, DamagedLinesNameTheFileAndLine) {
    // A valid first line, so the damage in each case falls on a later line and the line number in
    // the message is put to the test.
    const std::string good0 = "\"0000\",\"00\",\"000\",\"0000\",\"All\"\r\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {good0 + "8062,\"86\",\"E22\",\"8062\",\"Hospitals\"\r\n",
         "industries.dat, line 2: the line does not begin with a double quote"},
        {good0 + "\"8062\",\"86\",\"E22\",\"8062\",\"Hospitals\r\n",
         "industries.dat, line 2: a double quote is not closed"},
        {good0 + "\r\n\"622110\",\"8062\",\"8062\"\r\n",
         "industries.dat, line 3: 3 fields where section 1 needs 5"},
        {good0 +
             "\r\n\r\n\r\n\"86\",\"8062\",\"8062\",\"desc\"\r\n\"11\",\"0100\",\"0100\",\"d\"\r\n",
         "industries.dat, line 6: the line sorts before the line above it (section 3 must be in "
         "ascending order)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseError(c.text), c.message);
    }
    // Case is not order: "a" and "A" sort alike; equal lines may follow each other.
    EXPECT_EQ(ParseError("\"A1\",\"x\",\"x\",\"x\",\"x\"\r\n\"a1\",\"y\",\"y\",\"y\",\"y\"\r\n"),
              "");
}

TEST(CrosswalkParse, SectionsSplitAtEmptyLinesAndASixthIsNotRead) {
    // Two empty lines in a row leave section 1 empty and put "2" in section 2. The three after it
    // open sections 3, 4 and a sixth. The last line has an unclosed quote, which would raise an
    // error if it were parsed.
    const auto xw = TIndustryCrosswalk::Parse(
        Bytes("\"1\",\"a\",\"b\",\"c\",\"d\"\r\n\r\n\r\n\"2\",\"a\",\"b\",\"c\",\"d\"\r\n\r\n\r\n"
              "\r\n\"not read\r\n"));
    EXPECT_EQ(xw.Lines(0).size(), 1u);
    EXPECT_TRUE(xw.Lines(1).empty());
    EXPECT_EQ(xw.Lines(2).size(), 1u);
    EXPECT_TRUE(xw.Lines(4).empty());
}

// The order of the members matters: they are destroyed from the last to the first, so the TSicFile
// goes before the messages it reports to and the folder it reads.
class CrosswalkLookup : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteHealthRelease(dir_);
        sic_ = std::make_unique<TSicFile>(dir_.Path(), messages_);
        xw_ = TIndustryCrosswalk::Read(dir_.Path());
    }
    TTempFolder dir_;
    platform::TScriptedMessages messages_;
    std::unique_ptr<TSicFile> sic_;
    TIndustryCrosswalk xw_;
};

TEST_F(CrosswalkLookup, TranslatesEverySchemeAsItsSectionSays) {
    struct Case {
        const char* what;
        int section;
        TIndustryCodes in;
        bool found;
        TIndustryCodes out;
    };
    // Fills each field with a leftover value, so a field that a translation should have set or
    // emptied, but did not touch, shows in the comparison.
    const TIndustryCodes stale{"9999", "999999", "9999", "999999", "Z99", "old"};
    // Puts the code in the field that belongs to the section and keeps the leftovers in the
    // others. The chain of conditions yields the field itself, not a copy, so it can be assigned
    // to.
    auto with = [&](int section, std::string code) {
        TIndustryCodes c = stale;
        (section == csSkarn   ? c.sic
         : section == csNaics ? c.naics
         : section == csSec   ? c.sec
         : section == csNace  ? c.nace
                              : c.ntee) = std::move(code);
        return c;
    };
    // A failed look-up must leave the codes as they came in, which is why those cases repeat the
    // input as output. A successful one empties the fields its section has no column for: a NAICS
    // line carries no NACE code, so the stale "999999" becomes "". The key is trimmed and compared
    // without case, but must match in full.
    const Case cases[] = {
        {"Skarn code with its own line",
         csSkarn,
         with(csSkarn, "8062"),
         true,
         {"8062", "622110", "8062", "861000", "E22", "General Medical and Surgical Hospitals"}},
        {"Skarn code of the industry data without a line: defaults and the next line's "
         "description",
         csSkarn,
         with(csSkarn, "8060"),
         true,
         {"8060", "622000", "0000", "00", "000", "General Medical and Surgical Hospitals"}},
        {"Skarn code the industry data lacks", csSkarn, with(csSkarn, "8061"), false,
         with(csSkarn, "8061")},
        {"Skarn code after every line", csSkarn, with(csSkarn, "9000"), false,
         with(csSkarn, "9000")},
        {"NAICS: NACE emptied, key trimmed",
         csNaics,
         with(csNaics, " 622110 "),
         true,
         {"8062", "622110", "8062", "", "E22", "GENERAL MEDICAL AND SURGICAL HOSPITALS"}},
        {"NAICS that only begins a key", csNaics, with(csNaics, "6221"), false,
         with(csNaics, "6221")},
        {"SEC: NTEE emptied",
         csSec,
         with(csSec, "8062"),
         true,
         {"8062", "622110", "8062", "861000", "", "GENERAL MEDICAL AND SURGICAL"}},
        {"NACE: NAICS and NTEE emptied",
         csNace,
         with(csNace, "861000"),
         true,
         {"8062", "", "8062", "861000", "", "HOSPITAL ACTIVITIES"}},
        {"NACE without an industry: Skarn 0 reads 0000",
         csNace,
         with(csNace, "990000"),
         true,
         {"0000", "", "0000", "990000", "", "EXTRATERRITORIAL ORGANISATIONS"}},
        {"NTEE in small letters",
         csNtee,
         with(csNtee, "e22"),
         true,
         {"8062", "622110", "", "", "E22", "HOSPITALS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TIndustryCodes codes = c.in;
        EXPECT_EQ(xw_.GetIndustryCodes(codes, c.section, *sic_), c.found);
        EXPECT_EQ(codes, c.out);
    }
}

TEST_F(CrosswalkLookup, ProfileEntryTranslatesByTheOrganizationsCountry) {
    // A NAICS field outside North America holds a NACE code.
    auto us = TranslateIndustryCode(xw_, *sic_, indNAIC, "622110", kCountryUS);
    ASSERT_TRUE(us);
    EXPECT_EQ(us->sic, "8062");
    // The same field and code fail here because the country turns the look-up to the NACE section,
    // where 622110 is not a key.
    EXPECT_FALSE(TranslateIndustryCode(xw_, *sic_, indNAIC, "622110", kCountryUK));
    auto uk = TranslateIndustryCode(xw_, *sic_, indNAIC, "861000", kCountryUK);
    ASSERT_TRUE(uk);
    EXPECT_EQ(uk->sic, "8062");
    EXPECT_EQ(UnknownCodeText(indNACE, "123456"),
              "The NACE code 123456 does not exist.\r\rUse the \"Browse\" button for help in "
              "selecting a valid NACE code.");
}

TEST(CrosswalkRead, MissingFileIsTheStreamsOpenError) {
    TTempFolder dir;
    try {
        TIndustryCrosswalk::Read(dir.Path());
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("industries.dat"), std::string::npos);
    }
}

} // namespace
} // namespace movra::refdata::industry
