#include "ProfileServices.h"

#include "base/TProgram.h"
#include "mainwindow/ui/TMainForm.h"
#include "platform/Folders.h"
#include "posnar/Posnar.h"
#include "refdata/profile/ui/TOrgDialogs.h"

#include <stdexcept>
#include <unistd.h>

namespace movra::app {

namespace {

platform::TModalResult Result(bool ok) {
    return ok ? platform::mrOk : platform::mrCancel;
}

} // namespace

TProfileServices::TProfileServices(base::TSettingsLists& lists, engine::TCalcSettings& calc,
                                   std::string commandLineProfile, platform::TMessages& messages)
    : lists_(lists), calc_(calc), commandLineProfile_(std::move(commandLineProfile)),
      messages_(messages) {}

TProfileServices::~TProfileServices() = default;

void TProfileServices::Open(const std::string& dataFolder) {
    session::TRunOptions options;
    options.dataFolder = dataFolder;
    options.positionLoad = session::TPositionLoad::WithSplash;
    options.editionText = base::kEditionText;
    options.readAreaSettings = true;
    options.searchSibling = true;
    // Later starts of the same release read the loaded database back from the cache.
    options.areaCacheFolder = platform::CacheFolder();
    options.areaWaitBox = refdata::profile::ui::WaitBoxHook([this]() -> QWidget* { return form_; });
    options.profileTellsLibrary = true;
    run_ = std::make_unique<session::TRunContext>(options, messages_);
    run_->AreaDBase().Install(lists_);

    refdata::profile::TOrgData& org = run_->Profile();
    org.hooks.statusBar = [this](const std::array<std::string, 3>& panels) {
        if (form_)
            form_->SetStatusTexts(QString::fromStdString(panels[0]),
                                  QString::fromStdString(panels[1]),
                                  QString::fromStdString(panels[2]));
    };
    org.BindCalcValues(
        [this] {
            refdata::profile::TOrgCalcValues v = run_->Profile().CalcValues();
            v.SalCalcType = calc_.SalCalcType;
            v.CurPayPeriod = calc_.CurPayPeriod;
            return v;
        },
        [this](const refdata::profile::TOrgCalcValues& v) {
            calc_.SalCalcType = engine::SalCalcTypeFromOrdinal(v.SalCalcType);
            calc_.CurPayPeriod = engine::PayPeriodFromOrdinal(v.CurPayPeriod);
        });
    org.Install(lists_, commandLineProfile_);
    if (onRunOpened)
        onRunOpened(*run_);
}

void TProfileServices::Initialize() {
    if (!run_)
        return;
    refdata::profile::TOrgData& org = run_->Profile();
    if (form_)
        refdata::profile::ui::InstallProfileFileDialogs(org, form_);
    org.Initialize(org.NewDataInstalled());
    org.UpdateStatusBar();
}

void TProfileServices::SetForm(mainwindow::ui::TMainForm* form) {
    form_ = form;
}

double TProfileServices::LoadPositionData() {
    Open(base::ProgramFilePath());
    // The library reaches this program's main window through the instance socket of its
    // process.
    posnar::GetPosDataPointer()->mainWindow = static_cast<std::uint32_t>(::getpid());
    return run_->Positions().DataDate();
}

void TProfileServices::InitializeProfile(int /*firstTab*/) {
    Initialize();
}

session::TRunContext& TProfileServices::OpenRun() const {
    if (!run_)
        throw std::logic_error("The run of the main program is not open yet.");
    return *run_;
}

bool TProfileServices::LoadOrgData() {
    return refdata::profile::ui::OpenProfile(OpenRun().Profile(), form_);
}

void TProfileServices::SaveOrgData() {
    refdata::profile::ui::SaveProfileAs(OpenRun().Profile(), form_);
}

platform::TModalResult TProfileServices::EditOrgData() {
    return Result(refdata::profile::ui::EditOrgData(OpenRun().Profile(), form_));
}

int TProfileServices::UpdateOrgFolder(const std::string& folder) {
    return OpenRun().Profile().UpdateDirectory(folder);
}

platform::TModalResult TProfileServices::EditPayPeriod() {
    return Result(refdata::profile::ui::EditPayPeriod(OpenRun().Profile(), form_));
}

void TProfileServices::FlipMeanMedian() {
    calc_.ToggleSalCalcType();
}

mainwindow::ui::TExchangeRate TProfileServices::ExchangeRate() const {
    session::TRunContext& run = OpenRun();
    const auto& city = run.Profile().Data.City;
    return {run.ProfileAreas().ExchangeRate(city), run.ProfileAreas().CurrencyName(city)};
}

int TProfileServices::AreaFilter() const {
    return static_cast<int>(OpenRun().AreaDBase().VDataFilter());
}

void TProfileServices::SetAreaFilter(int filter) {
    if (filter >= 0 && filter <= 6)
        OpenRun().AreaDBase().SetVDataFilter(static_cast<refdata::areas::TVDataFilter>(filter));
}

} // namespace movra::app
