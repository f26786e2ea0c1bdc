/*
 * Checks how TSicFile finds an industry in the index, reads its record and lays the Canadian
 * overlay over it, and how ValidIndustryCode checks typed codes. The first tests call FindSicEntry
 * on index tables alone. The fixture then writes small index, record and overlay files to a
 * temporary folder; its constructor also puts a recording cursor in place, so that tests can see
 * the hourglass go on and off. TSicFile reads the national record while it is constructed, so
 * damage to the index or that record shows there, while a missing overlay shows only at a Canadian
 * read.
 */
#include "refdata/industry/TSicFile.h"

#include "RefdataTestSupport.h"
#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "platform/TMessages.h"
#include "platform/TScreenCursor.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace movra::refdata::industry {
namespace {

using platform::TScriptedMessages;
using test::MakeIndex;
using test::MakeRecord;

// ---- the lookup rules on index tables alone ----------------------------------------------

TEST(SicIndexLookup, StopAndDuplicateRules) {
    const auto index = MakeIndex({
        {0, 0},     // 0
        {100, 1},   // 1 division entry
        {100, 2},   // 2 its first group: the later entry wins
        {3080, 3},  // 3
        {9990, 4},  // 4 listed twice, but 9990 keeps the first
        {9990, 5},  // 5
        {7000, 6},  // 6 the next entry has the same code but is unused
        {7000, -1}, // 7 unused: ends the table
        {8000, 8},  // 8 filled, but after the end
    });
    struct Case {
        const char* code;
        int entry;
    };
    // Codes are matched as four digits exactly. "100" finds nothing although two entries hold the
    // number 100, while "0100" finds them and takes the second.
    const Case cases[] = {
        {"0000", 0},  {"0100", 2}, {"3080", 3}, {"9990", 4},   {"7000", 6},
        {"8000", -1}, {"80", -1},  {"100", -1}, {"3080 ", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FindSicEntry(index, c.code), c.entry);
    }
}

TEST(SicIndexLookup, DuplicateRuleSkipsTheEndsOfTheTable) {
    // The first entry keeps its place even when the second has its code.
    EXPECT_EQ(FindSicEntry(MakeIndex({{1111, 0}, {1111, 1}, {2222, 2}}), "1111"), 0);

    // A full table: the 1598th entry may give way to the 1599th, the 1599th not to the 1600th.
    std::vector<std::pair<std::uint16_t, int>> entries;
    // Gives each entry its own position as its code, so an expected result can be read off the
    // code: "1000" is at 1000.
    for (int i = 0; i < 1600; ++i)
        entries.emplace_back(static_cast<std::uint16_t>(i), i);
    // Positions count from 0, so 1597 is the 1598th entry. It shares 5555 with position 1598 and
    // gives way to it.
    entries[1597].first = entries[1598].first = 5555;
    entries[1599].first = 4444;
    auto index = MakeIndex(entries);
    EXPECT_EQ(FindSicEntry(index, "5555"), 1598);
    // Now positions 1598 and 1599 share 4444. The later one does not win here, because the
    // duplicate rule stops short of the last entry.
    index[1598].code = 4444;
    EXPECT_EQ(FindSicEntry(index, "4444"), 1598);
    EXPECT_EQ(FindSicEntry(index, "1599"), -1); // replaced above
    EXPECT_EQ(FindSicEntry(index, "1000"), 1000);
}

// ---- ReadSicData over files ------------------------------------------------------------

template <class E> bool Is(const std::exception& e) {
    // True for E and for types derived from it. As a plain function, each instance fits the
    // function pointer in the table of damaged files.
    return dynamic_cast<const E*>(&e) != nullptr;
}

// Stands in for the screen cursor and keeps the calls in order, so a test can tell a matched on
// and off from a cursor that was never touched. A test may set on directly to pretend that the
// hourglass is already shown, without adding a call.
class TRecordingCursor : public platform::TScreenCursor {
public:
    bool IsHourglass() const override { return on; }
    void SetHourglass(bool value) override {
        on = value;
        calls.push_back(value);
    }
    bool on = false;
    std::vector<bool> calls;
};

// The members are public because the damage functions further down get the fixture as a
// SicFileTest&, and a derived test class may not reach protected members through a reference to
// its base.
class SicFileTest : public ::testing::Test {
public:
    SicFileTest() {
        // The cursor is global to the program. The old one is kept and put back by the destructor,
        // as cursor_ dies with the fixture and the global pointer would be left dangling.
        previousCursor_ = platform::SetScreenCursor(&cursor_);
        // The position in this list is the record number that the index below refers to. Each
        // record has its own pay, so a test can tell from the figure which one was read.
        records_ = {
            MakeRecord("0000", "All Industries", "0000", 100),
            MakeRecord("0100", "Division A", "0100", 200),
            MakeRecord("0100", "Agricultural Production Crops", "0100", 300),
            MakeRecord("3080", "Plastics", "ab12", 400),
            MakeRecord("6000", "Banks", "ZZ99", 500),
            MakeRecord("9990", "Nonclassifiable", "9900", 600),
            MakeRecord("9990", "Nonclassifiable, former", "9900", 700),
        };
        SetField(records_[3].ntee, "B1 ");
        records_[3].des.Set(std::string(100, 'x'));
        records_[3].des.len = 120; // as a damaged or older writer may leave it
        index_ =
            MakeIndex({{0, 0}, {100, 1}, {100, 2}, {3080, 3}, {6000, 4}, {9990, 5}, {9990, 6}});
        // Record 3 holds "ab12" and the overlay "AB12", so a match depends on ignoring case.
        // "ZZ99" of the banks has no overlay record, which gives the test for missing data its
        // case.
        TSicIntlRecord canada;
        std::memcpy(canada.pba.data(), "AB12", 4);
        canada.execCompData = MakeRecord("0000", "", "0000", 444).execCompData;
        TSicIntlRecord other = canada;
        // The national record's code has an overlay too, with pay 444. Reading 100 for the United
        // States therefore shows that the overlay was left alone, not that it was lacking.
        std::memcpy(other.pba.data(), "0000", 4);
        overlay_ = {canada, other};
        Write();
    }
    ~SicFileTest() override { platform::SetScreenCursor(previousCursor_); }

    // Writes the three files anew from the vectors. A test that changes a vector must call this
    // before the change reaches a TSicFile.
    void Write() { test::WriteIndustryFiles(dir_, records_, index_, overlay_); }

    test::TTempFolder dir_;
    TScriptedMessages messages_;
    TRecordingCursor cursor_;
    platform::TScreenCursor* previousCursor_ = nullptr;
    std::vector<TSicDataRecord> records_;
    TSicIndexTable index_;
    std::vector<TSicIntlRecord> overlay_;
};

TEST_F(SicFileTest, CreateReadsTheNationalRecord) {
    TSicFile file(dir_.Path(), messages_);
    EXPECT_EQ(file.nationalSIC.des.Get(), "All Industries");
    EXPECT_EQ(test::BasePay(file.nationalSIC), 100); // no overlay for the United States
    EXPECT_TRUE(messages_.shown.empty());
}

// An index without 0000 is accepted: the constructor raises no error and leaves a record of zero
// bytes.
TEST_F(SicFileTest, CreateWithoutANationalRecordLeavesItZero) {
    index_ = MakeIndex({{100, 1}});
    Write();
    TSicFile file(dir_.Path(), messages_);
    const auto zero = ZeroSicRecord();
    EXPECT_EQ(std::memcmp(&file.nationalSIC, &zero, sizeof zero), 0);
}

TEST_F(SicFileTest, FindsRecordsByTheirCodeAndRules) {
    TSicFile file(dir_.Path(), messages_);
    struct Case {
        const char* code;
        TIndCode type;
        bool found;
        const char* des;
    };
    const Case cases[] = {
        {"0100", indSIC, true, "Agricultural Production Crops"}, // later duplicate wins
        {"9990", indSIC, true, "Nonclassifiable"},               // except 9990
        {"100", indSIC, false, ""},
        {"0100", indNAIC, false, ""}, // only industry codes are ever found
        {"0100", indSEC, false, ""},
        {"0100", indNTEE, false, ""},
        {"0100", indNACE, false, ""},
        {"5000", indSIC, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " scheme " + std::to_string(c.type));
        // Starts from a filled record, so the byte comparison below can prove that a failed
        // look-up writes nothing to the caller's data.
        auto data = MakeRecord("1234", "untouched");
        const auto before = data;
        EXPECT_EQ(file.ReadSicData(c.code, c.type, data, kCountryUS), c.found);
        if (c.found)
            EXPECT_EQ(data.des.Get(), c.des);
        else
            EXPECT_EQ(std::memcmp(&data, &before, sizeof data), 0) << "data changed";
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// The stored length of 120 is cut to 100, the room the text has, and the blank in "B1 " becomes a
// 0. The codec itself does neither; both happen when the record is read.
TEST_F(SicFileTest, CutsTheDescriptionAndFillsBlanksInTheNteeCode) {
    TSicFile file(dir_.Path(), messages_);
    TSicDataRecord data;
    ASSERT_TRUE(file.ReadSicData("3080", indSIC, data, kCountryUS));
    EXPECT_EQ(data.des.len, 100);
    EXPECT_EQ(FieldText(data.ntee), "B10");
}

TEST_F(SicFileTest, CanadaTakesTheOverlayByPbaCodeWithoutCase) {
    TSicFile file(dir_.Path(), messages_);
    TSicDataRecord data;
    ASSERT_TRUE(file.ReadSicData("3080", indSIC, data, kCountryCanada));
    EXPECT_EQ(test::BasePay(data), 444);
    EXPECT_EQ(data.des.len, 100); // the rest of the record is the national one
    EXPECT_TRUE(messages_.shown.empty());
    // Reads into the same variable, so the Canadian figures of 444 must be replaced by those of
    // the record file.
    ASSERT_TRUE(file.ReadSicData("3080", indSIC, data, kCountryUK));
    EXPECT_EQ(test::BasePay(data), 400); // no overlay outside Canada
}

TEST_F(SicFileTest, CanadaWithoutOverlayDataKeepsTheNationalFiguresAfterABox) {
    TSicFile file(dir_.Path(), messages_);
    TSicDataRecord data;
    EXPECT_TRUE(file.ReadSicData("6000", indSIC, data, kCountryCanada));
    EXPECT_EQ(test::BasePay(data), 500);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].request.text,
              "International data for the current country and PBA code not found");
    EXPECT_EQ(messages_.shown[0].request.kind, platform::TMsgDlgType::mtInformation);
    EXPECT_EQ(messages_.shown[0].request.buttons, platform::mbOK);
}

// An overlay file without records behaves like a code that is not in it: one box, and the national
// pay of 400. Only a file that is not there raises an error.
TEST_F(SicFileTest, EmptyOverlayFileFindsNothing) {
    overlay_.clear();
    Write();
    TSicFile file(dir_.Path(), messages_);
    TSicDataRecord data;
    EXPECT_TRUE(file.ReadSicData("3080", indSIC, data, kCountryCanada));
    EXPECT_EQ(test::BasePay(data), 400);
    EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(SicFileTest, MissingOverlayIsAnInputOutputErrorOnlyForCanada) {
    std::filesystem::remove(dir_.Path() / kSicIntlFileName);
    TSicFile file(dir_.Path(), messages_);
    TSicDataRecord data;
    EXPECT_TRUE(file.ReadSicData("3080", indSIC, data, kCountryUS));
    try {
        file.ReadSicData("3080", indSIC, data, kCountryCanada);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        // Code 2 is the usual system number for a file that was not found.
        EXPECT_EQ(e.Code(), 2);
        EXPECT_NE(std::string(e.what()).find("MovraInt.pba"), std::string::npos);
    }
    // The error left ReadSicData half way, and the hourglass must be off all the same.
    EXPECT_FALSE(cursor_.on);
}

TEST_F(SicFileTest, FilesAreFoundWithoutRegardToCase) {
    std::filesystem::rename(dir_.Path() / kSicIndexFileName, dir_.Path() / "MOVRAWINPBA.IDX");
    std::filesystem::rename(dir_.Path() / kSicRecordFileName, dir_.Path() / "movrawin.pba");
    TSicFile file(dir_.Path(), messages_);
    EXPECT_EQ(file.nationalSIC.des.Get(), "All Industries");
}

TEST_F(SicFileTest, DamagedFilesRaiseErrorsNamingTheFileAndRestoreTheCursor) {
    struct Case {
        const char* name;
        std::function<void(SicFileTest&)> damage;
        bool (*expected)(const std::exception&);
        const char* fileInMessage;
    };
    // The last three cases change entry 0, as the constructor reads the national record through
    // it. Record 6 is the last one, so an offset ten bytes into it leaves the read ten bytes
    // short. The negative offset is -7 and not -1, because -1 marks an unused entry. It is
    // reported against the index, whereas offsets past the end show up as read errors of the
    // record file.
    const Case cases[] = {
        {"missing index",
         [](SicFileTest& t) { std::filesystem::remove(t.dir_.Path() / kSicIndexFileName); },
         &Is<base::EFOpenError>, "MovraWinPba.Idx"},
        {"short index",
         [](SicFileTest& t) { t.dir_.Write(kSicIndexFileName, std::vector<std::uint8_t>(100)); },
         &Is<base::EReadError>, "MovraWinPba.Idx"},
        {"missing records",
         [](SicFileTest& t) { std::filesystem::remove(t.dir_.Path() / kSicRecordFileName); },
         &Is<base::EFOpenError>, "MovraWin.Pba"},
        {"offset past the end of the records",
         [](SicFileTest& t) {
             t.index_[0].offset = 1'000'000;
             t.Write();
         },
         &Is<base::EReadError>, "MovraWin.Pba"},
        {"record cut short",
         [](SicFileTest& t) {
             t.index_[0].offset = static_cast<std::int32_t>(6 * kSicRecordSize + 10);
             t.Write();
         },
         &Is<base::EReadError>, "MovraWin.Pba"},
        {"negative offset",
         [](SicFileTest& t) {
             t.index_[0].offset = -7;
             t.Write();
         },
         &Is<codec::EFormatError>, "MovraWinPba.Idx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back files that the case before removed or shortened, but does not undo a changed
        // index_. The cases that alter it therefore come last, and each sets the same offset
        // again.
        Write();
        c.damage(*this);
        cursor_.calls.clear();
        try {
            TSicFile file(dir_.Path(), messages_);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_TRUE(c.expected(e)) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fileInMessage), std::string::npos) << e.what();
        }
        // One call on and one call off, although the constructor threw in between.
        EXPECT_EQ(cursor_.calls, (std::vector<bool>{true, false}));
    }
}

// With the index file gone, a second look-up can succeed only from the table kept in memory. The
// record file stays in place.
TEST_F(SicFileTest, KeepsTheIndexAfterTheFirstRead) {
    TSicFile file(dir_.Path(), messages_);
    std::filesystem::remove(dir_.Path() / kSicIndexFileName);
    TSicDataRecord data;
    EXPECT_TRUE(file.ReadSicData("3080", indSIC, data, kCountryUS));
}

TEST_F(SicFileTest, HourglassOnlyWhenNotAlreadyShown) {
    TSicFile file(dir_.Path(), messages_);
    TSicDataRecord data;
    // The constructor has used the cursor as well, so its calls are dropped before counting.
    cursor_.calls.clear();
    file.ReadSicData("3080", indSIC, data, kCountryUS);
    EXPECT_EQ(cursor_.calls, (std::vector<bool>{true, false}));

    // When the hourglass is already on, whoever turned it on is to turn it off. The read must make
    // no call, or the cursor would change back too early.
    cursor_.on = true;
    cursor_.calls.clear();
    file.ReadSicData("3080", indSIC, data, kCountryUS);
    EXPECT_TRUE(cursor_.calls.empty());
    EXPECT_TRUE(cursor_.on);
}

TEST(ValidIndustryCode, DigitCountsPerScheme) {
    struct Case {
        const char* code;
        TIndCode type;
        bool valid;
        const char* box;
    };
    // NAICS and NACE codes need six digits, SIC and SEC codes four, and NTEE codes are accepted
    // unchecked, even when empty. "-123" has four characters and would pass as a number, so the
    // characters themselves must be digits. A null box means that no message is expected.
    const Case cases[] = {
        {"336111", indNAIC, true, nullptr},
        {"33611", indNAIC, false,
         "Invalid industry code.  Code must be 6 numerical digits between 0 and 9."},
        {"62010A", indNACE, false,
         "Invalid industry code.  Code must be 6 numerical digits between 0 and 9."},
        {"620100", indNACE, true, nullptr},
        {"3080", indSIC, true, nullptr},
        {"308", indSIC, false,
         "Invalid industry code.  Code must be 4 numerical digits between 0 and 9."},
        {"30 80", indSEC, false,
         "Invalid industry code.  Code must be 4 numerical digits between 0 and 9."},
        {"-123", indSEC, false,
         "Invalid industry code.  Code must be 4 numerical digits between 0 and 9."},
        {"B1 ", indNTEE, true, nullptr},
        {"", indNTEE, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // New for each case, so the count of boxes starts at zero every time.
        TScriptedMessages messages;
        EXPECT_EQ(ValidIndustryCode(c.code, c.type, messages), c.valid);
        if (c.box) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].request.text, c.box);
            EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtError);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

} // namespace
} // namespace movra::refdata::industry
