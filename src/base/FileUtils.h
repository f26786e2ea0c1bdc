#pragma once
// File utilities over TMyFileStream: read and write at an offset, copy, backup copy, the
// warning box for a failed one, unique names, file date and size, and the folder-tree search.
// Paths use '/'; texts are UTF-8. Failures the caller must expect are results
// (platform/TResult.h): a failed read, write or copy holds the stream error that tells why, and
// the caller decides whether ReportStreamError shows it.

#include "platform/TMessages.h"
#include "platform/TResult.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace movra::base {

// The backup subfolder every caller of BackupCopy uses: the program's product code.
inline constexpr const char* kBackupSub = "Zu";

// Reads exactly `count` bytes at `offset`. A stream error (IsStreamError) is the failure of
// the result; any other error is thrown.
platform::TResult<> ReadFileAt(const std::string& fileName, void* buffer, std::uint16_t count,
                               std::int64_t offset);
// Writes `count` bytes at `offset` of an existing file (created when missing); failures as
// for ReadFileAt. The file is patched in place, not saved atomically.
platform::TResult<> WriteFileAt(const std::string& fileName, const void* buffer,
                                std::uint16_t count, std::int64_t offset);

// Warning box for the stream errors: "Error writing data to file: ", "Error opening file: ",
// "Error creating file: " (also for EMyFileStreamError) or "Error reading data from file: "
// followed by `fileName`. Nothing for other errors, nor for a successful result.
void ReportStreamError(platform::TMessages& messages, const std::exception& e,
                       const std::string& fileName);
void ReportStreamError(platform::TMessages& messages, const platform::TResult<>& result,
                       const std::string& fileName);

// Copies `source` into `dest` (replaced atomically: an old `dest` survives a failed copy, and
// copying a file onto itself leaves it intact). Succeeds when every byte of `source` was
// copied. A stream error is the failure of the result (a source that shrank while it was
// copied is a read error of the source); any other error is thrown.
[[nodiscard]] platform::TResult<> CopyFileStream(const std::string& source,
                                                 const std::string& dest);

// AppDataFolder() + "Tolvane Halvorn/backup/" + sub + "/"; empty when the application-data
// folder is unknown.
std::string BackupFolder(const std::string& sub);
// Where the backup copies of `fileName` go: BackupFolder(sub) followed by the absolute path of
// the file's folder (without its leading '/'), so that files of the same name in different
// folders keep backups of their own. Empty when the application-data folder is unknown.
std::string BackupFolderFor(const std::string& fileName, const std::string& sub);
// Copies `fileName` into BackupFolderFor(fileName, sub) (created with its parents) under its
// own name, replacing an older copy atomically. Fails with platform::EFolderError when the folder
// is unknown or cannot be created, else as CopyFileStream; never throws for a stream error.
platform::TResult<> BackupCopy(const std::string& fileName, const std::string& sub = kBackupSub);

// While folder + name exists, tries name with 2, 3, 4, ... inserted before its extension (at
// the end without one); `name` becomes the first free candidate.
void UniqueFileName(std::string& name, const std::string& folder);
void UniqueFileNames(std::vector<std::string>& names, const std::string& folder);

// The last-modification date as "m/d/yyyy" in local time. A missing file raises
// EMyException "Unable to obtain date. File does not exist.".
std::string FileDateText(const std::string& fileName);

// Size of the first file (in name order) matching `path`, whose file-name part may contain
// the wildcards * and ? (matched without regard to case); 0 when none.
std::int64_t FileSizeOf(const std::string& path);

// File attributes for SearchFolderTree's mask. Regular files always match; hidden files (a
// name beginning with '.') only with faHidden, folders only with faDirectory.
enum TFileAttr : unsigned {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Called with a folder in capitals (no trailing '/'); false skips that folder's files.
using TAcceptFolder = std::function<bool(const std::string& folder)>;

struct TFolderSearchHooks {
    TAcceptFolder accept;                      // optional
    std::function<void()> pump;                // optional; called between steps (event processing)
    const std::atomic<bool>* cancel = nullptr; // optional; set by the caller to stop
};

// Depth-first search for a file. The search starts in the folder part of `mask`, or in
// `drive` (a folder, "/" when empty) when `mask` has none; the file-name part of `mask` is
// the pattern (wildcards * and ?, without regard to case). In each folder the entries
// matching the pattern and `attributes` are examined in name order; a file counts when its
// name in capitals equals one of `names` in capitals (any file when `names` is empty;
// `foundName` receives the matched entry). A counted file ends the search with `found` = the
// folder in capitals without trailing '/' ("/" for the root). Otherwise the subfolders (hidden
// ones included) are searched in name order. Symbolic links to folders are followed, but no
// folder is entered twice, so link loops end; folders that cannot be read are skipped. The
// process's current folder is never changed. Returns whether a file was found; `found` and
// `foundName` are empty otherwise.
bool SearchFolderTree(const std::string& drive, const std::string& mask, unsigned attributes,
                      const std::vector<std::string>& names, const TFolderSearchHooks& hooks,
                      std::string& found, std::string& foundName);

} // namespace movra::base
