// The salary engine prepared for positions and areas of a small fixture: U.S., Canadian and
// German areas, a country without national data, a state with its hours and minimum wage,
// an experience-based, a revenue-based, an executive and a sales position. The expected
// figures are worked by hand from the fixture's round numbers.
#include "CalcLookupsFake.h"
#include "CalcSalaryTestAccess.h"
#include "EngineTestSupport.h"
#include "codec/CountryIds.h"
#include "codec/FormatError.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace movra::engine {
namespace {

using platform::TMessagesScope;
using platform::TScriptedMessages;

constexpr double kDataDate = 45000; // 15 March 2023
constexpr std::uint8_t kGermany = 83, kNowhere = 99;

TCityDataRec Area(const char* name, std::uint8_t cntryIdx, std::int16_t state,
                  std::uint16_t cityCode, float coef = 1, float intr = 0) {
    TCityDataRec a{};
    a.city.Set(name);
    a.cntryIdx = cntryIdx;
    a.StateIdx = state;
    a.CountyIdx = refdata::areas::kCountyNone;
    a.cityCode = cityCode;
    for (auto& e : a.salEq)
        e = {coef, intr};
    return a;
}

// Country ids by cntryIdx; exchange rates by country.
// cntryIdx 4 is a country the country file does not know (id 0).
const std::map<std::uint8_t, std::uint8_t> kCountryOfIdx = {
    {0, codec::kCountryUS}, {1, codec::kCountryCanada}, {2, kGermany}, {3, kNowhere}, {4, 0}};

TExecEquation Eq(std::array<std::int32_t, 6> v) {
    TExecEquation e{};
    for (std::size_t i = 0; i < 6; ++i)
        e.pay[i] = v[i];
    return e;
}

// The record is packed: its arrays are written by bytes.
void SetBonusPcts(TAllPosDataRec& p, std::array<std::uint16_t, 6> b) {
    std::memcpy(reinterpret_cast<char*>(&p) + offsetof(TAllPosDataRec, BonusPcts), b.data(),
                sizeof b);
}

TAllPosDataRec Position(std::uint16_t id, std::int32_t dot, std::int8_t xAxis) {
    TAllPosDataRec p{};
    p.name.Set("POSITION " + std::to_string(id));
    p.id = id;
    p.dotCode = dot;
    p.xAxis = xAxis;
    p.SicMethod = 'B';
    p.vStdDev = 20;
    p.Soc = 132011;
    const std::int32_t sal[5] = {40000, 50000, 65000, 80000, 95000};
    std::memcpy(reinterpret_cast<char*>(&p) + offsetof(TAllPosDataRec, Salaries), sal, sizeof sal);
    p.CanSal = 70000;
    SetBonusPcts(p, {800, 900, 1000, 1100, 1200, 0});
    p.LoLine = {1.0f, 1.7f, 0.1f}; // ends at 10 and 10,000 million
    p.HiLine = {4.0f, 2.0f, 0.05f};
    return p;
}

struct CalcSalary : ::testing::Test {
    test::TTempFolder dir;
    TScriptedMessages messages;
    TMessagesScope scope{messages};

    TCityDataRec usAvg = Area("United States Average", 0, -1, 1);
    TCityDataRec springfield = Area("Springfield, IL", 0, 2, 10);
    TCityDataRec dayton = Area("Dayton, OH", 0, 3, 11); // no differential record
    TCityDataRec canAvg = Area("Canada Average", 1, -1, 2);
    TCityDataRec toronto = Area("Toronto, ON", 1, -1, 20);
    TCityDataRec gerAvg = Area("Germany Average", 2, -1, 3, 0.9f, 1000);
    TCityDataRec munich = Area("Munich", 2, -1, 30, 1.1f, 500);
    TCityDataRec atlantis = Area("Atlantis City", 3, -1, 40);

    // Positions by id: 1 experience (U.S. only), 2 experience (everywhere), 3 revenue-based,
    // 4 executive class 1, 5 sales.
    std::map<std::uint16_t, TAllPosDataRec> positions = {{1, Position(1, 111111111, 5)},
                                                         {2, Position(2, 222222222, 5)},
                                                         {3, Position(3, 333333333, 60)},
                                                         {4, Position(4, 189117112, 91)},
                                                         {5, Position(5, 555555555, 5)}};

    movra::test::TCalcLookupsFake lookups;
    TCalcSalary engine{dir.Path(), lookups, messages};

    void SetUp() override {
        positions[4].Soc = 111011;
        WriteIntl();
        WriteGeo();
        auto& L = lookups;
        L.countryId = [](const TCityDataRec& a) { return kCountryOfIdx.at(a.cntryIdx); };
        L.exchangeRate = [](const TCityDataRec& a) { return a.cntryIdx == 2 ? 0.9 : 1.0; };
        L.nationalAverage = [this](const TCityDataRec& a) {
            switch (a.cntryIdx) {
            case 0:
                return usAvg;
            case 1:
                return canAvg;
            case 2:
                return gerAvg;
            case 4:
                return usAvg;
            default:
                return TCityDataRec{};
            }
        };
        L.usNational = [this] { return usAvg; };
        L.stateOf = [](const TCityDataRec& a) -> std::optional<TStateDataRec> {
            if (a.StateIdx < 0)
                return std::nullopt;
            TStateDataRec s{};
            s.hpw = a.StateIdx == 2 ? 40 : 35;
            s.mpy = a.StateIdx == 2 ? 12 : 13;
            s.minWage = 725;
            return s;
        };
        L.positionOfId = [this](std::uint16_t id) -> std::optional<TPosDataRec> {
            const auto it = positions.find(id);
            if (it == positions.end())
                return std::nullopt;
            TPosDataRec r{};
            r.id = id;
            r.dot = it->second.dotCode;
            r.funcNum = id == 5 ? kSalesFuncNum : 1;
            return r;
        };
        L.positionCount = [this] { return static_cast<std::uint16_t>(positions.size()); };
        L.posInCountry = [](std::uint16_t, std::uint8_t) { return true; };
        L.buildPosRec = [this](std::uint16_t id, TAllPosDataRec& rec) {
            rec = positions.at(id);
            return true;
        };

        auto& P = engine.Profile;
        P.dataDate = kDataDate;
        P.planDate = kDataDate;
        P.inflatRates.fill(2.5f);
        P.sizeMillions = 100;
        auto& ind = P.industry;
        ind.sicBreakPt = 100000;
        for (auto& b : ind.sicModData.band)
            b = {1.0f, 0.0f};
        ind.sicModData.band[1] = {1.1f, 200.0f};
        ind.IncentiveModData.band[1] = {0.0f, 0.5f};
        auto& cur = ind.execCompData.eqs[0].cls[0];
        auto& old = ind.execCompData.eqs[1].cls[0];
        cur.base = Eq({100000, 150000, 220000, 320000, 470000, 700000});
        cur.bonus = Eq({10000, 20000, 40000, 80000, 160000, 320000});
        cur.stdErr = 14.6;
        old.base = Eq({50000, 75000, 110000, 160000, 235000, 350000});
        old.bonus = Eq({5000, 10000, 20000, 40000, 80000, 160000});
        old.stdErr = 10;
    }

    double germanBonusPctMod = 0.02; // the incentive share Germany adds

    void WriteIntl() {
        std::vector<TIntlPosRec> recs;
        for (const auto& [id, p] : positions) {
            TIntlPosRec r;
            r.key = p.dotCode;
            r.entries[0] = {codec::kCountryUS, 65000, 0.0};
            if (id != 1) {
                r.entries[1] = {codec::kCountryCanada, p.CanSal, 0.0};
                r.entries[2] = {kGermany, 52000, germanBonusPctMod};
            }
            if (id == 2)
                r.entries[3] = {kNowhere, 10000, 0.0};
            recs.push_back(r);
        }
        std::sort(recs.begin(), recs.end(),
                  [](const TIntlPosRec& a, const TIntlPosRec& b) { return a.key < b.key; });
        dir.Write(kIntlPosFileName, EncodeIntlPosFile(recs));
    }

    void WriteGeo() {
        TGeoDiffRec flat; // Springfield, SOC group 132: 5 % above national everywhere
        flat.cityCode = 10;
        flat.socGroup = 132;
        flat.d.fill(0.05f);
        TGeoDiffRec curve; // Toronto, group 132: a falling curve
        curve.cityCode = 20;
        curve.socGroup = 132;
        curve.d = {0.10f, 0.08f, 0.06f, 0.05f, 0.04f, 0.03f, 0.02f, 0.01f, 0.0f};
        TGeoDiffRec zero = flat; // Springfield, group 111: d_1 of 0 switches it off
        zero.socGroup = 111;
        zero.d[1] = 0;
        dir.Write(kGeoDiffFileName, EncodeGeoDiffFile({zero, flat, curve}));
    }

    // Prepares the engine and returns (base, incentive, total) at `param` years or size.
    struct Figures {
        double base, incentive, total;
    };
    Figures Price(std::uint16_t id, TCityDataRec area, float param, float size = 0) {
        auto rec = positions.at(id);
        engine.InitAreaAndDate(rec, area, engine.Profile.planDate, false);
        double I = 0, T = 0;
        engine.IncentiveAndTotalAdj(param, size, I, T, true);
        return {T - I, I, T};
    }
};

TEST_F(CalcSalary, CurvesPassThroughTheirPoints) {
    auto rec = positions.at(2);
    engine.InitAreaAndDate(rec, usAvg, kDataDate, false);
    EXPECT_FLOAT_EQ(engine.BaseSalary(100, 5, false), 65000);
    EXPECT_FLOAT_EQ(engine.BaseSalary(100, 1, false), 50000);
    EXPECT_FLOAT_EQ(engine.BaseSalary(100, 10, false), 80000);

    rec = positions.at(3); // revenue-based: the end lines hold at their exact boundaries
    engine.InitAreaAndDate(rec, usAvg, kDataDate, false);
    EXPECT_NEAR(engine.RevEq_NonExec(10), std::pow(10.0, 1.7f) * 1000, 1e-6);
    EXPECT_NEAR(engine.RevEq_NonExec(10000), std::pow(10.0, 2.0f) * 1000, 1e-6);
    EXPECT_NEAR(engine.RevEq_NonExec(100), 65000, 1e-6); // spline knot
    EXPECT_NEAR(engine.RevEq_NonExec(1), std::pow(10.0, double(1.7f) - double(0.1f)) * 1000, 1e-6);

    rec = positions.at(4); // executive class 1: a knot of the curve
    engine.InitAreaAndDate(rec, usAvg, kDataDate, false);
    EXPECT_FLOAT_EQ(engine.BaseSalary(10, 0, true), 150000);
    EXPECT_FLOAT_EQ(engine.BaseSalary(1000, 0, false), 320000);
}

TEST_F(CalcSalary, SalaryLevelsAndIndustryBands) {
    auto rec = positions.at(2);
    TCityDataRec doubled = Area("Double Pay", 0, -1, 99, 2.0f, 0);
    engine.InitAreaAndDate(rec, usAvg, kDataDate, false);
    struct Case {
        float sal;
        bool us;
        TSalLevels level;
    } cases[] = {{24000, true, slLow},          {23999.99f, true, slWage},
                 {15000, true, slWage},         {36000, true, slMid},
                 {191999, true, slManagement3}, {192000, true, slManagement4},
                 {5e6f, true, slManagement4},   {24000, false, slLow}};
    for (const auto& c : cases)
        EXPECT_EQ(engine.SalStruc(c.sal, c.us), c.level) << c.sal;
    engine.SetCurrentArea(doubled); // area breakpoints 48000, 72000, ...
    EXPECT_EQ(engine.SalStruc(47999, false), slWage);
    EXPECT_EQ(engine.SalStruc(48000, false), slLow);
    EXPECT_EQ(engine.SalStruc(47999, true), slMid);

    EXPECT_EQ(engine.IndustryBkPt(48000), 1);
    EXPECT_EQ(engine.IndustryBkPt(48000.5f), 2);
    EXPECT_EQ(engine.IndustryBkPt(99999), 2);
    EXPECT_EQ(engine.IndustryBkPt(100000), 3);
}

TEST_F(CalcSalary, FiguresInTheUnitedStates) {
    // At the middle experience: base 65,000, incentive 10 %.
    auto f = Price(2, usAvg, 5);
    EXPECT_EQ(f.base, 65000);
    EXPECT_EQ(f.incentive, 6500);
    EXPECT_EQ(f.total, 71500);
    EXPECT_EQ(engine.InternationalMult(), 1);

    // Springfield pays 5 % above national for the position's SOC group.
    f = Price(2, springfield, 5);
    EXPECT_EQ(f.base, 68250);
    EXPECT_EQ(f.total, 75075);
    EXPECT_NEAR(engine.GeoAdjPct(), 1.05, 1e-7);
    // a table changed in place is read afresh
    for (auto& r : movra::test::TCalcSalaryTestAccess::GeoDif(engine))
        if (r.cityCode == 10 && r.socGroup == 132)
            r.d.fill(0.10f);
    EXPECT_EQ(Price(2, springfield, 5).base, 71500);

    // The industry adjustment of band 2 (natSal 65,000): 1.1 x + 200.
    positions[2].SicMethod = 'A';
    f = Price(2, usAvg, 5);
    EXPECT_TRUE(engine.SicAdjusted());
    EXPECT_EQ(f.base, 71700);
    EXPECT_EQ(f.total, 78850);

    // Executive class 1 at 10 million: base and bonus curves at their knots.
    f = Price(4, springfield, 10e6f);
    EXPECT_EQ(f.base, 150000);
    EXPECT_EQ(f.incentive, 20000);
    EXPECT_EQ(engine.Pos().vStdDev, 15); // the class's standard error 14.6, rounded
}

TEST_F(CalcSalary, FiguresAbroad) {
    // Canada: CanSal / Salaries[2]; Toronto's differential curve at the adjusted figure.
    auto f = Price(2, toronto, 5);
    EXPECT_DOUBLE_EQ(engine.InternationalMult(), 70000.0 / 65000.0);
    const double d[9] = {0.10, 0.08, 0.06, 0.05, 0.04, 0.03, 0.02, 0.01, 0.0};
    std::vector<double> X, D;
    for (std::size_t i = 0; i < 9; ++i) {
        X.push_back(std::log10(static_cast<double>(SalLevelBreakPoints[i])));
        D.push_back(static_cast<float>(d[i]));
    }
    const double factor = 1 + ContourSplineValue(X, D, std::log10(70000.0));
    EXPECT_NEAR(engine.GeoAdjPct(), factor, 1e-6);
    EXPECT_NEAR(f.base, std::nearbyint(70000 * factor), 1);
    EXPECT_NEAR(f.total, std::nearbyint(77000 * factor), 1);

    // Germany: the entry's pay over Salaries[2], its incentive addition, and the national
    // equation undone and Munich's applied.
    f = Price(2, munich, 5);
    EXPECT_DOUBLE_EQ(engine.InternationalMult(), 52000.0 / 65000.0);
    EXPECT_DOUBLE_EQ(engine.InternationalBonusPctMod(), 0.02);
    EXPECT_EQ(f.base, 62833);  // (52000 - 1000) / 0.9 x 1.1 + 500
    EXPECT_EQ(f.total, 70460); // 52000 x 1.12 = 58240 the same way
    EXPECT_EQ(engine.ActiveMinSal(), 0);

    // Executives: 1 in Canada, floors of 1 abroad and of the class at home.
    auto exec = positions.at(4);
    auto area = toronto;
    engine.InitAreaAndDate(exec, area, kDataDate, false);
    EXPECT_EQ(engine.InternationalMult(), 1);
    EXPECT_EQ(engine.ActiveMinSal(), 76800);
    engine.InitAreaAndDate(exec, area = munich, kDataDate, false);
    EXPECT_EQ(engine.ActiveMinSal(), 1);
}

TEST_F(CalcSalary, MinimumSalaries) {
    struct Case {
        std::int8_t xAxis;
        std::int32_t dot;
        TCityDataRec area;
        float minSal;
    } cases[] = {
        {5, 222222222, springfield, 15080},  // 7.25 an hour, 2080 hours
        {5, 222222222, usAvg, 0},            // no state
        {99, 222222222, springfield, 15080}, // revenue class 99 keeps the wage floor
        {91, 222222222, usAvg, 76800},
        {92, 189117112, usAvg, 1000},
        {93, 189117205, toronto, 1000},
        {94, 222222222, usAvg, 40700},
        {95, 222222222, munich, 1},
    };
    for (const auto& c : cases) {
        // The floor reads the Pelt code of the position record; the international entry is
        // still found by the salary record's code.
        positions[2].dotCode = c.dot;
        auto rec = positions.at(2);
        rec.xAxis = c.xAxis;
        rec.dotCode = 222222222;
        auto area = c.area;
        engine.InitAreaAndDate(rec, area, kDataDate, false);
        EXPECT_EQ(engine.ActiveMinSal(), c.minSal) << int(c.xAxis) << " " << c.dot;
    }
}

TEST_F(CalcSalary, ReselectionOnlyWhenAskedFor) {
    // Position 1 is not offered in Germany: the first position that is replaces it.
    auto rec = positions.at(1);
    auto area = munich;
    engine.InitAreaAndDate(rec, area, kDataDate, false);
    EXPECT_EQ(rec.id, 2);
    EXPECT_EQ(engine.Pos().id, 2);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kReselectMessage});

    // No position in the country at all: the U.S. average and its first position.
    messages.shown.clear();
    positions.erase(2);
    WriteIntl();
    TCalcSalary fresh(dir.Path(), lookups, messages);
    fresh.Profile = engine.Profile;
    rec = positions.at(1);
    area = atlantis;
    fresh.InitAreaAndDate(rec, area, kDataDate, false);
    EXPECT_EQ(area.city.Get(), "United States Average");
    EXPECT_EQ(fresh.CurrentArea().city.Get(), "United States Average");
    EXPECT_EQ(rec.id, 1);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{kReselectMessage, kNoPositionsInCountry}));

    // An availability check (the Geographic List) neither reselects nor moves the area.
    messages.shown.clear();
    fresh.SetAllowAnyCountry(true);
    rec = positions.at(1);
    area = munich;
    fresh.InitAreaAndDate(rec, area, kDataDate, false);
    EXPECT_EQ(rec.id, 1);
    EXPECT_EQ(area.city.Get(), "Munich");
    EXPECT_EQ(fresh.InternationalMult(), 1);
    TIntlPosRec entries;
    EXPECT_EQ(fresh.FindInternationalEntry(rec, area, entries), -1);
    EXPECT_TRUE(messages.Texts().empty());

    // An area of a country the country file does not know is priced as in the United States,
    // not sent to reselection.
    messages.shown.clear();
    fresh.SetAllowAnyCountry(false);
    rec = positions.at(3);
    area = Area("Nowhere Land", 4, -1, 50);
    EXPECT_EQ(fresh.FindInternationalEntry(rec, area, entries), 4); // first unused
    fresh.InitAreaAndDate(rec, area, kDataDate, false);
    EXPECT_EQ(rec.id, 3);
    EXPECT_EQ(area.city.Get(), "Nowhere Land");
    EXPECT_EQ(fresh.InternationalMult(), 1);
    EXPECT_TRUE(messages.Texts().empty());

    // The position library may withhold a position that the file lists.
    lookups.posInCountry = [](std::uint16_t, std::uint8_t c) { return c != kGermany; };
    rec = positions.at(3);
    EXPECT_EQ(fresh.FindInternationalEntry(rec, area = munich, entries), -1);
    EXPECT_EQ(fresh.FindInternationalEntry(rec, area = toronto, entries), 2);
}

TEST_F(CalcSalary, UnreadableInternationalFile) {
    // Whatever is wrong with the file, it is named: an entry lookup raises without a box (never
    // "not offered"), and pricing shows the file's box and halts, also for an availability
    // check.
    const auto path = dir.Path() / kIntlPosFileName;
    struct TCase {
        const char* name;
        std::function<void()> damage;
        std::string error;
    };
    const std::vector<TCase> cases = {
        {"missing", [&] { std::filesystem::remove(path); },
         "MovraWin.int: the file cannot be found in " + dir.Str()},
        {"cut short", [&] { std::filesystem::resize_file(path, 2 * kIntlPosRecordSize - 5); },
         "MovraWin.int: 653 bytes is not a whole number of 329-byte records"},
        {"keys out of order",
         [&] {
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(kIntlPosRecordSize); // the second record's key below the first's
             f.write("\0\0\0\x80", 4);
         },
         "MovraWin.int: record 2 (key -2147483648) is out of order or repeated"},
    };
    for (const auto& c : cases)
        for (const bool anyCountry : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (anyCountry ? ", any country" : ""));
            WriteIntl();
            c.damage();
            messages.shown.clear();
            TCalcSalary fresh(dir.Path(), lookups, messages);
            fresh.SetAllowAnyCountry(anyCountry);
            auto rec = positions.at(2);
            auto area = munich;
            TIntlPosRec entries;
            try {
                fresh.FindInternationalEntry(rec, area, entries);
                ADD_FAILURE() << "no error";
            } catch (const codec::EFormatError& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
            EXPECT_TRUE(messages.Texts().empty());

            EXPECT_THROW(fresh.InitAreaAndDate(rec, area, kDataDate, false), EEngineHalt);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtError);
            EXPECT_EQ(messages.shown[0].request.text, "Error reading \"MovraWin.int\" file. " +
                                                          c.error +
                                                          "\r\n\r\nProgram will terminate.");
        }
}

TEST_F(CalcSalary, ReleaseFilesAreReadOnceAndKept) {
    // Once read, the release files are kept: pricing goes on without them.
    const auto before = Price(2, springfield, 5);
    const auto abroad = Price(2, munich, 5);
    std::filesystem::remove(dir.Path() / kGeoDiffFileName);
    std::filesystem::remove(dir.Path() / kIntlPosFileName);
    EXPECT_EQ(Price(2, springfield, 5).base, before.base);
    EXPECT_EQ(Price(2, munich, 5).total, abroad.total);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(CalcSalary, MissingDifferentialFile) {
    std::filesystem::remove(dir.Path() / kGeoDiffFileName);
    auto rec = positions.at(2);
    auto area = springfield;
    EXPECT_THROW(engine.InitAreaAndDate(rec, area, kDataDate, false), EEngineHalt);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{(dir.Path() / "movrawin.geo").string() +
                                                         " cannot be found.  Program will abort."});
    // Abroad the file is never needed.
    messages.shown.clear();
    EXPECT_EQ(Price(2, munich, 5).base, 62833);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(CalcSalary, AreaWithoutNationalData) {
    // The stored name is Windows-1252; the box shows it in UTF-8, whole up to the name's 60
    // characters (the cut at 93 never bites).
    const std::string longName = "Atlantis " + std::string(51, 'x');
    struct Case {
        std::string stored, shown;
    } cases[] = {{"Atlantis City", "Atlantis City"},
                 {"Atlantis Cit\xE9", "Atlantis Cit\xC3\xA9"},
                 {longName, longName}};
    for (const auto& c : cases) {
        messages.shown.clear();
        auto rec = positions.at(2);
        auto area = atlantis;
        area.city.Set(c.stored);
        engine.InitAreaAndDate(rec, area, kDataDate, false);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"Unable to find national data for " + c.shown +
                                           ".  Defaulting to U.S. National."});
        EXPECT_EQ(area.city.Get(), "United States Average");
        EXPECT_EQ(engine.CurrentArea().city.Get(), "United States Average");
        EXPECT_EQ(engine.CurNatAveRec().city.Get(), "United States Average");
    }
}

TEST_F(CalcSalary, MedianPercentilesAndPlanningDate) {
    const float median = MeanToMedian(65000, 20);
    engine.Profile.salCalcType = sctMedian;
    EXPECT_EQ(Price(2, usAvg, 5).base, std::nearbyint(median));

    // Ranges are median-centred whatever the choice; index 9 is the median itself.
    engine.Profile.salCalcType = sctMean;
    engine.SetPercentileIndexes(9, 9);
    for (auto pc : {pcHiRange, pcLoRange}) {
        engine.SetPercentileCalc(pc);
        EXPECT_EQ(engine.BaseSalaryAdj(5, 0, true, true), std::nearbyint(median));
    }
    engine.SetPercentileIndexes(1, 1);
    engine.SetPercentileCalc(pcHiRange);
    EXPECT_EQ(Price(2, usAvg, 5).base, std::nearbyint(HiRangeOf(median, 20, 1)));
    engine.SetPercentileCalc(pcLoRange);
    EXPECT_EQ(Price(2, usAvg, 5).base, std::nearbyint(LoRangeOf(median, 20, 1)));
    EXPECT_EQ(engine.LoPctStr(), "10th Percentile");
    EXPECT_EQ(engine.HiPctStr(), "90th Percentile");

    // The high figure at twice the middle experience is held to the projected minimum.
    engine.SetPercentileCalc(pcHiRange);
    movra::test::TCalcSalaryTestAccess::SetMinHiSal(engine, 500000);
    EXPECT_EQ(engine.BaseSalaryAdj(10, 0, true, true), 500000);
    EXPECT_LT(engine.BaseSalaryAdj(9, 0, true, true), 500000);

    // Six months after the data date at 2.5 % a year: 1.24 %.
    engine.SetPercentileCalc(pcMiddle);
    engine.Profile.planDate = kDataDate + 183;
    const auto f = Price(2, usAvg, 5);
    for (float r : engine.InflatRates())
        EXPECT_FLOAT_EQ(r, 1.24f);
    EXPECT_EQ(f.base, 65806);
    EXPECT_EQ(f.total, 72387);
    // Executives are projected along their curves instead.
    const auto e = Price(4, usAvg, 10e6f);
    // 458 months from 1 January 1985 to the data date: 150000 + 75000 x 6 / 458.
    EXPECT_EQ(engine.PdExecEq().cls[0].base.pay[1], 150983);
    EXPECT_EQ(e.base, 150983);
}

TEST_F(CalcSalary, ProfileDefaultsAndAdjustedRanges) {
    // The profile's own point: the middle experience, or the organization's size for an
    // executive (100 million: the knot of the base and bonus curves).
    struct Case {
        std::uint16_t id;
        float base, total;
    } cases[] = {{2, 65000, 71500}, {4, 220000, 260000}};
    for (const auto& c : cases) {
        auto rec = positions.at(c.id);
        auto area = usAvg;
        engine.InitAreaAndDate(rec, area, kDataDate, false);
        engine.SetPercentileCalc(pcHiRange); // the defaults ask for the middle figure
        EXPECT_EQ(engine.BaseSalaryAdjDefault(true), c.base) << c.id;
        EXPECT_EQ(engine.PercentileCalc(), pcMiddle);
        engine.SetPercentileCalc(pcLoRange);
        EXPECT_EQ(engine.TotalSalaryAdjDefault(), c.total) << c.id;
    }

    // Adjusted, the high figure comes in the pay period and the low one stays annual.
    auto rec = positions.at(2);
    auto area = usAvg;
    engine.InitAreaAndDate(rec, area, kDataDate, false);
    engine.Profile.payPeriod = ppMonthly;
    engine.SetPercentileIndexes(4, 4);
    const float median = MeanToMedian(65000, 20);
    EXPECT_FLOAT_EQ(engine.HiRangePct(65000, true), HiRangeOf(median, 20, 4) / 12);
    EXPECT_FLOAT_EQ(engine.LoRangePct(65000, true, false), LoRangeOf(median, 20, 4));
    EXPECT_FLOAT_EQ(engine.HiRangePct(65000, false), HiRangeOf(median, 20, 4));
}

TEST_F(CalcSalary, IncentiveRules) {
    // Sales positions: q of the total, by the band's sales equation (0 T + 0.5).
    auto f = Price(5, usAvg, 5);
    EXPECT_EQ(f.total, 71500);
    EXPECT_EQ(f.incentive, 3250); // 6500 / 71500 x 0.5 x 71500
    EXPECT_EQ(f.base, 68250);
    positions[5].dotCode = 279157010; // exempt from the sales rule
    WriteIntl();
    TCalcSalary fresh(dir.Path(), lookups, messages);
    fresh.Profile = engine.Profile;
    auto rec = positions.at(5);
    auto area = usAvg;
    fresh.InitAreaAndDate(rec, area, kDataDate, false);
    double I, T;
    fresh.IncentiveAndTotalAdj(5, 0, I, T, true);
    EXPECT_EQ(I, 6500);

    // A negative incentive addition pays no incentive.
    SetBonusPcts(positions[2], {0, 0, 0, 0, 0, 0});
    germanBonusPctMod = -0.05;
    WriteIntl();
    TCalcSalary negative(dir.Path(), lookups, messages);
    negative.Profile = engine.Profile;
    rec = positions.at(2);
    negative.InitAreaAndDate(rec, area = munich, kDataDate, false);
    EXPECT_DOUBLE_EQ(negative.InternationalBonusPctMod(), -0.05);
    negative.IncentiveAndTotalAdj(5, 0, I, T, true);
    EXPECT_EQ(I, 0);
    EXPECT_EQ(T, 62833);
}

TEST_F(CalcSalary, PayPeriodsFollowTheState) {
    auto rec = positions.at(2);
    auto area = springfield;
    engine.InitAreaAndDate(rec, area, kDataDate, false);
    engine.Profile.payPeriod = ppHourly;
    EXPECT_NEAR(engine.SalPerPeriod(83200), 40.00f, 0.005f);
    EXPECT_NEAR(engine.SalAnnualPeriod(40.0f), 83199.9f, 0.1f);
    engine.InitAreaAndDate(rec, area = dayton, kDataDate, false); // 35 hours, 13 months
    EXPECT_NEAR(engine.SalPerPeriod(83200), 83200 / 13.0 / 4.33333 / 35, 0.001);
    engine.Profile.payPeriod = ppMonthly;
    EXPECT_NEAR(engine.SalPerPeriod(78000), 6000, 0.01);
    engine.InitAreaAndDate(rec, area = usAvg, kDataDate, false); // no state: 12 months
    EXPECT_NEAR(engine.SalPerPeriod(78000), 6500, 0.01);
}

TEST_F(CalcSalary, UserDefinedAverageTakesTheMeanFactor) {
    TCityDataRec avg = Area("My Average, user-defined", 0, -1, 500);
    avg.userDef = 1;
    engine.Seams.userAverageMembers = [this](const TCityDataRec&) {
        return std::vector<TUsrDefCity>{{"Springfield, IL", 7, springfield},
                                        {"Dayton, OH", 8, dayton}};
    };
    const auto f = Price(2, avg, 5);
    EXPECT_NEAR(engine.GeoAdjPct(), (1.05 + 1.0) / 2, 1e-7);
    EXPECT_EQ(f.base, 66625);
    ASSERT_EQ(engine.UsrDefCities().size(), 2u);
    EXPECT_EQ(engine.UsrDefCities()[1].index, 8);
}

TEST_F(CalcSalary, WhatOnePreparationKeepsServesItsFiguresOnly) {
    // One engine prices positions and areas in turn, several figures each (what it keeps for
    // a position, an area or a profile carries over); each figure must be the one an engine
    // made for it alone gives.
    struct Ask {
        float param, size;
        TPercentileCalc pc;
    };
    // The last figure of a position is the first of the next.
    const Ask asks[] = {{3, 100, pcMiddle}, {5, 100, pcLoRange},  {3, 100, pcHiRange},
                        {9, 10, pcMiddle},  {60, 1000, pcMiddle}, {60, 5, pcHiRange},
                        {5, 0, pcLoRange},  {3, 100, pcMiddle}};
    // Positions 1 and 2 have curves and incentives of their own.
    const std::int32_t sal[5] = {30000, 42000, 61000, 90000, 99000};
    std::memcpy(reinterpret_cast<char*>(&positions[1]) + offsetof(TAllPosDataRec, Salaries), sal,
                sizeof sal);
    SetBonusPcts(positions[2], {700, 600, 1500, 1800, 1900, 0});
    positions[1].xAxis = 3; // its middle experience is where position 2 was asked last
    const std::pair<std::uint16_t, TCityDataRec> jobs[] = {
        {2, springfield}, {3, springfield}, {2, toronto},     {5, toronto}, {2, munich},
        {3, springfield}, {1, springfield}, {2, springfield}, {3, dayton},  {2, toronto}};
    for (const TSalCalcType type : {sctMean, sctMedian}) {
        engine.Profile.salCalcType = type;
        for (const auto& [id, where] : jobs) {
            auto rec = positions.at(id);
            auto area = where;
            engine.InitAreaAndDate(rec, area, engine.Profile.planDate, false);
            for (const auto& a : asks) {
                SCOPED_TRACE(testing::Message() << "position " << id << " in " << where.city.Get()
                                                << " at " << a.param << ", " << a.size);
                engine.SetPercentileCalc(a.pc);
                double I = 0, T = 0;
                engine.IncentiveAndTotalAdj(a.param, a.size, I, T, true);
                TCalcSalary alone(dir.Path(), lookups, messages);
                alone.Profile = engine.Profile;
                auto rec2 = positions.at(id);
                auto area2 = where;
                alone.InitAreaAndDate(rec2, area2, alone.Profile.planDate, false);
                alone.SetPercentileCalc(a.pc);
                double I2 = 0, T2 = 0;
                alone.IncentiveAndTotalAdj(a.param, a.size, I2, T2, true);
                EXPECT_EQ(I, I2);
                EXPECT_EQ(T, T2);
                // Abroad no area factor is worked out.
                if (engine.InUSOrCanada(where)) {
                    EXPECT_EQ(engine.GeoAdjPct(), alone.GeoAdjPct());
                }
            }
        }
    }
}

TEST_F(CalcSalary, HybridJobsStopAfterTheArea) {
    auto rec = positions.at(2);
    rec.dotCode = -1;
    rec.name.Set("MY HYBRID");
    auto area = munich;
    EXPECT_TRUE(engine.InitAreaAndDate(rec, area, kDataDate, false));
    EXPECT_EQ(engine.InternationalMult(), 1);
    EXPECT_EQ(engine.CurrentArea().city.Get(), "Munich");
    double I = 1, T = 1;
    engine.IncentiveAndTotalAdj(5, 0, I, T, true);
    EXPECT_EQ(I, 0);
    EXPECT_EQ(T, 0);
    std::string asked;
    engine.Seams.hybridIncentiveAndTotal = [&](const std::string& name, float, float, double& i,
                                               double& t) {
        asked = name;
        i = 100;
        t = 900;
    };
    engine.IncentiveAndTotalAdj(5, 0, I, T, true);
    EXPECT_EQ(asked, "MY HYBRID");
    EXPECT_EQ(T, 900);
}

} // namespace
} // namespace movra::engine
