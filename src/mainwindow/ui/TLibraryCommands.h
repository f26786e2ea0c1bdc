#pragma once
// The Library menu's commands and the suite library they find: loading the suite's program,
// showing and changing the library's location, and loading its occupational-survey data for
// the views that need it.

#include "mainwindow/ui/TMainServices.h"
#include "mainwindow/ui/TTrelliqLibrary.h"

#include <optional>
#include <string>
#include <vector>

namespace movra::mainwindow::ui {

class TMainDesktop;
class TMainForm;

class TLibraryCommands {
public:
    TLibraryCommands(TMainForm& form, const TMainServices& services, const TMainDesktop& desktop)
        : form_(form), services_(services), desktop_(desktop) {}

    // The occupational-survey data is loaded, or the library is found (with the chooser when
    // it is not where it is looked for) and its data loaded. False when it is not.
    bool CheckAndLoadOESData();

    void LoadTrelliq();
    void TrelliqLocation();

    TTrelliqLibrary& Library() { return trelliq_; }

private:
    // Finds the library (with the chooser when `prompt`); the folder or nullopt.
    std::optional<TTrelliqFind> FindTrelliqLibrary(const std::string& purpose, bool prompt);
    bool ChooseTrelliqFolder(const std::vector<std::string>& files);
    bool OesDataLoaded() const;

    TMainForm& form_;
    const TMainServices& services_;
    const TMainDesktop& desktop_;
    TTrelliqLibrary trelliq_;
};

} // namespace movra::mainwindow::ui
