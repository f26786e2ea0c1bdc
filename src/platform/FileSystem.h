#pragma once
// Probes of folders and file systems used before the system writes or reads its files.

#include <string>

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

} // namespace movra::platform
