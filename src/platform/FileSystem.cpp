/*
 * Tests folders and file systems by trying them: FolderWritable makes and removes a probe file,
 * while the other two read the result of one shared statvfs lookup.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace movra::platform {

namespace {

// statvfs of `path`, walking up to the nearest existing folder (a file about to be written need
// not exist yet).
bool StatFileSystem(const std::string& path, struct statvfs& out) {
    std::filesystem::path current =
        path.empty() ? std::filesystem::path(".") : std::filesystem::path(path);
    for (int depth = 0; depth < 256; ++depth) {
        if (::statvfs(current.c_str(), &out) == 0)
            return true;
        // Only a missing path component sends the search upward, as from /data/new/a.txt to
        // /data/new and then /data; other errors end it.
        if (errno != ENOENT && errno != ENOTDIR)
            return false;
        const auto parent = current.parent_path();
        if (parent.empty() || parent == current)
            return false;
        current = parent;
    }
    return false;
}

} // namespace

bool FolderWritable(const std::string& folder) {
    std::string probe = folder;
    if (probe.empty() || probe.back() != '/')
        probe.push_back('/');
    probe += "_test_.@@@";
    // O_NOFOLLOW makes the open fail on a symbolic link of that name, so the link's target is not
    // truncated.
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // Kept as separate results so that the probe is removed even when closing fails.
    const bool closed = ::close(fd) == 0;
    const bool deleted = ::unlink(probe.c_str()) == 0;
    return closed && deleted;
}

bool DriveReady(const std::string& path) {
    if (path.empty())
        return true;
    struct statvfs st {};
    return StatFileSystem(path, st) && st.f_frsize > 0;
}

bool ReadOnlyMount(const std::string& path) {
    struct statvfs st {};
    return StatFileSystem(path, st) && (st.f_flag & ST_RDONLY) != 0;
}

} // namespace movra::platform
