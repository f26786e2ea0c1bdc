#pragma once
// Where the maker's sibling programs (the geographic program, the suite library) and their
// data are looked for. A search names the folders its product may have below each kind of
// place; the places, in the order they are tried:
//
//  install roots    /opt/, /usr/local/
//  shared roots     /usr/local/share/, /usr/share/
//  mounted volumes  the folders in /media/$USER/, /run/media/$USER/ and /mnt/, each in name
//                   order (with USER unset, the folders in /media/ and /run/media/)
//  home folder      HomeFolder() (Folders.h)
//  app-data folder  AppDataFolder() (Folders.h)
//
// Nothing is probed here: a caller tries the candidates in order for its own files. Each
// candidate is the place (ending with '/') followed by the subfolder as given; the subfolder
// "" is the place itself.

#include <string>
#include <vector>

namespace movra::platform {

struct TSiblingSearch {
    // Subfolders tried below each place of a kind, in order; a kind without any is not
    // searched.
    std::vector<std::string> belowInstallRoots;
    std::vector<std::string> belowSharedRoots;
    std::vector<std::string> belowVolumes;
    std::vector<std::string> belowHome;
    std::vector<std::string> belowAppData;
    // The folders whose subfolders are the mounted volumes; empty: the standard ones above.
    std::vector<std::string> mountFolders;
};

// The candidate folders, place after place and below each place in the order given.
std::vector<std::string> SiblingFolders(const TSiblingSearch& search);

} // namespace movra::platform
