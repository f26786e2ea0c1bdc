#include "platform/ui/TLocalMessageListener.h"

#include "PlatformTestSupport.h"
#include "QtTestApp.h"
#include "platform/TProcess.h"

#include <QSignalSpy>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace movra::platform;
using namespace movra::platform::ui;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    QSignalSpy activated(&listener, &TLocalMessageListener::activateRequested);
    QSignalSpy posted(&listener, &TLocalMessageListener::messagePosted);
    QSignalSpy copied(&listener, &TLocalMessageListener::copyData);

    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Post(1029)));
    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Copy(Utf16Text("KVR 2"))));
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
    ASSERT_TRUE(WaitFor([&] { return Slurp(firstReport).find("listening") != std::string::npos; }))
        << Slurp(firstReport);

    TProcess second;
    second.Start(probe, {"QuintrelMutex1", secondReport.string()});
    EXPECT_TRUE(second.WaitForExit([] { return true; }, std::chrono::milliseconds(10)));
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(Slurp(secondReport), "activated the running instance\n");

    EXPECT_TRUE(WaitFor([&] {
        return Slurp(firstReport).find("activate requested") != std::string::npos;
    })) << Slurp(firstReport);
    EXPECT_TRUE(first.Running()); // the first one stays
    first.Terminate(std::chrono::milliseconds(3000));
    EXPECT_FALSE(first.Running());
}
