#pragma once
// Probes of folders and file systems used before the system writes or reads its files.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace movra::platform {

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
