#pragma once
// A named block of memory shared by every process of the current user that opens it: POSIX
// shared memory, mode 0600, mapped shared.
//
// The object's name and its companion lock files are derived from one place, the runtime
// folder: the name carries the user id and a hash of the folder's path, so two processes meet
// in one block exactly when they agree on its locks (a process started without
// XDG_RUNTIME_DIR never truncates the block of one started with it).
//
// Stale-block rule: every process that has the block open holds a shared lock on a companion
// lock file in the runtime folder. Opening takes that lock; when no other process holds it,
// the block is not trusted (whatever a crashed holder left in it): the old object is removed
// and a new one created exclusively, zeroed, and `Fresh()` is true. Open and the freshness
// check run under an exclusive creation lock, so two processes starting at once agree on who
// is first. The block is unmapped on destruction and unlinked by the last holder.
//
// When the name is held by an object that is not ours (another user's, one open to others, or
// one of another size), the block falls back to private memory of this process: `Private()`
// is true and the program goes on alone rather than stopping or trusting foreign bytes.

#include "platform/MovraError.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace movra::platform {

class ESharedBlockError : public EMovraError {
public:
    using EMovraError::EMovraError;
};

class TSharedBlock {
public:
    // `name` as the system knows it ("_MovraGMem"). Raises ESharedBlockError when no memory can
    // be mapped at all or when there is no private runtime folder for the locks.
    TSharedBlock(const std::string& name, std::size_t size);
    ~TSharedBlock();
    TSharedBlock(const TSharedBlock&) = delete;
    TSharedBlock& operator=(const TSharedBlock&) = delete;

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // True when no other live process held the block when it was opened (a private block is
    // always fresh).
    bool Fresh() const { return fresh_; }
    // True when the block is memory of this process alone.
    bool Private() const { return private_; }
    // The object's name in the system ("/quintrel-<uid>-<folder hash>-<name>").
    const std::string& ObjectName() const { return objectName_; }

    // Leaves the shared object (other holders keep it) and goes on in private memory that
    // starts as a copy of the block's bytes. Data() changes. Raises ESharedBlockError when no
    // memory can be mapped.
    void GoPrivate();

    // Holds an exclusive lock that orders the processes that fill the block: whoever holds it
    // may look at and fill the block without another filler between. A private block needs no
    // lock and gets an empty guard.
    class TFillLock {
    public:
        explicit TFillLock(int fd = -1) : fd_(fd) {}
        ~TFillLock();
        TFillLock(TFillLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
        TFillLock(const TFillLock&) = delete;
        TFillLock& operator=(const TFillLock&) = delete;
        TFillLock& operator=(TFillLock&&) = delete;

    private:
        int fd_;
    };
    TFillLock LockForFill();

private:
    bool MapShared();
    void MapPrivate(const std::uint8_t* copyFrom);
    void ReleaseShared();

    std::string objectName_;
    std::string lockPath_;
    std::string fillPath_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int lockFd_ = -1;
    bool fresh_ = false;
    bool private_ = false;
};

} // namespace movra::platform
