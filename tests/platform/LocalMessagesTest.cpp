#include "platform/LocalMessages.h"

#include "PlatformTestSupport.h"
#include "platform/TInstanceLock.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace movra::platform;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

using Bytes = std::vector<std::uint8_t>;
using TStatus = TFrameParse::TStatus;

TEST(LocalMessages, FramesRoundTripAndBadFramesAreNamed) {
    for (const TFrame& f : {TFrame::Activate(), TFrame::Post(1024), TFrame::Post(1029),
                            TFrame::Copy(Utf16Text("KVR 2")), TFrame::Copy({}),
                            TFrame::Copy(Bytes(kMaxFramePayload, 0xEE))}) {
        const Bytes bytes = EncodeFrame(f);
        const TFrameParse r = ParseFrame(bytes);
        ASSERT_EQ(r.status, TStatus::Complete);
        EXPECT_EQ(r.frame, f);
        EXPECT_EQ(r.used, bytes.size());
        // Every proper prefix is just incomplete.
        for (std::size_t n : {std::size_t{0}, std::size_t{3}, bytes.size() - 1}) {
            if (n < bytes.size()) {
                EXPECT_EQ(ParseFrame(std::span(bytes).first(n)).status, TStatus::Incomplete) << n;
            }
        }
    }
    EXPECT_THROW(EncodeFrame(TFrame::Post(1030)), std::invalid_argument);
    EXPECT_THROW(EncodeFrame(TFrame::Copy(Bytes(kMaxFramePayload + 1))), std::invalid_argument);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case bad[] = {
        {"wrong magic", {'X'}},
        {"wrong second magic byte", {'Q', 'X'}},
        {"unknown version", {'Q', 'M', 2}},
        {"unknown kind", {'Q', 'M', 1, 9}},
        {"length over the cap", {'Q', 'M', 1, 3, 0x01, 0x00, 0x01, 0x00}},
        {"length near 4 GiB", {'Q', 'M', 1, 3, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"activate with payload", {'Q', 'M', 1, 1, 1, 0, 0, 0, 0}},
        {"message of 2 bytes", {'Q', 'M', 1, 2, 2, 0, 0, 0, 0, 4}},
        {"message 1023", {'Q', 'M', 1, 2, 4, 0, 0, 0, 0xFF, 0x03, 0, 0}},
        {"negative message", {'Q', 'M', 1, 2, 4, 0, 0, 0, 0x00, 0x04, 0, 0x80}},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        const TFrameParse r = ParseFrame(c.bytes);
        EXPECT_EQ(r.status, TStatus::Invalid);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(LocalMessages, KvrTextSelectsATab) {
    struct Case {
        Bytes text;
        std::optional<int> tab;
    };
    const Bytes noNul = {'K', 0, 'V', 0, 'R', 0, ' ', 0, '1', 0};
    const Bytes wide = {'K', 0, 'V', 0, 'R', 0, ' ', 0, '1', 0x06, 0, 0}; // U+0631 is no digit
    const Case cases[] = {
        {Utf16Text("KVR 0"), 0},
        {Utf16Text("kvr 1"), 1},
        {Utf16Text("kVr:2 and more"), 2},
        {Utf16Text("KVR 7"), std::nullopt},
        {Utf16Text("KVR x"), 0},           // not a digit counts as 0
        {Utf16Text("KVR "), std::nullopt}, // four characters are not enough
        {Utf16Text("KVR"), std::nullopt},
        {Utf16Text("KVA 1"), std::nullopt},
        {Utf16Text(""), std::nullopt},
        {{}, std::nullopt},
        {{'K', 0, 'V'}, std::nullopt},
        {noNul, 1},
        {wide, 0},
        {{'K', 0, 'V', 0, 'R', 0, 0, 0, ' ', 0, '1', 0, 0, 0}, std::nullopt}, // ends at the NUL
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(KvrTabIndex(cases[i].text), cases[i].tab);
    }
}

class TInstanceTest : public ::testing::Test {
protected:
    TTempDir dir;
    TEnvScope runtime{"XDG_RUNTIME_DIR", dir.Str()};
};

TEST_F(TInstanceTest, OneLockHolderAndItsServerReceivesFrames) {
    EXPECT_FALSE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate())); // nobody listens

    EXPECT_FALSE(InstanceRunning("QuintrelMutex1"));
    auto first = std::make_unique<TInstanceLock>("QuintrelMutex1");
    ASSERT_TRUE(first->Acquired());
    EXPECT_TRUE(InstanceRunning("QuintrelMutex1"));
    EXPECT_FALSE(InstanceRunning("MovraposdesMutex1"));
    TInstanceLock second("QuintrelMutex1");
    EXPECT_FALSE(second.Acquired());
    EXPECT_THROW(TMessageServer{second}, EInstanceError);

    auto server = std::make_unique<TMessageServer>(*first);
    EXPECT_TRUE(server->ReceivePending().empty());
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Post(1027)));
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Copy(Utf16Text("KVR 1"))));
    const auto frames = server->ReceivePending();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], TFrame::Activate());
    EXPECT_EQ(frames[1], TFrame::Post(1027));
    EXPECT_EQ(KvrTabIndex(frames[2].data), 1);

    // When the instance ends, its socket goes and the lock is free again.
    server.reset();
    first.reset();
    EXPECT_FALSE(InstanceRunning("QuintrelMutex1"));
    EXPECT_FALSE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
}

TEST_F(TInstanceTest, GarbageAndSilentPeersDoNotStopLaterFrames) {
    TInstanceLock lock("MovraposdesMutex1");
    ASSERT_TRUE(lock.Acquired());
    TMessageServer server(lock);
    const std::string path = InstanceSocketPath("MovraposdesMutex1");
    const auto connectRaw = [&](const Bytes& bytes) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        if (!bytes.empty()) {
            EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                      static_cast<ssize_t>(bytes.size()));
        }
        return fd;
    };
    Bytes validThenGarbage = EncodeFrame(TFrame::Post(1026));
    validThenGarbage.insert(validThenGarbage.end(), {'G', 'A', 'R', 'B', 'A', 'G', 'E', '!', '!'});
    ::close(connectRaw(validThenGarbage));
    const int silent = connectRaw({}); // connects and sends nothing, stays open
    ::close(connectRaw({'Q', 'M', 1, 3, 0xFF, 0xFF, 0xFF, 0x7F}));
    ASSERT_TRUE(SendToRunningInstance("MovraposdesMutex1", TFrame::Activate()));
    const auto frames = server.ReceivePending(std::chrono::milliseconds(100));
    ::close(silent);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], TFrame::Post(1026));
    EXPECT_EQ(frames[1], TFrame::Activate());
}

TEST_F(TInstanceTest, AStaleSocketFileFromACrashIsReplaced) {
    const std::string path = InstanceSocketPath("QuintrelMutex1");
    {
        // A socket file with nobody behind it, as a killed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    EXPECT_FALSE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    auto lock = ActivateRunningInstance("QuintrelMutex1", std::chrono::milliseconds(0));
    ASSERT_NE(lock, nullptr);
    TMessageServer server(*lock);
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    EXPECT_EQ(server.ReceivePending().size(), 1u);
}
