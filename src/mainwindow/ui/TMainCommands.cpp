/*
 * Carries out most main menu commands as thin steps: ask a service, the view in the window or the
 * desktop to act, then refresh what depends on the result. The view may be absent, so it is tested
 * before use, and the optional services are pointers whose absence leads to a notice. Changes to
 * profile settings reach the screen through the update hook, while copying, printing and surveys
 * go directly to the view. Commands that need survey data first have TLibraryCommands load it.
 */
#include "mainwindow/ui/TMainCommands.h"

#include "base/TProgram.h"
#include "base/TSettingsLists.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TLibraryCommands.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TMainMenus.h"
#include "platform/TRegistry.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>

namespace movra::mainwindow::ui {

using platform::Messages;

QString ExchangeRateText(double rate, const std::string& currency) {
    // Fixed to US English so that the line reads the same whatever the user's locale. The default
    // number options keep the thousands separators, and four decimals are written: 0.91237 gives
    // "0.9124".
    QLocale c(QLocale::English, QLocale::UnitedStates);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("1 US Dollar = ") + c.toString(rate, 'f', 4) + QLatin1Char(' ') +
           QString::fromStdString(currency);
}

// A missing key, a missing value and a registry error all give false, so the check counts as
// switched on unless the value is exactly "true".
bool AutomaticUpdateCheckDisabled() {
    try {
        platform::TRegistry reg;
        if (reg.OpenKeyReadOnly(base::kSuiteKey))
            return reg.ReadString("DisableUpdates").value_or("false") == "true";
    } catch (...) {
    }
    return false;
}

void TMainCommands::UpdateScreen() const {
    // The hook is optional; a view that sets none is left as it is.
    if (form_.Hooks().OnUpdateScreen)
        form_.Hooks().OnUpdateScreen();
}

// ---------------------------------------------------------------- File

void TMainCommands::Print() {
    if (form_.child())
        form_.child()->PrintScreen();
}

void TMainCommands::ExportPdf() {
    // The same view method serves both commands: true here for the PDF export, false in EMail.
    if (form_.child())
        form_.child()->SendEMail(true);
}

void TMainCommands::EMail() {
    TWaitCursor wait;
    if (form_.child())
        form_.child()->SendEMail(false);
}

void TMainCommands::LoadOrgData() {
    // Redrawn only when the load reports success, so a cancelled or failed one leaves the screen
    // alone.
    if (services_.profile.LoadOrgData())
        UpdateScreen();
}

void TMainCommands::SaveOrgData() {
    services_.profile.SaveOrgData();
}

void TMainCommands::UpdateFolder() {
    TFolderRequest request;
    request.caption = QStringLiteral("Enter Folder Containing Quintrel Organization Files (*.zul)");
    request.mask = QStringLiteral("*.zul");
    // A folder passes with at least one matching file, hidden and system files included. QDir
    // matches names without regard to case, so PAY.ZUL counts too. Only emptiness matters, hence
    // no sorting.
    request.accept = [](const QString& folder) {
        return !QDir(folder)
                    .entryList({QStringLiteral("*.zul")}, QDir::Files | QDir::Hidden | QDir::System,
                               QDir::NoSort)
                    .isEmpty();
    };
    const auto folder = desktop_.ChooseFolder(request);
    if (!folder)
        return;
    const int count = services_.profile.UpdateOrgFolder(folder->toStdString());
    // Zero covers both files that were already up to date and files that are not valid, which is
    // why the other message names both.
    if (count > 0)
        Messages().Information(std::to_string(count) +
                               " Quintrel organization file(s) in the folder " +
                               folder->toStdString() + " were successfully updated.");
    else
        Messages().Information("The files in the folder " + folder->toStdString() +
                               " have already been updated or are not valid.\r\r(Quintrel "
                               "organization files have the extension \".ZUL\")");
}

void TMainCommands::Exit() {
    form_.close();
}

// ---------------------------------------------------------------- Edit

platform::TModalResult TMainCommands::ChangeOrgData() {
    const auto result = services_.profile.EditOrgData();
    // Posted rather than called, so the rebuild waits until this call has returned to the event
    // loop. Any result other than OK posts nothing.
    if (result == platform::mrOk)
        form_.PostMessage(1026);
    return result;
}

void TMainCommands::OrgData() {
    ChangeOrgData();
}

void TMainCommands::UserAverage() {
    if (!services_.userAverages)
        return NotAvailableYet(QStringLiteral("The user-defined average editor"));
    // The view is refreshed only after OK, and is looked up after the dialog has closed.
    if (services_.userAverages->EditUserAverage() == platform::mrOk && form_.child())
        form_.child()->UpdateScreen();
}

void TMainCommands::CopySalaryTable(QChar separator) {
    // The paste notice only when the view did put its table on the clipboard.
    bool copied = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The view's copy method is not asked for a result, so the clipboard's change signal during
    // the call tells whether anything was copied.
    const auto watch =
        QObject::connect(clipboard, &QClipboard::dataChanged, [&copied] { copied = true; });
    if (form_.child())
        form_.child()->CopyToClipboard(separator);
    // The lambda holds a reference to the local `copied`, so the connection must end before this
    // method returns.
    QObject::disconnect(watch);
    if (copied)
        Messages().Information(kPasteNotice);
    else
        NotAvailableYet(QStringLiteral("Copying a salary table of this screen"));
}

void TMainCommands::CopyForSpreadsheets() {
    // Character 9 is the tab, which spreadsheets take as the start of the next cell on pasting.
    CopySalaryTable(QChar(9));
}

void TMainCommands::CopyForTextFiles() {
    // Character 32 is the space, which keeps the columns apart in plain text.
    CopySalaryTable(QChar(32));
}

// ---------------------------------------------------------------- View

void TMainCommands::Surveys() {
    if (form_.child())
        form_.child()->SalarySurveys();
}

void TMainCommands::Populations() {
    // The order matters: loading may ask the user for the library's folder, and the view is not
    // called unless the data is there.
    if (library_.CheckAndLoadOESData() && form_.child())
        form_.child()->CalcSurveyPopulation();
}

void TMainCommands::Reliability() {
    if (library_.CheckAndLoadOESData() && form_.child())
        form_.child()->ReliabilityStatistics();
}

void TMainCommands::ExchangeRate() {
    const TExchangeRate rate = services_.areas.ExchangeRate();
    Messages().Information(ExchangeRateText(rate.rate, rate.currency).toStdString());
}

void TMainCommands::OrgDataAndGraph() {
    // The action's own toggle has set the new state.
    if (form_.Hooks().OnShowOrgDataAndGraph)
        form_.Hooks().OnShowOrgDataAndGraph(menus_.OrgGraphItem()->isChecked());
}

void TMainCommands::ExperienceSize() {
    form_.SetTab0(true, 0, true);
}

void TMainCommands::HybridDetail() {
    form_.SetTab0(true, 4, true);
}

void TMainCommands::Methodology() {
    desktop_.Help(6000);
}

// ---------------------------------------------------------------- Options

void TMainCommands::MeanMedian() {
    // The profile holds the choice. It is flipped first, then the check mark is set from it, so
    // mark and figures cannot drift apart if the action toggled itself.
    services_.profile.FlipMeanMedian();
    ShowMeanMedianState();
    UpdateScreen();
}

void TMainCommands::ShowMeanMedianState() {
    menus_.MeanMedianItem()->setChecked(services_.profile.MedianShown());
}

void TMainCommands::PayPeriod() {
    if (services_.profile.EditPayPeriod() == platform::mrOk)
        UpdateScreen();
}

void TMainCommands::SetFilter(int position) {
    services_.areas.SetAreaFilter(position);
}

// ---------------------------------------------------------------- Internet

void TMainCommands::VisitWebSite() {
    desktop_.OpenWebPage(QString::fromLatin1(kWebSite) + QLatin1Char('/'));
}

void TMainCommands::CheckForUpdates() {
    const std::string updater = base::UpdaterPath();
    if (updater.empty())
        return Messages().Information("The update program is not installed.");
    // The path can be known and the start still fail; both cases give the same message.
    if (!desktop_.StartProgram(updater, {"/v"}, {}))
        Messages().Information("The update program is not installed.");
}

void TMainCommands::AutomaticCheck() {
    // The new value is the opposite of the state in force. With nothing stored the check is on, so
    // the first use writes "true" and switches it off.
    const bool disable = !AutomaticUpdateCheckDisabled();
    platform::TRegistry reg;
    // If the key cannot be opened nothing is written; the caption is updated either way.
    if (reg.OpenKey(base::kSuiteKey, true))
        reg.WriteString("DisableUpdates", disable ? "true" : "false");
    menus_.UpdateAutomaticCheckCaption();
}

void TMainCommands::ProxySetup() {
    if (!services_.supportDialogs)
        return NotAvailableYet(QStringLiteral("Proxy server setup"));
    services_.supportDialogs->ProxySetup();
}

// ---------------------------------------------------------------- Help

void TMainCommands::HelpCurrent() {
    // The view names its own help page; without a view this opens the same topic as HelpContents.
    desktop_.Help(form_.child() ? form_.child()->helpFileId : 6005);
}

void TMainCommands::HelpContents() {
    desktop_.Help(6005);
}

void TMainCommands::HowToOrder() {
    desktop_.Help(4035);
}

void TMainCommands::RequestNewJob() {
    // The support dialogs are optional as a group, so the commands that use them make this same
    // test first.
    if (!services_.supportDialogs)
        return NotAvailableYet(QStringLiteral("Request A New Job"));
    services_.supportDialogs->RequestNewJob();
}

void TMainCommands::RestoreAverages() {
    // Uses the same optional service as UserAverage, so both are unavailable together.
    if (!services_.userAverages)
        return NotAvailableYet(QStringLiteral("Restoring user-defined averages"));
    services_.userAverages->RestoreUserAverages();
}

void TMainCommands::Crosswalk() {
    desktop_.OpenWebPage(QString::fromLatin1(kWebSite) + QStringLiteral("/kvr/brevmarkxwalk#Zu"));
}

void TMainCommands::Tutorial() {
    desktop_.Help(4335);
}

void TMainCommands::TechSupport() {
    desktop_.OpenWebPage(QString::fromLatin1(kWebSite) +
                         QStringLiteral("/TechSupport/NewTechFaq/index.htm"));
}

void TMainCommands::Glossary() {
    desktop_.OpenWebPage(QString::fromLatin1(kWebSite) + QStringLiteral("/glossary"));
}

void TMainCommands::InstallationInfo() {
    if (!services_.supportDialogs)
        return NotAvailableYet(QStringLiteral("Installation Information"));
    services_.supportDialogs->InstallationInfo();
}

void TMainCommands::About() {
    // The box comes from the position library, not from this window or the desktop.
    services_.positionLibrary.AboutBox();
}

void TMainCommands::AboutTolvane() {
    desktop_.Help(4005);
}

} // namespace movra::mainwindow::ui
