#pragma once
// The analysis views of the main window's tabs over the program's run: the factory the
// window asks for a tab's view, and the run objects the views share (the view state of the
// run and the individual position with its setting and profile block).
//
// Views the factory does not build yet stay the window's placeholders.

#include "ProfileServices.h"
#include "base/TSettingsLists.h"
#include "mainwindow/ui/TViewFactory.h"
#include "refdata/survey/TSurveyData.h"
#include "views/base/TBaseView.h"
#include "views/base/TXValues.h"
#include "views/experience/TIndividualPosition.h"

#include <QPointer>
#include <memory>

namespace movra::mainwindow::ui {
class TMainForm;
}
namespace movra::engine {
class TJobRemap;
}

namespace movra::app {

class TViewServices final : public mainwindow::ui::TViewFactory {
public:
    // Every argument must outlive the services.
    TViewServices(TProfileServices& profile, base::TSettingsLists& lists,
                  platform::TMessages& messages);
    ~TViewServices() override;

    void SetForm(mainwindow::ui::TMainForm* form);
    // Once the run is open: the individual position's setting ("Indiv Position") and its
    // block of the profile file, and the personal report file ("Personal File").
    void RunOpened(session::TRunContext& run);

    mainwindow::ui::TChildForm* CreateView(int viewNumber, QWidget* parent) override;
    // "Personalize Report": the personal details the reports print and the current personal
    // file (File menu).
    void PersonalizeReport();

    // Shows a position's description in the description window. Empty: not shown.
    std::function<void(std::uint16_t id)> showDescription;
    // The position finder ("Enter New Job") the views open. Empty: choosing a position says
    // it is not available.
    decltype(views::base::TViewSeams::choosePosition) choosePosition;
    // The run's survey data package. Null: the survey commands are not available.
    refdata::survey::TSurveyData* surveyData = nullptr;

private:
    void InitIndividualPosition(session::TRunContext& run, const std::string& title);

    TProfileServices& profile_;
    base::TSettingsLists& lists_;
    platform::TMessages& messages_;
    mainwindow::ui::TMainForm* form_ = nullptr;
    views::base::TViewRunState state_;
    // The views' customized x-values: the run's "Customize Table" lists.
    std::unique_ptr<views::base::TXValueSource> customValues_;
    views::experience::TIndividualPosition indiv_;
    std::unique_ptr<engine::TJobRemap> remap_;
    bool indivReady_ = false;
    std::string personalFile_; // the current personal report file ("Personal File")
    QPointer<QWidget> open_;   // the open "Salaries By Experience/Size" tab
};

} // namespace movra::app
