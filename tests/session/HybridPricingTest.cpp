// Hybrid jobs priced by the run over the sample release: a hybrid's figures are the weighted
// sums of its components' engine figures in a U.S. and a non-U.S. area, the trend takes the
// organization's size in millions, availability asks its question, and the hybrid is a
// registered position whose salary record is the combined record.
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "engine/THybrids.h"
#include "posformat/HybridFile.h"
#include "posnar/Posnar.h"
#include "session/TRunContext.h"

#include <cmath>
#include <gtest/gtest.h>

namespace movra::session {
namespace {

using engine::TAllPosDataRec;
using engine::TCalcSalary;
using refdata::areas::TCityDataRec;

// The shared run and the positions the tests price. The hybrid file can be written only after the
// run exists, because its components are picked from the run's own positions; that is why it is
// loaded explicitly at the end of the constructor.
struct THybridWorld {
    test::TTempDir dir;
    platform::TScriptedMessages boxes;
    std::unique_ptr<TRunContext> run;
    TAllPosDataRec a{}, b{}, exec{};
    TCityDataRec us{}, uk{};

    THybridWorld() {
        TRunOptions o;
        o.dataFolder = MOVRA_BIN_DIR;
        o.hybridsFile = dir.Path() / posformat::kHybridFileName;
        o.registerHybrids = true;
        run = std::make_unique<TRunContext>(o, boxes);
        us = *run->ProfileAreas().FindArea("United States Average");
        uk = *run->ProfileAreas().FindArea("United Kingdom Average");
        // Two experience-based positions and an executive one offered in both countries.
        TCalcSalary& e = run->EngineForProfile();
        // The records start zeroed, so an empty name marks a slot that is not filled yet.
        auto empty = [](const TAllPosDataRec& r) { return r.name.len == 0; };
        // Position ids start at 1 and run up to and including the count.
        for (std::uint16_t id = 1; id <= run->Positions().Count(); ++id) {
            TAllPosDataRec rec{};
            if (run->BuildPosRec(id, rec) != engine::TBuildResult::Built)
                continue;
            // A negative result means no entry for that area. Requiring one in both areas lets the
            // same components be priced in each.
            engine::TIntlPosRec entries{};
            if (e.FindInternationalEntry(rec, us, entries) < 0 ||
                e.FindInternationalEntry(rec, uk, entries) < 0)
                continue;
            const bool years = rec.xAxis > 0 && rec.xAxis < 45;
            if (years && empty(a))
                a = rec;
            else if (years && empty(b) && rec.xAxis != a.xAxis)
                b = rec;
            else if (rec.xAxis >= 91 && rec.xAxis <= 96 && empty(exec))
                exec = rec;
            if (!empty(a) && !empty(b) && !empty(exec))
                break;
        }
        const int found = !empty(a) + !empty(b) + !empty(exec);
        EXPECT_EQ(found, 3) << "the sample release lacks the positions";
        // The third hybrid gives half its weight to a job that does not exist, which makes it the
        // faulty one for the availability test.
        dir.Write(posformat::kHybridFileName,
                  posformat::EncodeHybridFile(
                      {{"EXPERIENCE MIX",
                        {{a.name.Get(), a.dotCode, 0.6}, {b.name.Get(), b.dotCode, 0.4}}},
                       {"EXEC TREND", {{exec.name.Get(), exec.dotCode, 1.0}}},
                       {"BROKEN MIX", {{a.name.Get(), a.dotCode, 0.5}, {"NO SUCH JOB", 0, 0.5}}}}));
        run->Hybrids()->LoadFromFile(true);
    }
    engine::THybrids& Hybrids() { return *run->Hybrids(); }
    // The default profile at the tests' planning date.
    refdata::profile::TOrgData& DefaultProfile() {
        refdata::profile::TOrgData& org = run->Profile();
        org.SetDefaults();
        org.PlanDate = test::SamplePlanDate();
        return org;
    }
};

THybridWorld& World() {
    static THybridWorld* w = new THybridWorld; // the position block outlives the tests
    return *w;
}

TEST(HybridPricing, FiguresAreTheWeightedSumsOfTheComponentsFigures) {
    THybridWorld& w = World();
    w.DefaultProfile();
    // The name is written in capitals in the file, so this also checks that lookup ignores case.
    const TAllPosDataRec hybrid = w.Hybrids().AllPosDataRec("experience mix");
    EXPECT_EQ(hybrid.xAxis, std::min(w.a.xAxis, w.b.xAxis));
    for (const TCityDataRec& area : {w.us, w.uk}) {
        w.run->Profile().Data.City = area;
        // Must follow the change of area, since this call is what passes the profile's inputs to
        // the engine.
        TCalcSalary& e = w.run->EngineForProfile();
        for (const engine::TPercentileCalc pc :
             {engine::pcLoRange, engine::pcMiddle, engine::pcHiRange})
            for (const float x : {1.0f, static_cast<float>(hybrid.xAxis), 2.0f * hybrid.xAxis}) {
                SCOPED_TRACE(testing::Message()
                             << area.city.Get() << " pc " << int(pc) << " x " << x);
                // The components, one by one, as any position.
                double wantI = 0, wantT = 0;
                e.SetAllowAnyCountry(true);
                for (const auto& [rec, weight] : {std::pair{w.a, 0.6}, {w.b, 0.4}}) {
                    // Local copies are handed to Init so that the shared records stay as they were
                    // chosen.
                    TAllPosDataRec r = rec;
                    TCityDataRec at = area;
                    e.Init(r, at, true);
                    e.SetPercentileCalc(pc);
                    double i = 0, t = 0;
                    e.IncentiveAndTotalAdj(x, 0, i, t, true);
                    wantI += weight * i;
                    wantT += weight * t;
                }
                // Switched off again before the hybrid is priced, so the last check of this loop
                // shows that pricing a hybrid leaves the setting off.
                e.SetAllowAnyCountry(false);
                // The hybrid, as the views price it.
                TAllPosDataRec r = hybrid;
                TCityDataRec at = area;
                e.Init(r, at, true);
                e.SetPercentileCalc(pc);
                double i = 0, t = 0;
                e.IncentiveAndTotalAdj(x, 0, i, t, true);
                EXPECT_GT(t, 0);
                EXPECT_NEAR(i, wantI, 1e-6);
                EXPECT_NEAR(t, wantT, 1e-6);
                // Base pay is the total less the incentive, so its expected value follows from the
                // two sums above.
                EXPECT_NEAR(e.BaseSalaryAdj(x, 0, true, true), wantT - wantI, 1e-6);
                // The code -1 marks a hybrid. Finding it here shows that pricing the components
                // did not leave one of them loaded in the engine.
                EXPECT_EQ(int{e.Pos().dotCode}, -1) << "the engine still holds the hybrid";
                EXPECT_FALSE(e.AllowAnyCountry());
            }
    }
    // The salaries of the "Hybrid Jobs" view: each component's middle base at the hybrid's
    // x-axis, weighted; row 1 carries the rounding.
    w.run->Profile().Data.City = w.us;
    // The loop ended on the U.K. area, so the engine has to take the profile again for the U.S.
    // figures.
    TCalcSalary& e = w.run->EngineForProfile();
    const engine::THybridData& h = *w.Hybrids().FindData("EXPERIENCE MIX");
    double want = 0;
    for (const auto& [rec, weight] : {std::pair{w.a, 0.6}, {w.b, 0.4}}) {
        TAllPosDataRec r = rec;
        TCityDataRec at = w.us;
        e.Init(r, at, true);
        e.SetPercentileCalc(engine::pcMiddle);
        // With middle bases of 50,000 and 60,000 this gives 0.6 * 50,000 + 0.4 * 60,000 = 54,000.
        want += weight * e.BaseSalaryAdj(hybrid.xAxis, 0, true, true);
    }
    // The false flag asks for the unrounded salary; a rounded one could miss this tolerance.
    EXPECT_NEAR(w.Hybrids().Salary(h, false), want, 1e-6);
    const std::vector<double> rows = w.Hybrids().WeightedSalaries(h);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0] + rows[1], 2 * w.Hybrids().Salary(h, false) - w.Hybrids().Salary(h, true),
                1e-6);
}

TEST(HybridPricing, TrendTakesTheSizeInMillions) {
    THybridWorld& w = World();
    refdata::profile::TOrgData& org = w.DefaultProfile();
    org.Data.City = w.us;
    TCalcSalary& e = w.run->EngineForProfile();
    const double dataDay = std::trunc(e.Profile.dataDate);
    // Started at 1 so that the zeros expected below must have been written by the call.
    double pct = 1, annual = 1;
    bool modified = false;
    // With both dates equal no time has passed. The yearly rate would need the exponent 12 / 0, so
    // this case has to give plain zeros.
    e.Profile.planDate = dataDay;
    w.Hybrids().TrendPct("EXEC TREND", pct, annual, modified);
    EXPECT_EQ(pct, 0);
    EXPECT_EQ(annual, 0);

    // Thirteen months on: the executive's own totals at the two dates, at the size in millions.
    e.Profile.planDate = dataDay + 396;
    // The exponent 12 / 13 below rests on this count. At exactly twelve months the exponent would
    // be 1, and the yearly rate could not be told from the plain change.
    ASSERT_EQ(engine::MonthsBetween(e.Profile.planDate, dataDay), 13);
    // Prices the executive at a given date and size, then puts the planning date back, because the
    // engine's profile is also what TrendPct reads next.
    auto total = [&](double planDate, double size) {
        const double was = e.Profile.planDate;
        e.Profile.planDate = planDate;
        TAllPosDataRec r = w.exec;
        TCityDataRec at = w.us;
        e.InitAreaAndDate(r, at, planDate, false);
        e.SetPercentileCalc(engine::pcMiddle);
        double i = 0, t = 0;
        e.IncentiveAndTotalAdj(w.exec.xAxis, static_cast<float>(size), i, t, true);
        e.Profile.planDate = was;
        return t;
    };
    const double millions = e.Profile.sizeMillions;
    const double t1 = total(e.Profile.planDate, millions), t2 = total(dataDay, millions);
    // If the total grows from 100 to 106.5 in thirteen months, the plain change is 6.5 percent and
    // the yearly rate 1.065 ^ (12 / 13) - 1, about 5.99 percent.
    const double want = (std::pow(t1 / t2, 12.0 / 13) - 1) * 100;
    w.Hybrids().TrendPct("EXEC TREND", pct, annual, modified);
    EXPECT_NEAR(pct, (t1 - t2) / t2 * 100, 1e-9);
    EXPECT_NEAR(annual, want, 1e-9);
    EXPECT_GT(annual, 0);
    // The size in currency units would be another figure altogether.
    const double u1 = total(e.Profile.planDate, millions * 1e6),
                 u2 = total(dataDay, millions * 1e6);
    // Shows that the size really affects the trend; otherwise the match above would not tell which
    // unit was used.
    EXPECT_GT(std::fabs((std::pow(u1 / u2, 12.0 / 13) - 1) * 100 - annual), 1e-6);
    EXPECT_EQ(e.Profile.planDate, dataDay + 396) << "the planning date is put back";
}

TEST(HybridPricing, AvailabilityAsksAndTheHybridIsARegisteredPosition) {
    THybridWorld& w = World();
    w.DefaultProfile().Data.City = w.us;
    // Called for its effect only: the engine takes the U.S. area before availability is asked.
    w.run->EngineForProfile();
    engine::THybrids& h = w.Hybrids();
    EXPECT_TRUE(h.HybridOkInArea("EXPERIENCE MIX"));
    // The message list is shared by the tests, so it is emptied before boxes are counted.
    w.boxes.shown.clear();
    w.boxes.Answer(platform::mrYes);
    EXPECT_FALSE(h.HybridOkInArea("BROKEN MIX"));
    ASSERT_EQ(w.boxes.Texts().size(), 1u);
    EXPECT_EQ(w.boxes.Texts()[0],
              std::string(engine::kHybridHasError) + "\r\r" + engine::kViewHybridTabNow);
    // The Yes answer leaves the name of the hybrid to be shown.
    EXPECT_EQ(h.RequestedHybridName, "BROKEN MIX");
    h.SuppressHybridOkInAreaMes = true;
    // Suppressing the message changes only the asking: the answer is still no, and the box count
    // below stays at 1.
    EXPECT_FALSE(h.HybridOkInArea("BROKEN MIX"));
    // Put back because the hybrids object outlives this test.
    h.SuppressHybridOkInAreaMes = false;
    EXPECT_EQ(w.boxes.Texts().size(), 1u);

    // Registered: the library finds it by title and shows no codes; its salary record is the
    // combined record.
    TPosnarString title;
    posnar::ToPosnarString("EXPERIENCE MIX", title);
    std::uint16_t id = 0;
    ASSERT_TRUE(::FindPosition(title, &id, true, true));
    EXPECT_EQ(id, h.FindData("EXPERIENCE MIX")->ID);
    EXPECT_EQ(posnar::JobCodeStr(0, id, true, true), "N/A");
    TAllPosDataRec rec{};
    ASSERT_EQ(w.run->BuildPosRec(id, rec), engine::TBuildResult::Built);
    // The braces make a copy of the packed field, since a reference to it cannot be passed to the
    // check.
    EXPECT_EQ(int{rec.dotCode}, -1);
    EXPECT_EQ(int{rec.xAxis}, h.XAxis("EXPERIENCE MIX"));
    EXPECT_LE(w.run->Positions().Count(), 13000 - 3) << "hybrids are not positions of the file";
}

} // namespace
} // namespace movra::session
