/*
 * Checks the single-instance messaging, first inside one process and then between real processes.
 * The first test holds the lock itself, sends frames to its own listener and watches the resulting
 * signals. The others start the probe program, which writes what happens to a report file, and
 * poll that file because the processes share no other state with the test. A runtime directory of
 * its own keeps each test apart from the rest, and a second start must wait until the first has
 * noted that it is listening.
 */
#include "platform/ui/TLocalMessageListener.h"

#include "PlatformTestSupport.h"
#include "QtTestApp.h"
#include "platform/TProcess.h"

#include <QSignalSpy>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace movra::platform;
using namespace movra::platform::ui;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

namespace {

// A file that does not exist yet gives an empty string, so callers can poll a report before the
// probe has written it.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tests the condition about every 10 ms, by default up to 1000 times, and once more after the last
// sleep. It runs no Qt events, so it suits waiting for other processes, not for signals in this
// one.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 10) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

} // namespace

TEST(TLocalMessageListener, FramesBecomeSignals) {
    movra::platform::test::TestApp();
    TTempDir dir;
    TEnvScope runtime("XDG_RUNTIME_DIR", dir.Str());
    TInstanceLock lock("QuintrelMutex1");
    ASSERT_TRUE(lock.Acquired());
    TLocalMessageListener listener(lock);
    // The spies are attached before anything is sent, as a spy records only what is emitted after
    // its creation.
    QSignalSpy activated(&listener, &TLocalMessageListener::activateRequested);
    QSignalSpy posted(&listener, &TLocalMessageListener::messagePosted);
    QSignalSpy copied(&listener, &TLocalMessageListener::copyData);

    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Post(1029)));
    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Copy(Utf16Text("KVR 2"))));
    // wait() reports only a signal that arrives during the call, so the count covers one that came
    // earlier. The copy frame is sent last, and the other two are expected to be handled by then.
    EXPECT_TRUE(copied.wait(5000) || copied.count() == 1);
    EXPECT_EQ(activated.count(), 1);
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.at(0).at(0).toInt(), 1029);
    ASSERT_EQ(copied.count(), 1);
    const QByteArray data = copied.at(0).at(0).toByteArray();
    EXPECT_EQ(KvrTabIndex(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                    static_cast<std::size_t>(data.size()))),
              2);
}

TEST(SingleInstance, ASecondStartActivatesTheFirstAndEnds) {
    TTempDir dir;
    TEnvScope runtime("XDG_RUNTIME_DIR", dir.Str());
    const std::string probe = std::string(MOVRA_BIN_DIR) + "/platform_instance_probe";
    const auto firstReport = dir.Path() / "first.txt";
    const auto secondReport = dir.Path() / "second.txt";

    TProcess first;
    first.Start(probe, {"QuintrelMutex1", firstReport.string()});
    // The probe writes this line after its listener is set up and connected, so the second start
    // cannot come too early.
    ASSERT_TRUE(WaitFor([&] { return Slurp(firstReport).find("listening") != std::string::npos; }))
        << Slurp(firstReport);

    TProcess second;
    second.Start(probe, {"QuintrelMutex1", secondReport.string()});
    EXPECT_TRUE(second.WaitForExit([] { return true; }, std::chrono::milliseconds(10)));
    EXPECT_EQ(second.ExitCode(), 0);
    // Comparing the whole report shows that the second copy left without listening.
    EXPECT_EQ(Slurp(secondReport), "activated the running instance\n");

    EXPECT_TRUE(WaitFor([&] {
        return Slurp(firstReport).find("activate requested") != std::string::npos;
    })) << Slurp(firstReport);
    EXPECT_TRUE(first.Running()); // the first one stays
    // Left alone, the probe would keep running until its own limit of 60 seconds.
    first.Terminate(std::chrono::milliseconds(3000));
    EXPECT_FALSE(first.Running());
}

// Peers that connect and say nothing (or hold their connection open) do not delay a later
// start: its Activate is handled while they are all still connected, even when the listener
// would give each of them a minute. Past the cap the oldest make room.
TEST(SingleInstance, SilentConnectionsDoNotHoldUpAnActivate) {
    const std::string probe = std::string(MOVRA_BIN_DIR) + "/platform_instance_probe";
    const struct {
        int silent;
        // With a cap of 16, the 40 silent peers and the second start make 41 connections, so 41 -
        // 16 = 25 have to go. Ten peers and one start make 11, which fits.
        int closedByListener; // the oldest ones, closed to make room
    } cases[] = {{10, 0}, {40, 40 - 16 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silent);
        TTempDir dir;
        TEnvScope runtime("XDG_RUNTIME_DIR", dir.Str());
        const auto firstReport = dir.Path() / "first.txt";
        TProcess first;
        // A patience of 60000 ms is far longer than the 10 seconds WaitFor allows, so the Activate
        // cannot succeed merely because silent peers timed out.
        first.Start(probe, {"QuintrelMutex1", firstReport.string(), "60000"});
        ASSERT_TRUE(
            WaitFor([&] { return Slurp(firstReport).find("listening") != std::string::npos; }));

        const std::string path = InstanceSocketPath("QuintrelMutex1");
        std::vector<int> silent;
        for (int i = 0; i < c.silent; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
            // A full backlog refuses (rather than blocks) until the listener accepts.
            ASSERT_TRUE(WaitFor([&] {
                return ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
            })) << i;
            // Kept in order of connection, so that a lower index below means an older peer.
            silent.push_back(fd);
        }

        TProcess second;
        second.Start(probe, {"QuintrelMutex1", (dir.Path() / "second.txt").string()});
        EXPECT_TRUE(WaitFor([&] {
            return Slurp(firstReport).find("activate requested") != std::string::npos;
        })) << Slurp(firstReport);
        for (int i = 0; i < c.silent; ++i) {
            std::uint8_t byte = 0;
            // A result of 0 means that the other end closed the connection. One still open gives
            // -1 at once, because the socket does not block.
            const bool closed = ::recv(silent[static_cast<std::size_t>(i)], &byte, 1, 0) == 0;
            // In the second case peers 0 to 24 must be closed and 25 to 39 still open; in the
            // first case none may be closed.
            EXPECT_EQ(closed, i < c.closedByListener) << i;
        }
        EXPECT_TRUE(second.WaitForExit([] { return true; }, std::chrono::milliseconds(10)));
        EXPECT_EQ(second.ExitCode(), 0);
        // The peers hold their ends open until here, so the Activate was handled with them still
        // in place.
        for (const int fd : silent)
            ::close(fd);
        first.Terminate(std::chrono::milliseconds(3000));
    }
}
