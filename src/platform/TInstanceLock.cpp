/*
 * Holds a per-name file lock and, while it is held, serves a Unix socket that other processes
 * write frames to. A start goes through ActivateRunningInstance, which either gets the lock or
 * sends Activate to the holder. The server puts its listening socket, one timer and its peers
 * under a single epoll descriptor, and ReceivePending handles whatever became ready. Peers stay
 * ordered by acceptance, which both eviction and the timer depend on. The lock has to outlive the
 * server, since the server's destructor removes the socket file by path.
 */
#include "platform/TInstanceLock.h"

#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace movra::platform {

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText() {
    return std::strerror(errno);
}

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with Linux's 108-byte sun_path the longest usable
    // path is 107 bytes.
    if (path.size() >= sizeof(addr.sun_path))
        throw EInstanceError("The socket path " + path + " is too long.");
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

// Used by both ends, on accepted peers and by a sender on the listener it reached. A failed query
// counts as a different user.
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof(cred) &&
           cred.uid == ::geteuid();
}

// Accepting more than this many peers in one turn leaves the rest for the next turn, so a
// flood of connections cannot keep the caller from its other work.
constexpr int kAcceptsPerTurn = 64;

// Resetting to -1 makes a second call harmless, so the constructor's failure path can close all
// three descriptors whichever of them were opened.
void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Turns EFolderError into EInstanceError, the one type SendToRunningInstance and InstanceRunning
// catch to answer false.
std::string InstanceFolder() {
    try {
        return RuntimeFolder();
    } catch (const EFolderError& e) {
        throw EInstanceError(e.what());
    }
}

} // namespace

std::string InstanceLockPath(const std::string& name) {
    return InstanceFolder() + SafeFileName(name) + ".lock";
}

std::string InstanceSocketPath(const std::string& name) {
    return InstanceFolder() + SafeFileName(name) + ".sock";
}

// A lock held elsewhere is no error: the object exists with Acquired() false. O_NOFOLLOW refuses a
// symbolic link in place of the lock file.
TInstanceLock::TInstanceLock(const std::string& name) : name_(name) {
    const std::string path = InstanceLockPath(name);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        throw EInstanceError("Cannot open the instance lock " + path + ": " + ErrnoText());
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    acquired_ = rc == 0;
}

TInstanceLock::~TInstanceLock() {
    // Closing the descriptor releases the lock. The file stays on purpose of the scheme: if it
    // were removed, one process could hold the old file while another locks a new one of the same
    // name.
    if (fd_ >= 0)
        ::close(fd_);
}

TMessageServer::TMessageServer(const TInstanceLock& lock, TServerLimits limits) : limits_(limits) {
    if (!lock.Acquired())
        throw EInstanceError("Another instance of " + lock.Name() + " is running.");
    // With a limit of zero, AcceptWaiting would call Close(0) on an empty list.
    if (limits_.maxConnections == 0)
        limits_.maxConnections = 1;
    path_ = InstanceSocketPath(lock.Name());
    const sockaddr_un addr = AddressOf(path_);
    // A throwing constructor never reaches the destructor, so the descriptors are closed here. The
    // reason is read first because close may change errno.
    const auto fail = [this](const std::string& what) {
        const std::string reason = ErrnoText();
        CloseFd(pollFd_);
        CloseFd(timerFd_);
        CloseFd(fd_);
        throw EInstanceError(what + ": " + reason);
    };
    pollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (pollFd_ < 0)
        fail("Cannot watch the instance socket");
    timerFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ < 0)
        fail("Cannot make a timer for the instance socket");
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        fail("Cannot create a socket");
    // We hold the lock, so a socket file here belongs to an instance that died.
    ::unlink(path_.c_str());
    // Created private from the start; the folder is private as well.
    const mode_t old = ::umask(0177);
    const int bound = ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    ::umask(old);
    if (bound != 0 || ::listen(fd_, 16) != 0)
        fail("Cannot listen on " + path_);
    // Only these two are registered here; AcceptWaiting adds each peer to the same epoll set.
    for (const int watched : {fd_, timerFd_}) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = watched;
        if (::epoll_ctl(pollFd_, EPOLL_CTL_ADD, watched, &ev) != 0) {
            ::unlink(path_.c_str());
            fail("Cannot watch the instance socket");
        }
    }
}

TMessageServer::~TMessageServer() {
    // Closing from the back means no remaining peer has to be moved.
    while (!peers_.empty())
        Close(peers_.size() - 1);
    CloseFd(pollFd_);
    CloseFd(timerFd_);
    if (fd_ < 0)
        return;
    CloseFd(fd_);
    ::unlink(path_.c_str());
}

// Erasing shifts later peers down by one and keeps them oldest first, so a loop over peers_ must
// not advance its index after a call.
void TMessageServer::Close(std::size_t index) {
    ::epoll_ctl(pollFd_, EPOLL_CTL_DEL, peers_[index].fd, nullptr);
    ::close(peers_[index].fd);
    peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TMessageServer::AcceptWaiting() {
    for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
        // The accepted socket does not inherit non-blocking mode from the listener on Linux, so it
        // is asked for here; without it recv in ReceivePending could wait.
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: nobody else is waiting
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = peer;
        // Checked before the limit is applied, so a refused connection never pushes out an open
        // one.
        if (!PeerIsThisUser(peer) || ::epoll_ctl(pollFd_, EPOLL_CTL_ADD, peer, &ev) != 0) {
            ::close(peer);
            continue;
        }
        // The newest peer is the one a user is waiting for: make room by closing the oldest.
        if (peers_.size() >= limits_.maxConnections)
            Close(0);
        peers_.push_back({peer, Clock::now() + limits_.patience, TFrameReader()});
    }
}

// Sets one absolute expiry for the oldest peer. A deadline of 5,000,000,123 ns becomes 5 s and 123
// ns. Without peers the value stays zero, which disarms the timer, and a deadline already past
// fires at once, so the caller is woken again.
void TMessageServer::ArmTimer() {
    itimerspec when{};
    if (!peers_.empty()) {
        // Deadlines grow with the order of acceptance: the oldest peer's comes first.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            peers_.front().deadline.time_since_epoch())
                            .count();
        when.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0)
            when.it_value.tv_nsec = 1; // zero would disarm it
    }
    ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

std::vector<TFrame> TMessageServer::ReceivePending() {
    // The epoll descriptor is level-triggered: it stays readable exactly as long as something
    // below is ready, so draining each source here is all it needs.
    std::uint64_t expirations = 0;
    // Reading clears the expiry, which would otherwise keep the epoll descriptor readable. When
    // the timer has not fired, the non-blocking read fails with EAGAIN and the loop ends.
    while (::read(timerFd_, &expirations, sizeof(expirations)) < 0 && errno == EINTR) {
    }
    AcceptWaiting();

    std::vector<TFrame> frames;
    std::uint8_t chunk[8192];
    const auto now = Clock::now();
    // The index moves on only when the peer stays, because Close puts the next peer in the same
    // place.
    for (std::size_t i = 0; i < peers_.size();) {
        TPeer& peer = peers_[i];
        bool finished = false;
        while (!peer.reader.Ended()) {
            // Room() caps the read so that a chunk is never larger than what the reader still
            // takes.
            const ssize_t n =
                ::recv(peer.fd, chunk, std::min(sizeof(chunk), peer.reader.Room()), 0);
            if (n < 0 && errno == EINTR)
                continue;
            // Everything sent so far has been read; the peer stays open unless its time is up.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0) {
                finished = true; // the peer closed (or the connection failed)
                break;
            }
            auto got = peer.reader.Add(std::span(chunk, static_cast<std::size_t>(n)));
            frames.insert(frames.end(), std::make_move_iterator(got.begin()),
                          std::make_move_iterator(got.end()));
        }
        // The deadline is tested after reading, so bytes that were already waiting still count.
        // Frames collected above are kept when their peer is closed.
        if (finished || peer.reader.Ended() || peer.deadline <= now)
            Close(i);
        else
            ++i;
    }
    ArmTimer();
    return frames;
}

// Encoding comes before the try block and the socket, so an invalid frame raises to the caller
// with nothing to clean up.
bool SendToRunningInstance(const std::string& name, const TFrame& frame) {
    const std::vector<std::uint8_t> bytes = EncodeFrame(frame);
    sockaddr_un addr{};
    try {
        addr = AddressOf(InstanceSocketPath(name));
    } catch (const EInstanceError&) {
        return false; // no usable runtime folder: nobody can be listening there
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    // The listener's user is checked before the first byte leaves, so another user's process on
    // that path gets nothing.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0 &&
        PeerIsThisUser(fd)) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a listener that closed early into an error return; a plain send
            // would raise SIGPIPE, which ends the process by default.
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // True means the kernel accepted every byte, not that the instance has read them.
        sent = done == bytes.size();
    }
    ::close(fd);
    return sent;
}

// Probes with a shared lock, which fails while an exclusive one is held but lets several probes
// run side by side. Opening without O_CREAT means that asking leaves no file behind.
bool InstanceRunning(const std::string& name) {
    std::string path;
    try {
        path = InstanceLockPath(name);
    } catch (const EInstanceError&) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // never taken
    int rc;
    while ((rc = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // Only EWOULDBLOCK proves a holder; other flock errors give false.
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::unique_ptr<TInstanceLock> ActivateRunningInstance(const std::string& name,
                                                       std::chrono::milliseconds wait) {
    // The time is checked after an attempt, so even a wait of zero tries the lock and the message
    // once. With the default 3 seconds and pauses of 50 ms there are at most about 60 rounds.
    const auto deadline = Clock::now() + wait;
    for (;;) {
        auto lock = std::make_unique<TInstanceLock>(name);
        if (lock->Acquired())
            return lock;
        lock.reset();
        if (SendToRunningInstance(name, TFrame::Activate()) || Clock::now() >= deadline)
            return nullptr;
        // The other instance holds the lock but is not listening yet, or has just ended: try
        // again shortly (it may then be gone and the lock ours).
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace movra::platform
