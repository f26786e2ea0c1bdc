/*
 * Checks the area picker's rules without a window: typed searches, the browse menu and grid, the
 * list of selected areas, radius arithmetic and the ZIP search. Each fixture test writes a small
 * area release to its own temporary folder and opens a fresh database on it, so a filter set in
 * one test can't reach another. The database turns full names into data indexes, the picker
 * functions take them as pairs of name and index, and the texts, rows and flags they return are
 * compared with fixed values.
 */
#include "refdata/areas/AreaPicker.h"

#include "AreaReleaseFixture.h"
#include "refdata/areas/TAreaDBase.h"

#include <gtest/gtest.h>

namespace movra::refdata::areas {
namespace {

using namespace movra::refdata::test;

class AreaPicker : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAreaRelease(dir_.Path());
        db = OpenAreaDatabase(dir_.Path());
    }
    // Exact search for a full name, giving its position in the data. EXPECT is used because
    // gtest's ASSERT macros return without a value and so can't stand in a function that returns
    // int.
    int Index(const TArea& kind, const char* fullName) const {
        int i = -1;
        EXPECT_TRUE(kind.Find(fullName, true, false, i)) << fullName;
        return i;
    }
    std::string RowName(int row) const { return db->cities.VFullAreaName(row, false); }

    TTempDir dir_{"areapicker"};
    std::unique_ptr<TAreaDBase> db;
};

TEST_F(AreaPicker, TypingFindsTheFirstAreaThatBeginsWithTheText) {
    EXPECT_EQ(AreaInputTexts(db->counties).caption, "Input County");
    EXPECT_EQ(AreaInputTexts(db->counties).prompt, "Enter Beginning Letters of County");
    EXPECT_EQ(AreaInputTexts(db->counties).heading, "County Found");
    const struct {
        const char* typed;
        const char* found; // nullptr: nothing
    } cases[] = {
        {"POR", "Portland, Maine"},
        {"portland", "Portland, Maine"},
        {"Portland, OR", "Portland, Oregon"}, // the state's abbreviation
        {"portland, or", "Portland, Oregon"},
        {"Portland, Oregon", "Portland, Oregon"},
        {"Port, ME", "Portland, Maine"},
        {"Portland, XX", nullptr},
        {"Zzz", nullptr},
    };
    // The parts before and after the comma are matched apart: "Port, Maine" is no prefix of
    // "Portland, Maine", yet "Port, ME" finds it. Without a state the first match in name order
    // wins, so "POR" gives Maine and not Oregon. An unknown state finds nothing, even when the
    // city exists.
    for (const auto& c : cases) {
        const int row = AreaInputRow(*db, db->cities, c.typed);
        if (c.found == nullptr)
            EXPECT_EQ(row, -1) << c.typed;
        else
            EXPECT_EQ(RowName(row), c.found) << c.typed;
    }
    // The top row is the found row less a fixed margin, held at zero: 3 - 5 would be negative and
    // gives 0, while 9 - 5 = 4. The browse grid does the same with seven: 7 - 7 = 0 and 12 - 7 =
    // 5.
    EXPECT_EQ(AreaInputTopRow(3, 0), 0);
    EXPECT_EQ(AreaInputTopRow(9, 0), 4); // five rows above it
    EXPECT_EQ(BrowseGridTopRow(7), 0);
    EXPECT_EQ(BrowseGridTopRow(12), 5); // seven rows above it
}

TEST_F(AreaPicker, TheBrowseMenuEnablesByItsRules) {
    const auto picked = [&](TArea& kind, const char* name) {
        return TPickedArea{name, Index(kind, name)};
    };
    struct TCase {
        const char* what;
        TBrowseMenuInput in;
        // countries, states, counties, cities, radius, averages, add to table, create average
        std::array<bool, 8> on;
        const char* header;
    };
    TBrowseMenuInput later;
    later.firstCall = false;
    later.chosenListGiven = true;
    const auto with = [&](TAreaKind parent, std::vector<TPickedArea> list) {
        TBrowseMenuInput in = later;
        in.parentKind = parent;
        in.parentList = std::move(list);
        return in;
    };
    TBrowseMenuInput first;
    TBrowseMenuInput editor;
    editor.editAve = true;
    TBrowseMenuInput radius = later;
    radius.radiusSearch = true;
    radius.parentKind = TAreaKind::Countries;
    TBrowseMenuInput noChosen = with(TAreaKind::States, {picked(db->states, "Oregon")});
    // Differs from the U.S. states case in this flag alone: adding to the table goes off, while
    // creating an average stays on.
    noChosen.chosenListGiven = false;
    // Kinds at or above the parent's kind are off: with countries chosen the menu starts at
    // states, with states chosen at counties. Counties go off for France and for Oregon listed
    // together with Ontario, but stay on for the United States or for Oregon alone. The radius and
    // averages items are on only while the entire database is the source.
    const TCase cases[] = {
        {"first call", first, {1, 1, 1, 1, 1, 1, 0, 0}, "From The Entire Database:"},
        {"for the editor", editor, {1, 1, 1, 1, 1, 0, 0, 0}, "From The Entire Database:"},
        {"countries without the U.S. or Canada",
         with(TAreaKind::Countries, {picked(db->countries, "France")}),
         {0, 1, 0, 1, 0, 0, 1, 1},
         "From Selected Countries"},
        {"the United States",
         with(TAreaKind::Countries, {picked(db->countries, "United States")}),
         {0, 1, 1, 1, 0, 0, 1, 1},
         "From Selected Countries"},
        {"a state outside the U.S.",
         with(TAreaKind::States, {picked(db->states, "Oregon"), picked(db->states, "Ontario")}),
         {0, 0, 0, 1, 0, 0, 1, 1},
         "From Selected States/Provinces"},
        {"U.S. states",
         with(TAreaKind::States, {picked(db->states, "Oregon")}),
         {0, 0, 1, 1, 0, 0, 1, 1},
         "From Selected States/Provinces"},
        {"a radius list not shown yet",
         radius,
         {0, 1, 0, 1, 0, 0, 0, 0},
         "From Selected Countries"},
        {"no chosen list", noChosen, {0, 0, 1, 1, 0, 0, 0, 1}, "From Selected States/Provinces"},
    };
    for (const TCase& c : cases) {
        const TBrowseMenuState s = BrowseMenuState(*db, c.in);
        const std::array<bool, 8> on{s.countries, s.states,       s.counties,   s.cities,
                                     s.radius,    s.userAverages, s.addToTable, s.createAverage};
        EXPECT_EQ(on, c.on) << c.what;
        EXPECT_EQ(s.header, c.header) << c.what;
    }
}

TEST_F(AreaPicker, TheBrowseGridListsWhatItsParentsHold) {
    // No averages of states or countries, and no state without a code.
    const TBrowseGrid all = FillBrowseGrid(*db, TAreaKind::Cities, std::nullopt, {});
    EXPECT_EQ(all.title, "All Tolvane Cities in Database");
    for (const auto& cell : all.cells)
        EXPECT_EQ(cell.name.find("Average"), std::string::npos) << cell.name;
    EXPECT_EQ(all.TotalText(), "Total Areas = " + std::to_string(all.cells.size()));

    const TPickedArea mn{"Minnesota", Index(db->states, "Minnesota")};
    const TPickedArea mo{"Missouri", Index(db->states, "Missouri")};
    const TBrowseGrid one = FillBrowseGrid(*db, TAreaKind::Cities, TAreaKind::States, {mn});
    EXPECT_EQ(one.title, "All Tolvane Cities in the Province/State of Minnesota");
    std::vector<std::string> names;
    for (const auto& cell : one.cells)
        names.push_back(cell.name);
    // With one parent the title already names the state, so the rows carry the city alone; with
    // two parents the title can't, and each row gets its state.
    EXPECT_EQ(names, (std::vector<std::string>{"Minneapolis-St. Paul", "Saint Paul"}));

    const TBrowseGrid two = FillBrowseGrid(*db, TAreaKind::Cities, TAreaKind::States, {mn, mo});
    EXPECT_EQ(two.title, "All Tolvane Cities in Selected States/Provinces");
    names.clear();
    for (const auto& cell : two.cells)
        names.push_back(cell.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Minneapolis-St. Paul, Minnesota",
                                               "Saint Paul, Minnesota", "St Louis, Missouri"}));
    EXPECT_EQ(BrowseGridSearch(two, "saint"), 1);
    EXPECT_EQ(BrowseGridSearch(two, ""), 0);
    EXPECT_EQ(BrowseGridSearch(two, "X"), -1);

    const TPickedArea usa{"United States", Index(db->countries, "United States")};
    EXPECT_EQ(FillBrowseGrid(*db, TAreaKind::States, TAreaKind::Countries, {usa}).title,
              "All Tolvane Provinces/States in the Country of United States");
}

TEST_F(AreaPicker, SelectedAreasAreSortedOnceEachAndAtMost9999) {
    TSelectedAreas s;
    EXPECT_TRUE(s.Add({{"B", 2}, {"A", 1}, {"B", 2}}));
    ASSERT_EQ(s.Entries().size(), 2u);
    EXPECT_EQ(s.Entries()[0].name, "A");
    std::vector<TPickedArea> many;
    // Names and indexes differ from those of A and B, so none of these is a duplicate, and 2 +
    // 9999 is two over the limit. Add then returns false but still fills the list up to the limit.
    for (int i = 0; i < kMostSelectedAreas; ++i)
        many.push_back({"C" + std::to_string(i), 100 + i});
    EXPECT_FALSE(s.Add(many));
    EXPECT_EQ(static_cast<int>(s.Entries().size()), kMostSelectedAreas);
    EXPECT_EQ(TooManySelectedText(), "A maximum of 9999 areas have been selected.");
    // Remove takes positions in the sorted list, not area indexes: no entry has index 0, yet two
    // entries go.
    s.Remove({0, 1});
    EXPECT_EQ(static_cast<int>(s.Entries().size()), kMostSelectedAreas - 2);
}

TEST_F(AreaPicker, RadiusFieldsAndTheGreatCircle) {
    EXPECT_EQ(MilesToKilometres(25), 40); // 40.2325
    EXPECT_EQ(KilometresToMiles(40), 25); // 24.8548
    EXPECT_EQ(MilesToKilometres(1000), 1609);
    EXPECT_EQ(RadiusListTitle(1000, "Portland, Oregon"),
              "Listing Of Cities Within 1,000 Miles Of Portland, Oregon");

    TCityDataRec portland{}, seattle{}, average{};
    // Coordinates are in hundredths of a degree, with west counted as positive. 4761 - 4552 = 209,
    // or 2.09 degrees of latitude at about 69 miles each, near 144 miles, so the radii 100 and 200
    // lie on either side.
    portland.latitude = 4552;
    portland.longitude = 12268;
    seattle.latitude = 4761;
    seattle.longitude = 12233; // about 145 miles north
    average = seattle;
    // Same place as Seattle, so only the user-defined mark can keep it out of the radius.
    average.userDef = 1;
    EXPECT_FALSE(WithinRadius(portland, seattle, 100));
    EXPECT_TRUE(WithinRadius(portland, seattle, 200));
    EXPECT_FALSE(WithinRadius(portland, average, 200));
    EXPECT_TRUE(WithinRadius(portland, portland, 1));
}

TEST_F(AreaPicker, ZipSearchFindsTheClosestRecordsArea) {
    const auto zip = [](const char* code, const char* city, const char* st, std::uint16_t area) {
        TZipCodeFileRec r{};
        r.zip.Set(code);
        r.poCity.Set(city);
        r.poState.Set(st);
        r.tolvaneCityCode = area;
        return r;
    };
    // Portland, Oregon is area 104, Montreal 302.
    const std::vector<TZipCodeFileRec> records{zip("97201", "PORTLAND", "OR", 104),
                                               zip("97210", "PORTLAND", "OR", 104),
                                               zip("H2X1Y4", "MONTREAL", "QC", 302)};
    // Blanks around and inside the typed code are dropped, and an empty message means success. The
    // post office keeps the record's spelling, with OR written out as Oregon.
    TZipSearchResult r = SearchZip(*db, records, " 972 01 ");
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.areaName, "Portland, Oregon");
    EXPECT_EQ(r.postOffice, "PORTLAND, Oregon");
    EXPECT_FALSE(r.canadian);
    EXPECT_EQ(SearchZip(*db, records, "97205").areaName, "Portland, Oregon"); // a neighbour
    EXPECT_TRUE(SearchZip(*db, records, "h2x 1y4").canadian);
    EXPECT_EQ(SearchZip(*db, records, "  ").message, "Please enter a Zip Code");
    EXPECT_EQ(SearchZip(*db, {}, "97201").message, "ZIP Code not found.");
    // Kept for the end, since the filter stays set. Montreal's record is still there, but its area
    // is now hidden, which gives a message of its own and not "ZIP Code not found."
    db->SetVDataFilter(TVDataFilter::vdfUS);
    EXPECT_EQ(SearchZip(*db, records, "H2X1Y4").message,
              "Tolvane Closest Matching Area is not available.  Please see Options|Filter Areas "
              "menu.");
}

TEST(ImportNotFound, TheHeadingNamesTheFileInQuotes) {
    EXPECT_EQ(
        ImportNotFoundHeading("cities.csv"),
        "The data listed below, in the file \"cities.csv\", was not recognized by the import "
        "process.   You may save this listing to a file or copy it to the Windows clipboard.");
}

} // namespace
} // namespace movra::refdata::areas
