// Instruction counts of re-pricing the sample release: every position offered in one area's
// country, nine figures each (base, incentive and total at the low, middle and high figures),
// priced a fixed number of times. Run under valgrind --tool=callgrind --instr-atstart=no
// (scripts/bench-callgrind): instrumentation is switched on around the pricing loop only, so
// reading the release and building the salary records do not count.
//
//   callgrind_pricing [--data DIR] [--area us|canada|euro|every] [--repeat N]
//
// "every" prices one position in every area of the release whose country offers it instead.
// Prints "<what>: <pricings> pricings x <repeat>" on standard output. The release is the
// one the build writes beside the programs (target sample_release) unless --data names
// another folder.
#include "codec/CountryIds.h"
#include "codec/ReleaseDate.h"
#include "engine/BuildAllPosDataRec.h"
#include "engine/TCalcSalary.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/industry/IndustryFiles.h"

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
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace movra::engine;
namespace fs = std::filesystem;
namespace pf = movra::posformat;
namespace rd = movra::refdata;

std::vector<std::uint8_t> ReadFile(const fs::path& folder, const char* name) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + (folder / name).string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TRelease {
    std::vector<TPosDataRec> positions; // by id - 1
    std::vector<TCityDataRec> areas;
    std::vector<TCityDataRec> nationalAverages; // by country index; a zeroed record: none
    std::vector<rd::areas::TAreaFileRecord> areaFile;
    rd::areas::TCountryFile countries;
    std::vector<TStateDataRec> states;
    TSicDataRecord national{};
    double dataDate = 0;

    explicit TRelease(const fs::path& folder) {
        const auto posFile = pf::DecodePositionFile(ReadFile(folder, pf::kPositionFileName));
        const auto salFile = pf::DecodeSalaryFile(ReadFile(folder, pf::kSalaryFileName));
        for (std::size_t i = 0; i < posFile.records.size(); ++i) {
            const auto& r = posFile.records[i];
            TPosDataRec p{};
            p.name.Set(r.title);
            p.id = static_cast<std::uint16_t>(i + 1);
            p.dot = r.dot;
            p.soc = r.soc;
            p.funcNum = r.funcNum;
            p.AvailCntrys = r.availCntrys;
            p.xaxis = i < salFile.records.size() ? salFile.records[i].xAxis : 0;
            positions.push_back(p);
        }
        const auto date = movra::codec::ParseReleaseDate(salFile.date);
        if (!date)
            throw std::runtime_error("the salary file has no release date");
        dataDate = movra::codec::DayNumber(*date);
        areaFile = rd::areas::DecodeAreaFile(ReadFile(folder, rd::areas::kAreaFileName));
        nationalAverages.resize(256);
        for (const auto& a : areaFile) {
            areas.push_back(rd::areas::MakeCityRec(a));
            if (a.CountyIdx == rd::areas::kCountyNationalAverage)
                nationalAverages[a.cntryIdx] = areas.back();
        }
        countries = rd::areas::DecodeCountryFile(ReadFile(folder, rd::areas::kCountryFileName));
        states = rd::areas::DecodeStateFile(ReadFile(folder, rd::areas::kStateFileName));
        for (const auto& ind :
             rd::industry::DecodeSicRecordFile(ReadFile(folder, rd::industry::kSicRecordFileName)))
            if (std::memcmp(ind.sic, "0000", 4) == 0)
                national = ind;
    }

    std::uint8_t CountryId(const TCityDataRec& a) const {
        return a.cntryIdx < countries.records.size() ? countries.records[a.cntryIdx].id : 0;
    }

    const TCityDataRec& Area(const char* name, std::uint8_t country) const {
        for (const auto& a : areas)
            if (a.city.Get() == name && CountryId(a) == country)
                return a;
        throw std::runtime_error(std::string("the release has no area ") + name);
    }

    void Wire(TCalcSalary& e, TPosDataSources& sources) const {
        e.Lookups.countryId = [this](const TCityDataRec& a) { return CountryId(a); };
        e.Lookups.exchangeRate = [this](const TCityDataRec& a) {
            return a.cntryIdx < countries.records.size() ? countries.records[a.cntryIdx].exchg.rate
                                                         : 1.0;
        };
        // Looked up as the area database does, without a scan per position.
        e.Lookups.nationalAverage = [this](const TCityDataRec& a) {
            return nationalAverages[a.cntryIdx];
        };
        e.Lookups.usNational = [this] {
            return Area(rd::areas::kUSAverage, movra::codec::kCountryUS);
        };
        e.Lookups.stateOf = [this](const TCityDataRec& a) -> std::optional<TStateDataRec> {
            if (a.StateIdx <= 0 || static_cast<std::size_t>(a.StateIdx) >= states.size())
                return std::nullopt;
            return states[static_cast<std::size_t>(a.StateIdx)];
        };
        e.Lookups.positionOfId = [this](std::uint16_t id) -> std::optional<TPosDataRec> {
            if (id == 0 || id > positions.size())
                return std::nullopt;
            return positions[id - 1u];
        };
        e.Lookups.positionCount = [this] { return static_cast<std::uint16_t>(positions.size()); };
        e.Lookups.posInCountry = [this](std::uint16_t id, std::uint8_t c) {
            return id >= 1 && id <= positions.size() &&
                   pf::CountryInSet(positions[id - 1u].AvailCntrys, c);
        };
        e.Lookups.buildPosRec = [&sources](std::uint16_t id, TAllPosDataRec& rec) {
            return BuildAllPosDataRec(sources, id, rec, TBuildMode::Quiet) == TBuildResult::Built;
        };
        e.Profile.industry = national;
        e.Profile.dataDate = dataDate;
        e.Profile.planDate = dataDate + 182; // half a year on: the trend rates apply
        e.Profile.sizeMillions = 100;
    }
};

// Nine figures of one position, as `movra price` asks for them; their sum keeps the work.
[[gnu::noinline]] double PriceOne(TCalcSalary& e, TAllPosDataRec rec, TCityDataRec area) {
    e.InitAreaAndDate(rec, area, e.Profile.planDate, false);
    const float size = static_cast<float>(e.Profile.sizeMillions);
    const float param = e.pos.xAxis >= 91 ? size * 1e6f : static_cast<float>(e.pos.xAxis);
    double sum = 0;
    for (auto pc : {pcLoRange, pcMiddle, pcHiRange}) {
        e.PercentileCalc = pc;
        double incentive = 0, total = 0;
        e.IncentiveAndTotalAdj(param, size, incentive, total, true);
        sum += (total - incentive) + incentive + total;
    }
    e.PercentileCalc = pcMiddle;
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
        const TRelease release(folder);
        TPosDataSources sources;
        sources.dataFolder = folder;
        sources.positionOfId = [&release](std::uint16_t id) {
            return release.positions.at(id - 1u);
        };
        TCalcSalary e(folder);
        release.Wire(e, sources);
        auto offered = [&e](TAllPosDataRec rec, TCityDataRec area) {
            TIntlPosRec entries{};
            return e.FindInternationalEntry(rec, area, false, false, entries) >= 0;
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
            for (std::uint16_t id = 1; id <= release.positions.size(); ++id)
                if (BuildAllPosDataRec(sources, id, rec, TBuildMode::Quiet) == TBuildResult::Built)
                    break;
            for (const auto& a : release.areas)
                if (offered(rec, a))
                    jobs.push_back({rec, a});
            label = "One position in every area";
        } else {
            // A U.S. and a Canadian area with differential curves, a euro area with its own
            // equations.
            const TCityDataRec& area =
                which == "canada" ? release.Area("Toronto", movra::codec::kCountryCanada)
                : which == "euro"
                    ? release.Area("Paris", 58)
                    : release.Area("Portland-Vancouver-Hillsboro", movra::codec::kCountryUS);
            for (const auto& p : release.positions) {
                TAllPosDataRec rec;
                if (BuildAllPosDataRec(sources, p.id, rec, TBuildMode::Quiet) ==
                        TBuildResult::Built &&
                    offered(rec, area))
                    jobs.push_back({rec, area});
            }
            label = area.city.Get();
        }
        if (jobs.empty())
            throw std::runtime_error("nothing to price");
        double sum = PriceOne(e, jobs.front().rec, jobs.front().area); // the files are read here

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
