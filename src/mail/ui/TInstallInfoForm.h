#pragma once
// "Brevmark Installation Information": a read-only report of the computer and the
// installation for the maker's support, with the setup logs and the file and settings log
// "FileRegLog.txt" (written to the private temporary folder). Its toolbar saves the report and
// the logs in a zip file, prints the report, and e-mails it all to the maker's support.

#include "mail/InstallationFacts.h"

#include <QDialog>
#include <string>
#include <vector>

class QTextEdit;
class QToolBar;

namespace movra::platform {
class TMessages;
}

namespace movra::mail::ui {

struct TInstallInfoInputs {
    std::string programFolder;                // the folder of the program and its release
    std::vector<TInstalledProduct> products;  // the maker's products found installed
    std::string suiteFolder;                  // the suite library's folder; empty: not found
    std::string suiteVersion;                 // its version text
    std::vector<std::string> settingsFiles;   // the maker's settings stores, for the log
    std::vector<std::string> shortcutFolders; // where desktop entries live
    std::string applicationTitle = "Quintrel";
};

// The inputs of this program's run: the program folder, this product, the settings stores
// and the desktop entry folders; the suite library as given.
TInstallInfoInputs CurrentInstallInputs(const std::string& suiteFolder,
                                        const std::string& suiteVersion);

class TInstallInfoForm : public QDialog {
    Q_OBJECT
public:
    TInstallInfoForm(TInstallInfoInputs inputs, platform::TMessages& messages,
                     QWidget* parent = nullptr);

    QTextEdit* Report() const { return report_; }
    QToolBar* ToolBar() const { return toolbar_; }
    // The setup logs found and FileRegLog.txt.
    const std::vector<std::string>& LogFiles() const { return logs_; }
    // The report as a PDF file; raises base::EMyException when it cannot be written.
    void WritePdf(const std::string& fileName) const;

    // Save: the report as "InstallationInfo.pdf" and every log file in a zip file.
    void SaveZip();
    void PrintReport();
    // "E-Mail Tolvane": the report rendered into the temporary folder, then the e-mail dialog.
    void EmailTolvane();

private:
    QString BuildHtml() const;

    TInstallInfoInputs inputs_;
    TInstallationFacts facts_;
    platform::TMessages& messages_;
    std::vector<std::string> logs_;
    QTextEdit* report_;
    QToolBar* toolbar_;
};

} // namespace movra::mail::ui
