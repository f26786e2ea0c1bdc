#pragma once
// Probes of folders and file systems used before the system writes or reads its files.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace movra::platform {

// What tells a file apart from another, and from itself before a change: its size, its
// modification and change times (nanoseconds since the epoch), inode and device. `exists` is
// false (and the rest zero) when there is no regular file there or it cannot be examined.
struct TFileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    // The file last changed at least `settleNs` before `nowNs` (an absent file is settled).
    bool Settled(std::int64_t nowNs, std::int64_t settleNs) const;
    friend bool operator==(const TFileStamp&, const TFileStamp&) = default;
};
TFileStamp StampOf(const std::filesystem::path& path);
// The system clock in the stamps' unit.
std::int64_t NowNs();

// True when a file "_test_.@@@" can be created (truncated when present), closed and deleted in
// `folder`. A missing trailing '/' is added.
bool FolderWritable(const std::string& folder);

// True when the file system holding `path` (or its nearest existing parent folder) answers and
// reports its size. An empty path counts as ready.
bool DriveReady(const std::string& path);

// True when the file system holding `path` (or its nearest existing parent) is mounted
// read-only; false when it is writable or cannot be examined.
bool ReadOnlyMount(const std::string& path);

// Removes the system's own temporary files that a process killed while saving left in
// `folder`: regular files whose name `ours` accepts, owned by the current user, and unchanged
// for at least `age` (so a save in progress in another process is never touched). A file that
// cannot be removed stays; nothing is reported.
void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view name)>& ours,
                            std::chrono::seconds age = std::chrono::minutes(10));

// Whether `name` has the shape of a temporary name the system makes: `prefix`, then anything,
// then "." and `count` letters or digits, then `suffix`.
bool IsTemporaryName(std::string_view name, std::string_view prefix, std::size_t count,
                     std::string_view suffix);

} // namespace movra::platform
