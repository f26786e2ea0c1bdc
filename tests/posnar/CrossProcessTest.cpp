// Real processes sharing the position block through libPosnar.so.

#include "PoslibTestSupport.h"
#include "platform/TProcess.h"
#include "poslib/TPosDatabase.h"

#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace movra::poslib {
namespace {

namespace fs = std::filesystem;

class CrossProcessTest : public ::testing::Test {
protected:
    // Runs the probe to its end and returns what it wrote.
    std::string Probe(const std::vector<std::string>& args, int expectedExit = 0) {
        platform::TProcess probe;
        std::vector<std::string> all{out.string()};
        all.insert(all.end(), args.begin(), args.end());
        probe.Start(ProbePath(), all);
        EXPECT_TRUE(probe.WaitForExit([] { return true; }));
        EXPECT_EQ(probe.ExitCode(), expectedExit);
        return ReadOut();
    }
    std::string ReadOut() const {
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string ProbePath() { return std::string(MOVRA_BIN_DIR) + "/posnar_probe"; }

    test::TPrivateBlock block;
    test::TTempDir data;
    fs::path out = data.Path() / "probe.txt";
};

TEST_F(CrossProcessTest, TwoProcessesSeeOneBlock) {
    const fs::path release = data.Path() / "release";
    datakit::WriteRelease(test::ThreePositions(), release);
    TPosDatabase db(platform::Messages(), block.name);
    db.LoadMovraData(true, release.string(), "");
    db.SetCurrentPos(3);
    db.Shared().country = 193;

    EXPECT_EQ(Probe({"show"}), "loaded=1\ncount=3\ncurrent=3:R&D MANAGER\ncountry=193\n"
                               "first=ACCOUNTANT|160.162-010\n");

    // A second load of the same release finds the block loaded and shares it.
    EXPECT_EQ(
        Probe({"load", release.string()}),
        "loaded=1\ncount=3\ncurrent=1:ACCOUNTANT\ncountry=193\nfirst=ACCOUNTANT|160.162-010\n");
    db.SetCurrentPos(3);

    // A load of another release (one position) leaves this block alone and goes on in a
    // private one that keeps the settings it found.
    const fs::path other = data.Path() / "other";
    datakit::WriteRelease(test::MakeRelease({{"ZOOLOGIST", 1}}), other);
    EXPECT_EQ(Probe({"load", other.string()}),
              "loaded=1\ncount=1\ncurrent=1:ZOOLOGIST\ncountry=193\nfirst=ZOOLOGIST|000.000-001\n");
    EXPECT_EQ(+db.Shared().count, 3);
    EXPECT_EQ(db.GetCurrentPos().name.Get(), "R&D MANAGER");

    // Changes made by the other process reach this one.
    Probe({"add"});
    EXPECT_EQ(+db.Shared().count, 4);
    EXPECT_EQ(db.GetCurrentPos().name.Get(), "HYBRID JOB");
    EXPECT_EQ(db.JobCodeStr(0, 20000, true, true), "N/A");
}

TEST_F(CrossProcessTest, LoadErrorsReachTheHostAsTheirClasses) {
    const fs::path release = data.Path() / "release";
    datakit::WriteRelease(test::ThreePositions(), release);
    fs::remove(release / "industries.dat");
    EXPECT_EQ(Probe({"load", release.string()}, 1),
              "EMyException: The industry crosswalk file is missing.\n");
}

// The library carries its own copy of the message sink: only what the host installs through
// the library's export reaches it.
TEST_F(CrossProcessTest, TheLibrarysBoxesReachTheSinkTheHostInstalled) {
    EXPECT_EQ(Probe({"sink"}), "cursor installed, previous host's\n"
                               "cursor removed, previous none\n"
                               "box: Position maximum has been exceeded.\n");
}

TEST_F(CrossProcessTest, BlockOfAKilledProcessIsNotTrusted) {
    const fs::path release = data.Path() / "release";
    datakit::WriteRelease(test::ThreePositions(), release);
    platform::TProcess holder;
    holder.Start(ProbePath(), {out.string(), "hold", release.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadOut().find("first=") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadOut().find("count=3"), std::string::npos) << ReadOut();
    {
        TPosDatabase whileHeld(platform::Messages(), block.name);
        EXPECT_FALSE(whileHeld.FreshBlock());
        EXPECT_EQ(+whileHeld.Shared().loaded, 1);
    }

    ::kill(holder.Pid(), SIGKILL);
    EXPECT_TRUE(holder.WaitForExit([] { return true; }));

    TPosDatabase after(platform::Messages(), block.name);
    EXPECT_TRUE(after.FreshBlock());
    EXPECT_EQ(+after.Shared().loaded, 0);
    EXPECT_EQ(+after.Shared().count, 0);
}

#if defined(POSNAR_GUI_PROBE)
TEST_F(CrossProcessTest, LibraryShowsItsSplashInAQtProgram) {
    const fs::path release = data.Path() / "release";
    datakit::WriteRelease(test::ThreePositions(), release);
    test::TEnvScope offscreen("QT_QPA_PLATFORM", "offscreen");
    test::TEnvScope splashTime("MOVRA_SPLASH_MS", "50");
    platform::TProcess probe;
    probe.Start(std::string(MOVRA_BIN_DIR) + "/posnar_gui_probe",
                {out.string(), "splash", release.string()});
    EXPECT_TRUE(probe.WaitForExit([] { return true; }));
    EXPECT_EQ(probe.ExitCode(), 0);
    EXPECT_EQ(ReadOut(), "splash=[Loading 3 position titles. Please wait.]\nafter=\n");
}
#endif

// A host may open and close the library at run time: unloading frees the database and the
// library's handler once (under the sanitizers a second free fails the test).
TEST(PosnarLibrary, OpensAndClosesAtRunTime) {
    test::TPrivateBlock block;
    const std::string path = std::string(MOVRA_BIN_DIR) + "/libPosnar.so";
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using TGetBlock = void* (*)();
    auto getBlock = reinterpret_cast<TGetBlock>(::dlsym(library, "GetPosDataPointer"));
    ASSERT_NE(getBlock, nullptr);
    EXPECT_NE(getBlock(), nullptr);
    EXPECT_EQ(::dlclose(library), 0);
}

} // namespace
} // namespace movra::poslib
