#include "platform/LocalMessages.h"

#include "PlatformTestSupport.h"
#include "platform/TInstanceLock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace movra::platform;
using movra::platform::test::TEnvScope;
using movra::platform::test::TTempDir;

using Bytes = std::vector<std::uint8_t>;
using TStatus = TFrameParse::TStatus;

TEST(LocalMessages, FramesRoundTripAndBadFramesAreNamed) {
    // 1024 and 1029 are the ends of the accepted message range. The Copy frames cover a text, an
    // empty payload and the largest payload allowed.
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
    // These are the first values past each limit; encoding throws, so such a frame is never sent.
    EXPECT_THROW(EncodeFrame(TFrame::Post(1030)), std::invalid_argument);
    EXPECT_THROW(EncodeFrame(TFrame::Copy(Bytes(kMaxFramePayload + 1))), std::invalid_argument);

    // A frame is 'Q', 'M', the version 1, a kind, the payload length in four bytes with the lowest
    // first, then the payload. Kind 1 is Activate, 2 a posted message and 3 a copied text.
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The short entries show that a wrong byte is refused at once: {'X'} is Invalid, not
    // Incomplete. The length 01 00 01 00 means 65537 and is refused before any payload arrives. In
    // the last two, FF 03 00 00 is 1023, one below the range, and 00 04 00 80 has the sign bit
    // set.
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
    // Without a closing NUL the text simply runs to the end of the bytes.
    const Bytes noNul = {'K', 0, 'V', 0, 'R', 0, ' ', 0, '1', 0};
    // The low byte of this character is 0x31, the same as '1', so code that looked at low bytes
    // alone would choose tab 1 and not 0.
    const Bytes wide = {'K', 0, 'V', 0, 'R', 0, ' ', 0, '1', 0x06, 0, 0}; // U+0631 is no digit
    // After KVR in any case comes one character that is not checked, a blank or ':' here, and the
    // fifth character chooses the tab. A digit without a tab, such as 7, gives nothing, while a
    // character that is no digit gives 0.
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

TEST(TFrameReader, FramesAreTheSameWhateverPiecesTheBytesArriveIn) {
    Bytes stream;
    const std::vector<TFrame> sent = {TFrame::Post(1025), TFrame::Copy(Utf16Text("KVR 1")),
                                      TFrame::Activate()};
    for (const TFrame& f : sent) {
        const Bytes b = EncodeFrame(f);
        stream.insert(stream.end(), b.begin(), b.end());
    }
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        SCOPED_TRACE(piece);
        TFrameReader reader;
        std::vector<TFrame> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            auto frames = reader.Add(
                std::span(stream).subspan(at).first(std::min(piece, stream.size() - at)));
            got.insert(got.end(), frames.begin(), frames.end());
        }
        EXPECT_EQ(got, sent);
        EXPECT_FALSE(reader.Ended());
    }
}

TEST(TFrameReader, AMalformedFrameOrTooManyBytesEndTheConnection) {
    const Bytes post = EncodeFrame(TFrame::Post(1026));
    {
        TFrameReader reader;
        Bytes bytes = post;
        bytes.insert(bytes.end(), {'G', 'A', 'R', 'B', 'A', 'G', 'E'});
        bytes.insert(bytes.end(), post.begin(), post.end());
        EXPECT_EQ(reader.Add(bytes), std::vector<TFrame>{TFrame::Post(1026)});
        EXPECT_TRUE(reader.Ended());
        EXPECT_EQ(reader.Room(), 0u);
        EXPECT_TRUE(reader.Add(post).empty()); // nothing more is taken
    }
    {
        // A limit of one and a half frames: the first is kept, the rest is cut off.
        TFrameReader reader(post.size() + post.size() / 2);
        Bytes two = post;
        two.insert(two.end(), post.begin(), post.end());
        EXPECT_EQ(reader.Add(two), std::vector<TFrame>{TFrame::Post(1026)});
        EXPECT_TRUE(reader.Ended());
    }
    {
        // A frame header that promises more than the limit leaves: the connection ends when
        // the limit is reached, not when the frame would be complete.
        TFrameReader reader(100);
        const Bytes big = EncodeFrame(TFrame::Copy(Bytes(1000, 'x')));
        EXPECT_TRUE(reader.Add(std::span(big).first(60)).empty());
        EXPECT_EQ(reader.Room(), 40u);
        EXPECT_TRUE(reader.Add(std::span(big).subspan(60)).empty());
        EXPECT_TRUE(reader.Ended());
    }
}

class TInstanceTest : public ::testing::Test {
protected:
    // dir must stay ahead of runtime: members are built in order, and runtime takes its value from
    // dir.
    TTempDir dir;
    TEnvScope runtime{"XDG_RUNTIME_DIR", dir.Str()};
};

TEST_F(TInstanceTest, OneLockHolderAndItsServerReceivesFrames) {
    EXPECT_FALSE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate())); // nobody listens

    EXPECT_FALSE(InstanceRunning("QuintrelMutex1"));
    // Held by pointer so that the test can end the lock and the server at a chosen point below.
    auto first = std::make_unique<TInstanceLock>("QuintrelMutex1");
    ASSERT_TRUE(first->Acquired());
    EXPECT_TRUE(InstanceRunning("QuintrelMutex1"));
    EXPECT_FALSE(InstanceRunning("MovraposdesMutex1"));
    // The second taker is refused even within the same process.
    TInstanceLock second("QuintrelMutex1");
    EXPECT_FALSE(second.Acquired());
    // The braces matter: TMessageServer(second) as a statement would declare a new variable called
    // second.
    EXPECT_THROW(TMessageServer{second}, EInstanceError);

    auto server = std::make_unique<TMessageServer>(*first);
    EXPECT_TRUE(server->ReceivePending().empty());
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Post(1027)));
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Copy(Utf16Text("KVR 1"))));
    // One call returns all three waiting frames in the order they were sent.
    const auto frames = server->ReceivePending();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], TFrame::Activate());
    EXPECT_EQ(frames[1], TFrame::Post(1027));
    EXPECT_EQ(KvrTabIndex(frames[2].data), 1);

    // When the instance ends, its socket goes and the lock is free again.
    server.reset();
    // The server was built on this lock, so it has to go first.
    first.reset();
    EXPECT_FALSE(InstanceRunning("QuintrelMutex1"));
    EXPECT_FALSE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
}

namespace {

// Connects to the socket at `path` and sends `bytes`; the connection stays open.
int ConnectRaw(const std::string& path, const Bytes& bytes = {}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    if (!bytes.empty()) {
        EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    return fd;
}

// True when the listener has closed its end of `fd` (the peer sees the end of the stream).
bool ClosedByListener(int fd) {
    std::uint8_t byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// Waits (up to a generous bound, so a fault fails rather than hangs) until the server has
// something to do.
bool WaitReadable(const TMessageServer& server) {
    pollfd p{server.Fd(), POLLIN, 0};
    return ::poll(&p, 1, 10000) == 1;
}

} // namespace

TEST_F(TInstanceTest, GarbageAndSilentPeersDoNotStopLaterFrames) {
    TInstanceLock lock("MovraposdesMutex1");
    ASSERT_TRUE(lock.Acquired());
    TMessageServer server(lock, {.maxConnections = 16, .patience = std::chrono::seconds(60)});
    const std::string path = InstanceSocketPath("MovraposdesMutex1");
    Bytes validThenGarbage = EncodeFrame(TFrame::Post(1026));
    validThenGarbage.insert(validThenGarbage.end(), {'G', 'A', 'R', 'B', 'A', 'G', 'E', '!', '!'});
    ::close(ConnectRaw(path, validThenGarbage));
    const int silent = ConnectRaw(path); // connects and sends nothing, stays open
    const int garbage = ConnectRaw(path, {'Q', 'M', 1, 3, 0xFF, 0xFF, 0xFF, 0x7F});
    ASSERT_TRUE(SendToRunningInstance("MovraposdesMutex1", TFrame::Activate()));
    ASSERT_TRUE(WaitReadable(server));
    const auto frames = server.ReceivePending();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], TFrame::Post(1026));
    EXPECT_EQ(frames[1], TFrame::Activate()); // not held up by the silent peer's patience
    EXPECT_EQ(server.OpenConnections(), 1u);  // the silent one
    EXPECT_FALSE(ClosedByListener(silent));
    EXPECT_TRUE(ClosedByListener(garbage)); // a malformed frame ends its connection at once

    // A frame sent in pieces on a connection already open is taken once it is complete.
    const Bytes post = EncodeFrame(TFrame::Post(1028));
    ASSERT_EQ(::send(silent, post.data(), 3, MSG_NOSIGNAL), 3);
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_TRUE(server.ReceivePending().empty());
    ASSERT_EQ(::send(silent, post.data() + 3, post.size() - 3, MSG_NOSIGNAL),
              static_cast<ssize_t>(post.size() - 3));
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_EQ(server.ReceivePending(), std::vector<TFrame>{TFrame::Post(1028)});
    ::close(garbage);
    ::close(silent);
}

TEST_F(TInstanceTest, ASilentPeerIsClosedWhenItsTimeRunsOut) {
    TInstanceLock lock("QuintrelMutex1");
    ASSERT_TRUE(lock.Acquired());
    TMessageServer server(lock, {.maxConnections = 16, .patience = std::chrono::milliseconds(50)});
    const int silent = ConnectRaw(InstanceSocketPath("QuintrelMutex1"));
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_TRUE(server.ReceivePending().empty());
    // The server's descriptor becomes readable again when the time is up; nothing else
    // happens on the connection.
    for (int turn = 0; turn < 100 && server.OpenConnections() > 0; ++turn) {
        ASSERT_TRUE(WaitReadable(server));
        EXPECT_TRUE(server.ReceivePending().empty());
    }
    EXPECT_EQ(server.OpenConnections(), 0u);
    EXPECT_TRUE(ClosedByListener(silent));
    ::close(silent);
}

TEST_F(TInstanceTest, PastTheCapANewPeerClosesTheOldest) {
    TInstanceLock lock("QuintrelMutex1");
    ASSERT_TRUE(lock.Acquired());
    TMessageServer server(lock, {.maxConnections = 3, .patience = std::chrono::seconds(60)});
    const std::string path = InstanceSocketPath("QuintrelMutex1");
    std::vector<int> silent;
    for (int i = 0; i < 5; ++i) {
        silent.push_back(ConnectRaw(path));
        ASSERT_TRUE(WaitReadable(server));
        EXPECT_TRUE(server.ReceivePending().empty());
    }
    EXPECT_EQ(server.OpenConnections(), 3u);
    ASSERT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    ASSERT_TRUE(WaitReadable(server));
    EXPECT_EQ(server.ReceivePending(), std::vector<TFrame>{TFrame::Activate()});
    // The Activate took the place of the oldest open peer, then ended.
    const std::vector<bool> closed = {true, true, true, false, false};
    for (std::size_t i = 0; i < silent.size(); ++i) {
        EXPECT_EQ(ClosedByListener(silent[i]), closed[i]) << i;
        ::close(silent[i]);
    }
    EXPECT_EQ(server.OpenConnections(), 2u);
}

TEST_F(TInstanceTest, AStaleSocketFileFromACrashIsReplaced) {
    const std::string path = InstanceSocketPath("QuintrelMutex1");
    {
        // A socket file with nobody behind it, as a killed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
        // bind creates the socket file and close does not remove it. As nothing ever listened on
        // it, connecting fails.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    EXPECT_FALSE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    // Nobody answers, so the call returns the lock; a null result would mean that a running
    // instance was activated.
    auto lock = ActivateRunningInstance("QuintrelMutex1", std::chrono::milliseconds(0));
    ASSERT_NE(lock, nullptr);
    // The old file is still at the path, and a plain bind would fail on it, so the server has to
    // clear it away.
    TMessageServer server(*lock);
    EXPECT_TRUE(SendToRunningInstance("QuintrelMutex1", TFrame::Activate()));
    EXPECT_EQ(server.ReceivePending().size(), 1u);
}
