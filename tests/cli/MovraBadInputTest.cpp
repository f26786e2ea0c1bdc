// `movra price` over what users and damaged files give it, run as a process over the sample
// release: profiles it must read without writing and may not price as something else, and
// text that must not reach the terminal as it is.
#include "MovraRun.h"
#include "MovraTestSupport.h"
#include "engine/TCalcSettings.h"
#include "refdata/profile/OrgFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

namespace fs = std::filesystem;
namespace rp = refdata::profile;
using test::RunMovra;
using test::TRun;

// The files below `dir`, each with a digest of its bytes (the run may make the program's own
// empty data folders).
std::map<std::string, std::size_t> Files(const fs::path& dir) {
    std::map<std::string, std::size_t> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        files[e.path().string()] = std::hash<std::string>{}(ss.str());
    }
    return files;
}

rp::TOrgDiskData Profile(const char* area, const char* industry) {
    auto d = rp::ZeroOrgDiskData();
    d.CoName.Set("Test Org");
    d.City.city.Set(area);
    std::memcpy(d.SicData.sic, industry, 4);
    d.Revenue = d.Assets = d.FYBudget = 250e6;
    rp::SetRates(d, rp::kDefaultInflatRates);
    d.SalCalcType = 1;
    d.LoPct = 3;
    d.HiPct = 3;
    d.CurPayPeriod = movra::engine::ppMonthly;
    return d;
}

void WriteProfile(const fs::path& file, std::int32_t version, const rp::TOrgDiskData& d) {
    const auto bytes = rp::EncodeZulFile(version, 43101, d);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(MovraBadInput, AnOlderProfileIsConvertedInMemoryAndNothingIsWritten) {
    movra::test::TTempDir dir("movra-profiles");
    // Backups would go below the user's data folder: here, inside the watched folder.
    movra::test::TEnvScope data("XDG_DATA_HOME", (dir.Path() / "data").string());
    const auto profile = Profile("Canada Average", "0000");
    const fs::path old = dir.Path() / "old" / "OLD.ZUL";
    WriteProfile(old, rp::kZulVersion - 1, profile);
    WriteProfile(dir.Path() / "old" / "OTHER.ZUL", rp::kZulOldestVersion, profile);
    const fs::path current = dir.Path() / "current" / "NEW.ZUL";
    WriteProfile(current, rp::kZulVersion, profile);
    const auto before = Files(dir.Path());

    auto price = [](const fs::path& zul) {
        return RunMovra({"price", "--profile", zul.string(), "--plan-date", "2019-07-01", "--id",
                         "1", "--position", "CHIEF EXECUTIVE OFFICER", "--format", "csv"});
    };
    const TRun r = price(old);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Files(dir.Path()), before) << "movra wrote into the user's folders";
    // The figures of the same profile saved by the current version.
    const TRun c = price(current);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(std::count(c.out.begin(), c.out.end(), '\n'), 3) << c.out;
}

TEST(MovraBadInput, AProfileThatCannotBePricedAsSavedIsAnError) {
    movra::test::TTempDir dir("movra-profiles");
    movra::test::TEnvScope data("XDG_DATA_HOME", (dir.Path() / "data").string());
    const struct {
        const char* name;
        std::int32_t version;
        const char* area;
        const char* industry;
        const char* told;
    } cases[] = {
        {"a lost area", rp::kZulVersion, "Atlantis, Nowhere", "0000",
         "The city Atlantis, Nowhere stored in the organization file is not available.\n\nSee "
         "the Geographic Brevmark editions"},
        {"a lost area in an older file", rp::kZulVersion - 1, "Atlantis, Nowhere", "0000",
         "The city Atlantis, Nowhere stored in the organization file is not available."},
        {"a lost user-defined average", rp::kZulVersion, "Coastal User-Defined Average", "0000",
         "contains a User-Defined Average that no longer exists"},
        {"an unknown industry", rp::kZulVersion, "Canada Average", "ZZZZ",
         "is not valid. Setting to National Average SIC."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path zul = dir.Path() / "profiles" / "ACME.ZUL";
        WriteProfile(zul, c.version, Profile(c.area, c.industry));
        const auto before = Files(dir.Path());
        const std::string reason =
            fmt::format("The profile {} cannot be priced as saved: ", zul.string());

        const TRun table = RunMovra({"price", "--profile", zul.string(), "--id", "1"});
        EXPECT_EQ(table.status, 1);
        EXPECT_EQ(table.out, "");
        EXPECT_NE(table.err.find("movra: " + reason), std::string::npos) << table.err;
        EXPECT_NE(table.err.find(c.told), std::string::npos) << table.err;
        // Box texts come out as lines: no carriage return sends the cursor back over them.
        EXPECT_EQ(table.err.find('\r'), std::string::npos) << table.err;

        EXPECT_EQ(Files(dir.Path()), before);
    }
}

TEST(MovraBadInput, EchoedTextCannotDriveTheTerminal) {
    const TRun r = RunMovra({"price", "--position", "\x1B]0;owned\x07\x1B[2J\rACCOUNTANT\xC2\x9B"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "movra: Unknown position: \"\\x1b]0;owned\\x07\\x1b[2J\\x0dACCOUNTANT\\u009b\"\n");
}

} // namespace
} // namespace movra::cli
