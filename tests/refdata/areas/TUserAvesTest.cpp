#include "refdata/areas/TUserAves.h"

#include "AreaReleaseFixture.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace movra::refdata::areas {
namespace {

using namespace movra::refdata::test;
namespace fs = std::filesystem;

constexpr double kDataDate = 43466; // 01/01/2019
constexpr double kNextDataDate = 43556;

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A database over the fixture release with the user's averages in a folder of the test's own.
class UserAves : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAreaRelease(dir_.Path());
        fs::create_directories(user());
    }

    fs::path user() const { return dir_.Path() / "user"; }
    fs::path file() const { return user() / kUserAveFileName; }

    // A fresh run: the database and its averages, loaded for `dataDate`.
    TUserAves& Open(double dataDate = kDataDate, bool readOnly = false) {
        db_ = OpenAreaDatabase(dir_.Path());
        return InstallUserAverages(
            *db_, {.file = file(), .dataDate = dataDate, .readOnly = readOnly}, boxes);
    }

    int Index(const TArea& kind, const char* fullName) const {
        int i = -1;
        EXPECT_TRUE(kind.Find(fullName, true, false, i)) << fullName;
        return i;
    }

    // Minnesota's state average, the Oregon county of Portland and St. Louis.
    TAreaLists ThreeMembers() const {
        TAreaLists l;
        l[1] = TAreaList{{"Minnesota", Index(db_->states, "Minnesota")}};
        l[2] = TAreaList{{"Multnomah, Oregon", Index(db_->counties, "Multnomah, Oregon")}};
        l[3] = TAreaList{{"St Louis, Missouri", Index(db_->cities, "St Louis, Missouri")}};
        return l;
    }

    const TCityDataRec& Area(const char* fullName) const {
        return *db_->cities.Rec(Index(db_->cities, fullName));
    }

    TTempDir dir_{"useraves"};
    std::unique_ptr<TAreaDBase> db_;
    platform::TScriptedMessages boxes;
};

TEST_F(UserAves, AnAverageIsTheMeanOfItsMembersEquations) {
    TUserAves& aves = Open();
    TCityDataRec ave{};
    std::uint16_t count = 0;
    ASSERT_TRUE(aves.CreateAverage("Midwest Offices", ThreeMembers(), ave, count));
    EXPECT_EQ(count, 3);
    const TCityDataRec* m[] = {&Area("Minnesota Average, United States"), &Area("Portland, Oregon"),
                               &Area("St Louis, Missouri")};
    for (std::size_t l = 0; l < kSalaryLevels; ++l) {
        float coef = 0, intr = 0, colIntr = 0;
        for (const auto* r : m) {
            coef += r->salEq[l].coef;
            intr += r->salEq[l].intr;
            colIntr += r->colEq[l].intr;
        }
        EXPECT_EQ(ave.salEq[l].coef, coef / 3) << l;
        EXPECT_EQ(ave.salEq[l].intr, intr / 3) << l;
        EXPECT_EQ(ave.colEq[l].intr, colIntr / 3) << l;
    }
    EXPECT_EQ(ave.cntryIdx, kUsa);
    EXPECT_EQ(ave.StateIdx, -1); // three states
    EXPECT_EQ(ave.CountyIdx, -1);
    EXPECT_EQ(ave.userDef, 1);
    EXPECT_EQ(ave.city.Get(), "Midwest Offices");
    EXPECT_EQ(aves.MemberAreas(ave), std::vector<int>{}); // not saved yet: no definition
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(UserAves, MembersThatCannotBeAveragedAreRefused) {
    TUserAves& aves = Open();
    TAreaLists twoCountries;
    twoCountries[3] = TAreaList{{"London", Index(db_->cities, "London, United Kingdom")},
                                {"St Louis", Index(db_->cities, "St Louis, Missouri")}};
    TAreaLists tooMany;
    tooMany[3] = TAreaList(101, TAreaEntry{"St Louis", Index(db_->cities, "St Louis, Missouri")});
    int idx = -1;
    ASSERT_TRUE(aves.AddNewAverage("Mine", ThreeMembers(), idx));
    TAreaLists onlyAnAverage;
    onlyAnAverage[3] = TAreaList{{"Mine", Index(db_->cities, "Mine, User-Defined")}};

    const struct {
        const TAreaLists* lists;
        const char* text;
    } cases[] = {
        {&twoCountries, "Averaging areas in more than one country is not allowed."},
        {&tooMany, "A maximum of 100 areas has been exceeded."},
        {&onlyAnAverage,
         "User-Defined Averages cannot be included when creating another User-Defined Average."},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        TCityDataRec ave{};
        std::uint16_t count = 0;
        EXPECT_FALSE(aves.CreateAverage("Bad", *c.lists, ave, count));
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{std::string(c.text) + "\r\rUnable to create average."});
    }
}

TEST_F(UserAves, ASavedAverageComesBackAsAnAreaAndIsRecomputedWhenTheDataChange) {
    {
        TUserAves& aves = Open();
        int idx = -1;
        ASSERT_TRUE(aves.AddNewAverage("Midwest Offices", ThreeMembers(), idx));
        EXPECT_EQ(idx, 0);
        EXPECT_EQ(aves.Count(), 1);
        EXPECT_GE(Index(db_->cities, "Midwest Offices, User-Defined"), 0);
        EXPECT_EQ(aves.MemberAreas(Area("Midwest Offices, User-Defined")).size(), 3u);
    }
    auto bytes = ReadBytes(file());
    ASSERT_EQ(bytes.size(), kUserAveHeaderSize + kUserAveRecordSize);
    EXPECT_EQ(DecodeHeaderDate(bytes), kDataDate);
    const TUserAveRecord rec = DecodeUserAveRecord(std::span(bytes).subspan(8), kUserAveRecordSize);
    EXPECT_EQ(rec.name, "Midwest Offices");
    EXPECT_EQ(rec.count, 3);
    EXPECT_EQ(rec.members[0], "");                   // no countries
    EXPECT_EQ(rec.members[1], "Minnesota");          // states
    EXPECT_EQ(rec.members[2], "");                   // closer
    EXPECT_EQ(rec.members[3], "Multnomah, Oregon");  // counties
    EXPECT_EQ(rec.members[5], "St Louis, Missouri"); // areas
    EXPECT_EQ(rec.members[6], "");

    // The same data date: the stored average is used as it stands (a marked equation shows it).
    TUserAveRecord marked = rec;
    marked.average.salEq[0].intr = 12345;
    auto encoded = EncodeUserAveRecord(marked);
    std::copy(encoded.begin(), encoded.end(), bytes.begin() + 8);
    WriteBytes(file(), bytes);
    Open();
    EXPECT_EQ(Area("Midwest Offices, User-Defined").salEq[0].intr, 12345);

    // A new data date: recomputed from the members, and the header moves to the new date.
    Open(kNextDataDate);
    EXPECT_EQ(Area("Midwest Offices, User-Defined").salEq[0].intr, rec.average.salEq[0].intr);
    EXPECT_EQ(DecodeHeaderDate(ReadBytes(file())), kNextDataDate);
    EXPECT_TRUE(fs::exists(user() / kUserAveBackupName));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(UserAves, AStoredAverageOfNoCountryOfTheDatabaseIsComputedAgain) {
    {
        TUserAves& aves = Open();
        int idx = -1;
        ASSERT_TRUE(aves.AddNewAverage("Midwest Offices", ThreeMembers(), idx));
    }
    auto bytes = ReadBytes(file());
    const TCityDataRec good =
        DecodeUserAveRecord(std::span(bytes).subspan(8), kUserAveRecordSize).average;
    bytes[8 + kUserAveAverageAt + 61] = 250; // the country index
    WriteBytes(file(), bytes);
    Open(); // the same data date: a sound average would be taken as stored
    const TCityDataRec& now = Area("Midwest Offices, User-Defined");
    EXPECT_EQ(now.cntryIdx, good.cntryIdx);
    EXPECT_EQ(now.salEq[0].intr, good.salEq[0].intr);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(UserAves, DeletedRecordsAreReusedAndRestoredInPlace) {
    TUserAves& aves = Open();
    int idx = -1;
    ASSERT_TRUE(aves.AddNewAverage("First", ThreeMembers(), idx));
    ASSERT_TRUE(aves.AddNewAverage("Second", ThreeMembers(), idx));
    ASSERT_TRUE(aves.Delete("first, User-Defined")); // names are compared without case
    EXPECT_LT(db_->cities.MapToVData(0), 100);       // still a database
    int none = -1;
    EXPECT_FALSE(db_->cities.Find("First, User-Defined", true, false, none));
    ASSERT_EQ(aves.Deleted().size(), 1u);
    EXPECT_EQ(aves.Deleted()[0].name, "(DELETED AVERAGE #001)");
    EXPECT_EQ(aves.Deleted()[0].fileIdx, 0);
    EXPECT_EQ(aves.FindOnDisk("FIRST").fileSeek, -1);
    EXPECT_EQ(aves.FindOnDisk("SECOND").delSeek, 8);

    // Restored under a new name into its own record.
    ASSERT_TRUE(aves.Update("Renamed", ThreeMembers(), 0));
    EXPECT_TRUE(aves.Deleted().empty());
    EXPECT_EQ(aves.FindOnDisk("Renamed, User-Defined").fileSeek, 8);
    EXPECT_GE(Index(db_->cities, "Renamed, User-Defined"), 0);

    // A new average takes the last deleted record before the end, and that deleted average
    // can no longer be restored over it.
    ASSERT_TRUE(aves.Delete("Second"));
    ASSERT_EQ(aves.Deleted().size(), 1u);
    EXPECT_EQ(aves.Deleted()[0].name, "(DELETED AVERAGE #002)");
    ASSERT_TRUE(aves.AddNewAverage("Third", ThreeMembers(), idx));
    EXPECT_EQ(aves.FindOnDisk("Third").fileSeek, static_cast<std::int64_t>(8 + kUserAveRecordSize));
    EXPECT_TRUE(aves.Deleted().empty());
    EXPECT_EQ(ReadBytes(file()).size(), 8 + 2 * kUserAveRecordSize);

    // The next run offers the deleted records again (none here) and lists the live ones.
    Open();
    EXPECT_EQ(db_->userAves->Count(), 2);
}

TEST_F(UserAves, MembersRenamedOrGoneAreSeenAtLoad) {
    TUserAveRecord rec;
    rec.name = "Old Names";
    rec.count = 2;
    rec.members = {"", "", "Ramsey Old, Minnesota", "", "Gone Town, Minnesota", ""};
    rec.average.city.Set("Old Names");
    rec.average.userDef = 1;
    std::vector<std::uint8_t> bytes(8);
    EncodeHeaderDate(kDataDate, bytes);
    const auto encoded = EncodeUserAveRecord(rec);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    WriteBytes(file(), bytes);

    TUserAves& aves = Open();
    // The renamed county is written back under its current name.
    const auto saved = ReadBytes(file());
    const auto now = DecodeUserAveRecord(std::span(saved).subspan(8), kUserAveRecordSize);
    EXPECT_EQ(now.members[2], "Ramsey, Minnesota");
    EXPECT_EQ(now.members[4], "Gone Town, Minnesota");
    // The town has left the database: the average holds a missing area.
    EXPECT_FALSE(aves.AllAreasExist(Area("Old Names, User-Defined")));
    EXPECT_TRUE(aves.AllAreasExist(Area("St Louis, Missouri")));
}

TEST_F(UserAves, DamagedFilesAreReportedAndNeverLost) {
    // A record cut off: the load says so, the averages before it stay, the file is untouched.
    {
        TUserAves& aves = Open();
        int idx = -1;
        ASSERT_TRUE(aves.AddNewAverage("Kept", ThreeMembers(), idx));
    }
    auto bytes = ReadBytes(file());
    bytes.resize(bytes.size() + 100, 0x41);
    WriteBytes(file(), bytes);
    Open(kNextDataDate);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{std::string("Error loading User-Defined "
                                                                  "Averages.\r\r") +
                                                      kUserAveDamaged});
    EXPECT_EQ(ReadBytes(file()), bytes);
    // Nor is anything written into it.
    boxes.shown.clear();
    int idx = -1;
    EXPECT_TRUE(db_->userAves != nullptr);
    EXPECT_TRUE(static_cast<TUserAves&>(*db_->userAves).AddNewAverage("New", ThreeMembers(), idx));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{std::string(kUserAveDamaged) +
                                                      "\r\rError saving Average to disk."});
    EXPECT_EQ(ReadBytes(file()), bytes);

    // A record whose average does not carry its name: the user is asked. Yes repairs (the
    // average is recomputed under the record's name); No keeps the file aside.
    bytes.resize(8 + kUserAveRecordSize);
    bytes[8 + kUserAveAverageAt + 1] ^= 0x01; // "Jept" in the average
    for (platform::TModalResult answer : {platform::mrNo, platform::mrYes}) {
        SCOPED_TRACE(answer);
        WriteBytes(file(), bytes);
        boxes.shown.clear();
        boxes.Answer(answer);
        Open();
        ASSERT_FALSE(boxes.Texts().empty());
        EXPECT_EQ(boxes.Texts()[0],
                  "User-Defined Average file (\"MOVRA.USR\") is damaged. Attempt repair?");
        int found = -1;
        if (answer == platform::mrNo) {
            EXPECT_EQ(boxes.Texts().back(),
                      "Error loading User-Defined Averages.\r\rDamaged file.");
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_EQ(ReadBytes(user() / "MOVRA.USR.damaged"), bytes);
        } else {
            EXPECT_EQ(boxes.Texts().size(), 1u);
            EXPECT_TRUE(db_->cities.Find("Kept, User-Defined", true, false, found));
        }
    }
}

TEST_F(UserAves, AnOlderFileIsConvertedAndItsAveragesRecomputed) {
    {
        TUserAves& aves = Open();
        int idx = -1;
        ASSERT_TRUE(aves.AddNewAverage("Midwest Offices", ThreeMembers(), idx));
    }
    const auto current = ReadBytes(file());
    // The same average in the layout of before April 2011: a 156-byte average of a former layout.
    std::vector<std::uint8_t> old(8);
    EncodeHeaderDate(40000, old);
    old.insert(old.end(), current.begin() + 8, current.begin() + 8 + kUserAveAverageAt);
    old.insert(old.end(), 156, 0x55);
    std::vector<std::uint8_t> deleted(kOldUserAveRecordSize, 0);
    old.insert(old.end(), deleted.begin(), deleted.end());
    WriteBytes(file(), old);

    Open();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(ReadBytes(user() / "MovraWinUsr01-11.bak"), old);
    const auto now = ReadBytes(file());
    ASSERT_EQ(now.size(), 8 + kUserAveRecordSize); // the deleted record is dropped
    EXPECT_EQ(DecodeHeaderDate(now), kDataDate);
    EXPECT_EQ(std::vector(now.begin() + 8, now.end()),
              std::vector(current.begin() + 8, current.end()));
}

TEST_F(UserAves, TheCommandLineNeverWritesTheFile) {
    {
        TUserAves& aves = Open();
        int idx = -1;
        ASSERT_TRUE(aves.AddNewAverage("Midwest Offices", ThreeMembers(), idx));
    }
    const auto before = ReadBytes(file());
    TUserAves& aves = Open(kNextDataDate, true);
    EXPECT_EQ(aves.MemberAreas(Area("Midwest Offices, User-Defined")).size(), 3u);
    int idx = -1;
    ASSERT_TRUE(aves.AddNewAverage("Another", ThreeMembers(), idx));
    EXPECT_EQ(aves.FindOnDisk("Another").fileSeek,
              static_cast<std::int64_t>(8 + kUserAveRecordSize));
    EXPECT_EQ(ReadBytes(file()), before);
}

} // namespace
} // namespace movra::refdata::areas
