// The run over the sample release as the command line and the tests make it: the engine's
// lookups answered by the area database and the position library, and the engine's profile
// inputs taken from the organization profile.
#include "session/TRunContext.h"

#include "MovraTestSupport.h"
#include "base/TAppHandler.h"
#include "codec/ReleaseManifest.h"
#include "platform/TMessages.h"
#include "posnar/Posnar.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/profile/OrgFile.h"
#include "session/GetNewPositionRec.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace movra::session {
namespace {

namespace rd = movra::refdata;
using rd::areas::TCityDataRec;

TRunContext& SampleRun() {
    static TRunContext* run = [] {
        TRunOptions o;
        o.dataFolder = MOVRA_BIN_DIR;
        static platform::TScriptedMessages boxes;
        return new TRunContext(o, boxes); // kept to the end of the process, like the library
    }();
    return *run;
}

TCityDataRec FirstArea(const std::function<bool(const TCityDataRec&)>& wanted) {
    for (const auto& a : SampleRun().AreaDBase().cities.data)
        if (wanted(a))
            return a;
    ADD_FAILURE() << "the sample release has no such area";
    return {};
}

TEST(RunLookups, AreasAnsweredByTheAreaDatabase) {
    TRunContext& run = SampleRun();
    const engine::TCalcLookups& l = run.Lookups();
    const auto& db = run.AreaDBase();

    const TCityDataRec us = l.USNational();
    EXPECT_EQ(us.city.Get(), rd::areas::kUSAverage);
    EXPECT_EQ(l.CountryId(us), codec::kCountryUS);
    EXPECT_EQ(l.ExchangeRate(us), 1.0);

    // A Canadian area: its country, its rate and its national average.
    const TCityDataRec toronto =
        FirstArea([](const TCityDataRec& a) { return a.city.Get() == "Toronto"; });
    EXPECT_EQ(l.CountryId(toronto), codec::kCountryCanada);
    EXPECT_EQ(l.ExchangeRate(toronto), db.countries.data[toronto.cntryIdx].exchg.rate);
    EXPECT_EQ(l.NationalAverage(toronto).city.Get(), rd::areas::kCanadaAverage);

    // Only an index below 0 means no state: the state table's first record is a record like
    // any other.
    TCityDataRec abroad = FirstArea([](const TCityDataRec& a) { return a.StateIdx < 0; });
    EXPECT_FALSE(l.StateOf(abroad).has_value());
    for (const std::int16_t idx : {std::int16_t{0}, std::int16_t{1}}) {
        abroad.StateIdx = idx;
        const auto state = l.StateOf(abroad);
        ASSERT_TRUE(state.has_value()) << idx;
        EXPECT_EQ(state->name.Get(), db.states.data[static_cast<std::size_t>(idx)].name.Get());
    }
    abroad.StateIdx = static_cast<std::int16_t>(db.states.data.size());
    EXPECT_FALSE(l.StateOf(abroad).has_value());
}

TEST(RunLookups, PositionsAnsweredByThePositionLibrary) {
    TRunContext& run = SampleRun();
    const engine::TCalcLookups& l = run.Lookups();
    const std::uint16_t count = l.PositionCount();
    ASSERT_EQ(count, run.Positions().Count());
    ASSERT_GT(count, 1000);
    EXPECT_FALSE(l.PositionOfId(0).has_value());
    EXPECT_FALSE(l.PositionOfId(static_cast<std::uint16_t>(count + 1)).has_value());
    for (const std::uint16_t id : {std::uint16_t{1}, count}) {
        const auto rec = l.PositionOfId(id);
        ASSERT_TRUE(rec.has_value());
        EXPECT_EQ(+rec->id, id);
        EXPECT_EQ(l.PosInCountry(id, codec::kCountryUS),
                  run.Positions().InCountry(id, codec::kCountryUS));
    }

    // The salary record the engine builds on reselection is the run's own.
    std::uint16_t withData = 0;
    engine::TAllPosDataRec built{}, again{};
    for (std::uint16_t id = 1; id <= count && withData == 0; ++id)
        if (run.BuildPosRec(id, built) == engine::TBuildResult::Built)
            withData = id;
    ASSERT_NE(withData, 0);
    ASSERT_TRUE(l.BuildPosRec(withData, again));
    EXPECT_EQ(+again.dotCode, +built.dotCode); // packed fields, read by value
    EXPECT_EQ(+again.id, withData);
}

TEST(RunContext, TheEngineTakesTheProfilesInputs) {
    TRunContext& run = SampleRun();
    rd::profile::TOrgData& org = run.Profile();
    org.Data = rd::profile::ZeroOrgDiskData();
    ASSERT_TRUE(run.Industries().ReadSicData("2834", rd::industry::indSIC, org.Data.SicData,
                                             codec::kCountryUS));
    org.Data.City = run.ProfileAreas().USNationalAverage();
    org.Data.Revenue = org.Data.Assets = org.Data.FYBudget = 250e6;
    rd::profile::SetRates(org.Data, {1, 2, 3, 4, 5, 6, 7, 8});
    org.PlanDate = 44000;
    org.SetCalcValues({1, 12, 0, 3}); // median, weekly; percentile indexes out of range

    const engine::TCalcSalary& e = run.EngineForProfile();
    EXPECT_EQ(rd::industry::FieldText(e.Profile.industry.sic), "2834");
    EXPECT_EQ(e.Profile.sizeMillions, 250);
    EXPECT_EQ(e.Profile.planDate, 44000);
    EXPECT_EQ(e.Profile.inflatRates, (engine::TSalInflatRates{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(e.Profile.salCalcType, engine::sctMedian);
    EXPECT_EQ(e.Profile.payPeriod, engine::ppWeekly);
    EXPECT_EQ(e.Profile.dataDate, run.Positions().DataDate());
    EXPECT_EQ(e.HiPct(), 9);
    EXPECT_EQ(e.LoPct(), 1);
}

TEST(RunContext, SizesGoThroughTheProfilesRule) {
    // The size is stored in the industry's measure and read back held to that measure's
    // range: revenue and assets from 1 million to 30,000 million, a budget from 2 million.
    struct TCase {
        const char* industry;
        double given, used;
    } cases[] = {{"2834", 0.5, 1}, {"2834", 250, 250}, {"2834", 50000, 30000}, {"6021", 0.5, 1},
                 {"6021", 40, 40}, {"8211", 0.5, 2},   {"8211", 1500, 1500},   {"8211", 2e4, 1e4}};
    TRunContext& run = SampleRun();
    rd::profile::TOrgData& org = run.Profile();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.industry) + " " + std::to_string(c.given));
        ASSERT_TRUE(run.Industries().ReadSicData(c.industry, rd::industry::indSIC, org.Data.SicData,
                                                 codec::kCountryUS));
        run.SetSizeMillions(c.given);
        EXPECT_DOUBLE_EQ(run.SizeMillions(), c.used);
        EXPECT_DOUBLE_EQ(run.EngineForProfile().Profile.sizeMillions, c.used);
    }
}

// A release that cannot be opened is reported once, as the main program reports it: the run
// context raises, the library shows no box of its own and the handler shows the error.
TEST(RunContext, AReleaseThatCannotBeOpenedIsShownOnce) {
    struct TCase {
        const char* name;
        std::function<void(const test::TTempDir&)> write;
        std::string shown; // "{dir}" stands for the release folder
    };
    const std::vector<TCase> cases = {
        {"an empty counter file", [](const test::TTempDir& d) { d.Write("MOVRA.CNT", ""); },
         "Error reading from the file: {dir}/MOVRA.CNT"},
        {"a file unlike its manifest",
         [](const test::TTempDir& d) {
             d.Write("MovraWin.Pba", "damaged");
             d.Write(codec::kReleaseManifestName,
                     codec::FormatReleaseManifest({{"MovraWin.Pba", 7, {}}}));
         },
         "The data file {dir}/MovraWin.Pba is damaged: its contents differ from the release's "
         "manifest.  Please reinstall the data files."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TTempDir dir;
        c.write(dir);
        platform::TScriptedMessages boxes;
        const posnar::THostSinkScope librarySink(boxes);
        base::TAppHandler handler("Quintrel", boxes);
        std::vector<std::string> details;
        handler.DetailBox = [&](const base::TErrorReport& r) { details.push_back(r.message); };
        TRunOptions o;
        o.dataFolder = dir.Path();
        try {
            TRunContext run(o, boxes);
            ADD_FAILURE() << "opened";
        } catch (...) {
            handler.HandleCurrent();
        }
        std::vector<std::string> shown = boxes.Texts();
        shown.insert(shown.end(), details.begin(), details.end());
        std::string expected = c.shown;
        expected.replace(expected.find("{dir}"), 5, dir.Str());
        EXPECT_EQ(shown, std::vector<std::string>{expected});
    }
}

} // namespace
} // namespace movra::session

namespace movra::session {
namespace {

// An average the user makes is an area of the run, priced by the engine over its members, and
// comes back in the next run from the user's file.
TEST(RunContext, AUserDefinedAverageIsAnAreaPricedOverItsMembers) {
    movra::test::TTempDir dir{"run-averages"};
    TRunOptions o;
    o.dataFolder = MOVRA_BIN_DIR;
    o.userAveragesFile = dir.Path() / rd::areas::kUserAveFileName;
    platform::TScriptedMessages boxes;
    std::set<int> metros; // their area numbers: indexes move when the average goes in
    {
        TRunContext run(o, boxes);
        ASSERT_NE(run.UserAverages(), nullptr);
        const auto& cities = run.AreaDBase().cities;
        rd::areas::TAreaLists lists;
        lists[3].emplace();
        for (int i = 0; i < cities.Count() && metros.size() < 3; ++i)
            if (cities.Rec(i)->CountyIdx < rd::areas::kCountyNone &&
                cities.GetCountryIdx(i) == run.AreaDBase().countries.USCountryIdx) {
                metros.insert(cities.Rec(i)->cityCode);
                lists[3]->push_back({cities.FullAreaName(i, false), i});
            }
        int idx = -1;
        ASSERT_TRUE(run.UserAverages()->AddNewAverage("Three Metros", lists, idx));
    }
    TRunContext run(o, boxes);
    const auto& cities = run.AreaDBase().cities;
    int found = -1;
    ASSERT_TRUE(cities.Find("Three Metros, User-Defined", true, false, found));
    const TCityDataRec average = *cities.Rec(found);
    EXPECT_EQ(average.userDef, 1);
    std::set<int> members;
    for (const auto& m : run.Engine().Seams.userAverageMembers(average)) {
        members.insert(m.area.cityCode);
        EXPECT_EQ(m.area.cityCode, cities.Rec(m.index)->cityCode);
        EXPECT_EQ(m.area.userDef, 0);
    }
    EXPECT_EQ(members, metros);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(RunContext, ANewPositionCountsOnlyWithItsSalaryRecord) {
    TRunContext& run = SampleRun();
    const std::uint16_t count = run.Positions().Count();
    std::uint16_t withData = 0, withoutData = 0;
    engine::TAllPosDataRec scratch{};
    for (std::uint16_t id = 1; id <= count && (withData == 0 || withoutData == 0); ++id)
        (run.BuildPosRec(id, scratch) == engine::TBuildResult::Built ? withData : withoutData) = id;
    ASSERT_NE(withData, 0);

    const posformat::TPosDataRec before = run.Positions().Record(withData == 1 ? 2 : 1);
    TNewPositionRequest asked;
    asked.firstKey = u'A';
    asked.country = codec::kCountryUS;
    // The finder answers OK with position `id` (0: Cancel), seeing the request.
    const auto choose = [&](std::uint16_t id) {
        return [&, id](posformat::TPosDataRec& position, const TNewPositionRequest& request) {
            EXPECT_EQ(request.firstKey, u'A');
            EXPECT_EQ(request.country, codec::kCountryUS);
            if (id == 0)
                return platform::mrCancel;
            position = run.Positions().Record(id);
            position.id = id; // an id the salary file may not know
            return platform::mrOk;
        };
    };
    struct TCase {
        const char* what;
        std::uint16_t id;
        bool chosen;
        std::size_t boxes;
    };
    std::vector<TCase> cases = {{"with data", withData, true, 0},
                                {"cancelled", 0, false, 0},
                                {"no such position", 0xFFFF, false, 1}};
    if (withoutData != 0)
        cases.push_back({"without survey data", withoutData, false, 1});
    for (const TCase& c : cases) {
        platform::TScriptedMessages boxes;
        posformat::TPosDataRec position = before;
        engine::TAllPosDataRec rec{};
        rec.id = 7;
        const bool chosen = GetNewPositionRec(run, position, rec, asked, boxes, choose(c.id));
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_EQ(boxes.Texts().size(), c.boxes) << c.what;
        EXPECT_EQ(+position.id, c.chosen ? c.id : +before.id) << c.what;
        EXPECT_EQ(+rec.id, c.chosen ? c.id : 7) << c.what;
    }
}

// The run's custom table values are block 1 of its profile files: what one run saves, the
// next reads, and a profile without them gives the initial state.
TEST(RunContext, CustomTableValuesTravelInTheProfileFile) {
    test::TTempSettings settings; // the backup copy goes into a private data folder
    TRunContext& run = SampleRun();
    platform::TScriptedMessages boxes;
    platform::TMessagesScope scope(boxes);
    rd::profile::TOrgData& org = run.Profile();
    rd::profile::TCustomVals& vals = run.CustomVals();
    org.SetDefaults();
    vals.years = {2, 6, 12};
    vals.all = false;
    const auto saved = vals.Block();
    const std::string path = (settings.Root() / "custom.zul").string();
    ASSERT_TRUE(org.SaveToDisk(path));
    vals.SetAllToNull();
    ASSERT_TRUE(org.LoadFromDisk(path));
    EXPECT_EQ(vals.Block(), saved);

    const std::string bare = (settings.Root() / "bare.zul").string();
    {
        const auto bytes =
            rd::profile::EncodeZulFile(rd::profile::kZulVersion, org.DataDate(), org.Data);
        std::ofstream out(bare, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(org.LoadFromDisk(bare));
    EXPECT_EQ(vals.Block(), rd::profile::TCustomValsBlock{});
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
} // namespace movra::session
