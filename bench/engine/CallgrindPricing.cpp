// Instruction counts of re-pricing the sample release: every position offered in one area's
// country, nine figures each (base, incentive and total at the low, middle and high figures),
// priced a fixed number of times by the engine of a run made as the command line makes it. Run
// under valgrind --tool=callgrind --instr-atstart=no (scripts/bench-callgrind): instrumentation is
// switched on around the pricing loop only, so reading the release and building the salary records
// do not count.
//
//   callgrind_pricing [--data DIR] [--area us|canada|euro|every] [--repeat N]
//
// "every" prices one position in every area of the release whose country offers it instead.
// Prints "<what>: <pricings> pricings x <repeat>" on standard output. The release is the
// one the build writes beside the programs (target sample_release) unless --data names
// another folder. The run loads the positions into the position library's block; a block
// another process has loaded already (a running program) is used as it is, so MOVRA_POS_BLOCK
// names a block of the benchmark's own when another release may be loaded.
#include "codec/CountryIds.h"
#include "engine/TCalcSalary.h"
#include "session/TRunContext.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace movra::engine;
namespace fs = std::filesystem;
namespace rd = movra::refdata;

// The first area of that name in the country.
TCityDataRec AreaNamed(movra::session::TRunContext& run, const char* name, std::uint8_t country) {
    const auto& db = run.AreaDBase();
    for (const auto& a : db.cities.data)
        if (a.city.Get() == name && db.CountryIdOf(a) == country)
            return a;
    throw std::runtime_error(std::string("the release has no area ") + name);
}

// Nine figures of one position, as `movra price` asks for them; their sum keeps the work.
[[gnu::noinline]] double PriceOne(TCalcSalary& e, TAllPosDataRec rec, TCityDataRec area) {
    e.InitAreaAndDate(rec, area, e.Profile.planDate, false);
    const float size = static_cast<float>(e.Profile.sizeMillions);
    const float param = e.Pos().xAxis >= 91 ? size * 1e6f : static_cast<float>(e.Pos().xAxis);
    double sum = 0;
    for (auto pc : {pcLoRange, pcMiddle, pcHiRange}) {
        e.SetPercentileCalc(pc);
        double incentive = 0, total = 0;
        e.IncentiveAndTotalAdj(param, size, incentive, total, true);
        sum += (total - incentive) + incentive + total;
    }
    e.SetPercentileCalc(pcMiddle);
    return sum;
}

} // namespace

int main(int argc, char** argv) {
    fs::path folder;
    {
        std::error_code ec;
        folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    }
    std::string which = "us";
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data")
            folder = argv[i + 1];
        else if (a == "--area")
            which = argv[i + 1];
        else if (a == "--repeat")
            repeat = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "callgrind_pricing: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    try {
        // The run as the command line makes it: its lookups are the engine's.
        movra::session::TRunOptions options;
        options.dataFolder = folder;
        movra::session::TRunContext run(options, movra::platform::Messages());
        TCalcSalary& e = run.Engine();
        e.Profile.industry = run.Industries().nationalSIC; // all industries
        e.Profile.dataDate = run.Positions().DataDate();
        e.Profile.planDate = e.Profile.dataDate + 182; // half a year on: the trend rates apply
        e.Profile.sizeMillions = 100;
        auto offered = [&e](TAllPosDataRec rec, TCityDataRec area) {
            TIntlPosRec entries{};
            return e.FindInternationalEntry(rec, area, entries) >= 0;
        };

        // What is priced, the salary records built beforehand: every position offered in one
        // area's country, or the first position in every area whose country offers it.
        struct TJob {
            TAllPosDataRec rec;
            TCityDataRec area;
        };
        std::vector<TJob> jobs;
        std::string label;
        if (which == "every") {
            TAllPosDataRec rec{};
            for (std::uint16_t id = 1; id <= run.Positions().Count(); ++id)
                if (run.BuildPosRec(id, rec) == TBuildResult::Built)
                    break;
            for (const auto& a : run.AreaDBase().cities.data)
                if (offered(rec, a))
                    jobs.push_back({rec, a});
            label = "One position in every area";
        } else {
            // A U.S. and a Canadian area with differential curves, a euro area with its own
            // equations.
            const TCityDataRec area =
                which == "canada" ? AreaNamed(run, "Toronto", movra::codec::kCountryCanada)
                : which == "euro"
                    ? AreaNamed(run, "Paris", 58)
                    : AreaNamed(run, "Portland-Vancouver-Hillsboro", movra::codec::kCountryUS);
            for (std::uint16_t id = 1; id <= run.Positions().Count(); ++id) {
                TAllPosDataRec rec;
                if (run.BuildPosRec(id, rec) == TBuildResult::Built && offered(rec, area))
                    jobs.push_back({rec, area});
            }
            label = area.city.Get();
        }
        if (jobs.empty())
            throw std::runtime_error("nothing to price");
        double sum = PriceOne(e, jobs.front().rec, jobs.front().area); // the files are read here
        // ... but movrawin.geo, which only an area in the United States or Canada reads: the
        // first such job reads it (not counted in the checksum).
        for (const auto& job : jobs)
            if (e.InUSOrCanada(job.area)) {
                PriceOne(e, job.rec, job.area);
                break;
            }

        CALLGRIND_START_INSTRUMENTATION;
        for (int r = 0; r < repeat; ++r)
            for (const auto& job : jobs)
                sum += PriceOne(e, job.rec, job.area);
        CALLGRIND_STOP_INSTRUMENTATION;

        std::printf("%s: %zu pricings x %d (checksum %.0f)\n", label.c_str(), jobs.size(), repeat,
                    sum);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "callgrind_pricing: %s\n", ex.what());
        return 1;
    }
    return 0;
}
