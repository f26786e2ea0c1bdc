#include "platform/Folders.h"

#include "platform/AsciiText.h"
#include "platform/TTestConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace movra::platform {

namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    // A null pointer can't initialize a string, so an unset variable reads the same as an empty
    // one.
    return value ? std::string(value) : std::string();
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// $XDG_<kind>_HOME, or $HOME/<fallback>; empty when neither is known. Relative values are
// ignored as the base-directory rules ask.
std::string XdgHome(const char* variable, const char* fallback) {
    std::string value = EnvOrEmpty(variable);
    if (!value.empty() && value.front() == '/')
        return WithSlash(value);
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    return home + fallback + "/";
}

void MakeFolders(const std::string& folder) {
    // The error code overload turns a failed creation into EFolderError, the type CacheFolder
    // catches.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw EFolderError("Cannot create the folder " + folder + ": " + ec.message());
}

// Creates `folder` (one level) with mode 0700 or accepts an existing one that is a real folder
// owned by this user and closed to everyone else.
void MakePrivateFolder(const std::string& folder) {
    // The slash has to go before lstat: with it, a symbolic link would be followed and its target
    // would pass as a real folder.
    std::string path = folder;
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // An existing folder is no error here, but it must pass the same checks below as a new one.
    // mkdir makes one level only, so the parent must already exist.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw EFolderError("Cannot create the folder " + folder + ": " + std::strerror(errno));
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw EFolderError("Cannot examine the folder " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        throw EFolderError("The folder " + folder + " is not a real folder.");
    if (st.st_uid != ::geteuid())
        throw EFolderError("The folder " + folder + " belongs to another user.");
    // Any group or other permission bit is refused: 0755 leaves 055 and fails, 0700 leaves 0.
    if ((st.st_mode & 077) != 0)
        throw EFolderError("The folder " + folder + " is open to other users.");
}

std::optional<fs::path> FindPartNoCase(const fs::path& folder, std::string_view part) {
    std::error_code ec;
    fs::path exact = folder / fs::path(std::string(part));
    if (fs::exists(exact, ec))
        return exact;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    for (const auto& entry : it) {
        const std::string found = entry.path().filename().string();
        if (EqualsIgnoringAsciiCase(found, part))
            return entry.path();
    }
    return std::nullopt;
}

} // namespace

std::string HomeFolder() {
    const std::string home = EnvOrEmpty("HOME");
    if (home.empty() || home.front() != '/')
        return {};
    return WithSlash(home);
}

std::string ProgramFolder() {
    if (const std::string& overridden = TestConfig().programFolder; !overridden.empty())
        return overridden;
    // The executable's folder does not change while the process runs; it is asked for once per
    // position when the position lists are built, so it is read once.
    static const std::string exeFolder = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : WithSlash(exe.parent_path().string());
    }();
    if (!exeFolder.empty())
        return exeFolder;
    std::error_code ec;
    return WithSlash(fs::current_path(ec).string());
}

std::string AppDataFolder() {
    return XdgHome("XDG_DATA_HOME", ".local/share");
}

std::string UserFolder() {
    const std::string base = AppDataFolder();
    if (base.empty())
        throw EFolderError(
            "The user's data folder is unknown (neither XDG_DATA_HOME nor HOME is set).");
    const std::string folder = base + "Tolvane/Quintrel/";
    MakeFolders(folder);
    return folder;
}

std::string RuntimeFolder() {
    const std::string runtime = EnvOrEmpty("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The base must be an absolute path to an existing folder; otherwise the cache folder is used.
    if (!runtime.empty() && runtime.front() == '/' && fs::is_directory(runtime, ec)) {
        const std::string folder = WithSlash(runtime) + "quintrel/";
        MakePrivateFolder(folder);
        return folder;
    }
    const std::string cache = XdgHome("XDG_CACHE_HOME", ".cache");
    if (cache.empty())
        throw EFolderError(
            "No private runtime folder is available (XDG_RUNTIME_DIR, XDG_CACHE_HOME "
            "and HOME are unset).");
    // The parent is made separately because MakePrivateFolder creates a single level. Only run/
    // below it has to be private.
    MakeFolders(cache + "quintrel/");
    const std::string folder = cache + "quintrel/run/";
    MakePrivateFolder(folder);
    return folder;
}

std::string CacheFolder() {
    const std::string cache = XdgHome("XDG_CACHE_HOME", ".cache");
    if (cache.empty())
        return {};
    // A folder that can't be made is reported as an empty text, whereas UserFolder lets the
    // exception through.
    try {
        MakeFolders(cache + "quintrel/");
    } catch (const EFolderError&) {
        return {};
    }
    return cache + "quintrel/";
}

std::string TempFolder() {
    // RuntimeFolder has to run first, since it creates the level that tmp/ is placed in.
    const std::string folder = RuntimeFolder() + "tmp/";
    MakePrivateFolder(folder);
    return folder;
}

std::optional<fs::path> FindFileNoCase(const fs::path& folder, std::string_view name) {
    fs::path current = folder;
    std::size_t start = 0;
    bool any = false;
    // "Data\jobs.txt" is looked up as "Data" and then, inside the folder found, as "jobs.txt". At
    // the last part end equals the size, so start moves past it and the loop stops.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        // Leading or doubled separators give empty parts, which are skipped.
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current /= "..";
            continue;
        }
        auto found = FindPartNoCase(current, part);
        if (!found)
            return std::nullopt;
        current = *found;
        any = true;
    }
    // A name without a part to look up, such as an empty one or ".", gives nullopt and not the
    // folder itself.
    if (!any)
        return std::nullopt;
    return current;
}

fs::path ResolveNoCase(const fs::path& folder, std::string_view name) {
    if (auto found = FindFileNoCase(folder, name))
        return *found;
    // A backslash is an ordinary file name character on this platform, so it must become '/' to
    // separate folders.
    std::string given(name);
    for (char& c : given)
        if (c == '\\')
            c = '/';
    return folder / given;
}

std::string SafeFileName(std::string_view name) {
    std::string out;
    // Works byte by byte, so "é" becomes two underscores. Different names can meet: "a b" and
    // "a/b" both give "a_b".
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        out.push_back(ok ? c : '_');
    }
    return out.empty() ? std::string("_") : out;
}

} // namespace movra::platform
