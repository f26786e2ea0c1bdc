#include "platform/SiblingFolders.h"

#include "platform/Folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace movra::platform {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> StandardMountFolders() {
    const char* user = std::getenv("USER");
    const std::string name = user ? user : "";
    return {"/media/" + name, "/run/media/" + name, "/mnt"};
}

// The subfolders of `folder` (each with '/'), in name order.
std::vector<std::string> FoldersIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (fs::is_directory(it->path(), kind))
            out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    for (auto& f : out)
        f += '/';
    return out;
}

void AddBelow(std::vector<std::string>& out, const std::vector<std::string>& places,
              const std::vector<std::string>& below) {
    for (const auto& place : places)
        for (const auto& sub : below)
            out.push_back(place + sub);
}

} // namespace

std::vector<std::string> SiblingFolders(const TSiblingSearch& search) {
    std::vector<std::string> out;
    AddBelow(out, {"/opt/", "/usr/local/"}, search.belowInstallRoots);
    AddBelow(out, {"/usr/local/share/", "/usr/share/"}, search.belowSharedRoots);
    if (!search.belowVolumes.empty()) {
        std::vector<std::string> volumes;
        for (const auto& folder :
             search.mountFolders.empty() ? StandardMountFolders() : search.mountFolders)
            for (auto& v : FoldersIn(folder))
                volumes.push_back(std::move(v));
        AddBelow(out, volumes, search.belowVolumes);
    }
    if (const std::string home = HomeFolder(); !home.empty())
        AddBelow(out, {home}, search.belowHome);
    if (const std::string appData = AppDataFolder(); !appData.empty())
        AddBelow(out, {appData}, search.belowAppData);
    return out;
}

} // namespace movra::platform
