#include "ViewServices.h"

#include "base/MyExceptions.h"
#include "base/TextEncoding.h"
#include "engine/TJobRemap.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TMainMenus.h"
#include "refdata/profile/ui/TCustomIndivProfForm.h"
#include "views/base/TPersonalFile.h"
#include "views/base/ui/TPersonalizeDialog.h"
#include "views/experience/ui/TIndivProfileForm.h"

#include <QAction>
#include <QMenu>

namespace movra::app {

namespace ex = movra::views::experience;

namespace {

// The customized x-values of a position: the run's lists as "Customize Table" keeps them.
class TRunCustomValues final : public views::base::TXValueSource {
public:
    explicit TRunCustomValues(refdata::profile::TCustomVals& vals) : vals_(vals) {}
    std::vector<double> Customized(const posformat::TAllPosDataRec& pos) override {
        const int n = vals_.FillCol0(pos);
        std::vector<double> out;
        for (int i = 0; i < n && i < static_cast<int>(vals_.BaseTableCol0Vals.size()); ++i)
            if (vals_.BaseTableCol0Vals[static_cast<std::size_t>(i)] != 0)
                out.push_back(vals_.BaseTableCol0Vals[static_cast<std::size_t>(i)]);
        return out;
    }

private:
    refdata::profile::TCustomVals& vals_;
};

} // namespace

TViewServices::TViewServices(TProfileServices& profile, base::TSettingsLists& lists,
                             platform::TMessages& messages)
    : profile_(profile), lists_(lists), messages_(messages) {}

TViewServices::~TViewServices() = default;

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

void TViewServices::RunOpened(session::TRunContext& run) {
    customValues_ = std::make_unique<TRunCustomValues>(run.CustomVals());
    state_.customValues = customValues_.get();
    try {
        remap_ = std::make_unique<engine::TJobRemap>(run.DataFolder());
    } catch (const std::exception&) {
        remap_.reset(); // titles are then looked up as they stand
    }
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
        state_.personal = {};
        if (views::base::IsDefaultPersonalFile(personalFile_))
            return;
        try {
            state_.personal = views::base::LoadPersonalFile(personalFile_);
        } catch (const std::exception&) {
            state_.personal = {};
            state_.personal.defaultFile = false;
        }
    });
    lists_.AddSaver(base::TSaverSlot::PersonalFile, [this](platform::TRegistry& reg) {
        if (!personalFile_.empty())
            reg.WriteString("Personal File", personalFile_);
        return true;
    });
    lists_.AddSaver(base::TSaverSlot::IndivPosition, [this](platform::TRegistry& reg) {
        if (indivReady_)
            reg.WriteString("Indiv Position", base::Cp1252ToUtf8(indiv_.rec.name.Get()));
        reg.WriteByte("IProf Sort", state_.descending ? 1 : 0);
        return true;
    });
    indiv_.AddProfileBlock(run, remap_.get(), [this]() -> engine::TAllPosDataRec* {
        auto* form = qobject_cast<ex::ui::TIndivProfileForm*>(open_.data());
        return form ? &form->View().ThePosition : nullptr;
    });
}

void TViewServices::InitIndividualPosition(session::TRunContext& run, const std::string& title) {
    indivReady_ = true;
    try {
        indiv_.InitAtStart(run, title, remap_.get(), messages_);
    } catch (const base::EMyException&) {
        // A release in which none of the start-up positions has survey data: the tab starts
        // without a position (the user picks one) instead of the program refusing to start.
        indiv_.rec = {};
    }
}

mainwindow::ui::TChildForm* TViewServices::CreateView(int viewNumber, QWidget* parent) {
    session::TRunContext* run = profile_.Run();
    if (viewNumber != 0 || !run)
        return nullptr;
    if (!indivReady_)
        InitIndividualPosition(*run, "");
    ex::ui::TIndivProfileSeams seams;
    seams.view.showDescription = showDescription;
    seams.view.choosePosition = choosePosition;
    seams.surveyData = surveyData;
    // The dots need the survey data package: the library found (asking where it is when it is
    // not found) and the profile area's data loaded.
    seams.scatter.surveyData = [this]() -> refdata::survey::TSurveyData* {
        if (!surveyData || !form_)
            return nullptr;
        if (!surveyData->Initialised() && !form_->CheckAndLoadOESData())
            return nullptr;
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
    auto* view = new ex::ui::TIndivProfileForm(*run, state_, indiv_, messages_, seams, parent);
    open_ = view;
    if (form_) {
        form_->Hooks().OnUpdateScreen = [view] { view->UpdateScreen(); };
        form_->Hooks().OnFormKeyPress = [view](QChar& key) { view->OnFormKeyPress(key); };
        form_->Hooks().OnShowOrgDataAndGraph = [view](bool on) { view->OnShowOrgDataAndGraph(on); };
        // The Edit menu's position commands reach the view while it lives.
        using mainwindow::ui::TViewAction;
        QObject::connect(form_->ViewAction(TViewAction::JobPosition), &QAction::triggered, view,
                         [view] { view->JobPosition(); });
        QObject::connect(form_->ViewAction(TViewAction::AlternateTitles), &QAction::triggered, view,
                         [view] { view->AlternateTitles(); });
        // Options > Customize Table is offered while a view with a table is shown.
        QAction* customize = form_->ViewAction(TViewAction::CustomizeTable);
        customize->setVisible(true);
        QObject::connect(customize, &QAction::triggered, view, [view] { view->CustomizeTable(0); });
        QObject::connect(view, &QObject::destroyed, customize,
                         [customize] { customize->setVisible(false); });
        // View > "Survey Participants", merged into the main View menu while the view lives.
        if (QAction* methodology = form_->MenuAction(QStringLiteral("&View/&Methodology")))
            if (auto* viewMenu = qobject_cast<QMenu*>(methodology->parent())) {
                auto* participants = new QAction(QStringLiteral("Survey Participants"), view);
                participants->setObjectName(QStringLiteral("Survey Participants"));
                viewMenu->addAction(participants);
                QObject::connect(participants, &QAction::triggered, view,
                                 [view] { view->SurveyParticipants(); });
            }
    }
    return view;
}

} // namespace movra::app
