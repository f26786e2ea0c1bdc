#pragma once
// A named block of memory shared by every process of the current user that opens it: POSIX
// shared memory, per-user name, mode 0600, mapped shared.
//
// Stale-block rule: every process that has the block open holds a shared lock on a companion
// lock file in the runtime folder. Opening takes that lock; when no other process holds it,
// the block is not trusted (whatever a crashed holder left in it) and `Fresh()` is true: the
// caller must treat it as newly created (the block is zeroed). Open and the freshness check
// run under an exclusive creation lock, so two processes starting at once agree on who is
// first. The block is unmapped on destruction and unlinked by the last holder.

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
    // `name` as the system knows it ("_MovraGMem"); the user id is added to form the object
    // name. Raises ESharedBlockError when the block cannot be created or mapped, when there is
    // no private runtime folder for its locks, or when an object of that name belongs to
    // another user or is open to others.
    TSharedBlock(const std::string& name, std::size_t size);
    ~TSharedBlock();
    TSharedBlock(const TSharedBlock&) = delete;
    TSharedBlock& operator=(const TSharedBlock&) = delete;

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // True when no other live process held the block when it was opened.
    bool Fresh() const { return fresh_; }

private:
    std::string objectName_;
    std::string lockPath_;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int lockFd_ = -1;
    bool fresh_ = false;
};

} // namespace movra::platform
