// The "Hybrid Jobs" view-model over the sample release: the rows priced as the engine prices
// the components, with the rounding correction in row 1, in a U.S. and a non-U.S. area; the
// weight rules; the name rules of "New"; the refusals of the position finder; the questions
// when leaving; the clipboard and the report; a hybrid made in the view saved and read back;
// the graph of the highlighted component; the table as a file; the find; the methodology of
// the area; the grid's shared place.
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "engine/THybrids.h"
#include "posformat/HybridFile.h"
#include "session/TRunContext.h"
#include "views/hybrid/HybridExport.h"
#include "views/hybrid/THybridView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>

namespace movra::views::hybrid {
namespace {

using engine::TAllPosDataRec;
using refdata::areas::TCityDataRec;

struct TWorld {
    test::TTempDir dir;
    platform::TScriptedMessages runBoxes;
    std::unique_ptr<session::TRunContext> run;
    TAllPosDataRec a{}, b{}, exec{};
    TCityDataRec us{}, uk{}, canada{};

    TWorld() {
        session::TRunOptions o;
        o.dataFolder = MOVRA_BIN_DIR;
        o.hybridsFile = dir.Path() / posformat::kHybridFileName;
        o.registerHybrids = true;
        run = std::make_unique<session::TRunContext>(o, runBoxes);
        us = *run->ProfileAreas().FindArea("United States Average");
        uk = *run->ProfileAreas().FindArea("United Kingdom Average");
        canada = *run->ProfileAreas().FindArea("Canada Average");
        engine::TCalcSalary& e = run->EngineForProfile();
        auto empty = [](const TAllPosDataRec& r) { return r.name.len == 0; };
        for (std::uint16_t id = 1; id <= run->Positions().Count(); ++id) {
            TAllPosDataRec rec{};
            if (run->BuildPosRec(id, rec) != engine::TBuildResult::Built)
                continue;
            engine::TIntlPosRec entries{};
            if (e.FindInternationalEntry(rec, us, entries) < 0 ||
                e.FindInternationalEntry(rec, uk, entries) < 0)
                continue;
            const bool years = rec.xAxis > 0 && rec.xAxis < 45;
            if (years && empty(a))
                a = rec;
            else if (years && empty(b))
                b = rec;
            else if (rec.xAxis >= 91 && rec.xAxis <= 96 && empty(exec))
                exec = rec;
            if (!empty(a) && !empty(b) && !empty(exec))
                break;
        }
        EXPECT_FALSE(empty(a) || empty(b) || empty(exec)) << "the sample release lacks them";
    }
    void Profile(const TCityDataRec& area) {
        refdata::profile::TOrgData& org = run->Profile();
        org.SetDefaults();
        org.PlanDate = test::SamplePlanDate();
        org.Data.City = area;
    }
};

TWorld& World() {
    static TWorld* w = new TWorld; // the position block outlives the tests
    return *w;
}

// One view over the world's run; typed names come from `typed` (empty: cancelled).
struct TView {
    base::TViewRunState state;
    table::TTableRunState sorts;
    THybridViewState hstate;
    platform::TScriptedMessages boxes;
    std::deque<std::optional<std::string>> typed;
    TAllPosDataRec indiv{};
    std::unique_ptr<THybridView> view;

    // `positions`: the grid places the run kept from the views before.
    explicit TView(base::TGridPositions positions = {}) {
        state.gridPositions = positions;
        table::TTableSeams ts;
        ts.inputQuery = [this](const std::string&, const std::string&,
                               const std::string&) -> std::optional<std::string> {
            if (typed.empty())
                return std::nullopt;
            auto t = typed.front();
            typed.pop_front();
            return t;
        };
        THybridViewSeams hs;
        hs.individualPosition = [this] { return indiv; };
        hs.setIndividualPosition = [this](const TAllPosDataRec& r) { indiv = r; };
        base::TViewSeams vs;
        vs.choosePosition = [this](const TAllPosDataRec&, char, bool, std::uint8_t,
                                   bool) -> std::optional<std::uint16_t> {
            if (chosen.empty())
                return std::nullopt;
            const std::uint16_t id = chosen.front();
            chosen.pop_front();
            return id;
        };
        view = std::make_unique<THybridView>(*World().run, state, boxes, vs, sorts, ts, hstate, hs);
        view->Start();
    }
    ~TView() { view->Close(); }
    std::deque<std::uint16_t> chosen;
    // A new hybrid of the two positions at 60/40, entered through the position finder and
    // the weight cells.
    void MakeMix(const std::string& name) {
        typed = {name};
        ASSERT_TRUE(view->NewHybrid());
        chosen = {World().a.id, World().b.id};
        view->SelectCell(1, 1, false);
        ASSERT_EQ(view->GetPos('A'), platform::mrOk);
        view->SelectCell(1, 2, false);
        ASSERT_EQ(view->GetPos('A'), platform::mrOk);
        Weight(1, "60");
        Weight(2, "40");
    }
    void Weight(int row, const std::string& text) {
        view->SelectCell(2, row, false);
        ASSERT_TRUE(view->BeginEdit());
        view->SetEditText(text);
        view->EndEdit();
    }
};

// The component's middle base salary as the engine gives it.
double EngineAnnual(const TAllPosDataRec& pos, const TCityDataRec& area, int xAxis) {
    engine::TCalcSalary& e = World().run->EngineForProfile();
    e.SetAllowAnyCountry(true);
    TAllPosDataRec r = pos;
    TCityDataRec at = area;
    e.Init(r, at, true);
    e.SetPercentileCalc(engine::pcMiddle);
    return e.BaseSalaryAdj(xAxis, 0, true, true);
}

TEST(HybridView, AMixIsPricedAsTheEnginePricesItsComponentsInBothCountries) {
    TWorld& w = World();
    for (const TCityDataRec& area : {w.us, w.uk}) {
        SCOPED_TRACE(area.city.Get());
        w.Profile(area);
        TView v;
        const std::string name = area.city.Get() == w.us.city.Get() ? "MIX US" : "MIX UK";
        v.MakeMix(name);
        THybridView& h = *v.view;
        EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{});
        ASSERT_EQ(h.ComponentCount(), 2);
        EXPECT_EQ(h.GetGridData(1, 1, true), w.a.name.Get());
        EXPECT_EQ(h.GetGridData(2, 1, true), "60.0 %");
        EXPECT_EQ(h.GetGridData(2, 2, true), "40.0 %");
        const int x = std::min(w.a.xAxis, w.b.xAxis);
        const double sa = EngineAnnual(w.a, area, x), sb = EngineAnnual(w.b, area, x);
        h.UpdateScreen();
        ASSERT_GT(sa, 0);
        EXPECT_NEAR(h.AnnualSalary(1), sa, 1e-6);
        EXPECT_NEAR(h.AnnualSalary(2), sb, 1e-6);
        const double exact = 0.6 * sa + 0.4 * sb;
        EXPECT_NEAR(h.HybridSalary(), exact, 1e-6);
        // Row 1 carries the rounding correction (the unrounded less the rounded sum).
        EXPECT_NEAR(h.WeightedSalary(2), 0.4 * sb, 1e-6);
        EXPECT_NEAR(h.WeightedSalary(1),
                    0.6 * sa + exact - std::round(0.6 * sa) - std::round(0.4 * sb), 1e-6);
        EXPECT_EQ(h.GetGridData(3, 1, true), base::ViewNumber(float(sa), 0));
        EXPECT_EQ(h.SalaryLabel().text, "Hybrid Salary: " + base::ViewNumber(float(exact), 0));
        EXPECT_EQ(h.WeightLabel().text, "Weighting Total: 100.0 %");
        EXPECT_FALSE(h.WeightLabel().red);
        EXPECT_EQ(h.ReportVariable({12, 0, 0, "", kTemplateName, false}), name);
        EXPECT_EQ(h.ReportVariable({50, 2, 0, "", kTemplateName, false}), w.b.name.Get());
        EXPECT_EQ(h.ReportVariable({51, 1, 0, "", kTemplateName, false}), "60.0 %");
        EXPECT_EQ(h.ReportVariable({11, 3, 0, "", kTemplateName, false}), "F");
        EXPECT_EQ(h.ReportVariable({50, 3, 0, "", kTemplateName, false}), "");
        const bool intl = area.city.Get() != w.us.city.Get();
        EXPECT_EQ(h.HeaderLines(1)[0].rfind("(All values in ", 0) == 0, intl);
        const std::string copy = h.CopyText('\t');
        EXPECT_NE(copy.find("Hybrid Name: " + name), std::string::npos) << copy;
        EXPECT_NE(copy.find("Weighting Total: 100.0 %   Hybrid Salary: "), std::string::npos);
        EXPECT_TRUE(h.OkToExitChild());
        EXPECT_EQ(int(v.indiv.dotCode), -1); // the valid hybrid is the individual position now
    }
}

TEST(HybridView, WeightsOutsideTheRulesAreRefusedAndKept) {
    World().Profile(World().us);
    TView v;
    v.MakeMix("WEIGHTS");
    const struct {
        const char* text;
        const char* message; // nullptr: accepted
        double weight;
    } cases[] = {
        {"abc", kExpectingPercentage, 0.6},
        {"1.2.3", kExpectingPercentage, 0.6},
        {"150", kExpectingRange, 0.6},
        {"-1", table::kNegativeNotAllowed, 0.6}, // the table base's rule comes first
        {" 12.5", nullptr, 0.125},
        {"100", nullptr, 1.0},
        {"0", nullptr, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        v.Weight(1, "60");
        v.boxes.shown.clear();
        v.Weight(1, c.text);
        EXPECT_EQ(v.boxes.Texts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_DOUBLE_EQ(v.view->Selected()->Positions[0].Weight, c.weight);
        EXPECT_EQ(v.view->ReselectCell, c.message && c.message != table::kNegativeNotAllowed);
        v.view->ReselectCell = false;
    }
    // Letters in the weight column do not open the finder.
    v.chosen = {World().exec.id};
    v.view->SelectCell(2, 1, false);
    v.view->CancelEdit();
    v.view->LetterTyped('x');
    EXPECT_EQ(v.chosen.size(), 1u);
}

TEST(HybridView, NewAsksUntilANameIsFreeAndTheFinderRefusesWhatCannotJoin) {
    TWorld& w = World();
    w.Profile(w.us);
    TView v;
    // Without a hybrid nothing can be entered.
    if (!v.view->Selected()) {
        v.chosen = {w.a.id};
        v.view->GetPos('A');
        EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kCreateHybridFirst});
    }
    v.typed = {"   ", std::string("mix us"), w.a.name.Get(), std::string("Fresh One")};
    v.boxes.shown.clear();
    ASSERT_TRUE(v.view->NewHybrid());
    EXPECT_EQ(v.boxes.Texts(), (std::vector<std::string>{kHybridNameExists, kPositionNameExists}));
    EXPECT_EQ(v.view->Selected()->Name, "Fresh One");
    EXPECT_FALSE(v.view->PrintEnabled());
    v.typed = {std::nullopt};
    EXPECT_FALSE(v.view->NewHybrid());

    v.boxes.shown.clear();
    v.chosen = {w.a.id, w.exec.id};
    EXPECT_EQ(v.view->GetPos('A'), platform::mrOk);
    EXPECT_EQ(v.view->CurrentCol(), 2);
    v.view->SelectCell(1, 2, false);
    EXPECT_EQ(v.view->GetPos('A'), platform::mrCancel);
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kNoMixedAxes});
    // A hybrid cannot be a component.
    v.boxes.shown.clear();
    EXPECT_FALSE(v.view->OkToEnterNewPos(w.run->Hybrids()->AllPosDataRec("MIX US"), false));
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kNoNestedHybrids});

    // Leaving with one component asks: OK stays, Ignore leaves.
    v.boxes.shown.clear();
    v.boxes.Answer(platform::mrOk);
    EXPECT_FALSE(v.view->OkToExitChild());
    v.boxes.Answer(platform::mrIgnore);
    EXPECT_TRUE(v.view->OkToExitChild());
    EXPECT_EQ(v.boxes.Texts(), (std::vector<std::string>{kTwoOrMore, kTwoOrMore}));
    // Two components off 100 % ask the other question.
    v.view->SelectCell(1, 2, false);
    v.chosen = {w.b.id};
    ASSERT_EQ(v.view->GetPos('A'), platform::mrOk);
    v.boxes.shown.clear();
    v.boxes.Answer(platform::mrOk);
    EXPECT_FALSE(v.view->OkToExitChild());
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kWeightsNot100});
    v.view->DefaultWeights();
    v.boxes.shown.clear();
    EXPECT_TRUE(v.view->OkToExitChild());
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{});

    // Delete asks and selects the entry at the same place.
    const int index = v.view->SelectedIndex();
    v.boxes.Answer(platform::mrNo);
    EXPECT_FALSE(v.view->DeleteHybrid());
    v.boxes.Answer(platform::mrYes);
    EXPECT_TRUE(v.view->DeleteHybrid());
    EXPECT_EQ(w.run->Hybrids()->Find("Fresh One"), -1);
    EXPECT_EQ(v.view->SelectedIndex(), std::min(index, int(v.view->Names().size()) - 1));
}

TEST(HybridView, AHybridMadeInTheViewIsBackAfterTheFileIsReadAgain) {
    TWorld& w = World();
    w.Profile(w.us);
    {
        TView v;
        v.MakeMix("SAVED MIX");
    } // closing saves
    engine::THybrids& list = *w.run->Hybrids();
    list.Data.clear();
    list.LoadFromFile(false);
    const engine::THybridData* h = list.FindData("SAVED MIX");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Positions.size(), 2u);
    EXPECT_EQ(h->Positions[0].Title, w.a.name.Get());
    EXPECT_DOUBLE_EQ(h->Positions[1].Weight, 0.4);
    list.RequestedHybridName = "saved mix";
    TView again;
    EXPECT_EQ(again.view->Selected()->Name, "SAVED MIX");
    EXPECT_EQ(again.view->GetGridData(2, 1, true), "60.0 %");
}

// The value table's middle column of a component as the engine prices it at the first x.
double EngineFirstMiddle(const TAllPosDataRec& pos, const TCityDataRec& area, double x) {
    engine::TCalcSalary& e = World().run->EngineForProfile();
    e.SetAllowAnyCountry(true);
    TAllPosDataRec r = pos;
    TCityDataRec at = area;
    e.Init(r, at, true);
    e.SetPercentileCalc(engine::pcMiddle);
    return e.SalPerPeriod(float(e.BaseSalaryAdj(x, 0, true, true)));
}

TEST(HybridView, TheGraphIsTheHighlightedComponentsAndEmptyWithoutAValidOne) {
    TWorld& w = World();
    w.Profile(w.us);
    TView v;
    v.MakeMix("GRAPHED");
    THybridView& h = *v.view;
    const struct {
        int row;
        const TAllPosDataRec* pos; // nullptr: no graph
    } rows[] = {{2, &w.b}, {1, &w.a}, {3, nullptr}, {2, &w.b}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        h.SelectCell(1, r.row, false);
        h.CheckRowChange(r.row, true);
        if (!r.pos) {
            EXPECT_TRUE(h.Graph().empty);
            EXPECT_TRUE(h.Graph().middle.empty());
            continue;
        }
        EXPECT_EQ(h.ThePosition.id, r.pos->id);
        ASSERT_FALSE(h.Graph().empty);
        EXPECT_GT(h.Graph().middle.size(), 50u); // a position's curve, not a hybrid's 11 points
        ASSERT_GE(h.Table().DataRows(), 1);
        EXPECT_NEAR(h.Table().rows[0].middle, EngineFirstMiddle(*r.pos, w.us, h.Table().rows[0].x),
                    0.5);
    }
    // The figures of the rows are not disturbed by the graph's pricing.
    h.UpdateScreen();
    const int x = std::min(w.a.xAxis, w.b.xAxis);
    EXPECT_NEAR(h.AnnualSalary(1), EngineAnnual(w.a, w.us, x), 1e-6);

    // A component whose position is gone: no graph for it, the grid and the label say why.
    h.Selected()->Positions[1].AllData = {};
    h.UpdateScreen();
    h.SelectCell(1, 2, false);
    h.CheckRowChange(2, true);
    EXPECT_FALSE(h.ComponentValid(2));
    EXPECT_TRUE(h.Graph().empty);
    EXPECT_EQ(h.GetGridData(3, 2, true), kDoesNotExist);
    EXPECT_EQ(h.SalaryLabel().text, kErrorInHybrid);
    // Its file: the grid's texts in place of the figures it has not.
    const std::string csv = HybridCsv(ExportHybrid(h));
    EXPECT_NE(csv.find(std::string(",(does not exist),")), std::string::npos) << csv;
    EXPECT_NE(csv.find(",Hybrid Salary,,Error In Hybrid\r\n"), std::string::npos) << csv;
    w.run->Hybrids()->Modified = false; // the broken component is not saved
}

TEST(HybridView, TheTableLeavesAsTheGridShowsIt) {
    TWorld& w = World();
    w.Profile(w.us);
    TView v;
    v.MakeMix("EXPORTED");
    THybridView& h = *v.view;
    const THybridExport t = ExportHybrid(h);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.profileLines.front(),
              (std::pair<std::string, std::string>("Hybrid Name", "EXPORTED")));
    const std::string csv = HybridCsv(t);
    auto expectLine = [&csv](const std::string& line) {
        EXPECT_NE(csv.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << csv;
    };
    expectLine("#,Position,Weighting %,Survey Mean Annual Salary,Weighted Salary");
    for (int row = 1; row <= 2; ++row)
        expectLine(std::to_string(row) + "," + h.GetGridData(1, row, false) + "," +
                   h.GetGridData(2, row, false) + "," + h.GetGridData(3, row, false) + "," +
                   h.GetGridData(4, row, false));
    expectLine(",Weighting Total,100.0");
    // The hybrid salary is the label's figure.
    const std::string label = h.SalaryLabel().text;
    std::string figure = label.substr(label.find(": ") + 2);
    figure.erase(std::remove(figure.begin(), figure.end(), ','), figure.end());
    expectLine(",Hybrid Salary,," + figure);
    const std::string xlsx = HybridXlsx(t);
    EXPECT_EQ(xlsx.substr(0, 2), "PK");
}

TEST(HybridView, FindLooksThroughTheComponentTitles) {
    TWorld& w = World();
    w.Profile(w.us);
    TView v;
    v.MakeMix("FOUND");
    THybridView& h = *v.view;
    // A part of the second title, in other capitals.
    std::string part = w.b.name.Get().substr(1, 4);
    for (char& c : part)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    h.SelectCell(1, 1, false);
    v.typed = {part};
    const std::optional<int> found = h.FindTextClick();
    ASSERT_TRUE(found);
    std::string title = h.GetGridData(1, *found, false);
    for (char& c : title)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(title.find(part), std::string::npos);
    EXPECT_TRUE(h.FindNextEnabled());
    EXPECT_EQ(h.FindText("NO SUCH TITLE AT ALL", 1), -1);
    // "Go to Last Row" from the first row stops at the last component.
    h.GoToFirstRow();
    h.GoToLastRow();
    EXPECT_EQ(h.CurrentRow(), 2);
}

TEST(HybridView, TheMethodologyIsTheAreasDocument) {
    TWorld& w = World();
    const struct {
        const TCityDataRec* area;
        const char* file;
    } cases[] = {{&w.us, kMethodologyNorthAmerica},
                 {&w.canada, kMethodologyNorthAmerica},
                 {&w.uk, kMethodologyInternational}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area->city.Get());
        w.Profile(*c.area);
        TView v;
        EXPECT_EQ(v.view->MethodologyFile(), c.file);
    }
}

TEST(HybridView, TheGridOpensWhereTheSharedPlaceWasLeft) {
    TWorld& w = World();
    w.Profile(w.us);
    base::TGridPositions left;
    {
        TView v;
        v.MakeMix("PLACED");
        v.view->SelectCell(1, 2, false);
        v.view->CheckRowChange(2, true);
        v.view->Close();
        left = v.state.gridPositions;
    }
    base::TGridPositions benchmark; // the Benchmark List left on a row beyond the nine
    benchmark.Store(2, {1, 12});
    const struct {
        const base::TGridPositions* positions;
        int row;
        const TAllPosDataRec* pos;
    } cases[] = {{&left, 2, &w.b}, {&benchmark, 1, &w.a}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        w.run->Hybrids()->RequestedHybridName = "PLACED";
        TView v(*c.positions);
        EXPECT_EQ(v.view->CurrentRow(), c.row);
        EXPECT_EQ(v.view->ThePosition.id, c.pos->id);
        EXPECT_FALSE(v.view->Graph().empty);
    }
}

TEST(HybridView, TheHeaderSwitchesAreTheSalaryColumnsLines) {
    World().Profile(World().us);
    TView v;
    table::TColumnGeometry g;
    g.left = {0, 40, 360, 500, 640};
    g.width = {40, 320, 140, 140, 140};
    const struct {
        int x, y;
        bool meanMedian, payPeriod;
    } cases[] = {
        {570, 5, true, false},                            // the calculation type
        {570, 20, false, true},                           // the pay period
        {570, 35, false, false},                          // the years of experience
        {430, 5, false, false},                           // the weights' header
        {430, 35, false, false}, {570, 45, false, false}, // a data cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(v.view->MouseOverMeanMedian(c.x, c.y, g), c.meanMedian);
        EXPECT_EQ(v.view->MouseOverPayPeriod(c.x, c.y, g), c.payPeriod);
    }
}

} // namespace
} // namespace movra::views::hybrid
