/*
 * Keeps one instance per name by holding a file lock, and lets later starts pass frames to the
 * holder over a Unix socket. A start goes through ActivateRunningInstance, which either returns
 * the lock or sends Activate to whoever holds it. The holder then builds a TMessageServer from
 * that lock and calls ReceivePending when the listening descriptor is readable. Lock and socket
 * paths come from the same folder and name, so both sides must use the same name. The lock is the
 * authority on who runs; the socket file may outlive its owner.
 */
#include "platform/TInstanceLock.h"

#include "platform/Folders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace movra::platform {

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText() {
    return std::strerror(errno);
}

// Largest number of bytes one peer may send in one connection: a few full frames.
constexpr std::size_t kMaxConnectionBytes = 4 * (kFrameHeaderSize + kMaxFramePayload);

// The size test uses >= because the terminating NUL must fit too: with the 108-byte sun_path of
// Linux, 107 characters is the longest path accepted. A longer one raises instead of being cut,
// which would name a different socket.
sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr.sun_path))
        throw EInstanceError("The socket path " + path + " is too long.");
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

// Works from either end: the server checks who connected, and the sender checks who listens. A
// failed or short credential lookup counts as a foreign peer.
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof(cred) &&
           cred.uid == ::geteuid();
}

// Reads what one peer sends until it closes, the cap is reached, a frame is malformed or the
// deadline passes; returns the complete frames.
std::vector<TFrame> ReadPeer(int fd, Clock::time_point deadline) {
    std::vector<TFrame> frames;
    std::vector<std::uint8_t> buffer;
    std::size_t parsed = 0;
    std::uint8_t chunk[8192];
    for (;;) {
        // Take every complete frame out of what has arrived.
        for (;;) {
            // parsed marks where the next frame starts. Bytes already parsed stay in the buffer,
            // so buffer.size() is the total received on this connection and can be held against
            // the cap.
            const TFrameParse r = ParseFrame(std::span(buffer).subspan(parsed));
            if (r.status == TFrameParse::TStatus::Invalid)
                return frames;
            if (r.status == TFrameParse::TStatus::Incomplete)
                break;
            frames.push_back(r.frame);
            parsed += r.used;
        }
        if (buffer.size() >= kMaxConnectionBytes)
            return frames;
        // The cast drops fractions, so less than a millisecond left counts as expired. Returning
        // here also keeps a negative timeout away from poll, which would wait without limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return frames;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return frames;
        // The cap test above guarantees room is at least 1. The cap is 4 * (8 + 65536) = 262176
        // bytes, so after 32 full chunks (262144 bytes) the next read is limited to 32.
        const std::size_t room = std::min(sizeof(chunk), kMaxConnectionBytes - buffer.size());
        const ssize_t n = ::recv(fd, chunk, room, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means the peer closed its end. An unfinished frame left in the buffer is dropped,
        // while the complete ones are returned.
        if (n <= 0)
            return frames;
        buffer.insert(buffer.end(), chunk, chunk + n);
    }
}

// Turns the folder error into EInstanceError, the one type that SendToRunningInstance and
// InstanceRunning catch. The path functions below add no separator, so the folder text must end
// with one.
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

TInstanceLock::TInstanceLock(const std::string& name) : name_(name) {
    const std::string path = InstanceLockPath(name);
    // Close-on-exec matters because flock belongs to the open file description: a started program
    // that inherited it would keep the lock after this process ended.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        throw EInstanceError("Cannot open the instance lock " + path + ": " + ErrnoText());
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // Failing to get the lock is not an error here; callers must ask Acquired() before acting as
    // the running instance.
    acquired_ = rc == 0;
}

// Closing the descriptor releases the lock. The file stays on purpose: if it were removed, one
// process could hold the old file while another created and locked a new one.
TInstanceLock::~TInstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The lock is only checked, not kept, so the caller must hold it for as long as the server lives.
// Otherwise the destructor could remove the socket file of a successor.
TMessageServer::TMessageServer(const TInstanceLock& lock) {
    if (!lock.Acquired())
        throw EInstanceError("Another instance of " + lock.Name() + " is running.");
    path_ = InstanceSocketPath(lock.Name());
    const sockaddr_un addr = AddressOf(path_);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        throw EInstanceError("Cannot create a socket: " + ErrnoText());
    // We hold the lock, so a socket file here belongs to an instance that died.
    ::unlink(path_.c_str());
    // Created private from the start; the folder is private as well.
    const mode_t old = ::umask(0177);
    // The mask 0177 leaves mode 0600 on the socket file. The result is stored so that the old mask
    // is restored before any error is handled.
    const int bound = ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    ::umask(old);
    if (bound != 0 || ::listen(fd_, 16) != 0) {
        // Read errno before close can change it. The descriptor is closed by hand because no
        // destructor runs for an object whose constructor throws.
        const std::string reason = ErrnoText();
        ::close(fd_);
        fd_ = -1;
        throw EInstanceError("Cannot listen on " + path_ + ": " + reason);
    }
}

TMessageServer::~TMessageServer() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

std::vector<TFrame> TMessageServer::ReceivePending(std::chrono::milliseconds patience) {
    std::vector<TFrame> frames;
    for (;;) {
        // The listening socket is non-blocking, which is what ends this loop once the queue is
        // empty. Accepted sockets do not inherit that on Linux, so ReadPeer uses poll to bound its
        // waits.
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return frames; // EAGAIN: nobody else is waiting
        }
        if (PeerIsThisUser(peer)) {
            // Peers are served one after another, each with a fresh deadline. Three silent peers
            // at 500 ms can therefore hold the caller for about 1.5 seconds.
            auto got = ReadPeer(peer, Clock::now() + patience);
            frames.insert(frames.end(), std::make_move_iterator(got.begin()),
                          std::make_move_iterator(got.end()));
        }
        ::close(peer);
    }
}

bool SendToRunningInstance(const std::string& name, const TFrame& frame) {
    // Encoding comes first, so a bad frame raises before a socket exists that would need closing.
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
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0 &&
        PeerIsThisUser(fd)) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a peer that has gone away into an error return instead of a
            // SIGPIPE that could end this process. A send may take only part of the bytes, hence
            // the loop.
            const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        // True means the kernel took the whole frame, not that the instance has read it: a
        // connection can wait in the listen queue until ReceivePending runs.
        sent = done == bytes.size();
    }
    ::close(fd);
    return sent;
}

bool InstanceRunning(const std::string& name) {
    std::string path;
    try {
        path = InstanceLockPath(name);
    } catch (const EInstanceError&) {
        return false;
    }
    // Opened without O_CREAT, so asking about a name never creates its lock file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false; // never taken
    int rc;
    while ((rc = ::flock(fd, LOCK_SH | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // A shared lock is refused with EWOULDBLOCK while someone holds the exclusive one. Other
    // failures do not count as running, and a shared lock gained here goes away with the close.
    const bool held = rc != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::unique_ptr<TInstanceLock> ActivateRunningInstance(const std::string& name,
                                                       std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
        // A fresh attempt each round lets this process take over if the holder ends meanwhile. The
        // lock is tried at least once even when wait is zero.
        auto lock = std::make_unique<TInstanceLock>(name);
        if (lock->Acquired())
            return lock;
        lock.reset();
        // nullptr covers both a delivered Activate and a deadline that passed without one; the
        // caller cannot tell them apart.
        if (SendToRunningInstance(name, TFrame::Activate()) || Clock::now() >= deadline)
            return nullptr;
        // The other instance holds the lock but is not listening yet, or has just ended: try
        // again shortly (it may then be gone and the lock ours).
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace movra::platform
