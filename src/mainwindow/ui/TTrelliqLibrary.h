#pragma once
// Locating the maker's suite library, "Tolvane's Trelliq Library": a separate installation
// that supplies the occupational-survey data, the suite's program and its update program.
// Data may be found on any mounted volume; the suite's program is only ever started from a
// folder the user configured or from a standard installation folder, never from a scan.

#include <optional>
#include <string>
#include <vector>

namespace movra::mainwindow::ui {

struct TTrelliqDate {
    int year = 2018;
    int month = 1;
    int day = 1;
};

// Files a usable library holds. The first names its program (only tells the chooser which
// product is sought); the others must exist at their path or as "sub/<bare name>".
std::vector<std::string> TrelliqFullFileList();
std::vector<std::string> TrelliqLocationFileList();

// True when `folder` holds every file after the first of `files` and its counter file (the
// "tq" folder's "Tolvanetq.CNT", else the "sub" folder's "Movra.CNT") carries a release date
// not earlier than `required`. Any error counts as failure.
bool TrelliqFolderOk(const std::string& folder, const std::vector<std::string>& files,
                     const TTrelliqDate& required = {});

struct TTrelliqFind {
    std::string folder;           // with a trailing '/'
    bool mayStartProgram = false; // configured or installed, not found by a scan
};

class TTrelliqLibrary {
public:
    TTrelliqLibrary();

    // Tries, in order: the remembered location (when `oesLoaded`), the configured "Location"
    // of the suite key, the standard installation folders, the scanned volumes and the parent
    // of the program folder. Remembers the folder found.
    std::optional<TTrelliqFind> Locate(const std::vector<std::string>& files, bool oesLoaded);

    // Writes a chosen folder as the configured location: a last component "sub" (any case) is
    // dropped and exactly one trailing '/' kept. Returns the folder written.
    std::string Configure(const std::string& folder);

    const std::string& Remembered() const { return remembered_; }

    // Folders tried; tests replace them.
    std::vector<std::string> installFolders; // may start the program
    std::vector<std::string> scanFolders;    // data only

private:
    std::string remembered_;
    bool rememberedTrusted_ = false;
};

// "January, 2018" for the required date.
std::string TrelliqDateText(const TTrelliqDate& date = {});
// The not-found message; `purpose` may be empty.
std::string TrelliqNotFoundText(const std::string& purpose, const TTrelliqDate& date = {});

} // namespace movra::mainwindow::ui
