// The salary engine fed hostile records: a salary record (as the salary file's bytes may make
// it), an area record, a planning date and the figure choices all come from the input. Every
// figure of every kind is asked for; nothing may crash or stray into undefined behaviour, and
// a spline that gives up may only raise its own error (a position offered nowhere ends the
// program: EEngineHalt).
#include "codec/CountryIds.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <unistd.h>

namespace {

using namespace movra::engine;

// A data folder with one international record and one differential record, made once.
// Kept for the whole run (never destroyed, so that the clean-up at exit can still name it).
const std::filesystem::path& Folder() {
    static const std::filesystem::path* dir = [] {
        char tmpl[] = "/tmp/quintrel-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        auto* p = new std::filesystem::path(made ? made : "/tmp/quintrel-fuzz-failed");
        TIntlPosRec r;
        r.key = 0;
        r.entries[0] = {movra::codec::kCountryUS, 50000, 0};
        r.entries[1] = {movra::codec::kCountryCanada, 60000, 0};
        r.entries[2] = {83, 40000, 0.01};
        TGeoDiffRec g;
        g.cityCode = 0;
        g.socGroup = 0;
        g.d = {0.1f, 0.09f, 0.08f, 0.07f, 0.06f, 0.05f, 0.04f, 0.03f, 0.02f};
        auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
            if (FILE* f = std::fopen((*p / name).c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        };
        write(kIntlPosFileName, EncodeIntlPosFile({r}));
        write(kGeoDiffFileName, EncodeGeoDiffFile({g}));
        return p;
    }();
    static const bool cleanUp = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return true;
    }();
    (void)cleanUp;
    return *dir;
}

// Four countries by the area's country index: the United States, Canada, Germany and one the
// country table does not know; each area its own national average; no states, no position
// records, no other U.S. area.
struct TLookups final : TCalcLookups {
    std::uint8_t CountryId(const TCityDataRec& a) const override {
        static const std::uint8_t ids[] = {movra::codec::kCountryUS, movra::codec::kCountryCanada,
                                           83, 0};
        return ids[a.cntryIdx % 4];
    }
    double ExchangeRate(const TCityDataRec&) const override { return 1.0; }
    TCityDataRec NationalAverage(const TCityDataRec& a) const override { return a; }
    TCityDataRec USNational() const override { return {}; }
    std::optional<TStateDataRec> StateOf(const TCityDataRec&) const override { return {}; }
    std::optional<TPosDataRec> PositionOfId(std::uint16_t) const override { return {}; }
    std::uint16_t PositionCount() const override { return 0; }
    bool PosInCountry(std::uint16_t, std::uint8_t) const override { return true; }
    bool BuildPosRec(std::uint16_t, TAllPosDataRec&) const override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kNeed = sizeof(TAllPosDataRec) + sizeof(TCityDataRec) + 8 + 4;
    if (size < kNeed)
        return 0;
    static movra::platform::TScriptedMessages boxes;
    static movra::platform::TMessagesScope scope(boxes);
    boxes.shown.clear();

    TAllPosDataRec rec;
    TCityDataRec area;
    double planDate;
    std::memcpy(&rec, data, sizeof rec);
    std::memcpy(&area, data + sizeof rec, sizeof area);
    std::memcpy(&planDate, data + sizeof rec + sizeof area, 8);
    const std::uint8_t* opt = data + sizeof rec + sizeof area + 8;

    static const TLookups lookups;
    TCalcSalary e(Folder(), lookups, boxes);
    e.Profile.dataDate = 45000;
    e.Profile.planDate = planDate;
    e.Profile.salCalcType = opt[0] & 1 ? sctMedian : sctMean;
    e.Profile.payPeriod = static_cast<TPayPeriod>(opt[1] % 5);
    e.SetPercentileIndexes(opt[2] % 11, opt[3] % 11);
    e.SetAllowAnyCountry(opt[0] & 2);
    try {
        e.InitAreaAndDate(rec, area, planDate, false);
        for (auto pc : {pcLoRange, pcMiddle, pcHiRange}) {
            e.SetPercentileCalc(pc);
            double I = 0, T = 0;
            e.IncentiveAndTotalAdj(static_cast<float>(rec.xAxis), 0, I, T, true);
            e.IncentiveAndTotalAdj(250e6f, 0, I, T, opt[0] & 4);
            e.BaseSalaryAdjDefault(true);
            e.TotalSalaryAdjDefault();
            e.SalPerPeriod(static_cast<float>(T));
            e.SalAnnualPeriod(static_cast<float>(I));
        }
    } catch (const ESplineError&) {
    } catch (const EEngineHalt&) {
        // A position offered nowhere ends the program, as it should.
    }
    return 0;
}
