// `movra` run as a process over damaged copies of the sample release: every damaged file is
// named on standard error with a failing status, never priced into other figures or reported
// as a position without data, and each message is said once.
#include "MovraRun.h"
#include "MovraTestSupport.h"
#include "codec/ReleaseManifest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace movra::cli {
namespace {

namespace fs = std::filesystem;
using test::RunMovra;
using test::TRun;

// A copy of the sample release's data files (those its manifest lists) and of its manifest.
void CopyRelease(const fs::path& to) {
    const fs::path from = MOVRA_BIN_DIR;
    std::ifstream manifest(from / codec::kReleaseManifestName);
    std::string line;
    std::getline(manifest, line); // the format line
    while (std::getline(manifest, line)) {
        const fs::path file = line.substr(line.find(' ', 65) + 1);
        fs::create_directories((to / file).parent_path());
        fs::copy_file(from / file, to / file);
    }
    fs::copy_file(from / codec::kReleaseManifestName, to / codec::kReleaseManifestName);
}

void FlipByte(const fs::path& file, std::streamoff at) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(at);
    const char c = static_cast<char>(f.get() ^ 0x01);
    f.seekp(at);
    f.put(c);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

const std::vector<std::string> kPortland = {"price", "--position", "ACCOUNTANT", "--area",
                                            "Portland-Vancouver-Hillsboro, Oregon"};

// Runs of their own: a private cache folder for the release check's record, and so (the
// cache folder holds the position block's locks where there is no runtime folder) a private
// position block too.
struct MovraDamagedRelease : ::testing::Test {
    movra::test::TTempDir scratch{"movra-damaged"};
    movra::test::TEnvScope cache{"XDG_CACHE_HOME", (scratch.Path() / "cache").string()};
    movra::test::TEnvScope block{"MOVRA_POS_BLOCK",
                                 "_MovraGMemDamaged" + std::to_string(::getpid())};
};

TEST_F(MovraDamagedRelease, TheDamagedFileIsNamedOnceWithAFailingStatus) {

    struct TCase {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::vector<std::string> args;
        std::string message; // "{dir}" stands for the copy
    };
    const std::vector<TCase> cases = {
        {"one byte of the industry file",
         [](const fs::path& d) { FlipByte(d / "MovraWin.Pba", 4000); }, kPortland,
         "The data file {dir}/MovraWin.Pba is damaged: its contents differ from the release's "
         "manifest."},
        {"the geographic differentials cut short",
         [](const fs::path& d) {
             fs::resize_file(d / "movrawin.geo", fs::file_size(d / "movrawin.geo") - 40);
         },
         kPortland, "The data file {dir}/movrawin.geo is damaged: it holds"},
        {"one byte of the area file, for movra areas",
         [](const fs::path& d) { FlipByte(d / "Movra.loc", 100); },
         {"areas", "PORTLAND"},
         "The data file {dir}/Movra.loc is damaged"},
        // Without a manifest the engine's own reading of the file names it.
        {"the international positions cut short, no manifest",
         [](const fs::path& d) {
             fs::remove(d / codec::kReleaseManifestName);
             fs::resize_file(d / "MovraWin.int", fs::file_size(d / "MovraWin.int") - 5);
         },
         kPortland, "MovraWin.int: 1589394 bytes is not a whole number of 329-byte records"},
        {"an empty counter file, no manifest",
         [](const fs::path& d) {
             fs::remove(d / codec::kReleaseManifestName);
             fs::resize_file(d / "MOVRA.CNT", 0);
         },
         kPortland, "Error reading from the file: {dir}/MOVRA.CNT"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratch.Path() / std::to_string(n++);
        CopyRelease(dir);
        c.damage(dir);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data", dir.string()});
        const TRun r = RunMovra(args);
        std::string message = c.message;
        if (const auto at = message.find("{dir}"); at != std::string::npos)
            message.replace(at, 5, dir.string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(Count(r.err, message), 1u) << r.err;
        EXPECT_EQ(r.err.find("No data for"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(MovraDamagedRelease, AReleaseWithoutManifestStillPrices) {
    CopyRelease(scratch.Path() / "release");
    fs::remove(scratch.Path() / "release" / codec::kReleaseManifestName);
    std::vector<std::string> args = kPortland;
    args.insert(args.end(), {"--data", (scratch.Path() / "release").string()});
    const TRun copy = RunMovra(args);
    EXPECT_EQ(copy.status, 0) << copy.err;
    EXPECT_EQ(copy.out, RunMovra(kPortland).out);
    EXPECT_NE(copy.out.find("ACCOUNTANT (id 1)"), std::string::npos) << copy.out;
}

} // namespace
} // namespace movra::cli
