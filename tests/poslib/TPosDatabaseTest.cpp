/*
 * Loads small generated releases into a shared position block and checks what the database reads,
 * looks up, changes and refuses. Load writes the release files to a temporary folder and reads
 * them quietly into a block under the test's own name. Later calls then work on that block, which
 * a second database opened under the same name also sees. Positions are kept in title order and
 * can be reached by one-based index or by id, and many cases add a hybrid job to pull the two
 * apart. The last test covers settings taken from the environment.
 */
#include "poslib/TPosDatabase.h"

#include "PoslibTestSupport.h"
#include "platform/TMessages.h"

#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

using test::MakeRelease;
using test::TPosition;

class TPosDatabaseTest : public ::testing::Test {
protected:
    // Writes `release` and loads it quietly into a fresh block.
    void Load(const datakit::TReleaseData& release) {
        datakit::WriteRelease(release, data.Path());
        db.LoadMovraData(true, data.Str(), "Edition");
    }

    // The order of these members matters: db is built from the messages and the block name, so it
    // comes last, and it is destroyed before them.
    test::TPrivateBlock block;
    test::TTempDir data;
    platform::TScriptedMessages messages;
    TPosDatabase db{messages, block.name};
};

TEST_F(TPosDatabaseTest, LoadFillsTheBlockFromBothFiles) {
    Load(test::ThreePositions());
    const TPosSharedData& s = db.Shared();
    // The unary plus makes a temporary copy of a packed field, because the macro would otherwise
    // bind a reference to it.
    EXPECT_EQ(+s.loaded, 1);
    EXPECT_EQ(+s.count, 3);
    // Packed fields are copied before comparing (no reference to a misaligned double).
    const double dataDate = s.dataDate, posFileDate = s.posFileDate;
    EXPECT_EQ(dataDate, 43101); // 01/01/2018
    EXPECT_EQ(posFileDate, 43101);
    EXPECT_EQ(+s.currentPos, 1);

    const TPosDataRec cook = db.Record(2);
    EXPECT_EQ(cook.name.Get(), "COOK");
    EXPECT_EQ(cook.baseName.Get(), "COOK");
    EXPECT_EQ(+cook.id, 2);
    EXPECT_EQ(+cook.tolvane, 1002);
    EXPECT_EQ(+cook.sic, 8002);
    EXPECT_EQ(+cook.dot, 313381010);
    EXPECT_EQ(+cook.oes, 102);
    EXPECT_EQ(+cook.funcNum, 2);
    EXPECT_EQ(+cook.soc, 110002);
    EXPECT_TRUE(posformat::CountryInSet(cook.AvailCntrys, 30));
    EXPECT_EQ(cook.C3.Get(), "P2");
    EXPECT_EQ(+cook.SVP, '7');
    EXPECT_EQ(+cook.Active, 4);
    // From the salary file.
    EXPECT_EQ(+cook.desSeek, 10000);
    EXPECT_EQ(+cook.desLen, 302);
    EXPECT_EQ(+cook.xaxis, 2);
    EXPECT_EQ(+cook.noc, 1112);
    EXPECT_EQ(+cook.SBLScreenVer, 2);
    EXPECT_EQ(+cook.SicRanges[0], 2);

    EXPECT_EQ(db.InternationalWords(), (std::vector<std::string>{"COLOR,Colour", "LABOR,Labour"}));
}

TEST_F(TPosDatabaseTest, EmptyPositionFileLoadsNoPositionsAndSetsTheFlag) {
    // No positions is still a finished load, so the flag is set with a count of 0.
    Load(MakeRelease({}));
    EXPECT_EQ(+db.Shared().count, 0);
    EXPECT_EQ(+db.Shared().loaded, 1);
}

TEST_F(TPosDatabaseTest, PositionFileShorterThanItsCountLoadsWhatItHolds) {
    Load(test::ThreePositions());
    const auto posFile = data.Path() / "MovraWin.POS";
    // Five bytes less leave the third record incomplete. It is dropped, and the count follows the
    // whole records, not the number stored in the file.
    std::filesystem::resize_file(posFile, std::filesystem::file_size(posFile) - 5);
    // A different name gives a fresh block; under the first name the database would find the
    // positions already loaded and not read the shortened file.
    TPosDatabase other{messages, block.name + "b"};
    other.LoadMovraData(true, data.Str(), "");
    EXPECT_EQ(+other.Shared().count, 2);
    EXPECT_EQ(+other.Shared().loaded, 1);
}

TEST_F(TPosDatabaseTest, DefaultDataFolderIsTheProgramFolder) {
    datakit::WriteRelease(test::ThreePositions(), data.Path());
    test::TEnvScope program("MOVRA_PROGRAM_DIR", data.Str());
    db.SetAltFullFileDir("/nonexistent/");
    // An empty folder withdraws the one set before, and the program folder, taken here from the
    // environment variable, applies again.
    db.SetAltFullFileDir("");
    // The folder argument counts only for a quiet load, so this path is not used.
    db.LoadMovraData(false, "/ignored/without/quiet", "");
    EXPECT_EQ(+db.Shared().count, 3);
}

TEST_F(TPosDatabaseTest, SecondLoadFindsTheBlockLoaded) {
    Load(test::ThreePositions());
    // Gives the test the label that a load without the quiet flag puts on the wait screen.
    TNoScreens screens;
    TPosDatabase second{messages, block.name};
    // The first database still holds the block, so the second one joins it instead of making its
    // own.
    EXPECT_FALSE(second.FreshBlock());
    second.SetScreens(&screens);
    second.SetAltFullFileDir(data.Str());
    second.LoadMovraData(false, "", "");
    EXPECT_EQ(screens.waitLabel, "Salary data already loaded by another Brevmark");
    EXPECT_EQ(+second.Shared().count, 3);
}

TEST_F(TPosDatabaseTest, RecordLookups) {
    Load(test::ThreePositions());
    EXPECT_EQ(db.PosRecFromPosId(3).name.Get(), "R&D MANAGER");
    EXPECT_EQ(db.PosRecFromPosId(999).name.Get(), "ACCOUNTANT") << "unknown id: index 1";

    db.SetCurrentPos(2);
    EXPECT_EQ(+db.Shared().currentPos, 2);
    EXPECT_EQ(db.GetCurrentPos().name.Get(), "COOK");

    // Past the last position the record reads as zeros, never outside the list.
    db.SetCurrentPos(999);
    // An index that is too high is stored as the count plus one: with three positions, 999 becomes
    // 4.
    EXPECT_EQ(+db.Shared().currentPos, 4);
    const TPosDataRec none = db.GetCurrentPos();
    EXPECT_EQ(none.name.len, 0);
    EXPECT_EQ(+none.id, 0);
    EXPECT_EQ(+none.dot, 0);
}

TEST_F(TPosDatabaseTest, PositionNameCases) {
    Load(MakeRelease({{"&Co Analyst", 1}, {"R&D Manager", 2}, {"Sales && Marketing", 3}}));
    struct TCase {
        std::uint16_t pos;
        bool upper, escapeAmp, byId;
        std::string expected;
    };
    // Index 0, an index past the end and an unknown id all give an empty name. An unknown id does
    // not fall back on the first position here, as it does in PosRecFromPosId.
    const TCase cases[] = {
        {2, false, false, false, "R&D Manager"},
        {2, false, true, false, "R&&D Manager"},
        {2, true, true, false, "R&&D MANAGER"},
        {1, false, true, false, "&Co Analyst"},        // the first character stays
        {3, false, true, false, "Sales && Marketing"}, // "&&" already present stays
        {3, true, false, true, "SALES && MARKETING"},
        {0, false, false, false, ""},
        {4, false, false, false, ""},
        {9, false, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(db.PositionName(c.pos, c.upper, c.escapeAmp, c.byId), c.expected);
    }
    // In Windows-1252 most small accented letters lie 0x20 above their capitals, as E9 and C9 do,
    // but the capital of FF is 9F.
    EXPECT_EQ(UpperCase1252("caf\xE9 \xFF"), "CAF\xC9 \x9F");
}

TEST_F(TPosDatabaseTest, JobCodeStrFormats) {
    Load(MakeRelease({{"A", 12345678}, {"B", 987654321}}));
    db.Shared().recs[0].oes = 123;
    // The hybrid sorts behind A and B, so index 3 and id 20000 mean the same position in the cases
    // below.
    db.AddToPositionsData("HYBRID", 20000);
    struct TCase {
        std::uint8_t type;
        std::uint16_t pos;
        bool formatted, byId;
        std::string expected;
    };
    // The first value picks the code: 0 Pelt, 1 SOC, 2 OES, 3 NOC, 4 survey code. Pelt codes are
    // filled to nine digits and OES codes to five, so 12345678 prints as 012345678 and 123 as
    // 00123. A hybrid job answers "N/A", while an unknown kind or a missing position gives an
    // empty text.
    const TCase cases[] = {
        {0, 1, false, false, "012345678"}, {0, 1, true, false, "012.345-678"},
        {0, 2, true, true, "987.654-321"}, {1, 1, false, false, "110001"},
        {2, 1, false, false, "00123"},     {3, 2, false, false, "1112"},
        {4, 2, true, false, "1002"},       {0, 3, true, false, "N/A"},
        {2, 20000, false, true, "N/A"},    {0, 4, false, false, ""},
        {9, 1, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << " " << c.pos << " " << c.expected);
        EXPECT_EQ(db.JobCodeStr(c.type, c.pos, c.formatted, c.byId), c.expected);
    }
}

TEST_F(TPosDatabaseTest, AddAndDeleteKeepTheTitleOrder) {
    Load(test::ThreePositions());
    db.AddToPositionsData("buyer mix", 13001);
    db.AddToPositionsData("ZZ LAST", 13002);
    db.AddToPositionsData(std::string(80, 'Q'), 13003);
    ASSERT_EQ(+db.Shared().count, 6);
    // Titles are ordered without regard to case, so "buyer mix" goes between ACCOUNTANT and COOK.
    EXPECT_EQ(db.PositionName(2, false, false, false), "buyer mix");
    const TPosDataRec hybrid = db.Record(2);
    // A Pelt code of -1 marks a hybrid job.
    EXPECT_EQ(+hybrid.dot, -1);
    EXPECT_EQ(+hybrid.id, 13001);
    EXPECT_EQ(hybrid.baseName.Get(), "buyer mix");
    // Titles hold 70 characters and the rest is cut off.
    EXPECT_EQ(db.Record(4).name.Get(), std::string(70, 'Q'));
    EXPECT_EQ(db.PositionName(6, false, false, false), "ZZ LAST");

    // The title is matched without case too. A title that is not found changes nothing and shows
    // no message.
    db.DeleteFromPositionsData("BUYER MIX");
    db.DeleteFromPositionsData("no such title");
    ASSERT_EQ(+db.Shared().count, 5);
    EXPECT_EQ(db.PositionName(2, false, false, false), "COOK");
    EXPECT_EQ(db.Record(5).name.Get(), "ZZ LAST");
    // Index 5 of the array is the sixth place, which held ZZ LAST before the later records moved
    // down.
    EXPECT_EQ(+db.Shared().recs[5].id, 0) << "the freed slot is cleared";
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(TPosDatabaseTest, AddAtTheLimitShowsTheBoxAndAddsNothing) {
    std::vector<TPosition> many;
    // Starting at 100000 gives the numbers equal length, so that their text order is also their
    // number order.
    for (int i = 0; i < kMaxPositions; ++i)
        many.push_back({"T" + std::to_string(100000 + i), i});
    Load(MakeRelease(many));
    ASSERT_EQ(+db.Shared().count, kMaxPositions);
    db.AddToPositionsData("A NEW HYBRID", 20000);
    EXPECT_EQ(+db.Shared().count, kMaxPositions);
    // Indexes start at 1, so 0 means that the id is not in the list.
    EXPECT_EQ(db.IndexOfId(20000), 0);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Position maximum has been exceeded."});
    EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtInformation);

    // One deletion makes room for the same job, which then sorts before the "T" titles at index 1.
    db.DeleteFromPositionsData("T100000");
    db.AddToPositionsData("A NEW HYBRID", 20000);
    EXPECT_EQ(db.IndexOfId(20000), 1);
}

TEST_F(TPosDatabaseTest, PosInCountryCases) {
    Load(test::ThreePositions()); // ACCOUNTANT has country 193: byte 24, bit 0
    db.AddToPositionsData("HYBRID", 20000);
    // Country n has bit (n - 1) % 8 of byte (n - 1) / 8: for 193 that is 192 / 8 = 24 with
    // remainder 0. The cases for 192 and 194 try the bits on either side.
    EXPECT_EQ(+db.Record(1).AvailCntrys[24], 1);
    struct TCase {
        std::uint16_t pos;
        std::uint8_t country;
        bool byId;
        bool expected;
    };
    // Country 0 means no restriction. The hybrid job is offered even in 77, which no list names.
    // The number 3 is R&D MANAGER as an id but the hybrid as an index.
    const TCase cases[] = {
        {1, 193, false, true},   {1, 192, false, false}, {1, 194, false, false},
        {1, 0, false, true},     {2, 30, false, true},   {2, 193, false, false},
        {3, 30, true, false},    {3, 77, false, true}, // index 3: the hybrid job
        {20000, 77, true, true}, {9, 193, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pos << " " << int(c.country));
        EXPECT_EQ(db.PosInCountry(c.pos, c.country, c.byId), c.expected);
    }
}

TEST_F(TPosDatabaseTest, SetPositionTitlesAppliesTheRulesAndResorts) {
    // ACCOUNTANT: Active 2 (industry appended); COOK: Active 4 (prefix in front).
    Load(
        MakeRelease({{"ACCOUNTANT", 1, 2}, {"BAKER", 2, 0}, {"COOK", 3, 4}, {"zoo keeper", 4, 4}}));
    db.SetCurrentPos(3);
    // Both texts are trimmed before use. BAKER has Active 0 and takes neither of them.
    db.SetPositionTitles("  Hospitals  ", " AAA ");
    std::vector<std::string> names;
    for (std::uint16_t i = 1; i <= db.Shared().count; ++i)
        names.push_back(db.Record(i).name.Get());
    EXPECT_EQ(names, (std::vector<std::string>{"AAA COOK", "AAA zoo keeper",
                                               "ACCOUNTANT - Hospitals", "BAKER"}));
    // The base title stays as loaded, and each call builds from it, so prefixes don't pile up over
    // repeated calls.
    EXPECT_EQ(db.Record(1).baseName.Get(), "COOK");
    EXPECT_EQ(+db.Record(1).id, 3);

    // A position outside the organization's area and industry keeps its base title.
    db.PosInAreaAndSic = [](const TPosDataRec& rec, bool) { return rec.id != 1; };
    db.SetPositionTitles("", "BBB");
    names.clear();
    for (std::uint16_t i = 1; i <= db.Shared().count; ++i)
        names.push_back(db.Record(i).name.Get());
    EXPECT_EQ(names,
              (std::vector<std::string>{"ACCOUNTANT", "BAKER", "BBB COOK", "BBB zoo keeper"}));

    db.SetPositionTitles(std::string(80, 'X'), "");
    EXPECT_EQ(db.PositionName(1, false, false, false), "ACCOUNTANT");
    db.PosInAreaAndSic = [](const TPosDataRec&, bool) { return true; };
    db.SetPositionTitles(std::string(80, 'X'), "");
    // "ACCOUNTANT - " takes 13 of the 70 characters, which leaves 57 for the industry.
    EXPECT_EQ(db.Record(1).name.Get(), "ACCOUNTANT - " + std::string(57, 'X'));
}

// Titles equal without case keep the order they had, whether the titles are re-sorted or
// already in order.
TEST_F(TPosDatabaseTest, SetPositionTitlesKeepsTheOrderOfEqualTitles) {
    Load(MakeRelease({{"ABLE", 1, 4}, {"baker", 2, 0}, {"BAKER", 3, 0}}));
    // Ids are compared because the two bakers have the same title apart from case and only their
    // ids tell which comes first.
    auto ids = [&] {
        std::vector<int> out;
        for (std::uint16_t i = 1; i <= db.Shared().count; ++i)
            out.push_back(db.Record(i).id);
        return out;
    };
    db.SetPositionTitles("", "ZZZ"); // "ZZZ ABLE" goes last
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 1}));
    db.SetPositionTitles("", "ZZZ"); // the same titles, already in order
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(db.Record(3).name.Get(), "ZZZ ABLE");
    // An empty prefix brings back the base title, so ABLE returns to the front while 2 still
    // precedes 3.
    db.SetPositionTitles("", ""); // "ABLE" first again
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(db.Record(1).name.Get(), "ABLE");
}

TEST(PosSettingsTest, SplashMinimumAndBlockName) {
    {
        // The inner block ends this override before the cases below set the variable to their own
        // values.
        test::TEnvScope unset("MOVRA_SPLASH_MS", std::nullopt);
        EXPECT_EQ(SplashMinimum(), kSplashMinimum);
    }
    // A plain number is used as it is, including 0. One that is too large, negative or followed by
    // other characters gives 5000.
    const std::pair<const char*, long> cases[] = {
        {"150", 150}, {"0", 0}, {"9000", 5000}, {"-3", 5000}, {"1x", 5000}};
    for (const auto& [text, expected] : cases) {
        test::TEnvScope env("MOVRA_SPLASH_MS", text);
        EXPECT_EQ(SplashMinimum().count(), expected) << text;
    }
    // With the variable unset, the fixed name applies.
    test::TEnvScope unset("MOVRA_POS_BLOCK", std::nullopt);
    EXPECT_EQ(DefaultBlockName(), "_MovraGMem");
}

} // namespace
} // namespace movra::poslib
