/*
 * Collects facts about the machine, its disk and the installed packages, writes a text log of
 * shortcuts, folders and settings, and packs files into a zip archive. ReadInstallationFacts
 * resolves the program folder first, because mount, disk space and setup logs are all looked up
 * from that path. Unreadable system files lead to default, "unknown" or empty facts so that the
 * report still appears, whereas WriteZip reports its failures by exception. libzip is opened on
 * the first WriteZip and kept in a static table.
 */
#include "mail/InstallationFacts.h"

#include "base/MyExceptions.h"
#include "platform/TDynamicLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <zip.h>

namespace movra::mail {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which the callers treat as having no data.
// Reading to the end instead of asking for the size also suits /proc files, which report a size of
// zero.
std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    return s;
}

std::string Grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one with 6 left and one with 3 left, giving 1,234,567. The test on i keeps 123 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string OsName() {
    // This name stands when os-release is missing or has no PRETTY_NAME line.
    std::string pretty = "Linux";
    std::istringstream in(ReadText("/etc/os-release"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
            pretty.erase(std::remove(pretty.begin(), pretty.end(), '"'), pretty.end());
        }
    utsname u{};
    if (uname(&u) == 0)
        pretty += std::string(", kernel ") + u.release;
    return pretty;
}

std::string SystemType() {
    utsname u{};
    if (uname(&u) != 0)
        return "unknown";
    // The kernel's machine name decides, not the pointer size of this program, so a 32-bit build
    // on a 64-bit kernel still reports 64-bit.
    const std::string m = u.machine;
    if (m == "x86_64" || m == "aarch64" || m == "ppc64le" || m == "s390x" || m == "riscv64")
        return "64-bit Operating System";
    if (m == "i386" || m == "i686" || m.rfind("arm", 0) == 0)
        return "32-bit Operating System";
    return "unknown";
}

std::string Ram() {
    std::uint64_t total = 0, available = 0;
    std::istringstream in(ReadText("/proc/meminfo"));
    for (std::string key; in >> key;) {
        std::uint64_t kb = 0;
        in >> kb;
        // The figures count units of 1024 bytes: 2048000 becomes 2,000 MB once Megabytes has
        // divided it.
        if (key == "MemTotal:")
            total = kb * 1024;
        else if (key == "MemAvailable:")
            available = kb * 1024;
        // Drops the unit and the line end so that the next read starts at a key; lines without a
        // unit lose just the newline.
        in.ignore(64, '\n');
    }
    if (total == 0)
        return "unknown";
    return "Total: " + Megabytes(total) + ",  Available: " + Megabytes(available);
}

// The mount holding `path`: the longest mount point that begins it, with its type.
std::pair<std::string, std::string> MountOf(const std::string& path) {
    std::string best, type;
    std::istringstream in(ReadText("/proc/self/mountinfo"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string id, parent, dev, root, point;
        f >> id >> parent >> dev >> root >> point;
        std::string word;
        // The number of optional fields before the dash varies, so the type is found by reading up
        // to the dash and not by a fixed position.
        while (f >> word && word != "-") {
        }
        std::string fsType;
        f >> fsType;
        // The character after the mount point must be a slash, or /home would also claim
        // /homework. The root mount needs its own case because its name already ends in the slash.
        const bool under =
            path == point || point == "/" ||
            (path.rfind(point, 0) == 0 && path.size() > point.size() && path[point.size()] == '/');
        // Among equal mount points the later line wins, since a later mount covers the earlier
        // one.
        if (under && point.size() >= best.size()) {
            best = point;
            type = fsType;
        }
    }
    return {best.empty() ? "/" : best, type};
}

bool UserIsAdmin() {
    if (geteuid() == 0)
        return true;
    // The first call asks only for the number of groups, the second fills the list. If the second
    // fails, n is negative and the loop is skipped, which gives false.
    int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    n = getgroups(n, groups.data());
    // getgrgid returns shared static storage that the next lookup may overwrite, so the name is
    // compared at once. Group ids without a name are passed over.
    for (int i = 0; i < n; ++i)
        if (const group* g = getgrgid(groups[static_cast<std::size_t>(i)]))
            for (const char* admin : {"sudo", "wheel", "admin"})
                if (std::string(g->gr_name) == admin)
                    return true;
    return false;
}

// Accepts names such as "Setup Log 1.txt" and "setup.2.log" in any letter case. Plain "setup.log"
// passes too, because the prefix and the ending may share the dot.
bool IsSetupLog(const std::string& name) {
    std::string lower = name;
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // beyond ASCII can have in a plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto ends = [&](const char* e) {
        const std::string s = e;
        return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    return (lower.rfind("setup log ", 0) == 0 && ends(".txt")) ||
           (lower.rfind("setup.", 0) == 0 && ends(".log"));
}

void ListFolder(std::ostringstream& out, const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> lines;
    // The error-code forms keep an unreadable folder from throwing. An error ends the walk, and
    // the lines gathered so far are still written.
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        // Entries directly in the folder have depth 0, so files up to two subfolders down are
        // listed. Deeper entries are skipped and their folders not entered.
        if (it.depth() > 2) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code e2;
        if (!it->is_regular_file(e2))
            continue;
        lines.push_back(it->path().string() + "\t" + std::to_string(it->file_size(e2)));
    }
    // Directory order is unspecified; sorting makes logs of the same folder comparable.
    std::sort(lines.begin(), lines.end());
    for (const auto& l : lines)
        out << l << "\n";
    if (lines.empty())
        out << "(none found in " << folder << ")\n";
}

} // namespace

// Counts units of 1048576 bytes and rounds down: 1500000 bytes give "1 MB", and anything smaller
// than one unit "0 MB".
std::string Megabytes(std::uint64_t bytes) {
    return Grouped(bytes / (1024 * 1024)) + " MB";
}

// The file system type is tested before the mount point, so a disc under /media/ is reported as a
// DVD or CD and not as a removable device. An empty or unlisted type elsewhere counts as a fixed
// medium.
std::string MediaKind(const std::string& fsType, const std::string& mountPoint) {
    static const char* const kRemote[] = {"nfs",        "nfs4", "cifs", "smb3", "smbfs",
                                          "fuse.sshfs", "9p",   "afs",  "ceph", "glusterfs"};
    static const char* const kOptical[] = {"iso9660", "udf"};
    std::string kind = "Local hard drive or other fixed medium";
    if (std::find(std::begin(kRemote), std::end(kRemote), fsType) != std::end(kRemote))
        kind = "Remote/Network Drive";
    else if (std::find(std::begin(kOptical), std::end(kOptical), fsType) != std::end(kOptical))
        kind = "DVD or CD Drive";
    else if (mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0)
        kind = "USB or other removable device";
    return kind + ", mounted on " + mountPoint;
}

// The order of this list is also the order in which InstalledVersions returns what it finds.
const std::vector<std::string>& MakerPackages() {
    static const std::vector<std::string> packages{
        "tolvane-quintrel",         "tolvane-quintrel-data",  "tolvane-trelliq",
        "tolvane-update",           "tolvane-geographic",     "tolvane-executive",
        "tolvane-benchmark",        "tolvane-survey-library", "tolvane-compensation",
        "tolvane-cost-of-living",   "tolvane-relocation",     "tolvane-salary-planner",
        "tolvane-job-descriptions", "tolvane-international",  "tolvane-nonprofit",
        "tolvane-healthcare",       "tolvane-education",      "tolvane-government"};
    return packages;
}

std::vector<std::pair<std::string, std::string>>
InstalledVersions(const std::string& statusText, const std::vector<std::string>& packages) {
    std::vector<std::pair<std::string, std::string>> found;
    std::istringstream in(statusText);
    std::string package, version, line;
    bool installed = false;
    // Fields are only collected while a paragraph is read; the decision falls at its end, so their
    // order within the paragraph does not matter. Clearing all three keeps a version or status
    // from leaking into the next package.
    const auto flush = [&] {
        if (installed && !package.empty() &&
            std::find(packages.begin(), packages.end(), package) != packages.end())
            found.emplace_back(package, version);
        package.clear();
        version.clear();
        installed = false;
    };
    while (std::getline(in, line)) {
        if (line.empty()) {
            flush();
        } else if (line.rfind("Package: ", 0) == 0) {
            package = Trimmed(line.substr(9));
        } else if (line.rfind("Version: ", 0) == 0) {
            version = Trimmed(line.substr(9));
        } else if (line.rfind("Status: ", 0) == 0) {
            // The leading space matters: "install ok installed" matches, while "half-installed"
            // and "not-installed" have a hyphen there and do not.
            installed = line.find(" installed") != std::string::npos;
        }
    }
    // The last paragraph may end without a blank line and would otherwise be lost.
    flush();
    // Sorts by position in the given list. Each name in found passed the lookup in flush, so both
    // searches succeed.
    std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return std::find(packages.begin(), packages.end(), a.first) <
               std::find(packages.begin(), packages.end(), b.first);
    });
    return found;
}

TInstallationFacts ReadInstallationFacts(const std::string& programFolder,
                                         std::vector<TInstalledProduct> products) {
    TInstallationFacts f;
    f.os = OsName();
    f.systemType = SystemType();
    f.ram = Ram();
    std::error_code ec;
    // Symbolic links are resolved so that the path can be compared with real mount points. If that
    // fails the folder is empty: the mount falls back to the root, disk space is "unknown" and no
    // setup logs are found.
    const std::string folder = fs::weakly_canonical(programFolder, ec).string();
    const auto [point, type] = MountOf(folder);
    f.locationType = MediaKind(type, point);
    struct statvfs sv {};
    // Both block counts are in units of f_frsize and are widened to 64 bits before multiplying.
    // f_bavail is the part open to ordinary users, so it can be less than the free space root
    // sees.
    f.diskSpace = statvfs(folder.c_str(), &sv) == 0
                      ? "Total: " + Megabytes(std::uint64_t(sv.f_blocks) * sv.f_frsize) +
                            ", Available: " + Megabytes(std::uint64_t(sv.f_bavail) * sv.f_frsize)
                      : "unknown";
    f.admin = UserIsAdmin() ? "Yes" : "No";
    // This is about the running process alone: a member of an administrator group who started the
    // program normally gets "Yes" above and "No" here.
    f.running = geteuid() == 0 ? "Yes" : "No";
    const std::string biosVersion = Trimmed(ReadText("/sys/class/dmi/id/bios_version"));
    const std::string biosDate = Trimmed(ReadText("/sys/class/dmi/id/bios_date"));
    f.bios = biosVersion.empty() && biosDate.empty() ? "unknown" : biosVersion + ", " + biosDate;
    f.products = std::move(products);
    // Looks at the folder's own entries only, without entering subfolders.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsSetupLog(it->path().filename().string()))
            f.setupLogs.push_back(it->path().string());
    std::sort(f.setupLogs.begin(), f.setupLogs.end());
    f.versions = InstalledVersions(ReadText("/var/lib/dpkg/status"), MakerPackages());
    return f;
}

std::string FileRegLog(const std::string& programFolder, const std::string& suiteFolder,
                       const std::vector<std::string>& settingsFiles,
                       const std::vector<std::string>& shortcutFolders) {
    std::ostringstream out;
    out << "*** Shortcuts ***\n";
    for (const auto& folder : shortcutFolders) {
        std::error_code ec;
        // A shortcut folder that does not exist sets ec and contributes nothing.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string text = ReadText(it->path().string());
            if (it->path().extension() == ".desktop" &&
                (text.find("movrawin") != std::string::npos ||
                 text.find("Quintrel") != std::string::npos))
                out << it->path().string() << "\n";
        }
    }
    out << "\n*** Installed Brevmark Files ***\n";
    ListFolder(out, programFolder);
    out << "\n*** Trelliq Library Files ***\n";
    if (suiteFolder.empty())
        out << "(TQ not found)\n";
    else
        ListFolder(out, suiteFolder);
    out << "\n*** Registry ***\n";
    for (const auto& file : settingsFiles) {
        std::error_code ec;
        if (!fs::exists(file, ec))
            continue;
        out << "[" << file << "]\n";
        std::istringstream in(ReadText(file));
        for (std::string line; std::getline(in, line);) {
            // The test looks at the key alone, in lower case, so "SmtpPassword=abc" is logged as
            // "SmtpPassword=(not shown)" with the key's own spelling kept. Without an equals sign
            // substr takes the whole line.
            std::string lower = line.substr(0, line.find('='));
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (lower.find("password") != std::string::npos && line.find('=') != std::string::npos)
                line = line.substr(0, line.find('=') + 1) + "(not shown)";
            out << line << "\n";
        }
    }
    out << "\n*** End Log ***\n";
    return out.str();
}

namespace {

// libzip, opened at the first zip file: the programs do not link it (TDynamicLibrary.h).
struct TZipApi {
    // The field types come from the declarations in zip.h, so a call through the table is checked
    // by the compiler like a direct one.
    decltype(&::zip_open) open;
    decltype(&::zip_close) close;
    decltype(&::zip_discard) discard;
    decltype(&::zip_strerror) strerror;
    decltype(&::zip_error_init_with_code) error_init_with_code;
    decltype(&::zip_error_strerror) error_strerror;
    decltype(&::zip_error_fini) error_fini;
    decltype(&::zip_source_file) source_file;
    decltype(&::zip_source_free) source_free;
    decltype(&::zip_file_add) file_add;
};

// The static is built once, on the first call. Ok is asked on every call, so after a failed load
// each attempt throws the same kind of error instead of using the table.
const TZipApi& Zip() {
    struct TLoaded {
        platform::TDynamicLibrary library{"libzip.so.4"};
        TZipApi api{};
        TLoaded() {
            library.Bind("zip_open", api.open);
            library.Bind("zip_close", api.close);
            library.Bind("zip_discard", api.discard);
            library.Bind("zip_strerror", api.strerror);
            library.Bind("zip_error_init_with_code", api.error_init_with_code);
            library.Bind("zip_error_strerror", api.error_strerror);
            library.Bind("zip_error_fini", api.error_fini);
            library.Bind("zip_source_file", api.source_file);
            library.Bind("zip_source_free", api.source_free);
            library.Bind("zip_file_add", api.file_add);
        }
    };
    static const TLoaded loaded;
    if (!loaded.library.Ok())
        throw base::EMyException(loaded.library.Error());
    return loaded.api;
}

} // namespace

// Writes to a hidden neighbour first, for example .report.zip.part beside report.zip, and renames
// it at the end. Being in the same folder, the rename stays within one file system and replaces an
// old archive in one step; until then that archive is untouched.
void WriteZip(const std::string& zipFile, const std::vector<std::string>& files) {
    const TZipApi& zip = Zip();
    const fs::path target(zipFile);
    const std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".part")).string();
    std::error_code ec;
    fs::remove(temp, ec);
    int error = 0;
    zip_t* z = zip.open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) {
        // Without an archive handle there is nothing to ask for a message, so the bare code is
        // wrapped in an error object. The text is copied before error_fini releases it.
        zip_error_t e;
        zip.error_init_with_code(&e, error);
        const std::string text = zip.error_strerror(&e);
        zip.error_fini(&e);
        throw base::EMyException(text);
    }
    // Does not return: the code after each call relies on the throw. The argument is a finished
    // string, because discard frees the archive that strerror's text belongs to.
    const auto fail = [&](const std::string& text) {
        zip.discard(z);
        fs::remove(temp, ec);
        throw base::EMyException(text);
    };
    for (const auto& file : files) {
        // The zip library reads the files only when it closes the archive; a file that cannot
        // be read is named now.
        if (!std::ifstream(file, std::ios::binary))
            fail(file + ": the file cannot be read.");
        // Start 0 and length -1 take the whole file.
        zip_source_t* src = zip.source_file(z, file.c_str(), 0, -1);
        if (!src)
            fail(file + ": " + zip.strerror(z));
        // Only the bare name is stored, so of two files with the same name from different folders
        // the later one replaces the earlier through ZIP_FL_OVERWRITE.
        const std::string name = fs::path(file).filename().string();
        if (zip.file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // file_add takes over the source only when it succeeds; after a failure it still
            // belongs to this function.
            zip.source_free(src);
            fail(file + ": " + zip.strerror(z));
        }
    }
    // A failed close leaves the archive open, so fail must still discard it.
    if (zip.close(z) != 0) {
        const std::string text = zip.strerror(z);
        fail(text);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw base::EMyException("Unable to write " + zipFile + ": " + ec.message());
    }
}

} // namespace movra::mail
