/*
 * Opens the run and then serves the main window's commands from it. LoadPositionData has to come
 * first, since it creates the run whose profile InitializeProfile then sets up. Commands that
 * cannot work without a run go through OpenRun, which throws while there is none; the notices and
 * the check for deleted averages do nothing or answer false instead. The salary calculation type
 * and the pay period live in the shared calculation settings, and callbacks carry them to and from
 * the profile. Those callbacks and the hybrid saver capture this object, so it must be alive
 * whenever they run.
 */
#include "ProfileServices.h"

#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "mainwindow/ui/TMainForm.h"
#include "platform/Folders.h"
#include "posformat/HybridFile.h"
#include "posnar/Posnar.h"
#include "refdata/areas/ui/TAreaDialogs.h"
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
    // A release once found sound is not read again until one of its files changes.
    options.releaseRecordFolder = platform::CacheFolder();
    options.positionLoad = session::TPositionLoad::WithSplash;
    options.editionText = base::kEditionText;
    options.readAreaSettings = true;
    options.searchSibling = true;
    // Later starts of the same release read the loaded database back from the cache.
    options.areaCacheFolder = platform::CacheFolder();
    // The parent is looked up when the box is wanted, not here, so a window set after this point
    // still counts.
    options.areaWaitBox = refdata::profile::ui::WaitBoxHook([this]() -> QWidget* { return form_; });
    options.profileTellsLibrary = true;
    // The user's own averages live in the user folder.
    try {
        // When UserFolder throws, the assignment never happens and the option keeps its default.
        options.userAveragesFile = platform::UserFolder() + refdata::areas::kUserAveFileName;
    } catch (const platform::EFolderError&) {
        // No user folder: the run has no averages.
    }
    // The hybrid jobs beside them, registered in the position data as the program starts.
    try {
        options.hybridsFile = platform::UserFolder() + posformat::kHybridFileName;
        // Set after the path, so a throw from UserFolder skips both and registration is never
        // requested without a file.
        options.registerHybrids = true;
    } catch (const platform::EFolderError&) {
        // No user folder: the run has no hybrid jobs.
    }
    // The callback is copied here, so one assigned after Open does not reach the run.
    options.stepDone = stepDone;
    // If the constructor throws, run_ is not assigned, so after a failed first open OpenRun still
    // reports that there is no run.
    run_ = std::make_unique<session::TRunContext>(options, messages_);
    run_->AreaDBase().Install(lists_);
    if (engine::THybrids* hybrids = run_->Hybrids()) {
        // "Would you like to view the Hybrid Jobs tab now?" answered Yes.
        hybrids->Hooks.showHybridTab = [this](const std::string&) {
            if (form_)
                form_->PostMessage(1029);
        };
        // Saved when the program ends; a failure is shown and the program still closes (the
        // former file is intact).
        lists_.AddSaver(base::TSaverSlot::HybridJobs, [this](platform::TRegistry&) {
            try {
                run_->Hybrids()->SaveToFile();
            } catch (const std::exception& e) {
                messages_.Error(e.what());
            }
            return true;
        });
    }

    refdata::profile::TOrgData& org = run_->Profile();
    org.hooks.statusBar = [this](const std::array<std::string, 3>& panels) {
        if (form_)
            form_->SetStatusTexts(QString::fromStdString(panels[0]),
                                  QString::fromStdString(panels[1]),
                                  QString::fromStdString(panels[2]));
    };
    // The getter starts from the profile's own values and replaces only the two that calc_ holds;
    // the setter takes the same two back, converting the stored ordinals to their enums. A further
    // calculation setting kept in calc_ needs a line in both.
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
    // Comes after the status bar hook and the binding, so both are in place for whatever Install
    // and the loader it registers do.
    org.Install(lists_, commandLineProfile_);
    // run_ is already set, so the listener may use commands that need an open run.
    if (onRunOpened)
        onRunOpened(*run_);
}

void TProfileServices::Initialize() {
    if (!run_)
        return;
    refdata::profile::TOrgData& org = run_->Profile();
    if (form_)
        refdata::profile::ui::InstallProfileFileDialogs(org, form_);
    // The file dialogs are installed before this call, so they are available during
    // initialization. The status bar follows it, to show the profile as it was finally set up.
    org.Initialize(org.NewDataInstalled());
    org.UpdateStatusBar();
}

// Does nothing before the run is open or when it has no hybrid jobs, as without a user folder. A
// load error ends in a message box and does not reach the caller.
void TProfileServices::ReloadHybridJobs() {
    if (!run_ || !run_->Hybrids())
        return;
    try {
        run_->Hybrids()->LoadFromFile(false);
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

void TProfileServices::ClearCertAnal() {
    if (run_)
        run_->Engine().SetCertAnal(false);
}

void TProfileServices::SetForm(mainwindow::ui::TMainForm* form) {
    form_ = form;
}

double TProfileServices::LoadPositionData() {
    // The run loads the library's position block, so the process id is written to it only
    // afterwards. An exception from Open leaves through here, and neither the id nor the date is
    // touched.
    Open(base::ProgramFilePath());
    // The library reaches this program's main window through the instance socket of its
    // process.
    posnar::GetPosDataPointer()->mainWindow = static_cast<std::uint32_t>(::getpid());
    return run_->Positions().DataDate();
}

// The first tab is not used. The first step is reported before any work here, so it stands for
// what ran between the previous report and this call.
void TProfileServices::InitializeProfile(int /*firstTab*/) {
    if (stepDone)
        stepDone("settings and release check");
    Initialize();
    if (stepDone)
        stepDone("profile initialized");
}

// Const, yet it returns a run that can be changed, because constness does not pass through the
// pointer; const queries such as ExchangeRate rely on this.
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
    session::TRunContext& run = OpenRun();
    refdata::profile::ui::TOrgAreaPickers pickers;
    pickers.browse = [this, &run](QWidget* parent) -> std::optional<std::string> {
        const auto services = AreaDialogServices(run);
        int idx = -1;
        auto kind = refdata::areas::TAreaKind::Cities;
        if (refdata::areas::ui::InputArea(parent, run.AreaDBase(), kind, QChar(), idx, kind,
                                          nullptr, services) != platform::mrOk)
            return std::nullopt;
        // After OK, kind and idx name the chosen area together: idx counts within the list of the
        // returned kind, which need not be Cities any more. The name is converted because the
        // picker answers in Windows-1252.
        return base::Utf8ToCp1252(
            refdata::areas::AreaOfKind(run.AreaDBase(), kind).FullAreaName(idx, false));
    };
    // Left empty when the run has no user averages, which lets the lambda dereference them without
    // a test of its own.
    if (run.UserAverages() != nullptr)
        pickers.averages = [this, &run](QWidget* parent,
                                        const std::string& shown) -> std::optional<std::string> {
            const auto services = AreaDialogServices(run);
            refdata::areas::TCityDataRec city{};
            // Keeps what stands before the first comma: "Springfield, Ohio" gives "Springfield".
            // Without a comma, find returns npos and substr keeps the whole text.
            const std::string name = base::Cp1252ToUtf8(shown.substr(0, shown.find(',')));
            // OK alone is not enough: unless the record comes back marked as user defined, no
            // average was chosen and the picker gives no answer.
            if (refdata::areas::ui::EditUserAverages(parent, run.AreaDBase(), *run.UserAverages(),
                                                     city, false, name, run.AreaDBase().lombaData,
                                                     services) != platform::mrOk ||
                !city.userDef)
                return std::nullopt;
            return city.city.Get();
        };
    return Result(refdata::profile::ui::EditOrgData(run.Profile(), form_, 0, pickers));
}

// The result points to this object and its lambdas refer to the run, so it must not outlive
// either; the callers hold it in a local while their dialog is open. Because radius_ is a member,
// its centre and miles carry over from one dialog to the next.
refdata::areas::ui::TAreaDialogServices
TProfileServices::AreaDialogServices(session::TRunContext& run) {
    refdata::areas::ui::TAreaDialogServices services;
    services.messages = &messages_;
    services.radius = &radius_;
    if (form_) {
        services.openAddress = [this](const std::string& address) {
            form_->OpenWebPage(QString::fromStdString(address));
        };
        services.showHelp = [this](int topic) { form_->ShowHelp(topic); };
    }
    // The ZIP file of the suite library; the search needs the sibling program's areas.
    services.zipRecords = [this,
                           &run]() -> std::optional<std::vector<refdata::areas::TZipCodeFileRec>> {
        // Tested when the search is used, not when the services are built.
        if (!run.AreaDBase().lombaData) {
            messages_.Information(
                "Cannot locate the Geographic Brevmark.\r\rThe Geographic "
                "Brevmark must be installed to use the Zip Code search function.");
            return std::nullopt;
        }
        try {
            // A read error is shown and then answered with no records, just like missing areas, so
            // the dialog has one kind of refusal to handle.
            return refdata::areas::ReadZipFile(base::ProgramFilePath());
        } catch (const std::exception& e) {
            messages_.Error(e.what());
            return std::nullopt;
        }
    };
    return services;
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

bool TProfileServices::MedianShown() const {
    return calc_.SalCalcType == engine::sctMedian;
}

mainwindow::ui::TExchangeRate TProfileServices::ExchangeRate() const {
    session::TRunContext& run = OpenRun();
    const auto& city = run.Profile().Data.City;
    return {run.ProfileAreas().ExchangeRate(city), run.ProfileAreas().CurrencyName(city)};
}

int TProfileServices::AreaFilter() const {
    return static_cast<int>(OpenRun().AreaDBase().VDataFilter());
}

// A value outside 0 to 6, such as -1 or 7, is ignored and the filter in force stays.
void TProfileServices::SetAreaFilter(int filter) {
    if (filter >= 0 && filter <= 6)
        OpenRun().AreaDBase().SetVDataFilter(static_cast<refdata::areas::TVDataFilter>(filter));
}

platform::TModalResult TProfileServices::EditUserAverage() {
    session::TRunContext& run = OpenRun();
    if (run.UserAverages() == nullptr)
        return platform::mrCancel;
    const auto services = AreaDialogServices(run);
    // A copy, so cancelling the editor leaves the profile's city as it was.
    refdata::areas::TCityDataRec city = run.Profile().Data.City;
    const auto r =
        refdata::areas::ui::EditUserAverages(form_, run.AreaDBase(), *run.UserAverages(), city,
                                             false, "", run.AreaDBase().lombaData, services);
    if (r == platform::mrOk && city.userDef) {
        // The city changes first, then the profile is marked as modified, and the status bar is
        // refreshed last so that it shows both.
        run.Profile().SetCity(city.city.Get());
        run.Profile().SetModified(true);
        run.Profile().UpdateStatusBar();
    }
    return r;
}

void TProfileServices::RestoreUserAverages() {
    session::TRunContext& run = OpenRun();
    if (run.UserAverages() == nullptr)
        return;
    const auto services = AreaDialogServices(run);
    // Only fills the parameter: neither it nor the dialog's result is used afterwards, so
    // restoring averages does not change the organization's area here.
    refdata::areas::TCityDataRec scratch{};
    refdata::areas::ui::EditUserAverages(form_, run.AreaDBase(), *run.UserAverages(), scratch, true,
                                         "", run.AreaDBase().lombaData, services);
}

bool TProfileServices::HasDeletedUserAverages() const {
    // Tests run_ itself rather than calling OpenRun, so it can be asked before the run is open.
    return run_ && run_->UserAverages() != nullptr && !run_->UserAverages()->Deleted().empty();
}

} // namespace movra::app
