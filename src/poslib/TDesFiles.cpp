/*
 * Ties positions to their description files: builds a file name from title and code, parses such a
 * name back, and tells whether the file exists. InitDescriptionFolder must run to put the
 * configured folder into the shared block; DesFolder reads it from there for each lookup. Lookups
 * go through a TDesFolderListing, which caches the names of one folder and ignores case, so asking
 * about many positions does not scan the disk each time.
 */
#include "poslib/TDesFiles.h"

#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/TRegistry.h"
#include "poslib/TDescriptionBuilder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <sys/stat.h>

namespace movra::poslib {

namespace {

// An empty folder turns into "/", the root, which is why DesFolder replaces an empty one before
// calling this.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The error_code overload makes a failed query count as "not there" instead of throwing.
bool FolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

} // namespace

// Exactly ten bytes come back, cut or padded with blanks, so the code has a fixed place in the
// file name. Slashes become underscores because they would otherwise split the path: "A/B Clerk"
// gives "A_B Clerk" and one blank.
std::string DesTitlePart(std::string_view title) {
    std::string part(title.substr(0, 10));
    std::replace(part.begin(), part.end(), '/', '_');
    std::replace(part.begin(), part.end(), '\\', '_');
    part.resize(10, ' ');
    return part;
}

std::string DesFileBaseName(const TPosDataRec& rec) {
    const std::int32_t code = rec.tolvane; // packed field: copied before formatting
    return "MOVRA_" + DesTitlePart(rec.name.Get()) + "_" + fmt::format("{:05d}", code) + ".RTF";
}

// Works by position on the capitalized name without its folder: 6 bytes of prefix, 10 of title, a
// separator, then 5 digits from offset 17. The title part loses its padding, so callers must trim
// theirs before comparing.
std::optional<TDesFileKey> ParseDesFileName(std::string_view fileName) {
    if (const auto slash = fileName.find_last_of("/\\"); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const std::string name = platform::AsciiUpperCopy(fileName);
    if (name.size() != kDesFileNameLength || !name.starts_with("MOVRA_"))
        return std::nullopt;
    TDesFileKey key;
    key.titlePart = std::string(platform::TrimRightSpaces(std::string_view(name).substr(6, 10)));
    const std::string_view digits = std::string_view(name).substr(17, 5);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), key.code);
    // The number must use up all five characters; "12A45" stops at the A and is rejected.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return key;
}

TDesFolderListing::TDesFolderListing(std::chrono::milliseconds recheck) : recheck_(recheck) {}

// Adding, removing or renaming an entry changes a folder's modification time, and device and inode
// reveal another folder put at the same path. A missing folder gives the default stamp, so it
// compares equal until the folder appears.
TDesFolderListing::TStamp TDesFolderListing::StampOf(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// The stamp was taken before the scan, so a change made during the scan shows up as a difference
// at a later check.
void TDesFolderListing::Read(const std::string& folder, const TStamp& stamp) {
    names_.clear();
    ++reads_;
    if (stamp.exists) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            // A separate error code keeps one unreadable entry from ending the loop, which stops
            // on ec.
            std::error_code typeEc;
            if (!it->is_regular_file(typeEc))
                continue;
            const std::string name = it->path().filename().string();
            // The key is the capitalized name, the value the spelling on disk. Of names differing
            // only in case, the first one met stays.
            names_.try_emplace(platform::AsciiUpperCopy(name), name);
        }
    }
    folder_ = folder;
    stamp_ = stamp;
    valid_ = true;
}

// Within the recheck time the cached names answer without touching the disk, so a file just added
// may be missed until that time has passed. After it, one stat decides whether a new scan is
// needed. Only one folder is held; asking for another replaces it.
std::optional<std::string> TDesFolderListing::Find(const std::string& folder,
                                                   std::string_view name) {
    const auto now = std::chrono::steady_clock::now();
    if (!valid_ || folder != folder_) {
        Read(folder, StampOf(folder));
        checked_ = now;
    } else if (now - checked_ >= recheck_) {
        const TStamp stamp = StampOf(folder);
        if (!(stamp == stamp_))
            Read(folder, stamp);
        checked_ = now;
    }
    const auto it = names_.find(platform::AsciiUpperCopy(name));
    if (it == names_.end())
        return std::nullopt;
    return it->second;
}

std::string DesFolder(const TPosDatabase& db) {
    // A block whose folder was never set up (nothing loaded yet) uses the default folder rather
    // than the root of the file system.
    const std::string folder = db.Shared().desFolder.Get();
    return WithSlash(folder.empty() ? platform::UserFolder() : folder);
}

std::string MovraDesFileName(const TPosDatabase& db, TDesFolderListing& listing, std::uint16_t pos,
                             bool byId) {
    const std::uint16_t index = byId ? db.IndexOfId(pos) : pos;
    const std::string folder = DesFolder(db);
    const std::string name = DesFileBaseName(db.Record(index));
    const auto found = listing.Find(folder, name);
    // The spelling on disk is preferred, since a case-sensitive file system would not open the
    // built name otherwise. Without a match the path still comes back, naming a file that does not
    // exist yet.
    return folder + (found ? *found : name);
}

// A position counts as modified when its description file exists; the content is not looked at.
bool MovraDesModified(const TPosDatabase& db, TDesFolderListing& listing, const TPosDataRec& rec) {
    return listing.Find(DesFolder(db), DesFileBaseName(rec)).has_value();
}

bool MovraDesModified(const TPosDatabase& db, TDesFolderListing& listing, std::uint16_t pos,
                      bool byId) {
    return MovraDesModified(db, listing, db.Record(byId ? db.IndexOfId(pos) : pos));
}

// Only the id of rec is written, and 0 is the answer for a bad name or no match. The first record
// with the same code and title part wins, so "Accountant I" matches the part "ACCOUNTANT".
void PosRecFromFileName(const TPosDatabase& db, TPosDataRec& rec, std::string_view fileName) {
    rec.id = 0;
    const auto key = ParseDesFileName(fileName);
    if (!key)
        return;
    const TPosSharedData& data = db.Shared();
    // The count comes from the shared block and is capped so that the loop stays within
    // kMaxPositions records.
    const unsigned count = std::min<unsigned>(data.count, kMaxPositions);
    for (unsigned i = 0; i < count; ++i) {
        const TPosDataRec& candidate = data.recs[i];
        if (candidate.tolvane != key->code)
            continue;
        // The candidate's title goes through the same cutting, capitals and trimming as the parsed
        // name; without them longer or mixed-case titles would not match.
        if (platform::TrimRightSpaces(
                platform::AsciiUpperCopy(DesTitlePart(candidate.name.Get()))) == key->titlePart) {
            rec.id = candidate.id;
            return;
        }
    }
}

void InitDescriptionFolder(TPosDatabase& db) {
    std::string folder = platform::UserFolder();
    platform::TRegistry registry;
    std::optional<std::string> value;
    try {
        if (registry.OpenKeyReadOnly(kMovraSettingsKey))
            value = registry.ReadString(kDesDirectoryValue);
    } catch (const platform::ERegistryError&) {
        // An unreadable settings store leaves the default folder.
    }
    // An unset or empty value keeps the default silently; only a folder that is set but missing is
    // reported.
    if (value && !value->empty()) {
        if (FolderExists(*value))
            folder = *value;
        else
            db.Messages().Error("The directory " + *value +
                                " which is set to contain position descriptions cannot "
                                "be found. Defaulting to " +
                                folder);
    }
    db.Shared().desFolder.Set(WithSlash(folder));
    db.Shared().desOptions = DefaultDesOptions();
}

} // namespace movra::poslib
