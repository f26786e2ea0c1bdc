#pragma once
// The user's own edited descriptions: rich-text files in the description folder, one per
// position, named after the position's title and survey code; the folder's listing, cached so
// that asking for thousands of positions reads the folder once; and the description folder's
// start value at load.
//
// File names are the title's bytes (Windows-1252) as the block holds them; names found in the
// folder are compared without regard to the case of ASCII letters, as the release files are.

#include "poslib/TPosDatabase.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace movra::poslib {

inline constexpr const char* kDesDirectoryValue = "DesDirectory";
inline constexpr const char* kMovraSettingsKey = "software\\Tolvane\\MOVRA";
// Length of a file name (without folder) built for a five-digit survey code.
inline constexpr std::size_t kDesFileNameLength = 26;

// The title part: the first ten characters of `title`, "/" and "\" made "_", filled with
// blanks to ten characters.
std::string DesTitlePart(std::string_view title);
// "MOVRA_" + title part + "_" + survey code with five digits + ".RTF".
std::string DesFileBaseName(const TPosDataRec& rec);

// What a user-modified file name says: the title part (trailing blanks removed, capitals) and
// the survey code. nullopt unless the name (folder removed, taken in capitals) has exactly 26
// characters, begins with "MOVRA_" and holds a number in characters 18-22.
struct TDesFileKey {
    std::string titlePart;
    std::int32_t code = 0;
    friend bool operator==(const TDesFileKey&, const TDesFileKey&) = default;
};
std::optional<TDesFileKey> ParseDesFileName(std::string_view fileName);

// The regular files of one folder by name. The folder is read again when another folder is
// asked for or, at most once per `recheck`, when its modification time or identity changed.
class TDesFolderListing {
public:
    explicit TDesFolderListing(std::chrono::milliseconds recheck = std::chrono::milliseconds(500));
    // The name of the file in `folder` equal to `name` without regard to ASCII case.
    std::optional<std::string> Find(const std::string& folder, std::string_view name);
    // The next Find reads the folder again (after this process wrote into it).
    void Invalidate() { valid_ = false; }
    // How many times a folder was read (for tests of the cache).
    unsigned Reads() const { return reads_; }

private:
    struct TStamp {
        bool exists = false;
        std::uint64_t dev = 0, ino = 0;
        std::int64_t sec = 0, nsec = 0;
        friend bool operator==(const TStamp&, const TStamp&) = default;
    };
    static TStamp StampOf(const std::string& folder);
    void Read(const std::string& folder, const TStamp& stamp);

    std::chrono::milliseconds recheck_;
    bool valid_ = false;
    std::string folder_;
    TStamp stamp_;
    std::chrono::steady_clock::time_point checked_{};
    std::unordered_map<std::string, std::string> names_; // ASCII capitals -> name as found
    unsigned reads_ = 0;
};

// The description folder of the shared block, with a trailing "/"; the user folder while the
// block holds none.
std::string DesFolder(const TPosDatabase& db);

// The full name of the position's user-modified description file. When a file of that name
// in another letter case exists, its name is given, so that it is the one opened.
std::string MovraDesFileName(const TPosDatabase& db, TDesFolderListing& listing, std::uint16_t pos,
                             bool byId);
// Whether that file exists.
bool MovraDesModified(const TPosDatabase& db, TDesFolderListing& listing, std::uint16_t pos,
                      bool byId);
bool MovraDesModified(const TPosDatabase& db, TDesFolderListing& listing, const TPosDataRec& rec);

// The reverse lookup: rec.id becomes 0, or the id of the first position (index order) whose
// survey code and title part match the file name. Nothing else of rec changes.
void PosRecFromFileName(const TPosDatabase& db, TPosDataRec& rec, std::string_view fileName);

// The description folder and options when the position data is loaded: the folder named by
// the setting "DesDirectory" when it exists; otherwise the user folder, after the error box
// "The directory ... cannot be found.  Defaulting to ..." (through the database's sink) when
// the setting names a missing folder. The options get their start values.
void InitDescriptionFolder(TPosDatabase& db);

} // namespace movra::poslib
