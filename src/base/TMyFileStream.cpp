/*
 * Wraps one system descriptor in a stream whose failing calls become exceptions that name the
 * file, and builds on it a save that swaps in the finished file with one rename. A save makes a
 * temporary file beside the link-resolved target, lets the caller write through its stream, then
 * syncs, closes and renames it. Destroying the object before a successful rename unlinks the
 * temporary file instead. Throughout, a descriptor of -1 means that nothing is left to close,
 * which is how moves, Close() and the destructors avoid closing twice.
 */
#include "base/TMyFileStream.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace movra::base {

namespace {

// Begins with the full stop because it is appended straight after the file name.
const char* const kReadOnlyDrive = ".  The drive is read-only (such as a CD-ROM) or it is full.";

std::string WriteErrorText(const std::string& name) {
    return "Error writing to the file: " + name;
}

[[noreturn]] void ThrowCreateError(const std::string& name) {
    throw EMyFileStreamError("Error creating file: " + name + kReadOnlyDrive);
}

// Only fmCreate carries O_CREAT, so the other modes fail on a missing file instead of making one.
int OpenFlags(TFileMode mode) {
    switch (mode) {
    case TFileMode::fmOpenRead:
        return O_RDONLY;
    case TFileMode::fmCreate:
        return O_RDWR | O_CREAT | O_TRUNC;
    case TFileMode::fmOpenWrite:
        return O_WRONLY;
    case TFileMode::fmOpenReadWrite:
        return O_RDWR;
    }
    return O_RDONLY;
}

} // namespace

// Two casts are needed because EMyFileStreamError descends from EMyException, outside the
// EStreamError branch.
bool IsStreamError(const std::exception& e) {
    return dynamic_cast<const EStreamError*>(&e) != nullptr ||
           dynamic_cast<const EMyFileStreamError*>(&e) != nullptr;
}

TMyFileStream::TMyFileStream(std::string fileName, TFileMode mode)
    : FFileName(std::move(fileName)) {
    int fd;
    // A signal can interrupt open() before it yields a descriptor; only that failure is tried
    // again.
    do {
        fd = ::open(FFileName.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        // A folder opens read-only without complaint but is no file.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            // Sends a folder down the same error path as a failed open.
            fd = -1;
        }
    }
    if (fd < 0) {
        // Each listed mode throws, so the assignments below see only an open descriptor.
        switch (mode) {
        case TFileMode::fmCreate:
            ThrowCreateError(FFileName);
        case TFileMode::fmOpenRead:
            throw EFOpenError("Error opening file: " + FFileName);
        case TFileMode::fmOpenWrite:
        case TFileMode::fmOpenReadWrite:
            throw EFOpenError("Error opening file: " + FFileName + kReadOnlyDrive);
        }
    }
    fd_ = fd;
    // Seek() picks its exception class by this flag; fmCreate opens read-write and leaves it
    // false.
    writeOnly_ = mode == TFileMode::fmOpenWrite;
}

TMyFileStream::~TMyFileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
TMyFileStream::TMyFileStream(TMyFileStream&& other) noexcept
    : FFileName(std::move(other.FFileName)), fd_(std::exchange(other.fd_, -1)),
      writeOnly_(other.writeOnly_) {}

TMyFileStream& TMyFileStream::operator=(TMyFileStream&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its dead number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        FFileName = std::move(other.FFileName);
        fd_ = std::exchange(other.fd_, -1);
        writeOnly_ = other.writeOnly_;
    }
    return *this;
}

// Loops because read() may deliver less than asked before the end. With 7 bytes left and `count`
// 10, the first call gives 7, the next gives 0, and the result is 7.
std::size_t TMyFileStream::Read(void* buffer, std::size_t count) {
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError("Error reading from the file: " + FFileName);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// On a shortfall the bytes that did arrive are already in `buffer` and the position has moved past
// them.
void TMyFileStream::ReadBuffer(void* buffer, std::size_t count) {
    if (Read(buffer, count) != count)
        throw EReadError("Error reading from the file: " + FFileName);
}

// write() may take only a part: if 60 of 100 bytes go out, the next call passes the remaining 40
// from p + 60. Bytes written before a failure stay in the file.
void TMyFileStream::WriteBuffer(const void* buffer, std::size_t count) {
    const auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since a call that makes no progress could otherwise repeat
        // without end.
        if (n <= 0)
            throw EWriteError(WriteErrorText(FFileName));
        done += static_cast<std::size_t>(n);
    }
}

std::int64_t TMyFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0) {
        if (writeOnly_)
            throw EWriteError(WriteErrorText(FFileName));
        throw EReadError("Error reading from the file: " + FFileName);
    }
    return r;
}

// Moves by zero bytes to learn the position. A failing query, as on a closed stream, gives 0 and
// does not throw.
std::int64_t TMyFileStream::Position() const {
    const off_t r = ::lseek(fd_, 0, SEEK_CUR);
    return r < 0 ? 0 : r;
}

std::int64_t TMyFileStream::Size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw EReadError("Error reading from the file: " + FFileName);
    return st.st_size;
}

void TMyFileStream::Sync() {
    if (::fsync(fd_) != 0)
        throw EWriteError(WriteErrorText(FFileName));
}

void TMyFileStream::Close() {
    if (fd_ < 0)
        return;
    // The member is cleared before close() so that after a failure the destructor cannot close the
    // same number again, which by then may belong to another file.
    const int fd = std::exchange(fd_, -1);
    // After close() fails with EINTR the descriptor is gone on Linux; never retry.
    if (::close(fd) != 0 && errno != EINTR)
        throw EWriteError(WriteErrorText(FFileName));
}

// ---- TAtomicFile ----------------------------------------------------------------------------

namespace {

// Keeps the slash, so a name can be appended directly: "/a/b.txt" gives "/a/" and "b.txt" gives an
// empty string.
std::string FolderOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Creates a fresh temporary file beside `fileName`; returns its descriptor.
int CreateTempBeside(const std::string& fileName, std::string& tempName) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Cut long names so that the temporary name stays within the 255 bytes a name may take.
    const std::string prefix = FolderOf(fileName) + "." + BaseNameOf(fileName).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        // Eight base-36 digits, lowest first: 37 would give "11000000". The TAtomicFile
        // constructor passes the same length, 8, to IsTemporaryName, so change both together.
        std::uint64_t v = random();
        for (int i = 0; i < 8; ++i, v /= 36)
            suffix[i] = digits[v % 36];
        suffix[8] = '\0';
        // After the folder this is at most 1 + 200 + 1 + 8 + 4 = 214 bytes.
        tempName = prefix + suffix + ".tmp";
        // O_EXCL makes a name already taken fail with EEXIST, so another save's temporary file is
        // never opened; the loop then draws a new name.
        const int fd = ::open(tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    // The error names the file being saved, not the temporary one.
    tempName.clear();
    ThrowCreateError(fileName);
}

} // namespace

namespace {

// A symbolic link is saved through: the file it points to is replaced, the link stays.
std::string ResolveLink(std::string fileName) {
    struct stat st {};
    if (::lstat(fileName.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Given a null buffer, realpath() allocates the result with malloc, hence the free below.
        // If it fails, the name stays as given.
        if (char* real = ::realpath(fileName.c_str(), nullptr)) {
            fileName = real;
            std::free(real);
        }
    }
    return fileName;
}

} // namespace

// Depends on the members' declaration order: target_ must be resolved and tempName_ constructed
// before stream_, whose initializer reads the one and fills the other.
TAtomicFile::TAtomicFile(std::string fileName)
    : fileName_(std::move(fileName)), target_(ResolveLink(fileName_)),
      stream_(fileName_, CreateTempBeside(target_, tempName_)) {
    // What saves killed halfway left in this folder goes now.
    platform::RemoveStaleTemporaries(FolderOf(target_), [](std::string_view name) {
        return platform::IsTemporaryName(name, ".", 8, ".tmp");
    });
    // A replaced file keeps its permission bits (the new file has 0666 less the umask).
    struct stat st {};
    // For a target that does not exist yet, stat() fails and the default mode stays. The mask
    // drops the file type: 0100640 becomes 0640.
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(stream_.Handle(), st.st_mode & 07777);
}

TAtomicFile::~TAtomicFile() {
    if (!committed_ && !tempName_.empty()) {
        // Assigning an empty stream closes the temporary file before its name is removed.
        stream_ = TMyFileStream(fileName_, -1);
        ::unlink(tempName_.c_str());
    }
}

void TAtomicFile::Commit() {
    if (committed_)
        return;
    // The data must reach the disk before the rename, or a power cut could leave the name on an
    // incomplete file. Closing first also brings late write errors out while the old file is still
    // in place.
    stream_.Sync();
    stream_.Close();
    if (::rename(tempName_.c_str(), target_.c_str()) != 0)
        throw EWriteError(WriteErrorText(fileName_));
    // Set as soon as the rename succeeds, because from then on the temporary name is no longer
    // this object's to unlink.
    committed_ = true;
    // Make the rename itself durable; a folder that cannot be synced is no failure of the save.
    const std::string folder = FolderOf(target_);
    const int dfd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// If writing or committing throws, unwinding destroys `file`, which removes the temporary file.
// Empty `bytes` produce an empty file.
void SaveFileAtomic(const std::string& fileName, std::span<const std::byte> bytes) {
    TAtomicFile file(fileName);
    file.Stream().WriteBuffer(bytes.data(), bytes.size());
    file.Commit();
}

void SaveFileAtomic(const std::string& fileName, std::string_view bytes) {
    SaveFileAtomic(fileName, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

void SaveFileAtomic(const std::string& fileName,
                    const std::function<void(TMyFileStream&)>& writer) {
    TAtomicFile file(fileName);
    // The writer must leave the stream open: Commit() syncs it first, and a closed one fails there
    // with EWriteError.
    writer(file.Stream());
    file.Commit();
}

} // namespace movra::base
