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

} // namespace

// A second start while the program runs leaves one process: the later one asks the first to
// come to the front and ends.
TEST(Movrawin, SecondStartActivatesTheFirstAndEnds) {
    test::TTempSettings settings;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto log = settings.Root() / "events.log";
    ::setenv("MOVRA_EVENT_LOG", log.c_str(), 1);
    datakit::WriteRelease(poslib::test::ThreePositions(), settings.ProgramDir());
    // A block of this test's own, and no splash wait.
    const std::string block = "_MovraGMemApp" + std::to_string(::getpid());
    ::setenv("MOVRA_POS_BLOCK", block.c_str(), 1);
    ::setenv("MOVRA_SPLASH_MS", "0", 1);

    const std::string program = std::string(MOVRA_BIN_DIR) + "/movrawin";
    platform::TProcess first;
    first.Start(program, {});
    struct TEnd {
        platform::TProcess& p;
        ~TEnd() { p.Terminate(); }
    } endFirst{first};
    ASSERT_TRUE(WaitFor(
        [&] { return ReadAll(log).find("started") != std::string::npos || !first.Running(); }, 60s))
        << "first instance did not start: " << ReadAll(log);
    ASSERT_TRUE(first.Running()) << "first instance ended with " << first.ExitCode().value_or(-1);

    platform::TProcess second;
    second.Start(program, {});
    ASSERT_TRUE(WaitFor([&] { return !second.Running(); }, 30s)) << "second instance kept running";
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(WaitFor([&] { return ReadAll(log).find("activate") != std::string::npos; }, 10s));
    EXPECT_TRUE(first.Running());

    ::unsetenv("MOVRA_EVENT_LOG");
    ::unsetenv("MOVRA_POS_BLOCK");
    ::unsetenv("MOVRA_SPLASH_MS");
}
