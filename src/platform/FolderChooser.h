#pragma once
// The rules of the folder chooser (platform/ui/TChooseFolder.h) without its window: which
// entries of a folder its file list shows, when a folder is accepted, what its download line
// says, and the drive search, which runs in steps so that the window stays alive and the
// search can be stopped between any two steps.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace movra::platform {

// Attributes of the entries the file list shows besides plain files: hidden files (a name
// beginning with '.') only with kShowHidden, folders only with kShowFolders.
inline constexpr unsigned kShowHidden = 0x02;
inline constexpr unsigned kShowFolders = 0x10;

// `name` matches `mask`: one or more patterns separated by ';' with the wildcards * and ?,
// compared without regard to case. An empty mask, "*" and "*.*" match every name.
bool MaskMatches(std::string_view name, std::string_view mask);

// The entries of `folder` the file list shows, in name order (without regard to case): plain
// files (and folders with kShowFolders) whose names match the mask; hidden ones only with
// kShowHidden. A folder that cannot be read shows nothing.
std::vector<std::string> ListShownFiles(const std::filesystem::path& folder, std::string_view mask,
                                        unsigned attributes);

// Every one of `names` is in `folder` (whatever its case). True for no names.
bool FolderHolds(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The caller's extra test of a folder; `refusal` may be set to the text shown instead of
// kNoProperFilesText when it refuses.
using TFolderAccept = std::function<bool(
    const std::string& folder, const std::vector<std::string>& names, std::string& refusal)>;

inline constexpr const char* kNoProperFilesText = "This folder does not contain the proper files.";

// The accept test of the chooser: a folder the current search has already found is refused
// (so that "Search Next" moves on); with `allFiles` every name must be there; then `accept`
// decides when given.
bool FolderAccepted(const std::string& folder, const std::vector<std::string>& foundBefore,
                    bool allFiles, const std::vector<std::string>& names,
                    const TFolderAccept& accept, std::string& refusal);

// The download line: its text names the product the names belong to ("lomba.cnt": the
// geographic program, "tolvane" or "tolvane.exe": the suite library, "movrawin" or
// "movrawin.exe": this program; without regard to case). Empty text when no name is known.
struct TDownloadLine {
    std::string text;
    std::string address; // the address with '/' and the product's installer file name
};
TDownloadLine DownloadLine(const std::string& address, const std::vector<std::string>& names);

// The drive search: the folders below `root` in depth-first order (subfolders in name order,
// the root first), looking for a folder that holds a shown entry (ListShownFiles' rules) that
// is one of `names` (any shown entry when there are no names) and that `accept` takes.
// Symbolic links to folders are followed but no folder is entered twice; folders that cannot
// be read are skipped, and below "/" the kernel's virtual file systems (/proc, /sys, /dev) are
// never entered. The search continues after a found folder, so that "Search Next" finds the
// next one.
class TFolderSearch {
public:
    enum class TStep { Running, Found, Done };

    TFolderSearch(std::filesystem::path root, std::string mask, unsigned attributes,
                  std::vector<std::string> names, std::function<bool(const std::string&)> accept);

    // Examines at most `budget` folders. Found: Found() holds the folder; Done: the tree has
    // been walked to its end.
    TStep Step(std::size_t budget);
    const std::string& Found() const { return found_; }
    std::size_t FoldersExamined() const { return examined_; }

private:
    bool Holds(const std::filesystem::path& folder) const;
    void PushSubfolders(const std::filesystem::path& folder);

    std::string mask_;
    unsigned attributes_;
    std::vector<std::string> upperNames_;
    std::function<bool(const std::string&)> accept_;
    std::vector<std::filesystem::path> pending_; // a stack: the next folder is at the back
    std::unordered_set<std::string> visited_;    // canonical paths entered
    std::string found_;
    std::size_t examined_ = 0;
};

} // namespace movra::platform
