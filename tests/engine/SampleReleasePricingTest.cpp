// The engine over the whole sample release as the data kit writes it, wired by the run over
// that release: positions of every
// curve class priced in the U.S., Canadian, U.K. and euro national averages and in areas with
// differentials, mean and median, low, middle and high, every pay period. The figures are the
// model's, so the checks are the relations that must hold between them.
#include "EngineKinds.h"
#include "EngineTestSupport.h"
#include "Release.h"
#include "SampleModel.h"
#include "base/TextEncoding.h"
#include "engine/BuildAllPosDataRec.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"
#include "refdata/areas/AreaFiles.h"
#include "session/TRunContext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace movra::engine {
namespace {

namespace pf = movra::posformat;
namespace rd = movra::refdata;

struct TSampleWorld {
    test::TTempFolder folder;
    datakit::TReleaseData release;
    std::vector<TPosDataRec> positions; // by id - 1
    std::vector<TCityDataRec> areas;
    std::map<std::string, std::size_t> areaByName;
    // The run over the written release: its lookups are the engine's, as in the programs.
    platform::TScriptedMessages runBoxes;
    std::unique_ptr<session::TRunContext> run;

    TSampleWorld() {
        release = datakit::BuildSampleRelease(MOVRA_SOURCES_DIR);
        datakit::WriteRelease(release, folder.Path());
        for (std::size_t i = 0; i < release.positions.records.size(); ++i) {
            const auto& r = release.positions.records[i];
            TPosDataRec p{};
            p.name.Set(r.title);
            p.id = static_cast<std::uint16_t>(i + 1);
            p.dot = r.dot;
            p.soc = r.soc;
            p.funcNum = r.funcNum;
            p.AvailCntrys = r.availCntrys;
            p.xaxis = release.salaries.records[i].xAxis;
            positions.push_back(p);
        }
        for (const auto& a : release.areas.areas) {
            areaByName[a.rec.name] = areas.size();
            areas.push_back(rd::areas::MakeCityRec(a.rec));
        }
        session::TRunOptions options;
        options.dataFolder = folder.Path();
        run = std::make_unique<session::TRunContext>(options, runBoxes);
    }

    const TCityDataRec& Area(const std::string& name) const {
        return areas.at(areaByName.at(name));
    }

    TBuildResult Build(std::uint16_t id, TAllPosDataRec& rec) const {
        return run->BuildPosRec(id, rec);
    }

    // A fresh engine over the run's lookups, for all industries at 250 million, 200 days
    // after the release's date.
    std::unique_ptr<TCalcSalary> Engine(platform::TMessages& boxes) const {
        auto e = std::make_unique<TCalcSalary>(folder.Path(), run->Lookups(), boxes);
        for (const auto& ind : release.industryData.records)
            if (rd::industry::FieldText(ind.sic) == "0000")
                e->Profile.industry = ind;
        e->Profile.dataDate = codec::DayNumber(release.date);
        e->Profile.planDate = e->Profile.dataDate + 200;
        e->Profile.sizeMillions = 250;
        return e;
    }
};

TSampleWorld& World() {
    static TSampleWorld w; // built once for the program, its folder removed at exit
    return w;
}

// The first position with survey data of each curve class, offered in every country.
std::vector<std::uint16_t> PositionsOfEachClass(const TSampleWorld& w) {
    std::vector<std::uint16_t> ids;
    bool seen[3] = {false, false, false};
    for (const auto& p : w.positions) {
        const int cls = p.xaxis >= 91 && p.xaxis <= 96 ? 2 : p.xaxis >= 45 ? 1 : 0;
        if (seen[cls] || !pf::CountryInSet(p.AvailCntrys, 83))
            continue;
        TAllPosDataRec rec;
        if (w.Build(p.id, rec) != TBuildResult::Built)
            continue;
        seen[cls] = true;
        ids.push_back(p.id);
    }
    return ids;
}

TEST(SampleReleasePricing, FiguresHoldTogetherInEveryKindOfArea) {
    auto& w = World();
    platform::TScriptedMessages boxes;
    platform::TMessagesScope scope(boxes);
    auto engine = w.Engine(boxes);
    TCalcSalary& e = *engine;
    const auto ids = PositionsOfEachClass(w);
    ASSERT_EQ(ids.size(), 3u);

    std::vector<std::string> areaNames = {rd::areas::kUSAverage, rd::areas::kCanadaAverage,
                                          rd::areas::kUKAverage, "Germany Average"};
    // And an area with differentials in each of the United States and Canada.
    for (const auto& d : w.release.areas.areas)
        if (d.payDiff[2] != 0 && d.rec.CountyIdx != rd::areas::kCountyNationalAverage &&
            areaNames.size() < 6 &&
            (areaNames.size() == 4 ? d.rec.cntryIdx == w.Area(rd::areas::kUSAverage).cntryIdx
                                   : d.rec.cntryIdx == w.Area(rd::areas::kCanadaAverage).cntryIdx))
            areaNames.push_back(d.rec.name);
    ASSERT_EQ(areaNames.size(), 6u);

    for (const auto& areaName : areaNames)
        for (const std::uint16_t id : ids)
            for (auto calc : {sctMean, sctMedian}) {
                SCOPED_TRACE(base::Cp1252ToUtf8(areaName) + " / " +
                             w.positions[id - 1u].name.Get() +
                             (calc == sctMedian ? " / median" : " / mean"));
                TAllPosDataRec rec;
                ASSERT_EQ(w.Build(id, rec), TBuildResult::Built);
                auto area = w.Area(areaName);
                e.Profile.salCalcType = calc;
                e.InitAreaAndDate(rec, area, e.Profile.planDate, false);
                EXPECT_EQ(rec.id, id); // offered everywhere: never reselected
                EXPECT_GT(e.InternationalMult(), 0);
                const float param = e.Pos().xAxis < 45 ? static_cast<float>(e.Pos().xAxis) : 250e6f;
                double fig[3][2];
                int k = 0;
                for (auto pc : {pcLoRange, pcMiddle, pcHiRange}) {
                    e.SetPercentileCalc(pc);
                    double I = -1, T = -1;
                    e.IncentiveAndTotalAdj(param, 0, I, T, true);
                    EXPECT_GE(I, 0);
                    EXPECT_EQ(T, std::nearbyint(T));
                    fig[k][0] = T - I;
                    fig[k][1] = T;
                    ++k;
                }
                for (int c = 0; c < 2; ++c) {
                    EXPECT_GT(fig[0][c], 0);
                    EXPECT_LE(fig[0][c], fig[1][c] + (calc == sctMean ? 0 : 1));
                    EXPECT_LE(fig[1][c], fig[2][c]);
                }
                for (auto p : {ppAnnual, ppMonthly, ppBiMonthly, ppWeekly, ppHourly}) {
                    e.Profile.payPeriod = p;
                    const float v = e.SalPerPeriod(static_cast<float>(fig[1][0]));
                    EXPECT_NEAR(e.SalAnnualPeriod(v), fig[1][0], fig[1][0] * 1e-6);
                }
                e.Profile.payPeriod = ppAnnual;
            }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(SampleReleasePricing, CountriesScaleTheNationalFigure) {
    auto& w = World();
    platform::TScriptedMessages boxes;
    platform::TMessagesScope scope(boxes);
    auto engine = w.Engine(boxes);
    TCalcSalary& e = *engine;
    const std::uint16_t id = PositionsOfEachClass(w).front(); // experience-based
    TAllPosDataRec rec;
    ASSERT_EQ(w.Build(id, rec), TBuildResult::Built);
    const auto& countries = w.release.areas.countries.records;
    auto priceIn = [&](const char* name) {
        auto r = rec;
        auto area = w.Area(name);
        e.InitAreaAndDate(r, area, e.Profile.planDate, false);
        return e.BaseSalary(100, e.Pos().xAxis, false);
    };
    EXPECT_FLOAT_EQ(priceIn(rd::areas::kUSAverage), static_cast<float>(rec.Salaries[2]));
    EXPECT_NEAR(priceIn(rd::areas::kCanadaAverage), rec.CanSal, 1);
    const auto& uk = countries[w.Area(rd::areas::kUKAverage).cntryIdx];
    EXPECT_NEAR(priceIn(rd::areas::kUKAverage),
                rec.Salaries[2] * datakit::CountryPayModel(uk.id).payLevel * uk.exchg.rate, 1);
    EXPECT_NEAR(e.InternationalBonusPctMod(), datakit::CountryPayModel(uk.id).bonusPctMod, 1e-12);
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
} // namespace movra::engine
