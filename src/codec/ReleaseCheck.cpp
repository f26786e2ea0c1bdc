/*
 * Compares a release folder with its manifest and remembers a good result. CheckRelease first
 * describes the manifest and each listed file by its file stamp, as one text; when the stored
 * record equals that text, the contents are not read. Otherwise each file present is compared by
 * size and SHA-256, and the text is stored for next time if all stamps are old enough. The stamps
 * are taken before the contents are read, so a file changed in between no longer matches its
 * record.
 */
#include "codec/ReleaseCheck.h"

#include "base/TMyFileStream.h"
#include "codec/ReleaseFiles.h"
#include "codec/ReleaseManifest.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace movra::codec {

namespace fs = std::filesystem;

namespace {

// The first line of each record. Changing the record's layout calls for a new number here, so that
// older records no longer match.
constexpr const char* kRecordHeader = "quintrel-release-checked 1";
constexpr const char* kReinstall = "  Please reinstall the data files.";
// A record larger than this is not ours.
constexpr std::uintmax_t kRecordMostBytes = std::uintmax_t{1} << 20;

// A file as the check saw it: enough to know it is still the same file.
struct TIdentity : platform::TFileStamp {
    fs::path path;

    // One line of the record. An absent file gets a line too, so its later appearance changes the
    // text and forces a new check. The path comes last because it may hold blanks.
    std::string Line() const {
        if (!exists)
            return fmt::format("absent {}\n", path.string());
        return fmt::format("{} {} {} {} {} {}\n", size, mtimeNs, ctimeNs, inode, device,
                           path.string());
    }
};

TIdentity Examine(const fs::path& path) {
    TIdentity id;
    static_cast<platform::TFileStamp&>(id) = platform::StampOf(path);
    id.path = path;
    return id;
}

// The listed file in the release, found as its reader finds it (the last part of its path
// without regard to case); the path as listed when there is none.
fs::path Locate(const fs::path& folder, const std::string& listed) {
    const fs::path rel(listed);
    const fs::path dir = folder / rel.parent_path();
    return FindReleaseFile(dir, rel.filename().string()).value_or(folder / rel);
}

// The folder as one text however it is given ("bin", "/x/bin/", "/x/./bin"), so that one
// release folder has one record.
fs::path Absolute(const fs::path& folder) {
    std::error_code ec;
    fs::path abs = fs::absolute(folder, ec);
    abs = (ec ? folder : abs).lexically_normal();
    // Normalizing "/x/bin/" keeps the slash at the end, which leaves an empty file name; the
    // parent path is then "/x/bin". The root has no file name either and is its own parent.
    return abs.has_filename() || !abs.has_parent_path() ? abs : abs.parent_path();
}

// Gives nullopt for a record that is missing, too large or unreadable; the caller compares it with
// a text, and nullopt equals none.
std::optional<std::string> ReadRecord(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kRecordMostBytes)
        return std::nullopt;
    const auto bytes = ReadWholeFile(file);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void WriteRecord(const fs::path& file, const std::string& text) {
    // The record is only a copy: when it cannot be written, the next check reads the files.
    try {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        // Written atomically, so that a check running at the same time does not read half a
        // record.
        base::SaveFileAtomic(file.string(), std::string_view(text));
    } catch (const std::exception&) {
    }
}

} // namespace

fs::path ReleaseRecordFile(const fs::path& recordFolder, const fs::path& folder) {
    // 64-bit FNV-1a over the folder's absolute path, which makes a file name of fixed length.
    // Should two folders share a hash, the folder line inside the record still tells them apart.
    std::uint64_t h = 14695981039346656037u;
    for (const char c : Absolute(folder).string())
        h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
    return recordFolder / fmt::format("release-{:016x}.checked", h);
}

TReleaseCheck CheckRelease(const fs::path& given, const TReleaseCheckOptions& options) {
    const fs::path folder = Absolute(given);
    const auto manifestPath = FindReleaseFile(folder, kReleaseManifestName);
    if (!manifestPath)
        return TReleaseCheck::NoManifest;
    const TIdentity manifestId = Examine(*manifestPath);
    std::vector<TManifestEntry> entries;
    {
        // Tested from the stamp, before the file is loaded into memory.
        if (manifestId.size > kReleaseManifestMostBytes)
            throw EReleaseDamaged(
                *manifestPath,
                fmt::format("The release's manifest {} is damaged: {} bytes is too large for a "
                            "manifest.{}",
                            manifestPath->string(), manifestId.size, kReinstall));
        const auto bytes = ReadWholeFile(*manifestPath);
        if (!bytes)
            throw EReleaseDamaged(*manifestPath,
                                  fmt::format("The release's manifest {} cannot be read.{}",
                                              manifestPath->string(), kReinstall));
        try {
            entries =
                ParseReleaseManifest({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        } catch (const EFormatError& e) {
            throw EReleaseDamaged(*manifestPath,
                                  fmt::format("The release's manifest {} is damaged: {}.{}",
                                              manifestPath->string(), e.what(), kReinstall));
        }
    }

    // What the release is now, in the record's words.
    std::vector<TIdentity> ids;
    ids.reserve(entries.size());
    std::string identities =
        fmt::format("{}\n{}\n{}", kRecordHeader, folder.string(), manifestId.Line());
    // The lines follow the manifest's order, and ids runs parallel to entries; the loop below
    // relies on the shared index.
    for (const auto& e : entries) {
        ids.push_back(Examine(Locate(folder, e.path)));
        identities += ids.back().Line();
    }
    const fs::path record =
        options.recordFolder.empty() ? fs::path() : ReleaseRecordFile(options.recordFolder, folder);
    if (!record.empty() && ReadRecord(record) == identities)
        return TReleaseCheck::Unchanged;

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TManifestEntry& e = entries[i];
        const TIdentity& id = ids[i];
        if (!id.exists)
            continue;
        // The size is already known, so a truncated file is found without hashing it.
        if (id.size != e.size)
            throw EReleaseDamaged(
                id.path,
                fmt::format("The data file {} is damaged: it holds {} bytes where the release's "
                            "manifest lists {}.{}",
                            id.path.string(), id.size, e.size, kReinstall));
        const auto sum = Sha256OfFile(id.path);
        if (!sum)
            continue; // its reader says why it cannot be read
        // The size is compared again, now as counted while hashing, since the file may have
        // changed after its stamp was taken.
        if (sum->size != e.size || sum->sum != e.sum)
            throw EReleaseDamaged(
                id.path, fmt::format("The data file {} is damaged: its contents differ from the "
                                     "release's manifest.{}",
                                     id.path.string(), kReinstall));
    }

    if (!record.empty()) {
        const std::int64_t now = platform::NowNs(), settle = options.settle.count();
        // One recently changed file is enough to keep the whole record from being written; the
        // result is still Read, and the next check reads the files again.
        bool settled = manifestId.Settled(now, settle);
        for (const auto& id : ids)
            settled = settled && id.Settled(now, settle);
        if (settled)
            WriteRecord(record, identities);
    }
    return TReleaseCheck::Read;
}

} // namespace movra::codec
