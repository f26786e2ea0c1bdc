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
#include "views/base/ui/ViewPrinting.h"
#include "views/benchmark/TBenchmarkList.h"
#include "views/experience/TIndividualPosition.h"
#include "views/geographic/TAreaTable.h"
#include "views/hybrid/THybridView.h"
#include "views/planning/TPlanPricer.h"
#include "views/planning/TSalPlanSheet.h"
#include "views/table/TTableBase.h"

#include <QPointer>
#include <memory>

namespace movra::mainwindow::ui {
class TMainForm;
class TPosDes;
} // namespace movra::mainwindow::ui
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
    // The views' activity posts (TViewSeams::postActivity). Empty: not recorded.
    decltype(views::base::TViewSeams::postActivity) postActivity;
    // The description window, whose descriptions the views print. Null: they are not printed.
    mainwindow::ui::TPosDes* description = nullptr;
    // The run's survey data package. Null: the survey commands are not available.
    refdata::survey::TSurveyData* surveyData = nullptr;

private:
    mainwindow::ui::TChildForm* CreateExperienceView(session::TRunContext& run, QWidget* parent);
    mainwindow::ui::TChildForm* CreateLevelsView(session::TRunContext& run, QWidget* parent);
    // File > Print of the views: the description window's parts and "Personalize Report".
    views::base::ui::TViewPrintSeams PrintSeams();
    // The view's position commands of the Edit menu and the key hook.
    template <class TForm> void BindPositionCommands(TForm* view);
    mainwindow::ui::TChildForm* CreateBenchmarkList(session::TRunContext& run, QWidget* parent);
    void InitIndividualPosition(session::TRunContext& run, const std::string& title);
    mainwindow::ui::TChildForm* CreateGeographicList(session::TRunContext& run, QWidget* parent);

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
    std::string personalFile_;     // the current personal report file ("Personal File")
    QPointer<QWidget> open_;       // the open "Salaries By Experience/Size" tab
    QPointer<QWidget> openLevels_; // the open "Salaries By Level" tab
    // The Benchmark List of the run (block 2 of the profile files) and the table views'
    // remembered sort settings.
    views::benchmark::TBenchmarkList benchmark_;
    views::table::TTableRunState tableState_;
    QPointer<QWidget> openBenchmark_; // the open "Benchmark List" tab
    // The Geographic List's rows for the run (block 3 of the profile file).
    std::unique_ptr<views::geographic::TAreaTable> areaTable_;
    // The salary planning sheet's tree and pay grade tables, kept for the run, and the open
    // "Salary Planning" tab.
    views::planning::TSalPlanData planData_;
    std::unique_ptr<views::planning::TRunPlanPricer> planPricer_;
    QPointer<QWidget> openPlan_;
    mainwindow::ui::TChildForm* CreatePlanningView(session::TRunContext& run, QWidget* parent);
    // The "Hybrid Jobs" tab (view 4) and what it keeps for the run.
    mainwindow::ui::TChildForm* CreateHybridView(session::TRunContext& run, QWidget* parent);
    views::hybrid::THybridViewState hybridState_;
};

} // namespace movra::app
