#pragma once
// The organization profile, the industry file and the area database of the run, and the main
// window's commands over them (organization data, pay period, profile files, folder update,
// exchange rate, area filter).
//
// They come up once the position data is loaded (the profile reads its last file with the
// settings) and the profile is initialized before the first view is built.

#include "engine/TCalcSettings.h"
#include "refdata/OrgAreas.h"
#include "refdata/TAreaDBase.h"
#include "refdata/TOrgData.h"
#include "refdata/TSicFile.h"
#include "shell/TSettingsLists.h"
#include "shell/ui/TMainServices.h"

#include <memory>
#include <string>

namespace movra::shell::ui {
class TMainForm;
}

namespace movra::app {

class TProfileServices {
public:
    TProfileServices(shell::TSettingsLists& lists, engine::TCalcSettings& calc,
                     std::string commandLineProfile);
    ~TProfileServices();

    // Start-up steps: after the position data is loaded (the industry file, the area database
    // and the profile object, whose settings loader and saver join the lists), and before the
    // first view. File errors pass to the caller: start-up ends.
    void Open(const std::string& dataFolder);
    void Initialize();

    // Fills the main window's services; the form is known only after it is created.
    void Bind(shell::ui::TMainServices& services);
    void SetForm(shell::ui::TMainForm* form);

private:
    shell::TSettingsLists& lists_;
    engine::TCalcSettings& calc_;
    std::string commandLineProfile_;
    shell::ui::TMainForm* form_ = nullptr;
    std::unique_ptr<refdata::TAreaDBase> db_;
    std::unique_ptr<refdata::TAreaDBaseOrgAreas> areas_;
    std::unique_ptr<refdata::TSicFile> sic_;
    std::unique_ptr<refdata::TOrgData> org_;
};

} // namespace movra::app
