#pragma once
// The organization profile, the industry file and the area database of the run, and the main
// window's commands over them (organization data, pay period, profile files, folder update,
// exchange rate, area filter).
//
// They come up once the position data is loaded (the profile reads its last file with the
// settings) and the profile is initialized before the first view is built.

#include "base/TSettingsLists.h"
#include "engine/TCalcSettings.h"
#include "mainwindow/ui/TMainServices.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/profile/OrgAreas.h"
#include "refdata/profile/TOrgData.h"

#include <memory>
#include <string>

namespace movra::mainwindow::ui {
class TMainForm;
}

namespace movra::app {

class TProfileServices {
public:
    TProfileServices(base::TSettingsLists& lists, engine::TCalcSettings& calc,
                     std::string commandLineProfile);
    ~TProfileServices();

    // Start-up steps: after the position data is loaded (the industry file, the area database
    // and the profile object, whose settings loader and saver join the lists), and before the
    // first view. File errors pass to the caller: start-up ends.
    void Open(const std::string& dataFolder);
    void Initialize();

    // Fills the main window's services; the form is known only after it is created.
    void Bind(mainwindow::ui::TMainServices& services);
    void SetForm(mainwindow::ui::TMainForm* form);

private:
    base::TSettingsLists& lists_;
    engine::TCalcSettings& calc_;
    std::string commandLineProfile_;
    mainwindow::ui::TMainForm* form_ = nullptr;
    std::unique_ptr<refdata::areas::TAreaDBase> db_;
    std::unique_ptr<refdata::profile::TAreaDBaseOrgAreas> areas_;
    std::unique_ptr<refdata::industry::TSicFile> sic_;
    std::unique_ptr<refdata::profile::TOrgData> org_;
};

} // namespace movra::app
