/*
 * Drives the editor of user-defined averages through its calls and checks both the lists it holds
 * and what reaches the disk. A release is written to a temporary directory and opened, the
 * averages are installed into that database, and then an editor is built on both and opened.
 * Scripted answers take the place of message boxes, so a test queues its answer before the call
 * that asks and afterwards compares the texts that were shown.
 */
#include "refdata/areas/UserAveEditor.h"

#include "AreaReleaseFixture.h"
#include "refdata/areas/TAreaDBase.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace movra::refdata::areas {
namespace {

using namespace movra::refdata::test;
using TGroup = TUserAveEditor::TGroup;

class UserAveEditor : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the release has to be on disk before it can be opened, and the
        // averages are installed into the open database. The reference that comes back is kept as
        // a plain pointer, so the fixture does not own it.
        WriteAreaRelease(dir_.Path());
        db = OpenAreaDatabase(dir_.Path());
        aves = &InstallUserAverages(
            *db, {.file = dir_.Path() / kUserAveFileName, .dataDate = 43466}, boxes);
    }
    TPickedArea Pick(const TArea& kind, const char* fullName) const {
        int i = -1;
        EXPECT_TRUE(kind.Find(fullName, true, false, i)) << fullName;
        return {fullName, i};
    }
    void MakeAverage(const char* name, std::vector<TPickedArea> cities) {
        TAreaLists l;
        // Slot 3 is the one for cities. It must be engaged before the push_back below can go
        // through it, while the other kinds stay disengaged.
        l[3].emplace();
        for (const auto& c : cities)
            l[3]->push_back({c.name, c.index});
        int idx = -1;
        // A failed ASSERT leaves this helper alone, not the test that called it, so the test would
        // run on without its average.
        ASSERT_TRUE(aves->AddNewAverage(name, l, idx));
    }
    static std::vector<std::string> Names(const TAreaList& l) {
        std::vector<std::string> out;
        for (const auto& e : l)
            out.push_back(e.name);
        return out;
    }

    // Members are destroyed in reverse order, so the database goes before the directory that holds
    // its files.
    TTempDir dir_{"aveeditor"};
    std::unique_ptr<TAreaDBase> db;
    TUserAves* aves = nullptr;
    platform::TScriptedMessages boxes;
};

TEST_F(UserAveEditor, NamesAreCheckedBeforeAnAverageIsMade) {
    MakeAverage("Taken", {Pick(db->cities, "St Louis, Missouri")});
    const struct {
        const char* name;
        std::optional<std::string> box;
    } cases[] = {
        {"A", "Name must be two or more characters in length."},
        {"taken", "This name is already being used."},
        {"North, South", "Commas are not allowed in User-Defined Average names."},
        {"Fine Name", std::nullopt},
    };
    // No value means the name is accepted. The second case differs from the stored "Taken" in its
    // first letter's case, so the comparison has to ignore case.
    for (const auto& c : cases)
        EXPECT_EQ(CheckAverageName(*aves, c.name), c.box) << c.name;
    EXPECT_EQ(AverageNameTexts(true).caption, "Restore User-Defined Average");
}

TEST_F(UserAveEditor, AddingAreasFollowsItsRules) {
    MakeAverage("Midwest", {Pick(db->cities, "St Louis, Missouri")});
    TUserAveEditor e(*db, *aves, boxes, true);
    // No name is given, yet the one stored average comes up with its city already loaded, which
    // the next three checks rely on.
    e.Open(false, "");
    ASSERT_EQ(e.Names().size(), 1u);
    EXPECT_EQ(Names(e.List(TGroup::Cities)), std::vector<std::string>{"St Louis, Missouri"});
    EXPECT_EQ(e.Total(), 1);

    // A national entry is no state; the same city twice stays once.
    e.AddAreas(TGroup::States, {Pick(db->states, "United States")});
    e.AddAreas(TGroup::Cities,
               {Pick(db->cities, "St Louis, Missouri"), Pick(db->cities, "Saint Paul, Minnesota")});
    EXPECT_EQ(e.Total(), 2);
    // A county of a listed state asks first: No leaves it out, Yes takes it.
    e.AddAreas(TGroup::States, {Pick(db->states, "Oregon")});
    // Oregon is already listed as a state, so the county overlaps it. The answer is queued first
    // because the question is put inside AddAreas.
    boxes.Answer(platform::mrNo);
    e.AddAreas(TGroup::Counties, {Pick(db->counties, "Multnomah, Oregon")});
    EXPECT_TRUE(e.List(TGroup::Counties).empty());
    boxes.Answer(platform::mrYes);
    e.AddAreas(TGroup::Counties, {Pick(db->counties, "Multnomah, Oregon")});
    EXPECT_EQ(Names(e.List(TGroup::Counties)), std::vector<std::string>{"Multnomah, Oregon"});
    // Two cities, one state and one county make 4; the refused county and the repeated St Louis
    // add nothing.
    EXPECT_EQ(e.Total(), 4);
    // The overlap question appears twice because it was put once for No and again for Yes. The
    // repeated city left no text, so duplicates are dropped silently.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "The area selected is not a valid state.",
                  "Areas in this average already contain Multnomah County, Oregon.\r\rOverlapping "
                  "areas can cause unintended results when calculating the average.\r\rAre you "
                  "sure you want to include Multnomah County, Oregon in this average?",
                  "Areas in this average already contain Multnomah County, Oregon.\r\rOverlapping "
                  "areas can cause unintended results when calculating the average.\r\rAre you "
                  "sure you want to include Multnomah County, Oregon in this average?"}));

    // The changed average is stored when the user moves on (here: OK).
    EXPECT_EQ(e.Ok(), platform::mrOk);
    TAreaLists lists;
    for (auto& l : lists)
        l.emplace();
    bool allFound = false;
    // The returned 4 counts the areas of all kinds together, and matches the editor's total before
    // OK.
    EXPECT_EQ(aves->LoadFromDisk("Midwest", lists, allFound, true), 4);
    ASSERT_TRUE(e.Chosen().has_value());
    EXPECT_EQ(e.Chosen()->city.Get(), "Midwest, User-Defined");
}

// Stands outside the fixture because it needs a release of its own, with 105 more towns than the
// usual one.
TEST(UserAveEditorLimit, TheHundredAndFirstAreaIsRefused) {
    TTempDir dir{"aveeditor-limit"};
    auto areas = FixtureAreas();
    for (int i = 0; i < 105; ++i) // after "Warsaw": the file stays in name order
        areas.push_back(FixtureArea(fmt::format("Zeta Town {:03}", i), kUsa, sMN, 0,
                                    static_cast<std::uint16_t>(700 + i)));
    WriteAreaRelease(dir.Path(), areas);
    const auto owner = OpenAreaDatabase(dir.Path());
    TAreaDBase& db = *owner;
    platform::TScriptedMessages boxes;
    TUserAves& aves =
        InstallUserAverages(db, {.file = dir.Path() / kUserAveFileName, .dataDate = 43466}, boxes);

    TUserAveEditor e(db, aves, boxes, true);
    e.Open(false, "");
    std::vector<TPickedArea> towns;
    for (int i = 0; i < 105; ++i) {
        int idx = -1;
        ASSERT_TRUE(db.cities.Find(fmt::format("Zeta Town {:03}, Minnesota", i), true, false, idx));
        // The name is left blank: the index alone is enough for AddAreas to take the town.
        towns.push_back({"", idx});
    }
    e.AddAreas(TGroup::Cities, towns);
    EXPECT_EQ(e.Total(), 100);
    EXPECT_EQ(e.List(TGroup::Cities).size(), 100u);
    // Of the 105 towns the first 100 are kept, and the refusal is shown once, not once for each of
    // the five left over.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"A maximum of 100 areas has been reached."});
}

TEST_F(UserAveEditor, ADeletedAverageIsRestoredUnderANewNameInItsOwnRecord) {
    MakeAverage("Gone", {Pick(db->cities, "St Louis, Missouri")});
    MakeAverage("Stays", {Pick(db->cities, "Saint Paul, Minnesota")});
    TUserAveEditor e(*db, *aves, boxes, true);
    e.Open(false, "Gone");
    boxes.Answer(platform::mrYes);
    e.DeleteAverage();
    EXPECT_TRUE(e.DeletedCheckEnabled());
    ASSERT_EQ(e.Names().size(), 1u);
    // Deleted averages join the list on request, so it grows from "Stays" alone to two entries,
    // with the deleted one in front under a numbered label instead of its old name.
    e.SetLoadDeleted(true);
    ASSERT_EQ(e.Names().size(), 2u);
    EXPECT_EQ(e.Names()[0].name, "(DELETED AVERAGE #001)");
    ASSERT_TRUE(e.Select(0));
    EXPECT_EQ(e.NewCaption(), "&Restore");
    EXPECT_FALSE(e.DeleteAverageEnabled());
    EXPECT_EQ(Names(e.List(TGroup::Cities)), std::vector<std::string>{"St Louis, Missouri"});

    // The callback stands in for the name dialog and is told that this is a restore; the name it
    // returns becomes the average's new one.
    e.NewOrRestore([](bool restoring) -> std::optional<std::string> {
        EXPECT_TRUE(restoring);
        return "Back Again";
    });
    // An average appended as a new record would lie behind "Stays", so an offset of 8 shows that
    // the old record was used again.
    EXPECT_EQ(aves->FindOnDisk("Back Again").fileSeek, 8); // the first record, as before
    int found = -1;
    EXPECT_TRUE(db->cities.Find("Back Again, User-Defined", true, false, found));
    EXPECT_TRUE(aves->Deleted().empty());
}

TEST_F(UserAveEditor, OkOnAnAverageWithoutAreasAsksAndStoresNothing) {
    MakeAverage("Lonely", {Pick(db->cities, "St Louis, Missouri")});
    TUserAveEditor e(*db, *aves, boxes, true);
    e.Open(false, "Lonely");
    boxes.Answer(platform::mrYes);
    e.DeleteAreas(TGroup::Cities, {0});
    EXPECT_EQ(e.Total(), 0);
    // No yields mrNone and leaves the editor usable, so OK can be tried again; Yes yields mrIgnore
    // and gives up the change.
    boxes.Answer(platform::mrNo);
    EXPECT_EQ(e.Ok(), platform::mrNone);
    boxes.Answer(platform::mrYes);
    EXPECT_EQ(e.Ok(), platform::mrIgnore);
    EXPECT_EQ(aves->FindOnDisk("Lonely").count, 1); // the stored average is unchanged
    // An empty selection is answered with a message.
    e.DeleteAreas(TGroup::Cities, {});
    EXPECT_EQ(boxes.Texts().back(), "You must first select one or more areas.");
}

} // namespace
} // namespace movra::refdata::areas
