#include "ProfileServices.h"

#include "mainwindow/ui/TMainForm.h"
#include "platform/Folders.h"
#include "posnar/Posnar.h"
#include "refdata/profile/ui/TOrgDialogs.h"

namespace movra::app {

namespace {

platform::TModalResult Result(bool ok) {
    return ok ? platform::mrOk : platform::mrCancel;
}

} // namespace

TProfileServices::TProfileServices(base::TSettingsLists& lists, engine::TCalcSettings& calc,
                                   std::string commandLineProfile)
    : lists_(lists), calc_(calc), commandLineProfile_(std::move(commandLineProfile)) {}

TProfileServices::~TProfileServices() = default;

void TProfileServices::Open(const std::string& dataFolder) {
    sic_ = std::make_unique<refdata::industry::TSicFile>(dataFolder);
    refdata::areas::TAreaDBaseOptions options;
    options.dataFolder = dataFolder;
    options.waitBox = refdata::profile::ui::WaitBoxHook([this]() -> QWidget* { return form_; });
    // Later starts of the same release read the loaded database back from the cache.
    options.cacheFolder = platform::CacheFolder();
    db_ = std::make_unique<refdata::areas::TAreaDBase>(options);
    db_->SetVData();
    db_->Install(lists_);
    areas_ = std::make_unique<refdata::profile::TAreaDBaseOrgAreas>(*db_);
    org_ = std::make_unique<refdata::profile::TOrgData>(*sic_, *areas_);

    refdata::profile::TOrgHooks& hooks = org_->hooks;
    hooks.dataDate = [] { return posnar::GetPosDataPointer()->dataDate; };
    hooks.sicAndState = [](const std::string& code, const std::string& parent) {
        TPosnarString codeText, parentText;
        posnar::ToPosnarString(code, codeText);
        posnar::ToPosnarString(parent, parentText);
        ::SetOrgSicAndState(codeText, parentText);
    };
    // The library's titles of industry positions carry the organization's industry.
    hooks.positionTitles = [](const std::string& description) {
        posnar::SetPositionTitles(description, "");
    };
    hooks.country = [](std::uint8_t country) { posnar::GetPosDataPointer()->country = country; };
    hooks.industryFilter = [] { return posnar::GetPosDataPointer()->industryFilter != 0; };
    hooks.setIndustryFilter = [](bool on) {
        posnar::GetPosDataPointer()->industryFilter = on ? 1 : 0;
    };
    hooks.statusBar = [this](const std::array<std::string, 3>& panels) {
        if (form_)
            form_->SetStatusTexts(QString::fromStdString(panels[0]),
                                  QString::fromStdString(panels[1]),
                                  QString::fromStdString(panels[2]));
    };
    org_->BindCalcValues(
        [this] {
            refdata::profile::TOrgCalcValues v = org_->CalcValues();
            v.SalCalcType = calc_.SalCalcType;
            v.CurPayPeriod = calc_.CurPayPeriod;
            return v;
        },
        [this](const refdata::profile::TOrgCalcValues& v) {
            calc_.SalCalcType = engine::SalCalcTypeFromOrdinal(v.SalCalcType);
            calc_.CurPayPeriod = engine::PayPeriodFromOrdinal(v.CurPayPeriod);
        });
    org_->Install(lists_, commandLineProfile_);
}

void TProfileServices::Initialize() {
    if (!org_)
        return;
    if (form_)
        refdata::profile::ui::InstallProfileFileDialogs(*org_, form_);
    org_->Initialize(org_->NewDataInstalled());
    org_->UpdateStatusBar();
}

void TProfileServices::SetForm(mainwindow::ui::TMainForm* form) {
    form_ = form;
}

void TProfileServices::Bind(mainwindow::ui::TMainServices& services) {
    services.loadOrgData = [this] {
        return org_ && refdata::profile::ui::OpenProfile(*org_, form_);
    };
    services.saveOrgData = [this] {
        if (org_)
            refdata::profile::ui::SaveProfileAs(*org_, form_);
    };
    services.editOrgData = [this] {
        return Result(org_ && refdata::profile::ui::EditOrgData(*org_, form_));
    };
    services.editPayPeriod = [this] {
        return Result(org_ && refdata::profile::ui::EditPayPeriod(*org_, form_));
    };
    services.updateOrgFolder = [this](const std::string& folder) {
        return org_ ? org_->UpdateDirectory(folder) : 0;
    };
    services.exchangeRate = [this]() -> std::pair<double, std::string> {
        if (!org_)
            return {1.0, "U.S. Dollars"};
        return {areas_->ExchangeRate(org_->Data.City), areas_->CurrencyName(org_->Data.City)};
    };
    services.areaFilter = [this] { return db_ ? static_cast<int>(db_->VDataFilter()) : 6; };
    services.setAreaFilter = [this](int filter) {
        if (db_ && filter >= 0 && filter <= 6)
            db_->SetVDataFilter(static_cast<refdata::areas::TVDataFilter>(filter));
    };
}

} // namespace movra::app
