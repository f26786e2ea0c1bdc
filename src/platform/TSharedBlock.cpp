/*
 * Opens a named block of shared memory for processes of one user, and removes it when the last
 * holder lets go. Each holder keeps a shared flock on the .lock file for its lifetime; an
 * exclusive lock on that file can be had only when nobody else holds it, which is how the
 * constructor finds a fresh block and the destructor finds the last holder. Both make that test
 * after asking for an exclusive lock on the .create file.
 */
#include "platform/TSharedBlock.h"

#include "platform/Folders.h"

#include <cerrno>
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

} // namespace

TSharedBlock::TSharedBlock(const std::string& name, std::size_t size) : size_(size) {
    if (size == 0)
        throw ESharedBlockError("A shared block needs a size.");
    const std::string safe = SafeFileName(name);
    objectName_ = "/quintrel-" + std::to_string(::geteuid()) + "-" + safe;
    std::string folder;
    try {
        folder = RuntimeFolder();
    } catch (const EFolderError& e) {
        throw ESharedBlockError(e.what());
    }
    lockPath_ = folder + "shm-" + safe + ".lock";

    // The creation lock orders openers and closers, so that "no other holder" is decided once.
    const std::string createPath = folder + "shm-" + safe + ".create";
    const int createFd = OpenLockFile(createPath);
    struct TCloser {
        int fd;
        ~TCloser() { ::close(fd); } // also drops the creation lock
    } createGuard{createFd};
    Lock(createFd, LOCK_EX, createPath);

    lockFd_ = OpenLockFile(lockPath_);
    // The kernel drops flock locks when a process dies, so a block left by a crashed holder also
    // counts as fresh.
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

    const int shm = ::shm_open(objectName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The destructor does not run when the constructor throws, so both descriptors are closed by
    // hand here; createGuard is a complete local object and is released by unwinding.
    const auto failAndRelease = [&](const std::string& what) {
        const int saved = errno;
        if (shm >= 0)
            ::close(shm);
        ::close(lockFd_);
        lockFd_ = -1;
        errno = saved;
        Fail(what, objectName_);
    };
    if (shm < 0)
        failAndRelease("Cannot open the shared block");
    struct stat st {};
    if (::fstat(shm, &st) != 0)
        failAndRelease("Cannot examine the shared block");
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        errno = EPERM;
        failAndRelease("The shared block belongs to another user or is open to others:");
    }
    if (fresh_) {
        // Whatever a crashed holder left behind is discarded: shrinking to nothing and growing
        // again gives zero bytes.
        if (::ftruncate(shm, 0) != 0 || ::ftruncate(shm, static_cast<off_t>(size)) != 0)
            failAndRelease("Cannot size the shared block");
    } else if (static_cast<std::size_t>(st.st_size) < size) {
        // An existing block is only grown, as others may have it mapped. With 4096 bytes present,
        // a request for 8192 extends it with zeros and one for 1024 leaves it alone.
        if (::ftruncate(shm, static_cast<off_t>(size)) != 0)
            failAndRelease("Cannot size the shared block");
    }
    // The mapping stays valid after shm is closed; lockFd_ stays open, since it marks this object
    // as a holder.
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, shm, 0);
    if (mapped == MAP_FAILED)
        failAndRelease("Cannot map the shared block");
    ::close(shm);
    data_ = static_cast<std::uint8_t*>(mapped);
}

TSharedBlock::~TSharedBlock() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
    if (lockFd_ < 0)
        return;
    const std::string createPath =
        lockPath_.substr(0, lockPath_.size() - std::string(".lock").size()) + ".create";
    // Locked before the last-holder test so that no opener can join between the test and
    // shm_unlink.
    const int createFd = ::open(createPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (createFd >= 0)
        while (::flock(createFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    // The last holder removes the object; the next opener is fresh either way.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
        ::shm_unlink(objectName_.c_str());
    ::close(lockFd_);
    if (createFd >= 0)
        ::close(createFd);
}

} // namespace movra::platform
