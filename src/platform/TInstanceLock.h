#pragma once
// One running instance per program and user, and the socket through which a later start (or
// another program of the system) reaches it.
//
//   "<runtime folder>/<name>.lock"  flock'ed exclusively by the running instance for its whole
//                                   life; the kernel drops it when the process dies.
//   "<runtime folder>/<name>.sock"  a Unix stream socket the instance listens on; peers send
//                                   frames (LocalMessages.h) and close. Only the same user's
//                                   processes are heard (checked with SO_PEERCRED).
// A socket file without a live lock holder is left over from a crash and is replaced.

#include "platform/LocalMessages.h"
#include "platform/MovraError.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace movra::platform {

class EInstanceError : public EMovraError {
public:
    using EMovraError::EMovraError;
};

// Raise EInstanceError when there is no usable runtime folder.
std::string InstanceLockPath(const std::string& name);
std::string InstanceSocketPath(const std::string& name);

class TInstanceLock {
public:
    // Tries the lock without waiting. Raises EInstanceError when the lock file cannot be opened.
    explicit TInstanceLock(const std::string& name);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    bool Acquired() const { return acquired_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    int fd_ = -1;
    bool acquired_ = false;
};

// How much the listening side lets its peers hold.
struct TServerLimits {
    // Connections read at one time; a new one beyond it closes the oldest.
    std::size_t maxConnections = 16;
    // Time a peer gets, from its connection, to send all it has.
    std::chrono::milliseconds patience{500};
};

// The listening side, created by the instance that holds the lock. It never waits: a peer's
// bytes are read as they arrive, so a silent or slow peer holds up nobody else.
class TMessageServer {
public:
    // Raises EInstanceError when `lock` is not held or the socket cannot be made.
    explicit TMessageServer(const TInstanceLock& lock, TServerLimits limits = {});
    ~TMessageServer(); // closes and removes the socket file
    TMessageServer(const TMessageServer&) = delete;
    TMessageServer& operator=(const TMessageServer&) = delete;

    // A descriptor that is readable when there is something for ReceivePending to do: a peer
    // waiting to be accepted, bytes or an end from an open connection, or a connection's time
    // running out. Watch it with poll or an event loop.
    int Fd() const { return pollFd_; }

    // Without waiting: accepts the waiting peers, reads what the open connections have sent and
    // closes those that ended, sent a malformed frame (frames before it are kept), reached
    // kMaxConnectionBytes or ran out of time. Returns the valid frames now complete, in the
    // order of the connections and within each in the order sent. Peers of another user are
    // closed unread.
    std::vector<TFrame> ReceivePending();

    // Connections open and not yet finished.
    std::size_t OpenConnections() const { return peers_.size(); }

private:
    struct TPeer {
        int fd = -1;
        std::chrono::steady_clock::time_point deadline;
        TFrameReader reader;
    };

    void AcceptWaiting();
    void Close(std::size_t index);
    void ArmTimer();

    std::string path_;
    TServerLimits limits_;
    int fd_ = -1;              // the listening socket
    int timerFd_ = -1;         // fires at the earliest deadline of an open connection
    int pollFd_ = -1;          // epoll over the socket, the timer and the open connections
    std::vector<TPeer> peers_; // oldest first
};

// Connects to the running instance `name`, sends one frame and closes. False when no instance
// listens (or the listener is not this user's). Raises std::invalid_argument for a frame that
// cannot be encoded.
bool SendToRunningInstance(const std::string& name, const TFrame& frame);

// True when a live process holds the instance lock for `name` (a started program of the
// system takes it early, so a starter can wait on this for the program to be ready).
bool InstanceRunning(const std::string& name);

// The single-instance rule: takes the lock for `name` and returns it, or, when another instance
// holds it, sends that instance Activate (retrying for up to `wait` while it starts listening)
// and returns nullptr: the caller then ends at once.
std::unique_ptr<TInstanceLock>
ActivateRunningInstance(const std::string& name,
                        std::chrono::milliseconds wait = std::chrono::seconds(3));

} // namespace movra::platform
