#include "platform/TrustedPath.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace movra::platform {

namespace {

bool TrustedOwner(const struct stat& st) {
    return st.st_uid == 0 || st.st_uid == ::geteuid();
}

enum class TEntry { File, OwnFolder, FolderAbove };

bool TrustedEntry(const std::string& path, TEntry entry) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !TrustedOwner(st))
        return false;
    if (entry == TEntry::File ? !S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    // Others may add names to a sticky folder, though not touch ours: never the file's own.
    return entry == TEntry::FolderAbove && (st.st_mode & S_ISVTX) != 0;
}

} // namespace

std::optional<std::string> TrustedFile(const std::string& file) {
    if (file.empty())
        return std::nullopt;
    char resolved[PATH_MAX];
    if (::realpath(file.c_str(), resolved) == nullptr)
        return std::nullopt;
    const std::string path = resolved;
    if (!TrustedEntry(path, TEntry::File))
        return std::nullopt;
    // Every folder above it, from the file's own folder up to "/".
    TEntry entry = TEntry::OwnFolder;
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos;
         slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1)) {
        if (!TrustedEntry(slash == 0 ? std::string("/") : path.substr(0, slash), entry))
            return std::nullopt;
        entry = TEntry::FolderAbove;
    }
    return path;
}

} // namespace movra::platform
