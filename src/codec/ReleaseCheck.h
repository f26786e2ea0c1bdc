#pragma once
// The data release checked against its manifest (codec/ReleaseManifest.h) before anything is
// read from it, so that a damaged release file is named instead of giving other figures.
//
// Every file the manifest lists must have the size and SHA-256 it lists. A release without a
// manifest is taken as it is. A listed file that is absent or cannot be opened is left to its
// reader, which reports it in its own words; files the manifest does not list are not looked
// at.
//
// Reading every file costs a few hundredths of a second a start, so what was found sound is
// recorded: given a record folder (the cache folder), the identities of the manifest and of the
// listed files (path, size, change times, inode and device) are written to one small file per
// release folder there, and a later check whose identities are all the same reads nothing
// more. A file that changed within the settle time of the check is not recorded (a second
// change within the file system's timestamp tick could otherwise go unnoticed). The record is
// only a copy: one that is missing or does not match is passed over and the files are read.

#include "codec/FormatError.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace movra::codec {

// A release file, or the manifest itself, that is not as the release made it. The text names
// the file and says what is wrong.
class EReleaseDamaged : public EFormatError {
public:
    EReleaseDamaged(std::filesystem::path file, const std::string& message)
        : EFormatError(message), file_(std::move(file)) {}
    const std::filesystem::path& File() const noexcept { return file_; }

private:
    std::filesystem::path file_;
};

struct TReleaseCheckOptions {
    // Where the record of the checked releases is kept; empty: none (every check reads every
    // listed file).
    std::filesystem::path recordFolder;
    std::chrono::nanoseconds settle = std::chrono::seconds(2);
};

enum class TReleaseCheck {
    NoManifest, // nothing to check against
    Read,       // every listed file was read and is sound
    Unchanged,  // the record says so: nothing was read
};

// Checks the release in `folder` (its messages name the files by their absolute paths). Raises
// EReleaseDamaged for a manifest that cannot be read or parsed and for the first listed file of
// another size or SHA-256 than listed.
TReleaseCheck CheckRelease(const std::filesystem::path& folder,
                           const TReleaseCheckOptions& options = {});

// The record file of the release in `folder`.
std::filesystem::path ReleaseRecordFile(const std::filesystem::path& recordFolder,
                                        const std::filesystem::path& folder);

} // namespace movra::codec
