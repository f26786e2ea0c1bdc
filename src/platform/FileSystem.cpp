#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace movra::platform {

namespace {

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

bool TFileStamp::Settled(std::int64_t nowNs, std::int64_t settleNs) const {
    return !exists || std::max(mtimeNs, ctimeNs) <= nowNs - settleNs;
}

TFileStamp StampOf(const std::filesystem::path& path) {
    TFileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtimeNs = Nanoseconds(st.st_mtim);
    s.ctimeNs = Nanoseconds(st.st_ctim);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.device = static_cast<std::uint64_t>(st.st_dev);
    return s;
}

std::int64_t NowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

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

void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view name)>& ours,
                            std::chrono::seconds age) {
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* const list = ::fdopendir(dir);
    if (!list) {
        ::close(dir);
        return;
    }
    const ::uid_t me = ::geteuid();
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
    while (const dirent* entry = ::readdir(list)) {
        const std::string_view name = entry->d_name;
        if (!ours(name))
            continue;
        struct stat st {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me || st.st_mtime > before)
            continue;
        ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(list);
}

bool IsTemporaryName(std::string_view name, std::string_view prefix, std::size_t count,
                     std::string_view suffix) {
    if (name.size() < prefix.size() + 1 + count + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::size_t random = name.size() - suffix.size() - count;
    if (name[random - 1] != '.')
        return false;
    for (const char c : name.substr(random, count))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace movra::platform
