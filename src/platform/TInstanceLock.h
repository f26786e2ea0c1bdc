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

// The listening side, created by the instance that holds the lock.
class TMessageServer {
public:
    // Raises EInstanceError when `lock` is not held or the socket cannot be made.
    explicit TMessageServer(const TInstanceLock& lock);
    ~TMessageServer(); // closes and removes the socket file
    TMessageServer(const TMessageServer&) = delete;
    TMessageServer& operator=(const TMessageServer&) = delete;

    // The listening descriptor (non-blocking); readable when a peer is waiting.
    int Fd() const { return fd_; }

    // Accepts every waiting peer and returns the valid frames they sent, in order. Peers of
    // another user are dropped unread; a malformed frame ends its connection (frames before it
    // are kept). A peer gets at most `patience` to send all it has.
    std::vector<TFrame>
    ReceivePending(std::chrono::milliseconds patience = std::chrono::milliseconds(500));

private:
    std::string path_;
    int fd_ = -1;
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
