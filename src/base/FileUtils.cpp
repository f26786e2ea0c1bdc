/*
 * Reads, writes, copies, backs up, names and searches for files. The functions that return a
 * TResult do their stream work inside StreamFailures, which turns stream errors into a failed
 * result that ReportStreamError can later show as a box. BackupCopy derives its target folder from
 * the source path and then copies through CopyFileStream. The wildcard size lookup and the tree
 * search share one mask test and one sorted folder listing, so their first match does not depend
 * on the order in which the file system returns entries.
 */
#include "base/FileUtils.h"

#include "base/TMyFileStream.h"
#include "base/TextCase.h"
#include "platform/Folders.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace movra::base {

namespace {

// The folder part keeps its final slash, so the two parts joined give the path again: "/a/b.txt"
// becomes "/a/" and "b.txt", while a bare "b.txt" has an empty folder.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool HasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

bool Matches(const std::string& pattern, const std::string& name) {
    // '[' is an ordinary character in our masks.
    std::string escaped;
    // After a backslash fnmatch takes the next character literally, so the mask "a[1].txt" matches
    // the name "a[1].txt" and not "a1.txt". Only * and ? stay special.
    for (char c : pattern) {
        if (c == '[' || c == ']' || c == '\\')
            escaped.push_back('\\');
        escaped.push_back(c);
    }
    return ::fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Entry names of `folder` except "." and "..", sorted; false when it cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    // A bare file name has an empty folder part, which stands for the current directory; opendir
    // would fail on an empty string.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace

void ReportStreamError(platform::TMessages& messages, const std::exception& e,
                       const std::string& fileName) {
    // The first type that fits decides the wording, so the order counts wherever one error class
    // derives from another. An exception of none of these types shows no box.
    const char* prefix = nullptr;
    if (dynamic_cast<const EWriteError*>(&e))
        prefix = "Error writing data to file: ";
    else if (dynamic_cast<const EFOpenError*>(&e))
        prefix = "Error opening file: ";
    else if (dynamic_cast<const EFCreateError*>(&e) || dynamic_cast<const EMyFileStreamError*>(&e))
        prefix = "Error creating file: ";
    else if (dynamic_cast<const EReadError*>(&e))
        prefix = "Error reading data from file: ";
    if (prefix)
        messages.Warning(prefix + fileName);
}

void ReportStreamError(platform::TMessages& messages, const platform::TResult<>& result,
                       const std::string& fileName) {
    result.IfFailed([&](const std::exception& e) { ReportStreamError(messages, e, fileName); });
}

namespace {

// Runs `action`; a stream error becomes the failure of the result, other errors pass on.
template <class Action> platform::TResult<> StreamFailures(Action&& action) {
    try {
        action();
        return {};
    } catch (const std::exception& e) {
        if (!IsStreamError(e))
            throw;
        // The exception pointer keeps the original type, which ReportStreamError needs later to
        // choose its text.
        return platform::TResult<>::Failure(std::current_exception());
    }
}

} // namespace

// The count is 16 bits wide, so one call moves at most 65535 bytes.
platform::TResult<> ReadFileAt(const std::string& fileName, void* buffer, std::uint16_t count,
                               std::int64_t offset) {
    return StreamFailures([&] {
        TMyFileStream stream(fileName, TFileMode::fmOpenRead);
        stream.Seek(offset);
        stream.ReadBuffer(buffer, count);
    });
}

platform::TResult<> WriteFileAt(const std::string& fileName, const void* buffer,
                                std::uint16_t count, std::int64_t offset) {
    return StreamFailures([&] {
        struct stat st {};
        // An existing file is opened rather than created, so that the bytes outside the written
        // range are kept.
        const bool exists = ::stat(fileName.c_str(), &st) == 0;
        TMyFileStream stream(fileName, exists ? TFileMode::fmOpenWrite : TFileMode::fmCreate);
        stream.Seek(offset);
        stream.WriteBuffer(buffer, count);
        // Closing inside the action lets an error thrown by Close become part of the result.
        stream.Close();
    });
}

platform::TResult<> CopyFileStream(const std::string& source, const std::string& dest) {
    return StreamFailures([&] {
        TMyFileStream in(source, TFileMode::fmOpenRead);
        const std::int64_t size = in.Size();
        std::int64_t copied = 0;
        TAtomicFile out(dest);
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const std::size_t n = in.Read(buffer.data(), buffer.size());
            if (n == 0)
                break;
            out.Stream().WriteBuffer(buffer.data(), n);
            copied += static_cast<std::int64_t>(n);
        }
        // A source that shrinks or grows during the copy gives a total other than the size taken
        // at the start. Throwing here skips Commit, so an incomplete copy is not committed to
        // dest.
        if (copied != size)
            throw EReadError("Error reading from the file: " + source);
        out.Commit();
    });
}

std::string BackupFolder(const std::string& sub) {
    std::string base = platform::AppDataFolder();
    // An unknown application-data folder is passed on as an empty result; going on would call
    // back() on an empty string.
    if (base.empty())
        return {};
    if (base.back() != '/')
        base.push_back('/');
    return base + "Tolvane Halvorn/backup/" + sub + "/";
}

// The backup tree mirrors the absolute path of the source, so files of the same name from
// different folders do not collide: "/data/a/x.dat" goes to "data/a/" below the folder of `sub`.
std::string BackupFolderFor(const std::string& fileName, const std::string& sub) {
    std::string folder = BackupFolder(sub);
    if (folder.empty())
        return {};
    std::error_code ec;
    // Folding "." and ".." gives one backup folder per source folder: "/data/b/../a/x.dat" and
    // "/data/a/x.dat" share theirs. If the absolute path cannot be found, the name is used as
    // given.
    const std::filesystem::path source =
        std::filesystem::absolute(std::filesystem::path(fileName), ec).lexically_normal();
    std::string parent = (ec ? std::filesystem::path(fileName) : source).parent_path().string();
    while (!parent.empty() && parent.front() == '/')
        parent.erase(0, 1);
    if (!parent.empty())
        folder += parent + "/";
    return folder;
}

platform::TResult<> BackupCopy(const std::string& fileName, const std::string& sub) {
    const std::string folder = BackupFolderFor(fileName, sub);
    if (folder.empty())
        return platform::TResult<>::Failure(
            platform::EFolderError("The application-data folder is unknown."));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false when the folder already exists, so the error code and
    // a test of the folder decide instead of its return value.
    if (ec || !std::filesystem::is_directory(folder, ec))
        return platform::TResult<>::Failure(
            platform::EFolderError("Cannot create the folder " + folder + ": " + ec.message()));
    return CopyFileStream(fileName, folder + SplitPath(fileName).second);
}

// Replaces `name` with the first free one in `folder`, counting from 2: if "a.txt" and "a2.txt"
// exist, "a.txt" becomes "a3.txt". No file is created.
void UniqueFileName(std::string& name, const std::string& folder) {
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix.push_back('/');
    const auto exists = [&](const std::string& candidate) {
        struct stat st {};
        // lstat does not follow links, so a link whose target is gone still counts as a taken
        // name.
        return ::lstat((prefix + candidate).c_str(), &st) == 0;
    };
    // The extension starts at the last '.' of the file-name part (not a leading one).
    const auto nameStart = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
    auto dot = name.rfind('.');
    // Without a usable dot the number goes at the end: ".rc" becomes ".rc2". With several dots it
    // goes before the last: "a.tar.gz" becomes "a.tar2.gz".
    if (dot == std::string::npos || dot <= nameStart)
        dot = name.size();
    const std::string stem = name.substr(0, dot);
    const std::string ext = name.substr(dot);
    std::string candidate = name;
    for (unsigned n = 2; exists(candidate); ++n)
        candidate = stem + std::to_string(n) + ext;
    name = candidate;
}

void UniqueFileNames(std::vector<std::string>& names, const std::string& folder) {
    for (auto& name : names)
        UniqueFileName(name, folder);
}

std::string FileDateText(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0)
        throw movra::base::EMyException("Unable to obtain date. File does not exist.");
    std::tm local{};
    const std::time_t t = st.st_mtime;
    ::localtime_r(&t, &local);
    // tm_mon counts from 0 and nothing is padded, so month 2 and day 7 start the text with "3/7/".
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
           std::to_string(local.tm_year + 1900);
}

// A result of 0 can mean an empty file, a missing one or something that is not a regular file.
// Wildcards count in the last path part only, and the first regular file that matches in sorted
// order gives the size.
std::int64_t FileSizeOf(const std::string& path) {
    struct stat st {};
    const auto [folder, pattern] = SplitPath(path);
    if (!HasWildcard(pattern))
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    std::vector<std::string> names;
    if (!ListFolder(folder, names))
        return 0;
    for (const auto& name : names)
        if (Matches(pattern, name) && ::stat((folder + name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            return st.st_size;
    return 0;
}

namespace {

// State of one depth-first search, shared by all levels of the recursion. upperNames runs parallel
// to names, index for index. names and hooks are references, so the caller's objects must outlive
// the search.
struct TTreeSearch {
    std::string pattern;
    unsigned attributes;
    std::vector<std::u16string> upperNames;
    const std::vector<std::string>& names;
    const TFolderSearchHooks& hooks;
    std::set<std::pair<dev_t, ino_t>> visited;
    std::string found, foundName;

    bool Cancelled() const { return hooks.cancel && hooks.cancel->load(); }
    void Pump() const {
        if (hooks.pump)
            hooks.pump();
    }

    // The root stays "/", so a hit never yields an empty folder; "/a/b/" becomes "/A/B".
    static std::string FolderResult(const std::string& folder) {
        std::string f = folder;
        while (f.size() > 1 && f.back() == '/')
            f.pop_back();
        return UpperCaseText(f);
    }

    // `folder` ends with '/'. True when the search is over (found or cancelled).
    bool Search(const std::string& folder) {
        // Pumping comes before the test, so a cancel set by the pump hook is seen at once.
        Pump();
        if (Cancelled())
            return true;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        // stat follows links, so a link may lead back to a folder above. Device and inode identify
        // the folder whatever path led to it.
        if (!visited.insert({st.st_dev, st.st_ino}).second)
            return false; // entered before: a link loop or a second link to it
        std::vector<std::string> entries;
        if (!ListFolder(folder, entries))
            return false;
        const std::string upperFolder = FolderResult(folder);
        // A refusal by the hook skips only the entries of this folder; its subfolders are still
        // searched.
        if (!hooks.accept || hooks.accept(upperFolder)) {
            for (const auto& name : entries) {
                if (!Matches(pattern, name) || !AttributesMatch(folder + name, name))
                    continue;
                if (Counts(name)) {
                    found = upperFolder;
                    return true;
                }
            }
        }
        // Subfolders come second, so a match directly in a folder wins over one further down. The
        // mask and attributes do not limit which folders are entered.
        for (const auto& name : entries) {
            if (::stat((folder + name).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            if (Search(folder + name + "/"))
                return true;
            Pump();
            if (Cancelled())
                return true;
        }
        return false;
    }

    bool AttributesMatch(const std::string& path, const std::string& name) const {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return false;
        if (name.front() == '.' && !(attributes & faHidden))
            return false;
        // Folders need faDirectory to match, while regular files match without any flag of their
        // own. Names with a leading dot have already been held to faHidden.
        if (S_ISDIR(st.st_mode))
            return (attributes & faDirectory) != 0;
        return S_ISREG(st.st_mode);
    }

    bool Counts(const std::string& name) {
        // Without a name list any entry that passed the mask counts, and foundName stays empty.
        if (names.empty())
            return true;
        const std::u16string upper = UpperCase16(name);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (upperNames[i] == upper) {
                // The caller's own spelling is returned, not the one on disk.
                foundName = names[i];
                return true;
            }
        return false;
    }
};

} // namespace

bool SearchFolderTree(const std::string& drive, const std::string& mask, unsigned attributes,
                      const std::vector<std::string>& names, const TFolderSearchHooks& hooks,
                      std::string& found, std::string& foundName) {
    found.clear();
    foundName.clear();
    auto [folder, pattern] = SplitPath(mask);
    if (folder.empty())
        folder = drive.empty() ? std::string("/") : drive;
    if (folder.back() != '/')
        folder.push_back('/');
    TTreeSearch search{.pattern = pattern.empty() ? std::string("*") : pattern,
                       .attributes = attributes,
                       .upperNames = {},
                       .names = names,
                       .hooks = hooks,
                       .visited = {},
                       .found = {},
                       .foundName = {}};
    for (const auto& n : names)
        search.upperNames.push_back(UpperCase16(n));
    search.Search(folder);
    // Search also returns true when cancelled, so the folder found decides instead of its return
    // value. After a cancel or a miss both outputs stay empty.
    if (search.found.empty())
        return false;
    found = std::move(search.found);
    foundName = std::move(search.foundName);
    return true;
}

} // namespace movra::base
