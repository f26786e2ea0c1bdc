// The menu commands of the main window.

#include "base/TProgram.h"
#include "base/TSettingsLists.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainForm.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "platform/TRegistry.h"
#include "platform/TRunAndWait.h"
#include "platform/ui/TBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

namespace movra::mainwindow::ui {

namespace {

using platform::Messages;

constexpr const char* kWebSite = "https://www.tolvane.example";
constexpr const char* kPasteNotice =
    "Now use the Edit-Paste feature in a spreadsheet or text editor.";

// Restores the normal cursor on every way out.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The folder chooser with an acceptance test: OK closes it only on a folder that passes.
class TFolderDialog : public QFileDialog {
public:
    explicit TFolderDialog(const TFolderRequest& request) : request_(request) {
        setWindowTitle(request.caption);
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::ShowDirsOnly, false);
        if (!request.mask.isEmpty())
            setNameFilter(request.mask);
        if (!request.startFolder.isEmpty())
            setDirectory(request.startFolder);
        if (!request.downloadLink.isEmpty()) {
            auto* link = new QLabel(QStringLiteral("<a href=\"%1\">Download</a>")
                                        .arg(request.downloadLink.toHtmlEscaped()),
                                    this);
            link->setOpenExternalLinks(false);
            connect(link, &QLabel::linkActivated, this,
                    [](const QString& address) { platform::ui::OpenInBrowser(address); });
            if (auto* grid = layout())
                grid->addWidget(link);
        }
    }
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty() || (request_.accept && !request_.accept(files.front())))
            return;
        QFileDialog::accept();
    }

private:
    TFolderRequest request_;
};

} // namespace

QString ExchangeRateText(double rate, const std::string& currency) {
    QLocale c(QLocale::English, QLocale::UnitedStates);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("1 US Dollar = ") + c.toString(rate, 'f', 4) + QLatin1Char(' ') +
           QString::fromStdString(currency);
}

bool TMainForm::ScreenIsLow() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().height() <= 480;
}

std::optional<QString> TMainForm::ChooseFolder(const TFolderRequest& request) {
    if (services_.chooseFolder)
        return services_.chooseFolder(request);
    TFolderDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void TMainForm::OpenWebPage(const QString& address) {
    const bool opened = services_.openBrowser ? services_.openBrowser(address)
                                              : platform::ui::OpenInBrowser(address);
    if (!opened)
        Messages().Information(std::string("Cannot find a web browser on your computer.\n\n"
                                           "Please visit ") +
                               kWebSite + " with your web browser.");
}

void TMainForm::Help(int topic) {
    if (services_.showHelp)
        services_.showHelp(topic);
    else
        base::ShowHelpTopic(topic);
}

// File menu.

void TMainForm::CmdPrint() {
    if (child_)
        child_->PrintScreen();
}

void TMainForm::CmdExportPdf() {
    if (child_)
        child_->SendEMail(true);
}

void TMainForm::CmdEMail() {
    TWaitCursor wait;
    if (child_)
        child_->SendEMail(false);
}

void TMainForm::CmdLoadOrgData() {
    if (!services_.loadOrgData)
        return NotAvailableYet(QStringLiteral("Loading organization data"));
    if (services_.loadOrgData() && hooks_.OnUpdateScreen)
        hooks_.OnUpdateScreen();
}

void TMainForm::CmdSaveOrgData() {
    if (!services_.saveOrgData)
        return NotAvailableYet(QStringLiteral("Saving organization data"));
    services_.saveOrgData();
}

void TMainForm::CmdUpdateFolder() {
    if (!services_.updateOrgFolder)
        return NotAvailableYet(QStringLiteral("Updating organization files"));
    TFolderRequest request;
    request.caption = QStringLiteral("Enter Folder Containing Quintrel Organization Files (*.zul)");
    request.mask = QStringLiteral("*.zul");
    request.accept = [](const QString& folder) {
        return !QDir(folder)
                    .entryList({QStringLiteral("*.zul")}, QDir::Files | QDir::Hidden | QDir::System,
                               QDir::NoSort)
                    .isEmpty();
    };
    const auto folder = ChooseFolder(request);
    if (!folder)
        return;
    const int count = services_.updateOrgFolder(folder->toStdString());
    if (count > 0)
        Messages().Information(std::to_string(count) +
                               " Quintrel organization file(s) in the folder " +
                               folder->toStdString() + " were successfully updated.");
    else
        Messages().Information("The files in the folder " + folder->toStdString() +
                               " have already been updated or are not valid.\r\r(Quintrel "
                               "organization files have the extension \".ZUL\")");
}

void TMainForm::CmdExit() {
    close();
}

// Edit menu.

platform::TModalResult TMainForm::ChangeOrgData() {
    if (!services_.editOrgData) {
        NotAvailableYet(QStringLiteral("The organization data dialog"));
        return platform::mrCancel;
    }
    const auto result = services_.editOrgData();
    if (result == platform::mrOk)
        PostMessage(1026);
    return result;
}

void TMainForm::CmdOrgData() {
    ChangeOrgData();
}

void TMainForm::CmdUserAverage() {
    if (!services_.editUserAverage)
        return NotAvailableYet(QStringLiteral("The user-defined average editor"));
    if (services_.editUserAverage() == platform::mrOk && child_)
        child_->UpdateScreen();
}

void TMainForm::CmdCopyForSpreadsheets() {
    if (child_)
        child_->CopyToClipboard(QChar(9));
    Messages().Information(kPasteNotice);
}

void TMainForm::CmdCopyForTextFiles() {
    if (child_)
        child_->CopyToClipboard(QChar(32));
    Messages().Information(kPasteNotice);
}

void TMainForm::CmdCopyDescription() {
    if (!descriptionPane_)
        return NotAvailableYet(QStringLiteral("The position description window"));
    descriptionPane_->CopyAll();
    Messages().Information(kPasteNotice);
}

// View menu.

void TMainForm::CmdSurveys() {
    if (child_)
        child_->SalarySurveys();
}

void TMainForm::CmdPopulations() {
    if (CheckAndLoadOESData() && child_)
        child_->CalcSurveyPopulation();
}

void TMainForm::CmdReliability() {
    if (CheckAndLoadOESData() && child_)
        child_->ReliabilityStatistics();
}

void TMainForm::CmdExchangeRate() {
    if (!services_.exchangeRate)
        return NotAvailableYet(QStringLiteral("The exchange rate"));
    const auto [rate, currency] = services_.exchangeRate();
    Messages().Information(ExchangeRateText(rate, currency).toStdString());
}

void TMainForm::CmdOrgDataAndGraph() {
    // The action's own toggle has set the new state.
    if (hooks_.OnShowOrgDataAndGraph)
        hooks_.OnShowOrgDataAndGraph(orgGraphItem_->isChecked());
}

bool TMainForm::ViewOrgGraphChecked() const {
    return orgGraphItem_->isChecked();
}

void TMainForm::CmdExperienceSize() {
    SetTab0(true, 0, true);
}

void TMainForm::CmdHybridDetail() {
    SetTab0(true, 4, true);
}

void TMainForm::CmdMethodology() {
    Help(6000);
}

// Options menu.

void TMainForm::CmdMeanMedian() {
    if (!services_.flipMeanMedian)
        return NotAvailableYet(QStringLiteral("The mean or median choice"));
    services_.flipMeanMedian();
    if (hooks_.OnUpdateScreen)
        hooks_.OnUpdateScreen();
}

void TMainForm::CmdPayPeriod() {
    if (!services_.editPayPeriod)
        return NotAvailableYet(QStringLiteral("The pay period dialog"));
    if (services_.editPayPeriod() == platform::mrOk && hooks_.OnUpdateScreen)
        hooks_.OnUpdateScreen();
}

void TMainForm::SetFilter(int position) {
    if (!services_.setAreaFilter)
        return NotAvailableYet(QStringLiteral("Filtering areas"));
    services_.setAreaFilter(position);
}

// Description menu.

void TMainForm::CmdShowDescription() {
    setFocus();
    // The action's own toggle has flipped the check mark.
    if (showDescriptionItem_->isChecked()) {
        if (hooks_.OnShowDescription)
            hooks_.OnShowDescription();
        if (descriptionPane_) {
            descriptionPane_->Reload();
            descriptionPane_->ShowAndRaise();
        }
    } else if (descriptionPane_) {
        descriptionPane_->HidePane();
    }
    InvalidateChild();
    if (ScreenIsLow()) {
        showDescriptionItem_->setChecked(false);
        if (descriptionPane_)
            descriptionPane_->ShowAndRaise();
    }
}

void TMainForm::CmdEditDescription() {
    const auto dot = child_ ? child_->PositionDotCode() : std::nullopt;
    if (dot && *dot == -1)
        return Messages().Information("Hybrid position descriptions cannot be edited.");
    if (!dot || *dot == 0 || !descriptionPane_ || descriptionPane_->Position() < 0)
        return Messages().Information("No position description to edit.");
    if (descriptionPane_->ShowsFirstPage())
        return Messages().Information(
            "Please first select the \"Pelt Description\" tab next to the \"Survey "
            "Description\" tab before attempting to edit this description.\r\rThese tabs are at "
            "the top of the position description window.");
    const std::string editor = base::ProgramFilePath("MovraPosDes");
    if (!services_.runDescriptionEditor && !std::filesystem::exists(editor))
        return NotAvailableYet(QStringLiteral("The description editor"));
    const bool paneShown = descriptionPane_->IsShown();
    hide();
    if (paneShown)
        descriptionPane_->HidePane();
    bool ran = false;
    if (services_.runDescriptionEditor) {
        ran = services_.runDescriptionEditor();
    } else {
        // The editor reads the current position from the shared position data; this window
        // keeps handling its own events while it waits.
        const platform::TRunAndWait::TPump pump = [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return !QCoreApplication::closingDown();
        };
        platform::TRunAndWait run;
        ran = run.Start(editor, {}, "Movraposdes", pump);
        if (ran)
            run.Wait(pump);
    }
    show();
    if (!ran)
        return;
    if (services_.desModified && services_.desModified(descriptionPane_->Position())) {
        showModifiedItem_->setChecked(true);
        descriptionPane_->SetShowsModified(true);
    }
    descriptionPane_->Reload();
}

void TMainForm::CmdShowModified() {
    const bool checked = showModifiedItem_->isChecked();
    const int position = descriptionPane_ ? descriptionPane_->Position() : -1;
    if (checked && !(position >= 0 && services_.desModified && services_.desModified(position))) {
        Messages().Information("Cannot find a modified description for this position.");
        InvalidateChild();
        return;
    }
    if (descriptionPane_)
        descriptionPane_->ShowDes(checked);
    InvalidateChild();
}

void TMainForm::InvalidateChild() {
    if (!child_)
        return;
    child_->update();
    for (QWidget* w : child_->findChildren<QWidget*>())
        w->update();
}

// Library menu.

bool TMainForm::CheckAndLoadOESData() {
    if (services_.oesDataLoaded && services_.oesDataLoaded())
        return true;
    const auto found = FindTrelliqLibrary({}, true);
    if (!found)
        return false;
    if (!services_.loadOesData) {
        NotAvailableYet(QStringLiteral("The occupational-survey data"));
        return false;
    }
    return services_.loadOesData(found->folder);
}

std::optional<TTrelliqFind> TMainForm::FindTrelliqLibrary(const std::string& purpose, bool prompt) {
    const auto files = TrelliqFullFileList();
    const bool loaded = services_.oesDataLoaded && services_.oesDataLoaded();
    if (auto found = trelliq_.Locate(files, loaded))
        return found;
    if (!prompt)
        return std::nullopt;
    if (!Messages().Confirm(TrelliqNotFoundText(purpose)))
        return std::nullopt;
    if (!ChooseTrelliqFolder(files))
        return std::nullopt;
    return TTrelliqFind{trelliq_.Remembered(), true};
}

bool TMainForm::ChooseTrelliqFolder(const std::vector<std::string>& files) {
    TFolderRequest request;
    request.caption = QStringLiteral("Enter folder containing \"Tolvane's Trelliq Library\"");
    request.startFolder = QString::fromStdString(trelliq_.Remembered());
    request.mask = QStringLiteral("*");
    request.accept = [files](const QString& folder) {
        return TrelliqFolderOk(folder.toStdString(), files);
    };
    request.downloadLink = QString::fromStdString(base::DownloadAddress());
    const auto folder = ChooseFolder(request);
    if (!folder)
        return false;
    trelliq_.Configure(folder->toStdString());
    return true;
}

void TMainForm::CmdLoadTrelliq() {
    // A running suite program cannot be told apart from here; the suite keeps its own
    // single instance.
    TWaitCursor wait;
    const auto found = FindTrelliqLibrary({}, true);
    bool started = false;
    if (found && found->mayStartProgram) {
        const auto program = platform::FindFileNoCase(found->folder, "tolvane");
        if (program) {
            if (services_.startProgram) {
                started = services_.startProgram(program->string(), {}, found->folder);
            } else {
                try {
                    platform::TProcess process;
                    process.Start(program->string(), {}, found->folder);
                    started = true;
                } catch (const std::exception&) {
                    started = false;
                }
            }
        }
    }
    if (!started)
        Messages().Error("Unable to load Tolvane's Trelliq Library");
}

void TMainForm::CmdTrelliqLocation() {
    const auto found = trelliq_.Locate(TrelliqFullFileList(),
                                       services_.oesDataLoaded && services_.oesDataLoaded());
    if (!found) {
        FindTrelliqLibrary({}, true);
        return;
    }
    std::string shown = found->folder;
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    if (!Messages().Confirm("Tolvane's Trelliq Library is located at " + shown +
                            "\r\rWould you like to change this location?"))
        return;
    if (!ChooseTrelliqFolder(TrelliqLocationFileList()))
        return;
    if (services_.discardOesData)
        services_.discardOesData();
    SetTab0(true, 0, true);
}

// Internet menu.

void TMainForm::CmdVisitWebSite() {
    OpenWebPage(QString::fromLatin1(kWebSite) + QLatin1Char('/'));
}

void TMainForm::CmdCheckForUpdates() {
    const std::string updater = base::UpdaterPath();
    if (updater.empty())
        return Messages().Information("The update program is not installed.");
    if (services_.startProgram) {
        services_.startProgram(updater, {"/v"}, {});
        return;
    }
    try {
        platform::TProcess process;
        process.Start(updater, {"/v"});
    } catch (const std::exception&) {
        Messages().Information("The update program is not installed.");
    }
}

namespace {

bool AutomaticCheckDisabled() {
    try {
        platform::TRegistry reg;
        if (reg.OpenKeyReadOnly(base::kSuiteKey))
            return reg.ReadString("DisableUpdates").value_or("false") == "true";
    } catch (...) {
    }
    return false;
}

} // namespace

void TMainForm::UpdateAutomaticCheckCaption() {
    automaticCheckItem_->setText(AutomaticCheckDisabled()
                                     ? QStringLiteral("Enable Automatic Check for Updates")
                                     : QStringLiteral("Disable Automatic Check for Updates"));
}

void TMainForm::CmdAutomaticCheck() {
    const bool disable = !AutomaticCheckDisabled();
    platform::TRegistry reg;
    if (reg.OpenKey(base::kSuiteKey, true))
        reg.WriteString("DisableUpdates", disable ? "true" : "false");
    UpdateAutomaticCheckCaption();
}

void TMainForm::CmdProxySetup() {
    if (!services_.proxySetup)
        return NotAvailableYet(QStringLiteral("Proxy server setup"));
    services_.proxySetup();
}

// Help menu.

void TMainForm::CmdHelpCurrent() {
    Help(child_ ? child_->helpFileId : 6005);
}

void TMainForm::CmdHelpContents() {
    Help(6005);
}

void TMainForm::CmdHowToOrder() {
    Help(4035);
}

void TMainForm::CmdRequestNewJob() {
    if (!services_.requestNewJob)
        return NotAvailableYet(QStringLiteral("Request A New Job"));
    services_.requestNewJob();
}

void TMainForm::CmdRestoreAverages() {
    if (!services_.restoreUserAverages)
        return NotAvailableYet(QStringLiteral("Restoring user-defined averages"));
    services_.restoreUserAverages();
}

void TMainForm::CmdCrosswalk() {
    OpenWebPage(QString::fromLatin1(kWebSite) + QStringLiteral("/kvr/brevmarkxwalk#Zu"));
}

void TMainForm::CmdTutorial() {
    Help(4335);
}

void TMainForm::CmdTechSupport() {
    OpenWebPage(QString::fromLatin1(kWebSite) +
                QStringLiteral("/TechSupport/NewTechFaq/index.htm"));
}

void TMainForm::CmdGlossary() {
    OpenWebPage(QString::fromLatin1(kWebSite) + QStringLiteral("/glossary"));
}

void TMainForm::CmdInstallationInfo() {
    if (!services_.installationInfo)
        return NotAvailableYet(QStringLiteral("Installation Information"));
    services_.installationInfo();
}

void TMainForm::CmdAbout() {
    if (!services_.aboutBox)
        return Messages().Information(std::string("Quintrel ") + base::kProgramVersion + "\r" +
                                      base::kEditionText);
    services_.aboutBox();
}

void TMainForm::CmdAboutTolvane() {
    Help(4005);
}

} // namespace movra::mainwindow::ui
