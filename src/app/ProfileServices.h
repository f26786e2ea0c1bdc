#pragma once
// The run of the main program (session::TRunContext) and the main window's commands over its
// profile and areas (organization data, pay period, profile files, folder update, exchange
// rate, area filter).
//
// The run is made once the main window starts (Open, in its position-data step: the position
// library shows its splash screen, the area database its wait box over the window); the
// profile's settings loader and saver and the area database's join the settings lists then,
// and the profile is initialized before the first view is built.

#include "base/TSettingsLists.h"
#include "engine/TCalcSettings.h"
#include "mainwindow/ui/TMainServices.h"
#include "session/TRunContext.h"

#include <memory>
#include <string>

namespace movra::mainwindow::ui {
class TMainForm;
}

namespace movra::app {

class TProfileServices {
public:
    // `messages` shows the engine's boxes; every argument must outlive the services.
    TProfileServices(base::TSettingsLists& lists, engine::TCalcSettings& calc,
                     std::string commandLineProfile, platform::TMessages& messages);
    ~TProfileServices();

    // Start-up steps: the run over `dataFolder` (the position data, the industry file, the
    // area database, the profile object, whose settings loader and saver join the lists), and
    // before the first view, the profile. File errors pass to the caller: start-up ends.
    void Open(const std::string& dataFolder);
    void Initialize();
    // The run once Open succeeded; null before.
    session::TRunContext* Run() { return run_.get(); }

    // Fills the main window's services; the form is known only after it is created.
    void Bind(mainwindow::ui::TMainServices& services);
    void SetForm(mainwindow::ui::TMainForm* form);

private:
    base::TSettingsLists& lists_;
    engine::TCalcSettings& calc_;
    std::string commandLineProfile_;
    platform::TMessages& messages_;
    mainwindow::ui::TMainForm* form_ = nullptr;
    std::unique_ptr<session::TRunContext> run_;
};

} // namespace movra::app
