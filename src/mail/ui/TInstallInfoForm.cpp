#include "mail/ui/TInstallInfoForm.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TProgram.h"
#include "mail/MailRules.h"
#include "mail/ui/ShowEmailDialog.h"
#include "mail/ui/TfrmBaseEmail.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

namespace movra::mail::ui {

namespace {

QString H(const std::string& s) {
    return QString::fromStdString(s).toHtmlEscaped();
}

const char* const kRegLogName = "FileRegLog.txt";

} // namespace

TInstallInfoInputs CurrentInstallInputs(const std::string& suiteFolder,
                                        const std::string& suiteVersion) {
    TInstallInfoInputs in;
    in.programFolder = base::ProgramFilePath();
    in.suiteFolder = suiteFolder;
    in.suiteVersion = suiteVersion;
    in.products.push_back({base::kApplicationTitle, "", base::kProgramVersion, in.programFolder});
    for (auto root : {platform::TRootKey::CurrentUser, platform::TRootKey::LocalMachine})
        if (auto p = platform::TRegistry::StorePath(root); !p.empty())
            in.settingsFiles.push_back(p);
    const std::string home = platform::HomeFolder();
    if (!home.empty()) {
        in.shortcutFolders.push_back(home + "/.local/share/applications");
        in.shortcutFolders.push_back(home + "/Desktop");
    }
    in.shortcutFolders.push_back("/usr/share/applications");
    return in;
}

TInstallInfoForm::TInstallInfoForm(TInstallInfoInputs inputs, platform::TMessages& messages,
                                   QWidget* parent)
    : QDialog(parent), inputs_(std::move(inputs)), messages_(messages) {
    setWindowTitle(QStringLiteral("Brevmark Installation Information"));
    setObjectName(QStringLiteral("TInstallInfoForm"));
    facts_ = ReadInstallationFacts(inputs_.programFolder, inputs_.products);
    logs_ = facts_.setupLogs;
    // The file and settings log counts as a log file; where it cannot be written the report
    // goes without it.
    try {
        const std::string regLog = platform::TempFolder() + kRegLogName;
        base::SaveFileAtomic(regLog, FileRegLog(inputs_.programFolder, inputs_.suiteFolder,
                                                inputs_.settingsFiles, inputs_.shortcutFolders));
        logs_.push_back(regLog);
    } catch (const std::exception&) {
    }
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->addAction(QStringLiteral("Save"), this, &TInstallInfoForm::SaveZip);
    toolbar_->addAction(QStringLiteral("Print"), this, &TInstallInfoForm::PrintReport);
    toolbar_->addAction(QStringLiteral("E-Mail Tolvane"), this, &TInstallInfoForm::EmailTolvane);
    layout->addWidget(toolbar_);
    report_ = new QTextEdit(this);
    report_->setReadOnly(true);
    report_->setHtml(BuildHtml());
    layout->addWidget(report_, 1);
    resize(760, 620);
}

QString TInstallInfoForm::BuildHtml() const {
    QString html = QStringLiteral("<h2>%1 Installation Information</h2><table cellspacing=4>")
                       .arg(H(inputs_.applicationTitle));
    const std::pair<const char*, const std::string*> rows[] = {
        {"Operating System:", &facts_.os},
        {"System Type:", &facts_.systemType},
        {"System Memory (RAM):", &facts_.ram},
        {"Installation Media Type:", &facts_.locationType},
        {"Installation Media Space:", &facts_.diskSpace},
        {"Administrator Account:", &facts_.admin},
        {"Running As Administrator:", &facts_.running},
        {"BIOS Version, Date:", &facts_.bios},
    };
    for (const auto& [label, value] : rows)
        html +=
            QStringLiteral("<tr><td><b>%1</b></td><td style=\"white-space:pre-wrap\">%2</td></tr>")
                .arg(QString::fromLatin1(label), H(*value));
    html += QStringLiteral("</table><p><b>Installed Brevmarks</b></p><table border=1 "
                           "cellspacing=0 cellpadding=3><tr><th>Data Date</th><th>Version</th>"
                           "<th>Location</th></tr>");
    for (const auto& p : facts_.products)
        html += QStringLiteral("<tr><td>%1</td><td>%2 %3</td><td>%4</td></tr>")
                    .arg(H(p.dataDate.empty() ? "-" : p.dataDate), H(p.name), H(p.version),
                         H(p.location));
    html += QStringLiteral("</table><p><b><u>Installation Log Files</u></b></p><p>");
    if (logs_.empty())
        html += QStringLiteral("(none found)");
    for (const auto& log : logs_)
        html +=
            QStringLiteral("<a href=\"%1\">%2</a><br>")
                .arg(QUrl::fromLocalFile(QString::fromStdString(log)).toString().toHtmlEscaped(),
                     H(log));
    html += QStringLiteral("</p><p><b>Existing Installation Versions</b></p><table><tr><th "
                           "align=left>Package</th><th align=left>Version</th></tr>");
    if (facts_.versions.empty())
        html += QStringLiteral("<tr><td>(none found)</td></tr>");
    for (const auto& [name, version] : facts_.versions)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(H(name), H(version));
    html += QStringLiteral("</table><p><b>Trelliq Library Version</b></p><p>%1</p>")
                .arg(H(inputs_.suiteFolder.empty()    ? "(TQ not found)"
                       : inputs_.suiteVersion.empty() ? "(TolvaneUpdate not found)"
                                                      : inputs_.suiteVersion));
    return html;
}

void TInstallInfoForm::WritePdf(const std::string& fileName) const {
    QPdfWriter writer(QString::fromStdString(fileName));
    writer.setTitle(QStringLiteral("Installation Information"));
    writer.setCreator(QString::fromLatin1(base::kApplicationTitle));
    QTextDocument doc;
    doc.setHtml(BuildHtml());
    doc.print(&writer);
    if (!QFileInfo(QString::fromStdString(fileName)).size())
        throw base::EMyException("Unable to write " + fileName);
}

void TInstallInfoForm::SaveZip() {
    std::optional<QString> zip;
    if (EmailSeams().chooseZipFile) {
        zip = EmailSeams().chooseZipFile();
    } else {
        const QString name =
            QFileDialog::getSaveFileName(this, QStringLiteral("Save Info Files in a Zip File"),
                                         QString(), QStringLiteral("zip file (*.zip)"));
        if (!name.isEmpty())
            zip = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".zip") : name;
    }
    if (!zip)
        return;
    std::string pdf;
    try {
        const std::string folder = platform::TempFolder() + "info-XXXXXX";
        std::string made = folder;
        if (!::mkdtemp(made.data()))
            throw base::EMyException("Unable to create a temporary folder.");
        pdf = made + "/InstallationInfo.pdf";
        WritePdf(pdf);
        std::vector<std::string> files{pdf};
        files.insert(files.end(), logs_.begin(), logs_.end());
        WriteZip(zip->toStdString(), files);
    } catch (const std::exception& e) {
        messages_.Error(std::string("Error creating zip file.\r\r") + e.what());
    }
    if (!pdf.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(pdf).parent_path(), ec);
    }
}

void TInstallInfoForm::PrintReport() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        report_->document()->print(&printer);
}

void TInstallInfoForm::EmailTolvane() {
    std::string pdf;
    try {
        pdf = platform::TempFolder() + "InstallationInfo.pdf";
        WritePdf(pdf);
    } catch (const std::exception& e) {
        messages_.Error(std::string("Error creating E-Mail\r\r") + e.what());
        return;
    }
    ShowInstallationInfoEmail(pdf, logs_, inputs_.applicationTitle, this, messages_);
}

} // namespace movra::mail::ui
