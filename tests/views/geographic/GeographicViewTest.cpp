// The "Geographic List" view-model over the sample release: every row held against what
// `movra price` prints for that area (U.S., Canadian, U.K. and euro areas), the currencies and
// the sort across them, the block of the profile file through a save and a load (and from the
// older layout), damaged blocks, the CSV import's bad input, editing and the clipboard.
#include "../../cli/MovraRun.h"
#include "ProfileKinds.h"
#include "SampleRunFixture.h"
#include "TempSettings.h"
#include "base/TextEncoding.h"
#include "platform/AsciiText.h"
#include "posnar/Posnar.h"
#include "refdata/profile/OrgFile.h"
#include "refdata/profile/TCustomVals.h"
#include "reports/TFixedPitchMeasurer.h"
#include "reports/TReportProcessor.h"
#include "views/geographic/AreaListExport.h"
#include "views/geographic/TAreaTableView.h"

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace movra::views::geographic {
namespace {

namespace fs = std::filesystem;
using test::SampleRun;
using test::SetUpDefaultProfile;

// These names go through `Area()`, which takes UTF-8 and looks up the full name after converting
// it to Windows-1252, so each has to be a full name that `FindArea` knows. Between them they give
// four currency symbols.
constexpr const char* kUS = "Portland-Vancouver-Hillsboro, Oregon";
constexpr const char* kCanada = "Toronto, Canada";
constexpr const char* kUK = "London Average, United Kingdom";
constexpr const char* kEuro = "Paris, France";

// The run's area table, registered with the profile once (the profile keeps its blocks for the
// run).
platform::TScriptedMessages& TableBoxes() {
    // One set of boxes serves the whole test program, so messages from earlier tests are still
    // listed. A test that compares the texts has to clear `shown` first.
    static platform::TScriptedMessages boxes;
    return boxes;
}
TAreaTable& Table() {
    // The lambda runs on the first call only, so the block is registered once. The table is
    // deliberately not deleted: the profile goes on using its block. Its rows therefore carry over
    // from test to test, which is why `TView` clears them.
    static TAreaTable* table = [] {
        auto* t = new TAreaTable(SampleRun(), TableBoxes());
        t->AddProfileBlock();
        return t;
    }();
    return *table;
}
// Gives the id of a position that the tests share. A failed lookup is recorded as a test failure,
// but the function still returns, because `ASSERT_TRUE` cannot be used in a function that returns
// a value.
std::uint16_t Accountant() {
    TPosnarString title;
    posnar::ToPosnarString("ACCOUNTANT", title);
    std::uint16_t id = 0;
    EXPECT_TRUE(::FindPosition(title, &id, true, true));
    return id;
}

// On a miss the failure names the area and an empty record is returned, so the caller runs on and
// may report further failures that follow from the first one.
TCityDataRec Area(const std::string& fullName) {
    const auto a = SampleRun().ProfileAreas().FindArea(movra::base::Utf8ToCp1252(fullName));
    EXPECT_TRUE(a.has_value()) << fullName;
    return a.value_or(TCityDataRec{});
}

// A view with everything it is built over. `view` is declared last and so destroyed first, while
// the state, boxes, position record and sorts passed to it still exist. The rows are not part of
// it: they live in the shared `Table()`, so constructing a second `TView` replaces the rows of the
// first.
struct TView {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    engine::TAllPosDataRec indiv{};
    table::TTableRunState sorts;
    std::unique_ptr<TAreaTableView> view;

    // Prepares in a fixed order: the position record, then the rows, then the view, then
    // `Start()`. Tests read amounts right after construction, so whatever affects pricing, such as
    // `SetCalc`, has to be set before this runs.
    explicit TView(const std::vector<std::string>& areas, std::uint16_t id = Accountant(),
                   base::TViewSeams seams = {}) {
        EXPECT_EQ(SampleRun().BuildPosRec(id, indiv), engine::TBuildResult::Built);
        Table().Clear();
        // Table rows count from 1 and the vector from 0, so `areas[0]` becomes row 1. Expected row
        // numbers in the tests rest on this.
        for (std::size_t i = 0; i < areas.size(); ++i)
            Table().Row(int(i) + 1).Data = Table().AsRowArea(Area(areas[i]));
        view = std::make_unique<TAreaTableView>(SampleRun(), state, boxes, std::move(seams),
                                                Table(), indiv, sorts, table::TTableSeams{}, true);
        view->Start();
    }
};

// Changes two fields in a copy of the calculation values and writes the whole back, leaving the
// other settings as they were. The profile belongs to the shared run, so the change outlasts the
// view; tests that alter it go back to the annual mean.
void SetCalc(bool median, engine::TPayPeriod period) {
    auto calc = SampleRun().Profile().CalcValues();
    calc.SalCalcType = median ? 1 : 0;
    calc.CurPayPeriod = period;
    SampleRun().Profile().SetCalcValues(calc);
}

// The middle base salary `movra price` prints for the area.
double PricedMiddle(const std::string& area, bool median, const char* period) {
    // A second route to the same figure: the command line is run and its CSV read back, so the
    // view is not checked against its own arithmetic. `period` has to be the command's keyword for
    // the pay period set through `SetCalc`.
    std::vector<std::string> args = {"price", "--position",  "ACCOUNTANT", "--area",
                                     area,    "--plan-date", "2018-03-01", "--pay-period",
                                     period,  "--format",    "csv"};
    if (median)
        args.push_back("--median");
    const cli::test::TRun r = cli::test::RunMovra(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    std::vector<std::string> names, fields;
    // The stream holds its own copy of the line, so `header` can be reused as the buffer for each
    // piece. The split takes every comma as a separator, so names and fields pair up by index only
    // while no field before `base_middle` holds a comma.
    for (std::stringstream h(header); std::getline(h, header, ',');)
        names.push_back(header);
    for (std::stringstream s(row); std::getline(s, row, ',');)
        fields.push_back(row);
    // The column is found by its heading, not by a fixed position, so adding or moving columns in
    // the command's output does not break the tests.
    for (std::size_t i = 0; i < names.size() && i < fields.size(); ++i)
        if (names[i] == "base_middle")
            return std::stod(fields[i]);
    // Reached when the heading is absent or its field is missing. The failure shows the whole
    // output, and -1 is far outside the tolerance of any salary it is compared with.
    ADD_FAILURE() << r.out;
    return -1;
}

TEST(GeographicView, EveryRowAgreesWithMovraPrice) {
    SetUpDefaultProfile();
    struct TCase {
        bool median;
        engine::TPayPeriod period;
        const char* keyword;
    };
    // The enum sets the view and the keyword sets the command, so the two in a row must name the
    // same period. The cases cover both mean and median, and three periods.
    const TCase cases[] = {{false, engine::ppAnnual, "annual"},
                           {true, engine::ppAnnual, "annual"},
                           {false, engine::ppHourly, "hourly"},
                           {true, engine::ppMonthly, "monthly"}};
    // Keyed by the UTF-8 form of the names. `at()` below throws if a row's converted name is not
    // spelled exactly like one of the constants.
    const std::map<std::string, std::string> symbols = {
        {kUS, "$"}, {kCanada, "C$"}, {kUK, "\xC2\xA3"}, {kEuro, "\xE2\x82\xAC"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.median ? "median" : "mean", c.keyword));
        // Comes before the view is built, since `Start()` prices the rows with the settings it
        // finds.
        SetCalc(c.median, c.period);
        TView v({kUS, kCanada, kUK, kEuro});
        for (int r = 1; r <= 4; ++r) {
            const std::string name = movra::base::Cp1252ToUtf8(Table().Row(r).Data.city.View());
            SCOPED_TRACE(name);
            ASSERT_TRUE(v.view->Available(r));
            // Hourly amounts show cents and the others whole units, and the tolerance is about
            // half of the last digit shown. A printed 25.37 accepts a view amount between 25.364
            // and 25.376; a printed 61,235 accepts one from 61,234.5 to 61,235.5.
            const int decimals = c.period == engine::ppHourly ? 2 : 0;
            const double priced = PricedMiddle(name, c.median, c.keyword);
            EXPECT_NEAR(v.view->Amount(acSal, r), priced, decimals ? 0.006 : 0.5);
            // Stricter than the check above: the text is built from the command's figure, so the
            // view's own rounding has to end on the same digits.
            EXPECT_EQ(v.view->CellText(acSal, r),
                      symbols.at(name) + " " + base::ViewNumber(priced, decimals));
            // The cost of living is priced too, in the same currency.
            EXPECT_GT(v.view->Amount(acCol, r), 0);
            EXPECT_TRUE(v.view->CellText(acCol, r).starts_with(symbols.at(name) + " "));
        }
    }
    SetCalc(false, engine::ppAnnual);
}

TEST(GeographicView, SortsAcrossCurrenciesInOneCurrency) {
    SetUpDefaultProfile();
    TView v({kCanada, kUS, kUK, kEuro});
    // Typed salaries: 1,000 Canadian dollars are fewer U.S. dollars than 900 U.S. dollars when
    // the rate is above 1.12; the sterling row is far above both.
    const double cad = v.view->ExchangeRate(1);
    // The rate is Canadian dollars per U.S. dollar. At 1.12, 1,000 Canadian dollars are about
    // 892.9 U.S. dollars, just under 900; at 1.11 they would be about 900.9 and the order expected
    // below would no longer hold.
    ASSERT_GT(cad, 1.12);
    for (auto [row, text] : {std::pair{1, "1,000"}, {2, "900"}, {3, "50000"}})
        ASSERT_TRUE(v.view->AssignEditVal(acSal, row, text));
    Table().Row(4).Sal = 0; // the euro row is frozen without a salary
    Table().Row(4).User = 1;
    v.view->SortTable(acSal, false);
    // Reads up to the last row with data, so a gap left between rows would appear as an empty
    // name. Comparing the whole list thus checks the order and that the rows are contiguous.
    auto names = [] {
        std::vector<std::string> n;
        for (int r = 1; r <= Table().LastRowWithData(); ++r)
            n.push_back(movra::base::Cp1252ToUtf8(Table().Row(r).Data.city.View()));
        return n;
    };
    // The second argument of `SortTable` is false for ascending. The zero salary comes first here
    // and last in the descending sort, and the currencies compare by converted value: as bare
    // numbers, 900 would come before 1,000.
    EXPECT_EQ(names(), (std::vector<std::string>{kEuro, kCanada, kUS, kUK}));
    v.view->SortTable(acSal, true);
    EXPECT_EQ(names(), (std::vector<std::string>{kUK, kUS, kCanada, kEuro}));
    // Empty rows stay at the end in both directions.
    Table().InsertRow(2);
    // The insertion had pushed the last row to 5; the sort brings it back to 4 by moving the gap
    // to the end. Descending by name means Toronto, Portland, Paris, London.
    v.view->SortTable(acArea, true);
    EXPECT_EQ(Table().LastRowWithData(), 4);
    EXPECT_EQ(names(), (std::vector<std::string>{kCanada, kUS, kEuro, kUK}));
}

TEST(GeographicView, EditingAndANewPosition) {
    SetUpDefaultProfile();
    TView v({kUS, kCanada});
    // An area name typed exactly selects that area; an unknown one stays as typed and is
    // marked.
    ASSERT_TRUE(v.view->AssignEditVal(acArea, 3, "paris, france"));
    // The match ignores case and the row takes the database's spelling, not the typed one. The
    // zero flags below show that a matched area does not count as the user's own, so the row is
    // priced like any other.
    EXPECT_EQ(movra::base::Cp1252ToUtf8(Table().Row(3).Data.city.View()), kEuro);
    EXPECT_EQ(Table().Row(3).UserArea, 0);
    EXPECT_EQ(Table().Row(3).User, 0);
    EXPECT_NEAR(v.view->Amount(acSal, 3), PricedMiddle(kEuro, false, "annual"), 0.5);
    ASSERT_TRUE(v.view->AssignEditVal(acArea, 4, "Our Head Office"));
    EXPECT_EQ(Table().Row(4).UserArea, 1);
    EXPECT_EQ(v.view->CellStyle(acArea, 4).color, TAreaCellColor::Red);
    // Amounts: refused text, refused negatives, per-period amounts stored annually.
    EXPECT_FALSE(v.view->AssignEditVal(acAct, 1, "12a"));
    EXPECT_FALSE(v.view->AssignEditVal(acAct, 1, "-5"));
    // Both refused entries are listed in the order they were made, which shows that each gave one
    // message and that nothing earlier in this test gave any.
    EXPECT_EQ(v.boxes.Texts(), (std::vector<std::string>{kNumberExpectedText, kNegativeText}));
    SetCalc(false, engine::ppMonthly);
    // With the monthly period set, the typed amount is multiplied up for storage: 5,000 a month
    // times 12 is 60,000 a year.
    ASSERT_TRUE(v.view->AssignEditVal(acAct, 1, "5,000"));
    EXPECT_NEAR(Table().Row(1).Act, 60000, 0.5);
    EXPECT_EQ(Table().Row(1).User, 0); // an actual salary does not freeze the row
    ASSERT_TRUE(v.view->AssignEditVal(acAct, 2, "4,000"));
    SetCalc(false, engine::ppAnnual);
    // Another position clears every actual salary; one from the alternate titles keeps them.
    engine::TAllPosDataRec other{};
    // The next id serves as any position other than the accountant; the test relies only on its
    // record being buildable.
    ASSERT_EQ(SampleRun().BuildPosRec(Accountant() + 1, other), engine::TBuildResult::Built);
    // True marks a title chosen from the alternates, which keeps the actual salaries. This call
    // has to come first, because the second one clears them and would leave nothing to observe.
    v.view->NewPosition(other, true);
    EXPECT_NE(Table().Row(1).Act, 0);
    v.view->NewPosition(other, false);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(Table().Row(r).Act, 0) << r;
}

TEST(GeographicView, EnteringAreas) {
    SetUpDefaultProfile();
    TView v({kUS, kCanada});
    // Another copy of an area asks first; No refuses it.
    v.view->SetCurrentRow(3);
    // The reply is queued before the call, since `EnterArea` shows its question and takes the
    // answer within the call.
    v.boxes.Answer(platform::mrNo);
    EXPECT_FALSE(v.view->EnterArea(Area(kCanada)));
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{
                                   "This area has already been entered at row 2.  Enter another "
                                   "copy?"});
    EXPECT_FALSE(RowHasName(Table().Row(3)));
    // Paris is not in the list yet, so no question comes up and no answer is queued. The area goes
    // into the current row, 3, and is priced at once.
    ASSERT_TRUE(v.view->EnterArea(Area(kEuro)));
    EXPECT_GT(Table().Row(3).Sal, 0);
    // Several areas go after the last row while rows remain; the capacity is said.
    std::vector<TCityDataRec> many(std::size_t(kAreaListCapacity), Area(kUK));
    v.boxes.shown.clear();
    // Rows 1 to 3 are taken, so of the 9,999 copies 9,996 fit in rows 4 to 9999 and the other
    // three are dropped. The result is false although the list was filled. The one message
    // expected also shows that repeated areas are not questioned one by one here.
    EXPECT_FALSE(v.view->EnterAreas(many));
    EXPECT_EQ(v.boxes.Texts(),
              std::vector<std::string>{"A maximum of 9,999 entries has been exceeded."});
    EXPECT_EQ(Table().LastRowWithData(), kAreaListCapacity);
    EXPECT_EQ(movra::base::Cp1252ToUtf8(Table().Row(4).Data.city.View()), kUK);
    EXPECT_EQ(v.view->CurrentRow(), kAreaListCapacity);
    // An area of a country where the position is not surveyed, when the release has one.
    for (const auto& a : SampleRun().AreaDBase().cities.data) {
        // Looks for the first area, other than a national average, whose country has no entry for
        // the position; a negative result means none. If the release has no such area, the loop
        // ends without checking anything.
        engine::TIntlPosRec entries{};
        if (a.CountyIdx == refdata::areas::kCountyNationalAverage ||
            SampleRun().Engine().FindInternationalEntry(v.indiv, a, entries) >= 0)
            continue;
        Table().Clear();
        Table().Row(1).Data = Table().AsRowArea(a);
        // The row was written straight into the table, past the view's own entry methods, so the
        // view still holds the old results. Availability is worked out first, then the amounts.
        v.view->RecomputeAvailability();
        v.view->CalcAllRows();
        EXPECT_FALSE(v.view->Available(1));
        EXPECT_EQ(v.view->CellText(acSal, 1), kNotAvailableText);
        EXPECT_EQ(v.view->CellText(acAct, 1), "");
        EXPECT_EQ(v.view->CellStyle(acCol, 1).color, TAreaCellColor::Grey);
        v.boxes.shown.clear();
        EXPECT_FALSE(v.view->OkToEnterNewArea(a, true));
        EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kPositionNotInAreaText});
        break;
    }
}

TEST(GeographicView, FinderIsForTheCurrentRowsCountry) {
    SetUpDefaultProfile();
    std::vector<int> asked;
    base::TViewSeams seams;
    // Stands in for the position dialog. It notes the country it was asked for and answers with
    // the accountant, so each `ChoosePosition` call leaves one number in `asked`.
    seams.choosePosition = [&](const engine::TAllPosDataRec&, char, bool, std::uint8_t country,
                               bool) -> std::optional<std::uint16_t> {
        asked.push_back(country);
        return Accountant();
    };
    TView v({kCanada}, Accountant(), seams);
    // Typed so that there is an actual salary to lose: the check for 0 after choosing a position
    // would otherwise pass without anything being cleared.
    ASSERT_TRUE(v.view->AssignEditVal(acAct, 1, "61000"));
    v.view->SetCurrentRow(1);
    ASSERT_EQ(v.view->ChoosePosition(0), platform::mrOk);
    EXPECT_EQ(Table().Row(1).Act, 0); // a new position clears the actual salaries
    EXPECT_GT(Table().Row(1).Sal, 0);
    EXPECT_EQ(v.view->PositionName(), "ACCOUNTANT");
    // An empty row: the country of the area filter.
    auto& db = SampleRun().AreaDBase();
    v.view->SetCurrentRow(2);
    for (auto f : {refdata::areas::TVDataFilter::vdfAll, refdata::areas::TVDataFilter::vdfEU_UK,
                   refdata::areas::TVDataFilter::vdfUS_Can}) {
        db.SetVDataFilter(f);
        v.view->ChoosePosition(0);
    }
    // The area database is shared by the run, so the filter is put back before the assertion that
    // may fail.
    db.SetVDataFilter(refdata::areas::TVDataFilter::vdfAll);
    // In call order: 30 for the Toronto row, then, for the empty row, 0 with all areas, 192 with
    // the EU and U.K. filter, and 193 with the U.S. and Canadian one.
    EXPECT_EQ(asked, (std::vector<int>{30, 0, 192, 193}));
}

TEST(GeographicView, ClipboardNamesThePositionNotTheArea) {
    SetUpDefaultProfile();
    TView v({kUS, kCanada});
    // The argument separates the cells. Lines are separated by a bare carriage return, so the
    // patterns below use `\r` and not a newline.
    const std::string text = v.view->CopyText('\t');
    EXPECT_NE(text.find("\rPosition Title: ACCOUNTANT\t Pelt:"), std::string::npos) << text;
    EXPECT_EQ(text.find("Area: "), std::string::npos);
    EXPECT_NE(text.find("1\t" + std::string(kUS) + "\t$ "), std::string::npos) << text;
    EXPECT_NE(text.find("2\tToronto, Canada\tC$ "), std::string::npos) << text;
    // The three header lines of the columns follow the title cell.
    EXPECT_NE(text.find("\r\tGeographic Area\tTolvane\tActual / Present\tTolvane Renter's\r"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\t\tSurvey Mean\tAnnual Salary\tCost of Living\r"), std::string::npos)
        << text;
}

// Screen 3 of the grid-position memory: a list closed on a row opens again on it, with the
// grid's top row and the graph of that row's area; a remembered row the grid does not have
// falls back to row 1. The Benchmark List's entry (screen 2) is another.
TEST(GeographicView, OpensOnTheRowItClosedOn) {
    SetUpDefaultProfile();
    TView v({kUS, kCanada, kEuro});
    // Closes the view and opens a new one over the same `v.state`, which carries the remembered
    // positions across. `whileClosed` runs between the two, the point at which a stored position
    // can be replaced without the closing view overwriting it.
    auto reopen = [&v](const std::function<void()>& whileClosed = {}) {
        v.view->Close();
        if (whileClosed)
            whileClosed();
        // The new view is built before the assignment destroys the old one, so `Close()` above,
        // not the destructor, has to be what stores the position.
        v.view =
            std::make_unique<TAreaTableView>(SampleRun(), v.state, v.boxes, base::TViewSeams{},
                                             Table(), v.indiv, v.sorts, table::TTableSeams{}, true);
        v.view->Start();
    };
    const double usMiddle = v.view->GridValue(2, 1);
    v.view->SetCurrentRow(3);
    v.view->CheckRowChange(3, true);
    const double euroMiddle = v.view->GridValue(2, 1);
    // Without a difference between the two areas, the graph checks below could not tell which row
    // the graph belongs to.
    ASSERT_NE(euroMiddle, usMiddle);
    v.view->TopRow = 2;
    reopen();
    EXPECT_EQ(v.view->CurrentRow(), 3);
    EXPECT_EQ(v.view->TopRow, 2);
    EXPECT_DOUBLE_EQ(v.view->GridValue(2, 1), euroMiddle);

    // The pair is the top row followed by the current row. If the view read this entry by mistake,
    // it would open on row 7 with top row 5, not on row 2.
    v.state.gridPositions.Store(2, {5, 7});
    v.view->SetCurrentRow(2);
    reopen();
    EXPECT_EQ(v.view->CurrentRow(), 2);
    EXPECT_EQ(v.view->TopRow, 2);

    // The grid has rows 1..9999 under its header: a row beyond them is not restored.
    reopen([&v] { v.state.gridPositions.Store(3, {4, kAreaListCapacity + 1}); });
    // Only the row falls back. The stored top row, 4, is still applied, and the graph returns to
    // the area of row 1.
    EXPECT_EQ(v.view->CurrentRow(), 1);
    EXPECT_EQ(v.view->TopRow, 4);
    EXPECT_DOUBLE_EQ(v.view->GridValue(2, 1), usMiddle);
}

// Block 1 (the custom table values, which the run registers) comes before block 3.
std::size_t Block3At() {
    // The blocks lie end to end, so this offset holds only while block 1 is the only one before
    // block 3. The tests use it both to find the terminator and to damage chosen bytes.
    return refdata::profile::kZulBlocksAt + refdata::profile::kCustomValsBlockSize;
}

// Builds a profile file around a given block 3, with a default block 1 in front. The date and data
// are the current profile's own, so the outcome of a load depends on the version and the block
// under test.
std::string ZulWithBlock(std::int32_t version, const std::vector<std::uint8_t>& block) {
    codec::TByteWriter blocks;
    refdata::profile::EncodeCustomValsBlock(refdata::profile::TCustomValsBlock{}, blocks);
    blocks.Bytes(block);
    const auto bytes = refdata::profile::EncodeZulFile(version, SampleRun().Profile().DataDate(),
                                                       SampleRun().Profile().Data, blocks.Data());
    return std::string(bytes.begin(), bytes.end());
}

// Binary mode keeps newline bytes inside records from being translated, which would shift the
// offsets. The temporary stream closes at the end of the statement, so the file is complete before
// it is loaded.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(AreaListBlock, TravelsInTheProfileFile) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    TView v({kUS, kCanada, kUK});
    // Row 4 stays empty on purpose: the gap has to survive the round trip, and the typed area has
    // to come back in row 5 with its mark.
    ASSERT_TRUE(v.view->AssignEditVal(acArea, 5, "Our Head Office"));
    ASSERT_TRUE(v.view->AssignEditVal(acAct, 2, "61000"));
    ASSERT_TRUE(v.view->AssignEditVal(acCol, 3, "40000"));
    // A copy, because the table is cleared before loading. The vector counts from 0, so row `r` is
    // compared with `before[r - 1]`.
    const std::vector<TAreaTableRec> before(Table().Rows().begin(), Table().Rows().end());
    const std::string fn = (settings.Root() / "acme.zul").string();
    ASSERT_TRUE(org.SaveToDisk(fn));
    Table().Clear();
    ASSERT_TRUE(org.LoadFromDisk(fn));
    ASSERT_EQ(Table().LastRowWithData(), 5);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(std::memcmp(&Table().Row(r), &before[std::size_t(r - 1)], sizeof(TAreaTableRec)),
                  0)
            << r;
    // Five rows and the terminator.
    const std::string bytes = [&] {
        std::ifstream in(fn, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A record begins with the length byte of its name, and the terminator is written the same
    // way: 0x11, or 17, in front of its text.
    const std::string terminator = std::string(1, '\x11') + kAreaListTerminator;
    const auto at = bytes.find(terminator);
    ASSERT_NE(at, std::string::npos);
    // The empty row 4 takes a full record as well, so the terminator comes five records after the
    // start of the block, not four.
    EXPECT_EQ(at, Block3At() + 5 * kAreaRecSize);
}

TEST(AreaListBlock, OlderLayoutConvertsByName) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    const fs::path fn = settings.Root() / "old.zul";
    const std::string old = movra::base::Utf8ToCp1252(kCanada);
    // This version number goes with the older layout. The four names try each outcome: an
    // upper-case name to be matched, one the database does not have, an empty row, and a second
    // match after the gap.
    WriteFile(fn, ZulWithBlock(6592652, datakit::OlderAreaListBlock(std::vector<std::string>{
                                            platform::AsciiUpperCopy(old), "GONE CITY, NOWHERE", "",
                                            movra::base::Utf8ToCp1252(kEuro)})));
    Table().Clear();
    ASSERT_TRUE(org.LoadFromDisk(fn.string(), refdata::profile::TOrgLoadMode::ReadOnly));
    ASSERT_EQ(Table().LastRowWithData(), 4);
    EXPECT_EQ(Table().Row(1).Data.city.Get(), old); // the full name as the database writes it
    EXPECT_EQ(Table().Row(1).UserArea, 0);
    // A nonzero coefficient shows that the whole area record was fetched from the database, not
    // just its name corrected.
    EXPECT_NE(Table().Row(1).Data.salEq[3].coef, 0);
    EXPECT_EQ(Table().Row(2).Data.city.Get(), "GONE CITY, NOWHERE");
    // An area that can no longer be found is kept under its old name and marked as the user's, so
    // no row is lost in the conversion.
    EXPECT_EQ(Table().Row(2).UserArea, 1);
    EXPECT_FALSE(RowHasName(Table().Row(3)));
    EXPECT_EQ(movra::base::Cp1252ToUtf8(Table().Row(4).Data.city.View()), kEuro);
    // A hundred records end the older list without a terminator.
    std::vector<std::string> many(100, platform::AsciiUpperCopy(old));
    WriteFile(fn, ZulWithBlock(6592652, datakit::OlderAreaListBlock(many)));
    ASSERT_TRUE(org.LoadFromDisk(fn.string(), refdata::profile::TOrgLoadMode::ReadOnly));
    EXPECT_EQ(Table().LastRowWithData(), 100);
}

TEST(AreaListBlock, AverageMissingMembersIsMarkedOnce) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    // Two averages of the user's, one of which lost a member area.
    auto& cities = SampleRun().AreaDBase().cities;
    // Each average starts from a real area's record so that it can be priced, and the county index
    // -1 makes it an average. The names are stored without the ending ", User-Defined" but looked
    // up with it below.
    for (const char* name : {"Our Offices", "Our Old Offices"}) {
        TCityDataRec ave = Area(kUS);
        ave.city.Set(name);
        ave.CountyIdx = -1;
        cities.AddNewAverage(ave);
    }
    auto& lacks = SampleRun().ProfileAreas().averageLacksAreas;
    // Replaces the membership check for this test: the average named "Our Old Offices" is reported
    // as having lost an area, the other is not.
    lacks = [](const TCityDataRec& c) { return c.city.View().starts_with("Our Old Offices"); };
    // The incomplete average stands in two rows, so that marking both rows can be told apart from
    // showing the message, which is expected once.
    TView v({kUS, "Our Offices, User-Defined", "Our Old Offices, User-Defined",
             "Our Old Offices, User-Defined"});
    const std::string fn = (settings.Root() / "aves.zul").string();
    ASSERT_TRUE(org.SaveToDisk(fn));
    TableBoxes().shown.clear();
    ASSERT_TRUE(org.LoadFromDisk(fn));
    EXPECT_EQ(TableBoxes().Texts(), std::vector<std::string>{kLostAveragesText});
    for (auto [row, marked] : {std::pair{1, 0}, {2, 0}, {3, 1}, {4, 1}})
        EXPECT_EQ(Table().Row(row).UserArea, marked) << row;
    EXPECT_TRUE(v.view->GetUserMod(2)); // an average is the user's own
    // The hook and the averages belong to the shared run, so they are removed again; otherwise
    // later tests would find them there.
    lacks = nullptr;
    cities.Delete("Our Offices, User-Defined");
    cities.Delete("Our Old Offices, User-Defined");
}

TEST(AreaListBlock, DamagedBlockLeavesTheListAsItWas) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    TView v({kUS, kCanada});
    const std::vector<TAreaTableRec> before(Table().Rows().begin(), Table().Rows().end());
    const std::string good = (settings.Root() / "good.zul").string();
    ASSERT_TRUE(org.SaveToDisk(good));
    std::string bytes = [&] {
        std::ifstream in(good, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::size_t at = Block3At();
    struct TCase {
        const char* what;
        std::string file;
    };
    std::string longName = bytes;
    // Row 1's record starts at `at` and row 2's one record further, where its first byte is the
    // length of the name.
    longName[at + kAreaRecSize] = 61; // row 2's name longer than 60 characters
    std::string nan = bytes;
    const float q = std::nanf("");
    // Copied as bytes because the position in the file need not be aligned for a float.
    std::memcpy(nan.data() + at + 208, &q, 4); // row 1's actual salary
    const std::vector<std::string> names = {
        platform::AsciiUpperCopy(movra::base::Utf8ToCp1252(kUS))};
    const std::string olderCut = ZulWithBlock(6592652, datakit::OlderAreaListBlock(names));
    // The first cut ends 100 bytes into row 2. The second keeps both rows whole and drops what
    // follows, so the reader finds no terminator after valid records.
    const TCase cases[] = {
        {"cut in a row", bytes.substr(0, at + kAreaRecSize + 100)},
        {"no terminator", bytes.substr(0, at + 2 * kAreaRecSize)},
        {"name too long", longName},
        {"amount no number", nan},
        {"older layout cut", olderCut.substr(0, olderCut.size() - 50)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path fn = settings.Root() / "bad.zul";
        WriteFile(fn, c.file);
        // Load errors go to the boxes of the run, not to those of the view or the table. Clearing
        // them for each case lets the count of one message hold.
        test::SampleRunBoxes().shown.clear();
        EXPECT_FALSE(org.LoadFromDisk(fn.string(), refdata::profile::TOrgLoadMode::ReadOnly));
        const auto texts = test::SampleRunBoxes().Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].starts_with("Error reading organization file: ")) << texts[0];
        EXPECT_NE(texts[0].find("Geographic List"), std::string::npos) << texts[0];
        // Row 3 is empty and compared as well, so that a failed load which had already written
        // past the two rows would be noticed.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(
                std::memcmp(&Table().Row(r), &before[std::size_t(r - 1)], sizeof(TAreaTableRec)), 0)
                << r;
    }
}

TEST(GeographicImport, BadLinesAreListedAndNothingIsLost) {
    SetUpDefaultProfile();
    TView v({kUS});
    const auto zips = refdata::areas::ReadZipFile(SampleRun().DataFolder());
    ASSERT_TRUE(zips.has_value());
    ASSERT_FALSE(zips->empty());
    // A ZIP the file holds, and one made from it that it does not.
    const std::string zip = zips->front().zip.Get();
    // The two blank lines check that the heading need not be on the first line. The rows then try
    // a state abbreviation, a quoted amount, an empty amount, a formula as amount, unknown places,
    // a known and an unknown ZIP, and a formula as name.
    const std::string csv = "\n\nCity,State,Zip Code,Country,Annual Salary\n"
                            "\"Portland-Vancouver-Hillsboro, OR\",,,,\"55,000\"\n"
                            "Toronto,,,Canada,61000\n"
                            "London Average,,,United Kingdom,\n"
                            "Paris,,,France,=1+2\n"
                            "Springfield,,,,\n"
                            "Nowhere,ZZ,,,\n"
                            ",," +
                            zip +
                            ",,\n"
                            ",,00000X,,\n"
                            "=HYPERLINK(\"http://x\"),,,,\n";
    // Overwrite with nothing found keeps the table.
    const TAreaImportResult none = v.view->ImportCsv("CITY\nNowhere\n", true, &*zips);
    EXPECT_EQ(none.imported, 0);
    EXPECT_EQ(Table().LastRowWithData(), 1);
    const TAreaImportResult header = v.view->ImportCsv("NAME,SALARY\nx,1\n", true, &*zips);
    EXPECT_FALSE(header.headerOk);
    EXPECT_EQ(Table().LastRowWithData(), 1);
    EXPECT_EQ(v.boxes.Texts(), (std::vector<std::string>{kImportNoneFoundText, kImportHeaderText}));

    const TAreaImportResult r = v.view->ImportCsv(csv, false, &*zips);
    // Portland, Toronto, London, Paris and the known ZIP are imported; the other four lines are
    // listed. As the table is appended to, the first goes to row 2, after the area already there.
    EXPECT_EQ(r.imported, 5);
    EXPECT_EQ(r.firstRow, 2);
    EXPECT_EQ(movra::base::Cp1252ToUtf8(Table().Row(2).Data.city.View()), kUS);
    EXPECT_NEAR(Table().Row(2).Act, 55000, 0.5);
    EXPECT_EQ(movra::base::Cp1252ToUtf8(Table().Row(3).Data.city.View()), kCanada);
    EXPECT_NEAR(Table().Row(3).Act, 61000, 0.5);
    EXPECT_EQ(Table().Row(5).Act, 12); // "=1+2" keeps its digits
    // Unmatched lines are returned as they stood in the file and in its order, so the user can
    // find them again.
    EXPECT_EQ(r.notFound, (std::vector<std::string>{"Springfield,,,,", "Nowhere,ZZ,,,",
                                                    ",,00000X,,", "=HYPERLINK(\"http://x\"),,,,"}));
    // Without the ZIP data the ZIP line is not found either.
    const TAreaImportResult noZip = v.view->ImportCsv("ZIP\n" + zip + "\n", false, nullptr);
    EXPECT_EQ(noZip.imported, 0);
}

TEST(GeographicImport, CapacityStopsTheImport) {
    SetUpDefaultProfile();
    TView v({});
    std::string csv = "CITY,COUNTRY\n";
    for (int i = 0; i < 10005; ++i)
        csv += "Toronto,Canada\n";
    const TAreaImportResult r = v.view->ImportCsv(csv, true, nullptr);
    EXPECT_EQ(r.imported, kAreaListCapacity);
    EXPECT_TRUE(r.capacityExceeded);
    ASSERT_FALSE(r.notFound.empty());
    EXPECT_EQ(r.notFound.back(), "All cities beyond Toronto, row 10000 of the CSV file.");
    EXPECT_NE(std::find(v.boxes.Texts().begin(), v.boxes.Texts().end(), kImportCapacityText),
              v.boxes.Texts().end());
}

TEST(GeographicExport, HostileNamesLeaveAsText) {
    SetUpDefaultProfile();
    TView v({kUS});
    ASSERT_TRUE(v.view->AssignEditVal(acArea, 2, "=CMD|' /C calc'!A0"));
    ASSERT_TRUE(v.view->AssignEditVal(acArea, 3, "@SUM(1)"));
    const std::string csv = ExportAreaCsv(ExportAreaTable(*v.view));
    // A name starting with `=` or `@` gets an apostrophe in front, so that a spreadsheet takes it
    // as text and not as a formula. The leading line break in the pattern ties the match to the
    // start of the row.
    EXPECT_NE(csv.find("\r\n2,'=CMD|' /C calc'!A0,$,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n3,'@SUM(1),$,"), std::string::npos) << csv;
    // An ordinary name gets no apostrophe, just the quotes its commas require.
    EXPECT_NE(csv.find("\r\n1,\"" + std::string(kUS) + "\",$,"), std::string::npos) << csv;
}

// The texts the list template prints for the view.
std::string PrintedList(TAreaTableView& view) {
    reports::TReportProcessor proc;
    proc.TemplateFolder = MOVRA_TEMPLATES_DIR;
    proc.TxtFileName = "ZuAreaList.prt";
    // The template names its variables and the view supplies the values. The view answers in
    // Windows-1252 and the report works in UTF-8, hence the conversion here.
    proc.OnVariable = [&](const reports::TVariable& var, reports::TVariableAnswer& a) {
        a.text = movra::base::Cp1252ToUtf8(view.ReportVariable(
            {var.id, var.loopIdx[0], double(var.i[1]), var.name, "ZuAreaList.prt", false}));
    };
    reports::TFixedPitchMeasurer measurer(300);
    reports::TPageCollector sink;
    proc.Run({}, measurer, sink);
    EXPECT_TRUE(proc.Diagnostics().empty());
    std::string text;
    // Goes through the pages in order and skips operations that are not text. The bar after each
    // piece lets a test match a whole cell: `|4|` cannot be found inside a longer number.
    for (const auto& page : sink.pages)
        for (const auto& op : page.ops)
            if (const auto* t = std::get_if<reports::TTextOp>(&op))
                text += t->text + "|";
    return text;
}

TEST(GeographicReport, PrintedListShowsEveryRowAndItsFootnotes) {
    SetUpDefaultProfile();
    {
        // No typed area and no Canadian row: neither footnote.
        TView v({kUS, kEuro});
        const std::string text = PrintedList(*v.view);
        EXPECT_NE(text.find(std::string(kUS) + "|"), std::string::npos) << text;
        EXPECT_EQ(text.find("* Area typed by the user"), std::string::npos) << text;
        EXPECT_EQ(text.find("Canadian dollars"), std::string::npos) << text;
    }
    TView v({kUS, kCanada});
    ASSERT_TRUE(v.view->AssignEditVal(acArea, 4, "Our Head Office"));
    const std::string text = PrintedList(*v.view);
    EXPECT_NE(text.find("|Accountant|"), std::string::npos) << text; // <1:1>: words capitalized
    EXPECT_NE(text.find("C$ " + base::ViewNumber(v.view->Amount(acSal, 2), 0)), std::string::npos)
        << text;
    // Row 3 is empty and row 4 typed: the list runs to the last row and marks the typed one.
    EXPECT_NE(text.find("|4|Our Head Office*|"), std::string::npos) << text;
    EXPECT_NE(text.find("* Area typed by the user"), std::string::npos) << text;
    EXPECT_NE(text.find("Canadian dollars"), std::string::npos) << text;
}

} // namespace
} // namespace movra::views::geographic
