/*
 * Builds the widget behind each main window tab and wires it to the window's menus and to the
 * objects the tabs share. RunOpened comes first in a run: it makes the shared objects and
 * registers the settings loaders, savers and profile blocks. CreateView then picks a builder by
 * view number; the builder fills a set of callbacks (the seams), creates the form and, when a main
 * window is set, connects hooks and menu actions. The individual position, view state, sort
 * settings and area table belong to the services, so they outlast a closed tab. Menu changes made
 * for a view are tied to its lifetime and go with it.
 */
#include "ViewServices.h"

#include "base/MyExceptions.h"
#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "engine/TJobRemap.h"
#include "mainwindow/ui/THelpWindow.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TMainMenus.h"
#include "mainwindow/ui/TPosDes.h"
#include "platform/Folders.h"
#include "posnar/Posnar.h"
#include "refdata/areas/ui/TAreaDialogs.h"
#include "refdata/profile/ui/TCustomIndivProfForm.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"
#include "views/base/TPersonalFile.h"
#include "views/base/ui/TPersonalizeDialog.h"
#include "views/benchmark/ui/TBenchmarkListForm.h"
#include "views/experience/ui/TIndivProfileForm.h"
#include "views/geographic/ui/TAreaListForm.h"
#include "views/hybrid/ui/THybridForm.h"
#include "views/levels/ui/TSalByLevelForm.h"
#include "views/planning/ui/TSalPlanForm.h"
#include "views/table/ui/TTableGrid.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>

namespace movra::app {

namespace ex = movra::views::experience;
namespace lv = movra::views::levels;

namespace {

// The customized x-values of a position: the run's lists as "Customize Table" keeps them.
class TRunCustomValues final : public views::base::TXValueSource {
public:
    explicit TRunCustomValues(refdata::profile::TCustomVals& vals) : vals_(vals) {}
    // Refills the list for `pos` and returns its non-zero entries in order. With n = 4 and the
    // list 5, 0, 10, 20 the result is 5, 10, 20; with n = 0 it is empty.
    std::vector<double> Customized(const posformat::TAllPosDataRec& pos) override {
        // FillCol0 has to run before the list is read, since the list belongs to the run and may
        // still hold another position's values.
        const int n = vals_.FillCol0(pos);
        std::vector<double> out;
        // Bounded by the count and by the list's size, so a count larger than the list cannot
        // index past its end.
        for (int i = 0; i < n && i < static_cast<int>(vals_.BaseTableCol0Vals.size()); ++i)
            if (vals_.BaseTableCol0Vals[static_cast<std::size_t>(i)] != 0)
                out.push_back(vals_.BaseTableCol0Vals[static_cast<std::size_t>(i)]);
        return out;
    }

private:
    refdata::profile::TCustomVals& vals_;
};

// The description window's pages printed on the printer the view's print setup chose.
class TDesOnPrinter final : public mainwindow::ui::TDesReportView {
public:
    // Both processor callbacks capture `this`, so the object has to stay where it was built for as
    // long as its processor is in use. It keeps references to the description window and the
    // printer, and both must outlive it.
    TDesOnPrinter(mainwindow::ui::TPosDes& des, QPrinter& printer, QWidget* parent)
        : des_(des), printer_(printer), parent_(parent) {
        proc_.TemplateFolder = base::ProgramFilePath();
        proc_.OnVariable = [this](const reports::TVariable& v, reports::TVariableAnswer& a) {
            des_.AnswerVariable(v, a);
        };
        // Custom operation 1 is the description itself. It is handled twice, here when the report
        // reaches the event and in PrintReport when the page is painted, so the two ids have to
        // stay equal.
        proc_.OnCustom = [this](int id, const reports::TCustomOp& op) {
            if (id == 1)
                des_.PrintDesEvent(op);
        };
    }
    reports::TReportProcessor& ReportProcessor() override { return proc_; }
    // The three arguments are ignored, because the printer was already chosen when this object was
    // built.
    void PrintReport(bool, const QString&, const QString&) override {
        reports::ui::PrintReport(proc_, printer_, parent_, false,
                                 [this](QPainter& p, const reports::TCustomOp& op) {
                                     if (op.id == 1)
                                         des_.PaintDesPage(p, op);
                                 });
    }

private:
    mainwindow::ui::TPosDes& des_;
    QPrinter& printer_;
    QWidget* parent_;
    reports::TReportProcessor proc_;
};

} // namespace

TViewServices::TViewServices(TProfileServices& profile, base::TSettingsLists& lists,
                             platform::TMessages& messages)
    : profile_(profile), lists_(lists), messages_(messages) {}

// Defined here rather than in the header because the header only forward-declares TJobRemap, and
// destroying its unique_ptr needs the complete type.
TViewServices::~TViewServices() = default;

// The connection uses the form as its context and ends with it. Call this once for a form: a
// second call would connect the action again and open the dialog twice for one click. Null is
// allowed, and the builders then skip their menu work.
void TViewServices::SetForm(mainwindow::ui::TMainForm* form) {
    form_ = form;
    if (!form_)
        return;
    // The personal details belong to the run, not to a tab: every view prints them.
    QObject::connect(form_->ViewAction(mainwindow::ui::TViewAction::PersonalizeReport),
                     &QAction::triggered, form_, [this] { PersonalizeReport(); });
}

void TViewServices::PersonalizeReport() {
    views::base::ui::TPersonalizeDialog dialog(state_.personal, personalFile_, messages_, {},
                                               form_);
    dialog.exec();
}

// The lambdas registered here hold `run` by reference and `this`, so both must stay alive as long
// as the lists or the profile can call them. The order matters as well: the job remap is made
// before the blocks that are handed its pointer.
void TViewServices::RunOpened(session::TRunContext& run) {
    customValues_ = std::make_unique<TRunCustomValues>(run.CustomVals());
    // state_ keeps a bare pointer into customValues_, so it has to be set again whenever that
    // object is replaced.
    state_.customValues = customValues_.get();
    try {
        remap_ = std::make_unique<engine::TJobRemap>(run.DataFolder());
    } catch (const std::exception&) {
        remap_.reset(); // titles are then looked up as they stand
    }
    // The setting is stored as UTF-8, while the position code works with code page 1252 titles,
    // hence the conversion; the saver converts back. A missing title is passed on as an empty one,
    // and a missing sort byte leaves the current order alone.
    lists_.AddLoader(base::TLoaderSlot::IndivPosition, [this, &run](platform::TRegistry& reg) {
        const std::string title = base::Utf8ToCp1252(reg.ReadString("Indiv Position").value_or(""));
        InitIndividualPosition(run, title);
        // The sort order of the table's rows: 0 ascending, 1 descending (the default).
        if (const auto sort = reg.ReadByte("IProf Sort"))
            state_.descending = *sort != 0;
    });
    // The personal report details: the file of the setting "Personal File"; the default file
    // keeps the fields empty, and a file that cannot be read leaves them empty.
    lists_.AddLoader(base::TLoaderSlot::PersonalFile, [this](platform::TRegistry& reg) {
        personalFile_ = reg.ReadString("Personal File").value_or(views::base::kDefaultPersonalFile);
        // Cleared before the file is looked at, so details from an earlier personal file cannot
        // remain when the new one is the default or cannot be read.
        state_.personal = {};
        if (views::base::IsDefaultPersonalFile(personalFile_))
            return;
        try {
            state_.personal = views::base::LoadPersonalFile(personalFile_);
        } catch (const std::exception&) {
            // personalFile_ keeps its path after a failed read, so the saver writes the same
            // setting back. Clearing defaultFile marks the empty details as coming from a named
            // file rather than from the default one.
            state_.personal = {};
            state_.personal.defaultFile = false;
        }
    });
    // An empty path means no personal file has been set yet; the stored setting is then left
    // untouched instead of being overwritten with nothing.
    lists_.AddSaver(base::TSaverSlot::PersonalFile, [this](platform::TRegistry& reg) {
        if (!personalFile_.empty())
            reg.WriteString("Personal File", personalFile_);
        return true;
    });
    // The title is written only once the individual position has been set up, so a run that never
    // got that far keeps the stored one. The sort order is written in either case, as 1 for
    // descending and 0 for ascending, which the loader reads back the same way.
    lists_.AddSaver(base::TSaverSlot::IndivPosition, [this](platform::TRegistry& reg) {
        if (indivReady_)
            reg.WriteString("Indiv Position", base::Cp1252ToUtf8(indiv_.rec.name.Get()));
        reg.WriteByte("IProf Sort", state_.descending ? 1 : 0);
        return true;
    });
    // Block 2: the Benchmark List; after a save the open list takes the saved rows as its
    // snapshot.
    benchmark_.AddProfileBlock(run, remap_.get(), messages_, [this] {
        // openBenchmark_ is a QPointer and becomes null when the tab is destroyed. The cast then
        // gives null, and saving a profile with no list open does nothing here.
        if (auto* form =
                qobject_cast<views::benchmark::ui::TBenchmarkListForm*>(openBenchmark_.data()))
            form->View().RefreshSnapshot();
    });
    // Block 3: the Geographic List.
    areaTable_ = std::make_unique<views::geographic::TAreaTable>(run, messages_);
    // Registered when the run opens, not when the tab is first shown, so the block is in place for
    // profiles handled before the user ever visits the Geographic List.
    areaTable_->AddProfileBlock();
    // The pay grade tables, before any profile is loaded; block 9 carries the planning sheet's
    // tree and saves the tables with every profile.
    planPricer_ = std::make_unique<views::planning::TRunPlanPricer>(run);
    const std::string userFolder = platform::UserFolder();
    planData_.grades.LoadFromFile(userFolder, messages_);
    views::planning::TSalPlanSheet::AddProfileBlock(
        planData_, run.Profile(), messages_, userFolder,
        [this](const std::string& t) {
            // CheckTitle is given UTF-8 and its answer is converted back to the sheet's code page
            // 1252. Without a remap the title passes through unchanged.
            return remap_ ? base::Utf8ToCp1252(remap_->CheckTitle(base::Cp1252ToUtf8(t))) : t;
        },
        [this] {
            // An open planning tab has its tree rebuilt before the screen is updated, so the
            // update works on the new nodes. With the tab closed nothing needs refreshing.
            if (auto* form = qobject_cast<views::planning::ui::TSalPlanForm*>(openPlan_.data())) {
                form->FillTree();
                form->UpdateScreen();
            }
        });
    // Gives the profile block the position held by the open tab: the experience tab's if there is
    // one, otherwise the levels tab's, otherwise null. The pointer leads into the view, so it is
    // good only while that tab lives and should be fetched anew each time.
    indiv_.AddProfileBlock(run, remap_.get(), [this]() -> engine::TAllPosDataRec* {
        if (auto* form = qobject_cast<ex::ui::TIndivProfileForm*>(open_.data()))
            return &form->View().ThePosition;
        if (auto* form = qobject_cast<lv::ui::TSalByLevelForm*>(openLevels_.data()))
            return &form->View().ThePosition;
        return nullptr;
    });
}

void TViewServices::InitIndividualPosition(session::TRunContext& run, const std::string& title) {
    // Set before the attempt, so a failed start still counts as done and the builders do not try
    // again each time a tab opens. Only EMyException is absorbed below; other exceptions reach the
    // caller.
    indivReady_ = true;
    try {
        indiv_.InitAtStart(run, title, remap_.get(), messages_);
    } catch (const base::EMyException&) {
        // A release in which none of the start-up positions has survey data: the tab starts
        // without a position (the user picks one) instead of the program refusing to start.
        indiv_.rec = {};
    }
}

mainwindow::ui::TChildForm* TViewServices::CreatePlanningView(session::TRunContext& run,
                                                              QWidget* parent) {
    views::planning::ui::TSalPlanSeams seams;
    seams.sheet.showDescription = showDescription;
    seams.run = &run;
    seams.viewState = &state_;
    seams.description = description;
    seams.editOrgData = [this](int) {
        if (form_)
            form_->ChangeOrgData();
    };
    // Pay grade changes have two effects: this one marks the profile as modified, while
    // tablesChanged below writes the tables to the user's folder straight away.
    seams.grades.stored = [&run] { run.Profile().SetModified(true); };
    seams.currencyLabel = [&run]() -> std::string {
        if (!run.Profile().InternationalCity())
            return {};
        return "Values in " + run.ProfileAreas().CurrencyName(run.Profile().Data.City);
    };
    seams.grades.tablesChanged = [this] {
        planData_.grades.SaveToFile(platform::UserFolder(), messages_);
    };
    // The test is made when the tab is built, but the lambda calls the member later.
    // choosePosition must therefore stay set while the tab is open; if it is empty now, the sheet
    // gets no finder at all.
    if (choosePosition)
        seams.choosePosition = [this, &run](char letter) -> std::optional<std::string> {
            const auto id =
                choosePosition(indiv_.rec, letter, false,
                               run.ProfileAreas().CountryId(run.Profile().Data.City), false);
            if (!id)
                return std::nullopt;
            // The finder answers with a position id, but the sheet wants a title, so the id is
            // turned into its name. No id means no choice, and the sheet gets an empty optional.
            return posnar::PositionName(*id, false, false, true);
        };
    auto* view = new views::planning::ui::TSalPlanForm(planData_, *planPricer_, run.Profile(),
                                                       messages_, std::move(seams), form_, parent);
    openPlan_ = view;
    if (form_)
        form_->Hooks().OnUpdateScreen = [view] { view->UpdateScreen(); };
    return view;
}

// Views 2, 4 and 5 are tested first, each with its own conditions; 0, 1 and 3 share the set-up of
// the individual position. Null means no view: without a run, for an unknown number such as 6, for
// 4 when the run has no hybrids, and for 5 before RunOpened has made the pricer.
mainwindow::ui::TChildForm* TViewServices::CreateView(int viewNumber, QWidget* parent) {
    session::TRunContext* run = profile_.Run();
    if (run && viewNumber == 2)
        return CreateBenchmarkList(*run, parent);
    if (run && viewNumber == 4 && run->Hybrids())
        return CreateHybridView(*run, parent);
    if (run && viewNumber == 5 && planPricer_)
        return CreatePlanningView(*run, parent);
    if ((viewNumber != 0 && viewNumber != 1 && viewNumber != 3) || !run)
        return nullptr;
    // Covers the case where the settings loader has not run. The empty title stands for no
    // remembered position.
    if (!indivReady_)
        InitIndividualPosition(*run, "");
    if (viewNumber == 3)
        return CreateGeographicList(*run, parent);
    return viewNumber == 0 ? CreateExperienceView(*run, parent) : CreateLevelsView(*run, parent);
}

// Reads `description` at the moment of the call. If it is null, both description callbacks stay
// unset; if not, they keep the bare pointer, so the description window must outlive the views
// built with these seams.
views::base::ui::TViewPrintSeams TViewServices::PrintSeams() {
    views::base::ui::TViewPrintSeams seams;
    seams.printerSetup.personalize = [this](QWidget*) { PersonalizeReport(); };
    if (mainwindow::ui::TPosDes* des = description) {
        seams.descriptionState = [des]() -> views::base::TDescriptionState {
            if (!des->HoldsDescription())
                return {};
            return {posnar::MovraDesModified(des->PositionId, true), des->Modified};
        };
        seams.printDescriptions = [this, des](bool original, bool modified, QPrinter& printer) {
            // The adapter lives on the stack for one print job, which is enough because
            // PrintPosDes is given it by reference and the job's printer is valid only for this
            // call.
            TDesOnPrinter on(*des, printer, form_);
            des->PrintPosDes(on, original, modified, false, {}, {}, {}, {});
        };
    }
    return seams;
}

// Needs form_ to be set; both callers check it first. The hooks are single slots holding a bare
// view pointer, so each new view replaces the previous one's and they are valid only while that
// view lives. The menu connections use the view as context, and Qt drops them when it is
// destroyed.
template <class TForm> void TViewServices::BindPositionCommands(TForm* view) {
    form_->Hooks().OnUpdateScreen = [view] { view->UpdateScreen(); };
    form_->Hooks().OnFormKeyPress = [view](QChar& key) { view->OnFormKeyPress(key); };
    // The Edit menu's position commands reach the view while it lives.
    using mainwindow::ui::TViewAction;
    QObject::connect(form_->ViewAction(TViewAction::JobPosition), &QAction::triggered, view,
                     [view] { view->JobPosition(); });
    QObject::connect(form_->ViewAction(TViewAction::AlternateTitles), &QAction::triggered, view,
                     [view] { view->AlternateTitles(); });
}

mainwindow::ui::TChildForm* TViewServices::CreateExperienceView(session::TRunContext& runRef,
                                                                QWidget* parent) {
    session::TRunContext* run = &runRef;
    ex::ui::TIndivProfileSeams seams;
    // These callbacks are copied when the tab is built. Setting the members of the services
    // afterwards affects the next tab, not one already open.
    seams.view.showDescription = showDescription;
    seams.view.choosePosition = choosePosition;
    seams.view.postActivity = postActivity;
    seams.surveyData = surveyData;
    // The dots need the survey data package: the library found (asking where it is when it is
    // not found) and the profile area's data loaded.
    seams.scatter.surveyData = [this]() -> refdata::survey::TSurveyData* {
        if (!surveyData || !form_)
            return nullptr;
        if (!surveyData->Initialised() && !form_->CheckAndLoadOESData())
            return nullptr;
        // Asks the package again instead of relying on the form's answer, so the scatter view gets
        // a pointer only when the data is really initialised.
        return surveyData->Initialised() ? surveyData : nullptr;
    };
    seams.editOrgData = [this](int) {
        if (form_)
            form_->ChangeOrgData();
    };
    seams.editPayPeriod = [this] { return profile_.EditPayPeriod() == platform::mrOk; };
    seams.customizeTable = [this, run](const engine::TAllPosDataRec& pos, int startRow) {
        return refdata::profile::ui::CustomizeTable(run->CustomVals(), pos, startRow, {}, form_) ==
               platform::mrOk;
    };
    seams.print = PrintSeams();
    auto* view = new ex::ui::TIndivProfileForm(*run, state_, indiv_, messages_, seams, parent);
    open_ = view;
    if (form_) {
        BindPositionCommands(view);
        form_->Hooks().OnShowOrgDataAndGraph = [view](bool on) { view->OnShowOrgDataAndGraph(on); };
        // Made while "&Organization Data and Graph" is unchecked, the tab opens without them.
        view->OnShowOrgDataAndGraph(form_->ViewOrgGraphChecked());
        // Options > Customize Table is offered while a view with a table is shown.
        using mainwindow::ui::TViewAction;
        QAction* customize = form_->ViewAction(TViewAction::CustomizeTable);
        customize->setVisible(true);
        QObject::connect(customize, &QAction::triggered, view, [view] { view->CustomizeTable(0); });
        // The destroyed signal comes from the QObject destructor, when the form's own part is
        // already gone. The handler therefore touches only the captured action and never the view.
        QObject::connect(view, &QObject::destroyed, customize,
                         [customize] { customize->setVisible(false); });
        // View > "Survey Participants", merged into the main View menu while the view lives.
        if (QAction* methodology = form_->MenuAction(QStringLiteral("&View/&Methodology")))
            if (auto* viewMenu = qobject_cast<QMenu*>(methodology->parent())) {
                // Owned by the view, not by the menu: addAction does not take ownership, and
                // deleting an action removes it from the menus it is in. Closing the tab thus
                // takes the entry away without further code.
                auto* participants = new QAction(QStringLiteral("Survey Participants"), view);
                participants->setObjectName(QStringLiteral("Survey Participants"));
                viewMenu->addAction(participants);
                QObject::connect(participants, &QAction::triggered, view,
                                 [view] { view->SurveyParticipants(); });
            }
        // Options > Percentiles while the tab lives (the menu goes with the view).
        if (QMenu* options = form_->OptionsMenu())
            options->addMenu(view->PercentilesMenu());
    }
    return view;
}

mainwindow::ui::TChildForm* TViewServices::CreateLevelsView(session::TRunContext& run,
                                                            QWidget* parent) {
    lv::ui::TSalByLevelSeams seams;
    seams.view.showDescription = showDescription;
    seams.view.choosePosition = choosePosition;
    seams.view.postActivity = postActivity;
    seams.editOrgData = [this](int) {
        if (form_)
            form_->ChangeOrgData();
    };
    seams.editPayPeriod = [this] { return profile_.EditPayPeriod() == platform::mrOk; };
    seams.surveyData = surveyData;
    seams.print = PrintSeams();
    // "Definition of Levels": the tab's help page, which defines them.
    seams.showLevelDefinitions = [this] {
        auto* help = new mainwindow::ui::THelpWindow(form_);
        // A shown help window deletes itself on closing. If the topic is not found the window is
        // never shown, so the branch below has to delete it.
        help->setAttribute(Qt::WA_DeleteOnClose);
        const std::string folder = mainwindow::ui::ProgramHelpFolder();
        if (!help->ShowTopic(lv::ui::TSalByLevelForm::kHelpTopic, folder)) {
            delete help;
            messages_.Information(mainwindow::ui::HelpMissingText(folder));
            return;
        }
        help->show();
    };
    auto* view = new lv::ui::TSalByLevelForm(run, state_, indiv_, messages_, seams, parent);
    openLevels_ = view;
    if (mainwindow::ui::TPosDes* des = description) {
        // The survey description carries the definition of levels while the levelled layout
        // is on show; the view showed its description before it was known, so it shows it
        // again.
        des->levelsQuery = [this] {
            // Looks the tab up through openLevels_ on each query instead of capturing the view.
            // The description window keeps this callback after the tab closes, and the answer is
            // then false.
            auto* open = qobject_cast<lv::ui::TSalByLevelForm*>(openLevels_.data());
            return open && open->View().ScreenVer() == 1;
        };
        if (!view->View().NoData() && showDescription)
            showDescription(view->View().ThePosition.id);
    }
    if (form_) {
        BindPositionCommands(view);
        // The view has no graph: the organization panel is always shown, and the graph's
        // and the table's items go while it is open.
        form_->Hooks().OnShowOrgDataAndGraph = [](bool) {};
        using mainwindow::ui::TViewAction;
        QAction* customize = form_->ViewAction(TViewAction::CustomizeTable);
        // In this view the "Customize Table" command opens the pay period dialog, unlike the
        // experience view, where it edits the table's values.
        QObject::connect(customize, &QAction::triggered, view, [view] { view->PayPeriodDialog(); });
        std::vector<QAction*> hidden;
        if (QAction* org = form_->Menus().OrgGraphItem())
            hidden.push_back(org);
        if (QMenu* graph = form_->Menus().GraphOptionsMenu())
            hidden.push_back(graph->menuAction());
        for (QAction* a : hidden)
            a->setVisible(false);
        // The list is captured by value, so exactly the items hidden above are shown again. With
        // the form as context, nothing runs if the window goes first.
        QObject::connect(view, &QObject::destroyed, form_, [hidden] {
            for (QAction* a : hidden)
                a->setVisible(true);
        });
    }
    return view;
}

mainwindow::ui::TChildForm* TViewServices::CreateHybridView(session::TRunContext& run,
                                                            QWidget* parent) {
    namespace hui = views::hybrid::ui;
    // CreateView returns to this builder before its own set-up of the individual position, so it
    // is done here; the Benchmark List does the same.
    if (!indivReady_)
        InitIndividualPosition(run, "");
    hui::THybridFormSeams seams;
    seams.view.showDescription = showDescription;
    seams.view.choosePosition = choosePosition;
    seams.print = PrintSeams();
    seams.surveyData = surveyData;
    seams.editPayPeriod = [this] { return profile_.EditPayPeriod() == platform::mrOk; };
    // Returns a copy, so the view cannot change the shared position through it. Changes go through
    // setIndividualPosition, which replaces the record the other tabs are built from.
    seams.hybrid.individualPosition = [this] { return indiv_.rec; };
    seams.hybrid.setIndividualPosition = [this](const engine::TAllPosDataRec& rec) {
        indiv_.rec = rec;
    };
    mainwindow::ui::TMainForm* main = form_;
    seams.hybrid.recreating = [main] { return main && main->RecreatingChildForm(); };
    // Null without a window or when the menu has no such item; printEnabled is then left unset.
    QAction* print = form_ ? form_->MenuAction(QStringLiteral("&File/&Print")) : nullptr;
    if (print)
        seams.printEnabled = [print](bool on) { print->setEnabled(on); };
    auto* view = new hui::THybridForm(run, state_, tableState_, hybridState_, messages_,
                                      std::move(seams), parent);
    if (!form_)
        return view;
    form_->Hooks().OnUpdateScreen = [view] { view->UpdateScreen(); };
    using mainwindow::ui::TViewAction;
    QObject::connect(form_->ViewAction(TViewAction::JobPosition), &QAction::triggered, view,
                     [view] { view->JobPosition(); });
    // The Edit menu's table items are this view's while it lives ("Insert Row" hidden).
    form_->TableEditMenusVisible(true);
    QAction* insert = form_->ViewAction(TViewAction::InsertRow);
    if (insert)
        insert->setVisible(false);
    const std::pair<TViewAction, void (hui::THybridForm::*)()> table[] = {
        {TViewAction::DeleteRow, &hui::THybridForm::DeleteRow},
        {TViewAction::ClearTable, &hui::THybridForm::ClearTable},
        {TViewAction::EditTableCell, &hui::THybridForm::EditCell}};
    // The init-capture `slot = slot` makes a copy of the member pointer, because a structured
    // binding cannot be captured by name before C++20.
    for (const auto& [which, slot] : table)
        QObject::connect(form_->ViewAction(which), &QAction::triggered, view,
                         [view, slot = slot] { (view->*slot)(); });
    // Undoes the menu changes made for this view. Print is enabled again regardless of its state,
    // since the view may have turned it off through printEnabled.
    QObject::connect(view, &QObject::destroyed, main, [main, insert, print] {
        main->TableEditMenusVisible(false);
        if (insert)
            insert->setVisible(true);
        if (print)
            print->setEnabled(true);
    });
    form_->Hooks().OnShowOrgDataAndGraph = [view](bool on) { view->OnShowOrgDataAndGraph(on); };
    if (QAction* orgGraph = form_->Menus().OrgGraphItem())
        view->OnShowOrgDataAndGraph(orgGraph->isChecked());
    // The view's own items go into the main menus and leave with the view.
    if (QAction* file = form_->MenuAction(QStringLiteral("&File")); file && file->menu()) {
        QMenu* m = file->menu();
        // Goes in before the fourth entry of the File menu. With fewer than four entries value(3)
        // gives null, and insertAction then appends, so a short menu is no error.
        m->insertAction(m->actions().value(3), view->SaveTableAction());
    }
    if (QAction* viewMenu = form_->MenuAction(QStringLiteral("&View"));
        viewMenu && viewMenu->menu()) {
        QMenu* m = viewMenu->menu();
        // addSeparator makes the menu the separator's parent. Moving it to the view makes it
        // disappear with the tab instead of piling up each time one is opened.
        m->addSeparator()->setParent(view);
        for (QAction* a : view->FindMenu()->actions())
            m->addAction(a);
    }
    return view;
}

mainwindow::ui::TChildForm* TViewServices::CreateBenchmarkList(session::TRunContext& run,
                                                               QWidget* parent) {
    namespace bmui = views::benchmark::ui;
    if (!indivReady_)
        InitIndividualPosition(run, "");
    bmui::TBenchmarkListSeams seams;
    seams.view.showDescription = showDescription;
    seams.view.choosePosition = choosePosition;
    seams.editOrgData = [this](int) {
        if (form_)
            form_->ChangeOrgData();
    };
    seams.editPayPeriod = [this] { return profile_.EditPayPeriod() == platform::mrOk; };
    seams.print = PrintSeams();
    seams.benchmark.setIndividualPosition = [this](const engine::TAllPosDataRec& rec) {
        indiv_.rec = rec;
    };
    seams.benchmark.showNotFound = [this](const std::string& file,
                                          const std::vector<std::string>& lines) {
        // Lives only until ShowImportNotFound returns, so the dialog must be finished by then. The
        // callback passed below asks for a file name, and an empty optional tells the dialog the
        // user cancelled.
        refdata::areas::ui::TAreaDialogServices services;
        services.messages = &messages_;
        refdata::areas::ui::ShowImportNotFound(
            form_, lines, file, services, [](QWidget* owner) -> std::optional<std::string> {
                const QString chosen = QFileDialog::getSaveFileName(
                    owner, QStringLiteral("Save Jobs Not Found"), QString(),
                    QStringLiteral("Comma Separated Value (CSV) File (*.csv);;Text File (*.txt)"));
                if (chosen.isEmpty())
                    return std::nullopt;
                return chosen.toStdString();
            });
    };
    auto* view = new bmui::TBenchmarkListForm(run, state_, tableState_, benchmark_, messages_,
                                              seams, parent);
    // The callback that RunOpened gave to the profile block finds the list through this pointer;
    // without it a save would not refresh the list's snapshot.
    openBenchmark_ = view;
    if (!form_)
        return view;
    form_->Hooks().OnUpdateScreen = [view] { view->UpdateScreen(); };
    form_->Hooks().OnShowOrgDataAndGraph = [view](bool on) { view->OnShowOrgDataAndGraph(on); };
    // A list opened while "&Organization Data and Graph" is unchecked opens without them.
    view->OnShowOrgDataAndGraph(form_->ViewOrgGraphChecked());
    using mainwindow::ui::TViewAction;
    QObject::connect(form_->ViewAction(TViewAction::JobPosition), &QAction::triggered, view,
                     [view] { view->JobPosition(); });
    // The Edit menu's table items are this view's while it lives.
    form_->TableEditMenusVisible(true);
    const std::pair<TViewAction, void (bmui::TBenchmarkListForm::*)()> table[] = {
        {TViewAction::InsertRow, &bmui::TBenchmarkListForm::InsertRow},
        {TViewAction::DeleteRow, &bmui::TBenchmarkListForm::DeleteRow},
        {TViewAction::ClearTable, &bmui::TBenchmarkListForm::ClearTable},
        {TViewAction::EditTableCell, &bmui::TBenchmarkListForm::EditCell}};
    for (const auto& [which, slot] : table)
        QObject::connect(form_->ViewAction(which), &QAction::triggered, view,
                         [view, slot = slot] { (view->*slot)(); });
    mainwindow::ui::TMainForm* main = form_;
    QObject::connect(view, &QObject::destroyed, main,
                     [main] { main->TableEditMenusVisible(false); });
    // The view's own items go into the main menus and leave with the view.
    if (QAction* file = form_->MenuAction(QStringLiteral("&File")); file && file->menu()) {
        QMenu* m = file->menu();
        m->insertAction(m->actions().value(3), view->ImportAction());
    }
    if (QAction* viewMenu = form_->MenuAction(QStringLiteral("&View"));
        viewMenu && viewMenu->menu()) {
        QMenu* m = viewMenu->menu();
        m->addAction(view->IndustryListAction());
        m->addSeparator()->setParent(view);
        for (QAction* a : view->FindMenu()->actions())
            m->addAction(a);
    }
    if (QMenu* options = form_->OptionsMenu())
        options->addMenu(view->SortMenu());
    return view;
}

mainwindow::ui::TChildForm* TViewServices::CreateGeographicList(session::TRunContext& run,
                                                                QWidget* parent) {
    namespace geo = views::geographic;
    // Normally RunOpened has made the table already. Making it only when it is absent keeps the
    // rows from one opening of the tab to the next and registers its profile block just once.
    if (!areaTable_) {
        areaTable_ = std::make_unique<geo::TAreaTable>(run, messages_);
        areaTable_->AddProfileBlock();
    }
    geo::ui::TAreaListSeams seams;
    seams.editOrgData = [this](int) {
        if (form_)
            form_->ChangeOrgData();
    };
    seams.view.showDescription = showDescription;
    seams.view.choosePosition = choosePosition;
    seams.print = PrintSeams();
    seams.surveyData = surveyData;
    seams.sorts = &tableState_;
    seams.editPayPeriod = [this] { return profile_.EditPayPeriod() == platform::mrOk; };
    seams.zipRecords = [&run]() -> std::optional<std::vector<refdata::areas::TZipCodeFileRec>> {
        try {
            return refdata::areas::ReadZipFile(run.DataFolder());
        } catch (const std::exception&) {
            return std::nullopt; // a damaged ZIP file: ZIP codes are not used
        }
    };
    auto* view = new geo::ui::TAreaListForm(run, state_, *areaTable_, indiv_.rec, messages_,
                                            std::move(seams), parent);
    // The table outlives the tab, so the callback holds a QPointer and does nothing once the form
    // is gone.
    areaTable_->onLoadedOrSaved = [form = QPointer<geo::ui::TAreaListForm>(view)] {
        if (form)
            form->View().TakeSnapshot();
    };
    // This connection has no context object and captures the bare table pointer, so the table must
    // still exist when the view is destroyed.
    QObject::connect(view, &QObject::destroyed,
                     [table = areaTable_.get()] { table->onLoadedOrSaved = nullptr; });
    if (form_) {
        form_->Hooks().OnUpdateScreen = [view] { view->UpdateScreen(); };
        form_->Hooks().OnFormKeyPress = [view](QChar& key) { view->OnFormKeyPress(key); };
        form_->Hooks().OnShowOrgDataAndGraph = [view](bool on) { view->OnShowOrgDataAndGraph(on); };
        view->OnShowOrgDataAndGraph(form_->ViewOrgGraphChecked());
        using mainwindow::ui::TViewAction;
        form_->TableEditMenusVisible(true);
        QObject::connect(form_->ViewAction(TViewAction::JobPosition), &QAction::triggered, view,
                         [view] { view->JobPosition(); });
        QObject::connect(form_->ViewAction(TViewAction::AlternateTitles), &QAction::triggered, view,
                         [view] { view->AlternateTitles(); });
        QObject::connect(form_->ViewAction(TViewAction::InsertRow), &QAction::triggered, view,
                         [view] { view->InsertRow(); });
        QObject::connect(form_->ViewAction(TViewAction::DeleteRow), &QAction::triggered, view,
                         [view] { view->DeleteRow(); });
        QObject::connect(form_->ViewAction(TViewAction::ClearTable), &QAction::triggered, view,
                         [view] { view->ClearTable(); });
        auto* menus = form_;
        QObject::connect(view, &QObject::destroyed, form_,
                         [menus] { menus->TableEditMenusVisible(false); });
        // The view's own items merged into the main menus; they go with the view.
        auto* enterArea = new QAction(QStringLiteral("Enter &New Area"), view);
        QObject::connect(enterArea, &QAction::triggered, view, [view] { view->EnterNewArea(); });
        // The anchor's path begins with "&Edit", so finding it shows that the menu exists, and the
        // second lookup is used without a test. Without the anchor the command is not added to the
        // menu. The import entry below follows the same pattern.
        if (QAction* before = form_->MenuAction(QStringLiteral("&Edit/&Organization Data")))
            form_->MenuAction(QStringLiteral("&Edit"))->menu()->insertAction(before, enterArea);
        auto* import = new QAction(QStringLiteral("Import"), view);
        QObject::connect(import, &QAction::triggered, view, [view] { view->Import(); });
        if (QAction* before = form_->MenuAction(QStringLiteral("&File/&Load Organization Data")))
            form_->MenuAction(QStringLiteral("&File"))->menu()->insertAction(before, import);
        // Picks the context menu's commands by the start of their visible text. "Find Next" would
        // be taken, while "&Find Next" would not, because the mnemonic sign is part of the text.
        // Renaming such a command can therefore drop it from the View menu.
        if (QAction* viewMenu = form_->MenuAction(QStringLiteral("&View")))
            for (QAction* a : view->ContextMenu()->actions())
                if (a->text().startsWith(QStringLiteral("Find ")) ||
                    a->text().startsWith(QStringLiteral("Go to ")))
                    viewMenu->menu()->addAction(a);
        if (QMenu* options = form_->Menus().OptionsMenu())
            options->addAction(view->SortMenuAction());
    }
    return view;
}

} // namespace movra::app
