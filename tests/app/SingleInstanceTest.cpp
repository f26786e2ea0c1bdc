#include "AreaReleaseFixture.h"
#include "PoslibTestSupport.h"
#include "TempSettings.h"
#include "platform/TInstanceLock.h"
#include "platform/TProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace movra;
using namespace std::chrono_literals;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// A release of three positions whose description stretches lie inside the description file.
datakit::TReleaseData Release() {
    datakit::TReleaseData r = poslib::test::ThreePositions();
    r.descriptions.clear();
    for (const auto& sal : r.salaries.records) {
        r.descriptions.resize(static_cast<std::size_t>(sal.desSeek), ' ');
        std::string text = "Prepares and examines records.";
        text.resize(sal.desLen - 1, ' ');
        r.descriptions.insert(r.descriptions.end(), text.begin(), text.end());
        r.descriptions.push_back(255);
    }
    return r;
}

// Starts movrawin with its event log in the settings folder and waits until it is up.
struct TRunningProgram {
    test::TTempSettings settings;
    std::filesystem::path log = settings.Root() / "events.log";
    test::TEnvScope platform{"QT_QPA_PLATFORM", "offscreen"};
    test::TEnvScope logEnv{"MOVRA_EVENT_LOG", log.string()};
    // A block of this test's own, and no splash wait.
    test::TEnvScope block{"MOVRA_POS_BLOCK", "_MovraGMemApp" + std::to_string(::getpid())};
    test::TEnvScope splash{"MOVRA_SPLASH_MS", "0"};
    std::string program = std::string(MOVRA_BIN_DIR) + "/movrawin";
    platform::TProcess first;

    TRunningProgram() {
        datakit::WriteRelease(Release(), settings.ProgramDir());
        refdata::test::WriteAreaRelease(settings.ProgramDir());
        first.Start(program, {});
    }
    ~TRunningProgram() { first.Terminate(); }
    bool Started() {
        return WaitFor(
                   [&] {
                       return ReadAll(log).find("started") != std::string::npos || !first.Running();
                   },
                   60s) &&
               first.Running();
    }
};

} // namespace

// A second start while the program runs leaves one process: the later one asks the first to
// come to the front and ends.
TEST(Movrawin, SecondStartActivatesTheFirstAndEnds) {
    TRunningProgram run;
    ASSERT_TRUE(run.Started()) << "first instance did not start: " << ReadAll(run.log);

    platform::TProcess second;
    second.Start(run.program, {});
    ASSERT_TRUE(WaitFor([&] { return !second.Running(); }, 30s)) << "second instance kept running";
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(
        WaitFor([&] { return ReadAll(run.log).find("activate") != std::string::npos; }, 10s));
    EXPECT_TRUE(run.first.Running());
}

// The description window comes up with the survey description of the library's current
// position (the first one of a fresh release), read from the release's description file.
TEST(Movrawin, StartShowsTheDescriptionOfTheCurrentPosition) {
    TRunningProgram run;
    ASSERT_TRUE(run.Started()) << ReadAll(run.log);
    const std::string log = ReadAll(run.log);
    EXPECT_EQ(log.find("box: "), std::string::npos) << log;
    const auto line = log.find("description: Quintrel Descriptions | ");
    ASSERT_NE(line, std::string::npos) << log;
    const std::string first = log.substr(line, log.find('\n', line) - line);
    EXPECT_NE(first.find("ACCOUNTANT"), std::string::npos) << first;
}

// The start-up benchmark's mode: the program ends by itself once its window has painted, with
// the time of every start-up step written in order.
TEST(Movrawin, StartupTimesModeEndsAfterTheFirstPaintWithEveryStep) {
    test::TTempSettings settings;
    datakit::WriteRelease(Release(), settings.ProgramDir());
    refdata::test::WriteAreaRelease(settings.ProgramDir());
    const auto times = settings.Root() / "times.txt";
    test::TEnvScope platformEnv{"QT_QPA_PLATFORM", "offscreen"};
    test::TEnvScope block{"MOVRA_POS_BLOCK", "_MovraGMemTimes" + std::to_string(::getpid())};
    test::TEnvScope splash{"MOVRA_SPLASH_MS", "0"};
    test::TEnvScope timesEnv{"MOVRA_STARTUP_TIMES", times.string()};

    platform::TProcess program;
    program.Start(std::string(MOVRA_BIN_DIR) + "/movrawin", {});
    ASSERT_TRUE(WaitFor([&] { return !program.Running(); }, 60s)) << "the program kept running";
    EXPECT_EQ(program.ExitCode(), 0);

    std::vector<std::string> steps;
    std::istringstream lines(ReadAll(times));
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GE(std::stod(line.substr(tab + 1)), 0.0) << line;
        steps.push_back(line.substr(0, tab));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"application and instance lock", "main window built",
                                               "release manifest", "position data", "industry file",
                                               "area database", "profile", "engine",
                                               "settings and release check", "profile initialized",
                                               "first view built", "first view painted", "total"}));
}
