#pragma once
// TMyFileStream: a file stream whose failures name the file, and the atomic save every user
// file goes through.
//
// Error classes. Every failure of the stream is one of four stream errors (EFOpenError,
// EFCreateError, EReadError, EWriteError, all derived from EStreamError, an EMovraError),
// except that a file that cannot be created raises EMyFileStreamError, an EMyException, so
// that the program-wide handler shows its text alone. IsStreamError() tells whether an
// exception is any of them.
//
// Classification of the system's errors: a failing open() in create mode is a create error;
// a failing open() in any other mode is an open error; a short or failing read() is a read
// error; a short or failing write(), a failing seek, fsync(), close() or rename() while
// saving is a write error; a failing seek is a write error in a write-only stream, else a
// read error. Nothing else is thrown by the stream.

#include "base/MyExceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace movra::base {

class EStreamError : public platform::EMovraError {
public:
    using platform::EMovraError::EMovraError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file that cannot be created.
class EMyFileStreamError : public movra::base::EMyException {
public:
    using movra::base::EMyException::EMyException;
};

// True for the four stream errors, any other EStreamError and EMyFileStreamError.
bool IsStreamError(const std::exception& e);

enum class TFileMode {
    fmOpenRead,      // read-only; other readers and writers may use the file meanwhile
    fmCreate,        // a new file, replacing (truncating) an old one; read-write
    fmOpenWrite,     // an existing file, write only
    fmOpenReadWrite, // an existing file, read and write
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// Owns one file descriptor (close-on-exec). Move-only. The destructor closes without
// reporting; call Close() where a failing close matters.
class TMyFileStream {
public:
    // Throws EMyFileStreamError (fmCreate) or EFOpenError (the other modes), with the texts
    // "Error creating file: <name>.  The drive is read-only (such as a CD-ROM) or it is full.",
    // "Error opening file: <name>.  The drive is read-only (such as a CD-ROM) or it is full."
    // (write and read-write) and "Error opening file: <name>" (read-only).
    TMyFileStream(std::string fileName, TFileMode mode);
    ~TMyFileStream();
    TMyFileStream(TMyFileStream&& other) noexcept;
    TMyFileStream& operator=(TMyFileStream&& other) noexcept;
    TMyFileStream(const TMyFileStream&) = delete;
    TMyFileStream& operator=(const TMyFileStream&) = delete;

    const std::string& FileName() const { return FFileName; }

    // Exactly `count` bytes or EReadError "Error reading from the file: <name>".
    void ReadBuffer(void* buffer, std::size_t count);
    // All `count` bytes or EWriteError "Error writing to the file: <name>".
    void WriteBuffer(const void* buffer, std::size_t count);
    // Up to `count` bytes; fewer only at the end of the file. EReadError on a system error.
    std::size_t Read(void* buffer, std::size_t count);

    // New position from the start. A failing seek is a write error in a write-only stream,
    // else a read error.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin = TSeekOrigin::soBeginning);
    std::int64_t Position() const;
    std::int64_t Size() const;

    // Forces the written bytes to the disk; EWriteError on failure.
    void Sync();
    // Closes; EWriteError when the system reports a failure. Idempotent.
    void Close();

    int Handle() const { return fd_; }

private:
    friend class TAtomicFile;
    // Adopts an open descriptor; errors name `fileName`.
    TMyFileStream(std::string fileName, int fd) noexcept
        : FFileName(std::move(fileName)), fd_(fd) {}

    std::string FFileName;
    int fd_ = -1;
    bool writeOnly_ = false;
};

// Writes a file so that the old file survives any failure: the bytes go to a temporary file
// in the same folder (a hidden name beginning with "." and the file's name), which is synced
// and closed with every step checked and then renamed over the file. A replaced file's
// permission bits carry over; a symbolic link is saved through (its target is replaced). Without
// Commit() the temporary file is removed and the old file is left untouched.
class TAtomicFile {
public:
    // Throws EMyFileStreamError (as TMyFileStream in fmCreate mode) when the temporary file
    // cannot be created.
    explicit TAtomicFile(std::string fileName);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // The stream over the temporary file; its errors name the file being saved.
    TMyFileStream& Stream() { return stream_; }
    // Sync, close, rename, sync the folder. EWriteError "Error writing to the file: <name>"
    // when any step fails; the old file is then intact.
    void Commit();

private:
    std::string fileName_;
    std::string target_; // fileName_ with a symbolic link resolved
    std::string tempName_;
    TMyFileStream stream_;
    bool committed_ = false;
};

// Saves `bytes` as `fileName` atomically (see TAtomicFile).
void SaveFileAtomic(const std::string& fileName, std::span<const std::byte> bytes);
void SaveFileAtomic(const std::string& fileName, std::string_view bytes);
// Saves what `writer` writes to the stream; an exception from the writer leaves the old file.
void SaveFileAtomic(const std::string& fileName, const std::function<void(TMyFileStream&)>& writer);

} // namespace movra::base
