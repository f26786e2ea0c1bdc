#pragma once
// What the "Installation Information" window tells support about this computer and this
// installation: the system's facts, the setup logs beside the program, the maker's packages
// installed, and the file and settings log "FileRegLog.txt". Read from /etc/os-release,
// /proc, /sys and the file system; nothing here changes the system.

#include <cstdint>
#include <string>
#include <vector>

namespace movra::mail {

struct TInstalledProduct {
    std::string name, dataDate, version, location;
};

struct TInstallationFacts {
    std::string os;           // "<os>": the distribution and the kernel
    std::string systemType;   // "64-bit Operating System", "32-bit Operating System", "unknown"
    std::string ram;          // "Total: 15,953 MB,  Available: 9,120 MB"
    std::string locationType; // the kind of medium + ", mounted on " + its mount point
    std::string diskSpace;    // "Total: 240,123 MB, Available: 50,456 MB"
    std::string admin;        // "Yes" / "No": the user may administer the system (sudo group)
    std::string running;      // "Yes" / "No": the program runs as root
    std::string bios;         // version + ", " + date, or "unknown"
    std::vector<TInstalledProduct> products;
    std::vector<std::string> setupLogs;                        // absolute names
    std::vector<std::pair<std::string, std::string>> versions; // package, version
};

// The facts of this computer for a program in `programFolder`; `products` as the caller
// found them.
TInstallationFacts ReadInstallationFacts(const std::string& programFolder,
                                         std::vector<TInstalledProduct> products);

// The kind of medium of a file system type and mount point, as "<locationtype>" says it.
std::string MediaKind(const std::string& fsType, const std::string& mountPoint);
// "1,234 MB" for a byte count (whole megabytes, rounded toward zero).
std::string Megabytes(std::uint64_t bytes);

// The maker's package names looked up in the system's package list (18 of them).
const std::vector<std::string>& MakerPackages();
// The versions of `packages` in a dpkg status file's text: package, version, in the order of
// `packages`; packages not installed are left out.
std::vector<std::pair<std::string, std::string>>
InstalledVersions(const std::string& statusText, const std::vector<std::string>& packages);

// The file and settings log: "*** Shortcuts ***" (desktop entries naming the program), "***
// Installed Brevmark Files ***" (the program folder), "*** Trelliq Library Files ***", "***
// Registry ***" (the maker's settings store, every value whose name holds "password" blanked)
// and "*** End Log ***".
std::string FileRegLog(const std::string& programFolder, const std::string& suiteFolder,
                       const std::vector<std::string>& settingsFiles,
                       const std::vector<std::string>& shortcutFolders);

// A zip file of `files` (each stored under its own name, without folders), written atomically:
// `zipFile` is replaced only when the whole archive was written. Raises base::EMyException
// with the zip library's text on failure.
void WriteZip(const std::string& zipFile, const std::vector<std::string>& files);

} // namespace movra::mail
