#pragma once
// The run of the main program (session::TRunContext) and the main window's required services
// over it: its start-up steps, and the commands over its profile and areas (organization
// data, pay period, mean or median, profile files, folder update, exchange rate, area filter).
//
// The run is made once the main window starts (Open, in its position-data step: the position
// library shows its splash screen, the area database its wait box over the window); the
// profile's settings loader and saver and the area database's join the settings lists then,
// and the profile is initialized before the first view is built. A command over the profile
// or the areas before the run is open is a programming error: it raises std::logic_error.

#include "base/TSettingsLists.h"
#include "engine/TCalcSettings.h"
#include "mainwindow/ui/TAreaCommands.h"
#include "mainwindow/ui/TProfileCommands.h"
#include "mainwindow/ui/TRunNotices.h"
#include "mainwindow/ui/TStartupSteps.h"
#include "mainwindow/ui/TUserAverages.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/areas/ui/TAreaDialogs.h"
#include "session/TRunContext.h"

#include <functional>
#include <memory>
#include <string>

namespace movra::mainwindow::ui {
class TMainForm;
}

namespace movra::app {

class TProfileServices final : public mainwindow::ui::TStartupSteps,
                               public mainwindow::ui::TProfileCommands,
                               public mainwindow::ui::TAreaCommands,
                               public mainwindow::ui::TUserAverages,
                               public mainwindow::ui::TRunNotices {
public:
    // `messages` shows the engine's boxes; every argument must outlive the services.
    TProfileServices(base::TSettingsLists& lists, engine::TCalcSettings& calc,
                     std::string commandLineProfile, platform::TMessages& messages);
    ~TProfileServices() override;

    // The main window, known only after it is created (the status bar, the dialogs' owner).
    void SetForm(mainwindow::ui::TMainForm* form);
    // Told as each start-up step is done (the start-up benchmark's clock). Optional.
    std::function<void(const char* step)> stepDone;
    // The run once it is open; null before.
    session::TRunContext* Run() const { return run_.get(); }
    // Told once the run is open, before the profile is initialized: the views' run objects
    // register their profile blocks there. Empty: nobody is told.
    std::function<void(session::TRunContext&)> onRunOpened;

    // TStartupSteps: the run over the program's folder, which is told to the position library
    // as this process's main window; the data date is the position database's.
    double LoadPositionData() override;
    void InitializeProfile(int firstTab) override;

    // TProfileCommands
    bool LoadOrgData() override;
    void SaveOrgData() override;
    platform::TModalResult EditOrgData() override;
    int UpdateOrgFolder(const std::string& folder) override;
    platform::TModalResult EditPayPeriod() override;
    void FlipMeanMedian() override;
    bool MedianShown() const override;

    // TAreaCommands
    mainwindow::ui::TExchangeRate ExchangeRate() const override;
    int AreaFilter() const override;
    void SetAreaFilter(int filter) override;

    // TUserAverages: the editor over the run's averages; OK with an average chosen makes it
    // the organization's area.
    platform::TModalResult EditUserAverage() override;
    void RestoreUserAverages() override;
    bool HasDeletedUserAverages() const override;

    // The run's notices: message 1027 reloads the hybrid jobs the library's editor saved; a new
    // view clears the certified analysis; there is no activity recorder to flush yet.
    void ReloadHybridJobs() override;
    void ClearCertAnal() override;
    void FlushActivity() override {
        if (flushActivity)
            flushActivity();
    }
    // What the activity recorder holds is written after every view switch. Optional.
    std::function<void()> flushActivity;

private:
    // The run over `dataFolder` (the position data, the industry file, the area database, the
    // profile object, whose settings loader and saver join the lists), and before the first
    // view, the profile. File errors pass to the caller: start-up ends.
    void Open(const std::string& dataFolder);
    void Initialize();
    // The run; raises std::logic_error before Open succeeded.
    session::TRunContext& OpenRun() const;

    // What the area dialogs need: the boxes, the radius memory and the ZIP file.
    refdata::areas::ui::TAreaDialogServices AreaDialogServices(session::TRunContext& run);

    refdata::areas::TRadiusMemory radius_; // the radius dialog's centre and miles
    base::TSettingsLists& lists_;
    engine::TCalcSettings& calc_;
    std::string commandLineProfile_;
    platform::TMessages& messages_;
    mainwindow::ui::TMainForm* form_ = nullptr;
    std::unique_ptr<session::TRunContext> run_;
};

} // namespace movra::app
