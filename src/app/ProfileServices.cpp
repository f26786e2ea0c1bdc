#include "ProfileServices.h"

#include "base/TProgram.h"
#include "mainwindow/ui/TMainForm.h"
#include "platform/Folders.h"
#include "refdata/profile/ui/TOrgDialogs.h"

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

void TProfileServices::Bind(mainwindow::ui::TMainServices& services) {
    services.loadOrgData = [this] {
        return run_ && refdata::profile::ui::OpenProfile(run_->Profile(), form_);
    };
    services.saveOrgData = [this] {
        if (run_)
            refdata::profile::ui::SaveProfileAs(run_->Profile(), form_);
    };
    services.editOrgData = [this] {
        return Result(run_ && refdata::profile::ui::EditOrgData(run_->Profile(), form_));
    };
    services.editPayPeriod = [this] {
        return Result(run_ && refdata::profile::ui::EditPayPeriod(run_->Profile(), form_));
    };
    services.updateOrgFolder = [this](const std::string& folder) {
        return run_ ? run_->Profile().UpdateDirectory(folder) : 0;
    };
    services.exchangeRate = [this]() -> std::pair<double, std::string> {
        if (!run_)
            return {1.0, "U.S. Dollars"};
        const auto& city = run_->Profile().Data.City;
        return {run_->ProfileAreas().ExchangeRate(city), run_->ProfileAreas().CurrencyName(city)};
    };
    services.areaFilter = [this] {
        return run_ ? static_cast<int>(run_->AreaDBase().VDataFilter()) : 6;
    };
    services.setAreaFilter = [this](int filter) {
        if (run_ && filter >= 0 && filter <= 6)
            run_->AreaDBase().SetVDataFilter(static_cast<refdata::areas::TVDataFilter>(filter));
    };
}

} // namespace movra::app
