#include "platform/TSharedBlock.h"

#include "platform/Folders.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace movra::platform {

namespace {

// Reads errno, so callers that clean up first must save and restore it.
[[noreturn]] void Fail(const std::string& what, const std::string& name) {
    throw ESharedBlockError(what + " " + name + ": " + std::strerror(errno));
}

int OpenLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        Fail("Cannot open the lock file", path);
    return fd;
}

void Lock(int fd, int operation, const std::string& path) {
    while (::flock(fd, operation) != 0)
        if (errno != EINTR)
            Fail("Cannot lock", path);
}

// FNV-1a: the name only has to tell folders apart, not resist anyone (the locks and the
// owner check do that).
std::string FolderHash(const std::string& folder) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : folder) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

struct TFd {
    int fd;
    ~TFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

TSharedBlock::TSharedBlock(const std::string& name, std::size_t size) : size_(size) {
    if (size == 0)
        throw ESharedBlockError("A shared block needs a size.");
    const std::string safe = SafeFileName(name);
    std::string folder;
    try {
        folder = RuntimeFolder();
    } catch (const EFolderError& e) {
        throw ESharedBlockError(e.what());
    }
    objectName_ =
        "/quintrel-" + std::to_string(::geteuid()) + "-" + FolderHash(folder) + "-" + safe;
    lockPath_ = folder + "shm-" + safe + ".lock";
    fillPath_ = folder + "shm-" + safe + ".fill";

    // The creation lock orders openers and closers, so that "no other holder" is decided once.
    const std::string createPath = folder + "shm-" + safe + ".create";
    const TFd create{OpenLockFile(createPath)}; // closing it drops the creation lock
    Lock(create.fd, LOCK_EX, createPath);

    lockFd_ = OpenLockFile(lockPath_);
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) {
        fresh_ = true;
        // Nobody else can be between these two calls: they all need the creation lock.
        Lock(lockFd_, LOCK_SH, lockPath_);
    } else if (errno == EWOULDBLOCK) {
        Lock(lockFd_, LOCK_SH, lockPath_);
    } else {
        const int saved = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        errno = saved;
        Fail("Cannot lock", lockPath_);
    }

    if (!MapShared()) {
        ::close(lockFd_);
        lockFd_ = -1;
        MapPrivate(nullptr);
    }
}

bool TSharedBlock::MapShared() {
    if (fresh_) {
        // Whatever a crashed holder left is removed; the new object is ours alone. An object
        // that cannot be removed is another user's.
        ::shm_unlink(objectName_.c_str());
        const TFd shm{::shm_open(objectName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
        if (shm.fd < 0)
            return false;
        // A fresh block is filled whole by its creator: its pages are made in one go rather
        // than one fault at a time.
        void* mapped = MAP_FAILED;
        if (::ftruncate(shm.fd, static_cast<off_t>(size_)) == 0)
            mapped = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                            shm.fd, 0);
        if (mapped == MAP_FAILED) {
            ::shm_unlink(objectName_.c_str());
            return false;
        }
        data_ = static_cast<std::uint8_t*>(mapped);
        return true;
    }
    const TFd shm{::shm_open(objectName_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (shm.fd < 0)
        return false;
    struct stat st {};
    if (::fstat(shm.fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 ||
        static_cast<std::size_t>(st.st_size) < size_)
        return false;
    void* mapped = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, shm.fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    data_ = static_cast<std::uint8_t*>(mapped);
    return true;
}

void TSharedBlock::MapPrivate(const std::uint8_t* copyFrom) {
    void* mapped =
        ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        Fail("Cannot map private memory for", objectName_);
    if (copyFrom != nullptr)
        std::memcpy(mapped, copyFrom, size_);
    data_ = static_cast<std::uint8_t*>(mapped);
    private_ = true;
    fresh_ = true;
}

void TSharedBlock::GoPrivate() {
    if (private_)
        return;
    std::uint8_t* shared = data_;
    MapPrivate(shared);
    if (shared != nullptr)
        ::munmap(shared, size_);
    ReleaseShared();
}

void TSharedBlock::ReleaseShared() {
    if (lockFd_ < 0)
        return;
    const std::string createPath =
        lockPath_.substr(0, lockPath_.size() - std::string(".lock").size()) + ".create";
    const TFd create{::open(createPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW)};
    if (create.fd >= 0)
        while (::flock(create.fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    // The last holder removes the object; the next opener is fresh either way.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
        ::shm_unlink(objectName_.c_str());
    ::close(lockFd_);
    lockFd_ = -1;
}

TSharedBlock::~TSharedBlock() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
    if (!private_)
        ReleaseShared();
}

TSharedBlock::TFillLock TSharedBlock::LockForFill() {
    if (private_)
        return TFillLock();
    const int fd = OpenLockFile(fillPath_);
    try {
        Lock(fd, LOCK_EX, fillPath_);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return TFillLock(fd);
}

TSharedBlock::TFillLock::~TFillLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace movra::platform
