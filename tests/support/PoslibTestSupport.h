#pragma once
// Fixture releases written with the data kit, private runtime folders and block names, so
// that the blocks of tests running in parallel never meet.

#include "MovraTestSupport.h"
#include "Release.h"
#include "posformat/PosRecords.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace movra::poslib::test {

using movra::test::TEnvScope;
using movra::test::TTempDir;

// A private runtime folder and a block name of this process for the scope of one test.
struct TPrivateBlock {
    TTempDir runtime;
    TEnvScope runtimeEnv{"XDG_RUNTIME_DIR", runtime.Str()};
    std::string name = "_MovraGMemTest" + std::to_string(::getpid());
    TEnvScope nameEnv{"MOVRA_POS_BLOCK", name};
};

struct TPosition {
    std::string title;
    std::int32_t dot;
    std::uint8_t active = 0;
    unsigned country = 1;
};

// A release dated 01/01/2018 with one position per entry, in the order given (the caller
// gives them in title order), salary records matching their Pelt codes.
inline datakit::TReleaseData MakeRelease(const std::vector<TPosition>& positions) {
    datakit::TReleaseData r;
    r.date = {2018, 1, 1};
    r.positions.date = "01/01/2018";
    r.salaries.date = "01/01/2018";
    int n = 0;
    for (const auto& p : positions) {
        ++n;
        posformat::TPosFileRecord rec;
        rec.title = p.title;
        rec.tolvane = 1000 + n;
        rec.sic = static_cast<std::uint16_t>(8000 + n);
        rec.dot = p.dot;
        rec.oes = 100 + n;
        rec.funcNum = static_cast<std::uint8_t>(n);
        rec.soc = 110000 + n;
        posformat::AddCountry(rec.availCntrys, p.country);
        rec.c3 = "P" + std::to_string(n % 10);
        rec.svp = '7';
        rec.active = p.active;
        r.positions.records.push_back(rec);

        posformat::TSalaryRecord sal;
        sal.dot = p.dot;
        sal.desSeek = 5000 * n;
        sal.desLen = static_cast<std::uint16_t>(300 + n);
        sal.xAxis = static_cast<std::int8_t>(n);
        sal.noc = static_cast<std::uint16_t>(1110 + n);
        sal.sblScreenVer = 2;
        sal.sicRanges[0] = static_cast<std::uint8_t>(n);
        r.salaries.records.push_back(sal);
    }
    r.intlWords = {{"COLOR", "Colour"}, {"LABOR", "Labour"}};
    r.industries.sections[0] = {{"0100", "Agricultural production - crops"}};
    return r;
}

inline datakit::TReleaseData ThreePositions() {
    return MakeRelease({{"ACCOUNTANT", 160162010, 2, 193},
                        {"COOK", 313381010, 4, 30},
                        {"R&D MANAGER", 189117112, 0, 1}});
}

} // namespace movra::poslib::test
